#!/usr/bin/env bash
# Runs a Windows test program under Wine: ctest's emulator for the Windows build.
#
# Usage: wine-run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
#   PREFIX: the Wine prefix to use, a folder inside the build folder. It is made on the
#   first run (tests started at the same time wait for it) and kept for later runs.
# No display: these tests open no window, and a Wine prefix must never be shared with a
# test that does (see whole_program_wine.sh).
set -euo pipefail

prefix=$1
shift

# Debian keeps the Wine programs out of PATH.
wine=/usr/lib/wine/wine64
if [ ! -x "$wine" ]; then
  wine=$(dpkg -L wine64 2>/dev/null | grep -m1 '/wine64$' || true)
  [ -n "$wine" ] && [ -x "$wine" ] || { echo "wine-run.sh: wine64 is not installed" >&2; exit 1; }
fi

export WINEPREFIX=$prefix
export WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY

mkdir -p "$(dirname "$prefix")"
{
  flock 9
  if [ ! -f "$prefix/system.reg" ]; then
    "$wine" wineboot -i >"$prefix.log" 2>&1 || { cat "$prefix.log" >&2; exit 1; }
  fi
} 9>"$prefix.lock"

exec "$wine" "$@"
