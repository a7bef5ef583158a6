#!/usr/bin/env bash
# Runs a Windows test program under Wine: ctest's emulator for the Windows build.
#
# Usage: wine-run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
#   PREFIX: the Wine prefix to use, a folder inside the build folder. It is made on the
#   first run (tests started at the same time wait for it) and kept for later runs.
# No display: windows made by these tests go to Wine's null display driver, which
# creates them and shows nothing. A test with a real window has a prefix and screen of
# its own (see whole_program_wine.sh).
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
  if [ ! -f "$prefix/.drill-ready" ]; then
    "$wine" wineboot -i >"$prefix.log" 2>&1 || { cat "$prefix.log" >&2; exit 1; }
    "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >>"$prefix.log" 2>&1 ||
      { cat "$prefix.log" >&2; exit 1; }
    # The desktop process wineboot left running has no display at all; the next Wine
    # program starts a new one with the null driver.
    "$(dirname "$wine")/wineserver" -k >>"$prefix.log" 2>&1 || true
    touch "$prefix/.drill-ready"
  fi
} 9>"$prefix.lock"

exec "$wine" "$@"
