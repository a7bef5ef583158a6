# A virtual X screen of its own, a window manager on it, and closing a program's window
# as a user does: shared by the real-window tests (tests/app/smoke_real_window.sh, and
# through x_program.sh tests/e2e/whole_program.sh and tests/win/whole_program_wine.sh) and
# bench/time_window.sh. Source it; it defines functions and the variables they set, and
# runs nothing by itself.
#
#   x_start_screen FOLDER          Xvfb on a free display, answering; exports DISPLAY
#   x_start_window_manager FOLDER  openbox, waited for until it runs
#   x_stop                         ends both
#   x_asan_options                 ASAN_OPTIONS for a Qt program on X, if any are set
#   x_close_window WINDOW PID SECONDS
#                                  Alt+F4 to WINDOW; waits for PID to end
#
# Each function returns non-zero with the reason on stderr when it fails; the caller
# decides what that means for its test.

x_screen_pid=""
x_wm_pid=""

# Starts Xvfb on a display number it picks itself (written to a descriptor) and exports
# DISPLAY once the screen answers a client. Start-ups of the tests that run side by side
# take turns through a lock file: two servers probing display numbers at once can end up
# sharing one, and then a client of one of them is refused. A screen that does not
# answer is stopped and another started, up to three times. Xvfb's log goes to
# FOLDER/xvfb.log.
x_start_screen() {
  local folder=$1 attempt
  for attempt in 1 2 3; do
    x_try_screen "$folder" && return 0
    echo "Xvfb attempt $attempt failed (DISPLAY=${DISPLAY:-}): $(cat "$folder/xvfb.log")" >&2
    x_stop
  done
  return 1
}

x_try_screen() {
  local folder=$1 _ answered=1
  : >"$folder/display"
  # Without the lock (a file another user made, say) the start-up only loses its turn.
  if exec 4>>"${TMPDIR:-/tmp}/drillsheets-x-start.lock"; then
    flock -w 120 4 || echo "waited 120s for another test's Xvfb start-up; going on" >&2
  fi
  exec 3>"$folder/display"
  # -noreset: the readiness probe below is the first client; the server must not reset
  # when it leaves, just as the window manager connects.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$folder/xvfb.log" 2>&1 4>&- &
  x_screen_pid=$!
  exec 3>&-
  for _ in $(seq 200); do
    [ -s "$folder/display" ] && break
    kill -0 "$x_screen_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ -s "$folder/display" ]; then
    DISPLAY=":$(head -n1 "$folder/display")"
    export DISPLAY
    for _ in $(seq 100); do
      xprop -root -len 0 >/dev/null 2>&1 && { answered=0; break; }
      kill -0 "$x_screen_pid" 2>/dev/null || break
      sleep 0.05
    done
  fi
  exec 4>&-
  return "$answered"
}

# The window manager has announced itself on the root window.
x_window_manager_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Starts openbox on DISPLAY and waits until it manages windows: a window shown before
# that gets no frame and keeps it. An openbox that ends before then is started once
# more. Its log goes to FOLDER/openbox.log.
x_start_window_manager() {
  local folder=$1 attempt _
  for attempt in 1 2; do
    openbox >"$folder/openbox.log" 2>&1 &
    x_wm_pid=$!
    for _ in $(seq 200); do
      x_window_manager_running && return 0
      kill -0 "$x_wm_pid" 2>/dev/null || break
      sleep 0.05
    done
    echo "openbox attempt $attempt failed on $DISPLAY: $(cat "$folder/openbox.log")" >&2
    kill "$x_wm_pid" 2>/dev/null && wait "$x_wm_pid" 2>/dev/null
    x_wm_pid=""
  done
  echo "Xvfb's log: $(cat "$folder/xvfb.log")" >&2
  return 1
}

x_stop() {
  local pid
  for pid in "$x_wm_pid" "$x_screen_pid"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  x_wm_pid=""
  x_screen_pid=""
}

# Prints ASAN_OPTIONS for a Qt program on X, or nothing when none are set. libxkbcommon
# (Qt's X11 keyboard support) strndup()s names that are not NUL-terminated, which strict
# string checks report although no byte past the length is read; later options win.
x_asan_options() {
  [ -n "${ASAN_OPTIONS:-}" ] && printf '%s' "$ASAN_OPTIONS:strict_string_checks=0"
  return 0
}

# Closes WINDOW as a user does, with Alt+F4 through the window manager (which asks the
# program to close it, as the close box does), and waits up to SECONDS for process PID
# to end. Keys go to the focused window rather than to a window id, so that the key
# release does not go astray once the window is gone. Returns 1 when PID still runs.
x_close_window() {
  local window=$1 pid=$2 seconds=$3 _
  xdotool windowactivate --sync "$window" >/dev/null 2>&1
  xdotool key alt+F4
  for _ in $(seq $((seconds * 10))); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  echo "the program did not end within ${seconds}s after its window was closed" >&2
  return 1
}
