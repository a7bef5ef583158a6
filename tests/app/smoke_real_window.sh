#!/usr/bin/env bash
# Starts drillsheets on its own virtual X screen under a window manager, waits for its
# window, saves a screenshot, closes the window the way a user does (Alt+F4 through the
# window manager) and checks that the program ends with status 0.
# Usage: smoke_real_window.sh PROGRAM ARTIFACT_DIR
# Exit 77 (skipped) when Xvfb is not installed; any other missing tool is a failure.
set -uo pipefail

program=$(realpath "$1")
artifacts=$2
caption='生成打乱习题,自动判断核对习题对错。'
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_session.sh"

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIP: Xvfb is not installed"
  exit 77
fi
for tool in xdotool openbox xprop import; do
  command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is not installed"; exit 1; }
done

work=$(mktemp -d)
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  x_stop
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

x_start_screen "$work" || fail "no virtual screen"
x_start_window_manager "$work" || fail "no window manager"

asan=$(x_asan_options)
[ -n "$asan" ] && export ASAN_OPTIONS="$asan"

# Run from a scratch folder: the program writes nothing at start, but if it did, it would
# not land in the source tree.
(cd "$work" && exec "$program") >"$work/program.log" 2>&1 &
program_pid=$!

window=""
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name "$caption" 2>/dev/null | head -n1)
  [ -n "$window" ] && break
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$window" ]; then
  cat "$work/program.log"
  fail "no window with the caption appeared"
fi
sleep 0.5  # let the window manager draw the frame before the picture is taken

mkdir -p "$artifacts"
shot="$artifacts/real_window.png"
import -window root "$shot" || fail "screenshot failed"
echo "screenshot: $shot"
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window $window at $X,$Y size ${WIDTH}x$HEIGHT"
[ "$WIDTH" = 409 ] && [ "$HEIGHT" = 199 ] || fail "client area is ${WIDTH}x$HEIGHT, not 409x199"

if ! x_close_window "$window" "$program_pid" 10; then
  kill "$program_pid"
  fail "the program did not end after its window was closed"
fi
wait "$program_pid"
status=$?
program_pid=""
cat "$work/program.log"
[ "$status" -eq 0 ] || fail "exit status $status"
echo "PASS: window shown and closed, exit status 0"
