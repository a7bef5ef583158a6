# The Qt window's whole-program tests (tests/e2e/*.sh) start and drive the program
# alike: source it after x_program.sh, with program, caption, file_dialog, scratch (with
# bin/, home/ and runtime/ in it) set. It defines functions and runs nothing by itself.
#
#   start_qt_program       the screen, a stand-in xdg-open that logs, the program in a
#                          small explicit environment; returns once its window is shown
#   set_box CONTROL TEXT   types TEXT into an edit box in place of what it held
#   await_window TITLE     waits for a window and brings it to the front
#   cancel_dialog          Escape in the open-file dialog
#   pick_file NAME [SHOT]  NAME in the open-file dialog's file-name box, confirmed
#   opened_paths           the paths handed to the opener, in the order asked

start_qt_program() {
  start_screen

  # The stand-in opener. Calls that follow each other within milliseconds start
  # processes that may append out of order; the process id records the order of starting
  # (see opened_paths).
  {
    echo '#!/bin/bash'
    printf 'printf "%%s %%s\\n" "$$" "$*" >>%q\n' "$opened_log"
  } >"$scratch/bin/xdg-open"
  chmod +x "$scratch/bin/xdg-open"

  # A small, explicit environment: the stand-in opener first on PATH, no BROWSER, a home
  # of its own for the file dialog's saved state. Sanitizer settings pass through.
  program_env=(
    "PATH=$scratch/bin:/usr/bin:/bin"
    "DISPLAY=$DISPLAY"
    "HOME=$scratch/home"
    "LANG=C.UTF-8"
    "XDG_RUNTIME_DIR=$scratch/runtime"
  )
  asan=$(x_asan_options)
  [ -n "$asan" ] && program_env+=("ASAN_OPTIONS=$asan")
  for name in LSAN_OPTIONS UBSAN_OPTIONS; do
    [ -n "${!name:-}" ] && program_env+=("$name=${!name}")
  done

  # Process ids count up from here, wrapping at pid_max.
  pid_origin=$(sh -c 'echo $$')
  pid_max=$(cat /proc/sys/kernel/pid_max 2>/dev/null || echo 32768)
  (cd "$scratch" && exec env -i "${program_env[@]}" "$program") >"$program_log" 2>&1 &
  program_pid=$!

  poll "main window" find_main
}

set_box() {
  click "$1"
  xdotool key ctrl+a
  xdotool type -- "$2"
}

# Waits for a window with the given title, brings it to the front and leaves its id in
# window_id.
await_window() {
  poll "window \"$1\"" find_window "$1"
  xdotool windowactivate --sync "$window_id" >/dev/null 2>&1
}

# In the open-file dialog: Escape cancels it.
cancel_dialog() {
  await_window "$file_dialog"
  local dialog=$window_id
  xdotool key Escape
  poll "file dialog closed" window_gone "$file_dialog" "$dialog"
}

# pick_file NAME [SHOT]: in the open-file dialog, replaces the prompt in the file-name
# box with NAME (a path, or in the dialog for several files quoted names in its folder)
# and confirms; with SHOT, the screen is saved there before confirming. ASCII is typed;
# other text is pasted, as typing it is not reliable.
pick_file() {
  await_window "$file_dialog"
  local dialog=$window_id
  xdotool key ctrl+a
  if [[ $1 =~ ^[[:print:]]+$ ]]; then
    xdotool type -- "$1"
  else
    put_clipboard "$1"
    xdotool key ctrl+v
  fi
  if [ -n "${2:-}" ]; then
    sleep 0.3  # let the dialog draw the names
    import -window root "$2" || fail "screenshot failed"
  fi
  xdotool key Return
  poll "file dialog closed" window_gone "$file_dialog" "$dialog"
}

# The paths handed to the opener, in the order the program asked, one per line.
opened_paths() {
  local pid url
  while read -r pid url; do
    echo "$(((pid - pid_origin + pid_max) % pid_max)) $url"
  done <"$opened_log" | sort -n -k1,1 | while read -r pid url; do
    [[ $url == file://* ]] || { echo "not a file URL: $url"; continue; }
    url=${url#file://}
    printf '%b\n' "${url//%/\\x}"
  done
}
