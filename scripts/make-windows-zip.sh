#!/usr/bin/env bash
# Builds drillsheets.exe with mingw-w64 (Release, stripped) and packs the download:
# build/drillsheets-win64.zip with the program, the command line program and the Chinese
# README.
#
# Usage: scripts/make-windows-zip.sh [OUTPUT.zip]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

dir=build/win64-release
output=$(realpath -m "${1:-build/drillsheets-win64.zip}")
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)

cmake -S . -B "$dir" "${generator[@]}" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DDRILL_BUILD_TESTS=OFF
cmake --build "$dir" -j2 --target drillsheets drillsheets-cli

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/drillsheets"
x86_64-w64-mingw32-strip -o "$stage/drillsheets/drillsheets.exe" "$dir/win/drillsheets.exe"
x86_64-w64-mingw32-strip -o "$stage/drillsheets/drillsheets-cli.exe" "$dir/cli/drillsheets-cli.exe"
# An ASCII name: the zip folders of Windows 7 show other names garbled. A byte-order
# mark, because Notepad before Windows 10 reads a text without one as ANSI; CR LF, which
# every Windows editor shows as line breaks.
{
  printf '\xef\xbb\xbf'
  sed 's/$/\r/' win/README-zh.txt
} >"$stage/drillsheets/README-zh.txt"

# Only system DLLs may be imported: the program must run from the zip as it is.
for exe in drillsheets.exe drillsheets-cli.exe; do
  imports=$(x86_64-w64-mingw32-objdump -p "$stage/drillsheets/$exe" | awk '/DLL Name/ {print tolower($3)}')
  for dll in $imports; do
    case $dll in
      kernel32.dll | user32.dll | gdi32.dll | comdlg32.dll | shell32.dll | ole32.dll | msvcrt.dll | advapi32.dll) ;;
      *) echo "$exe needs $dll, which Windows does not have" >&2; exit 1 ;;
    esac
  done
done

rm -f "$output"
mkdir -p "$(dirname "$output")"
(cd "$stage" && zip -q -X -r "$output" drillsheets)
echo "$output: $(du -h "$output" | cut -f1)"
