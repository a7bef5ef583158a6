#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing drillsheets need.
# Idempotent: packages already present are skipped; runs apt only when something is missing.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config git python3
  libgtest-dev libbenchmark-dev libicu-dev libcli11-dev
  clang libclang-rt-14-dev clang-format
  qt6-base-dev qt6-translations-l10n
  # a real window, its tests and screenshots
  xvfb xauth xdotool xclip x11-utils openbox imagemagick
  # readable Chinese captions and opening documents
  fonts-wqy-microhei xdg-utils
  # the class workbook (.xlsx)
  libxlsxwriter-dev
  # the class report checked in a real browser and printed to PDF
  chromium poppler-utils
  # the live class: its HTTP server and QR code, a pupil's browser driven in its test,
  # and curl for the Windows program's class under Wine
  libcpp-httplib-dev libqrcodegencpp-dev chromium-driver python3-selenium curl
  # the Windows program: cross compiler, GoogleTest sources for its tests, Wine to run
  # them, and the download's zip
  g++-mingw-w64-x86-64-posix googletest wine64 zip unzip
  # sources of libraries the Windows program compiles itself (scripts/fetch-windows-sources.sh)
  dpkg-dev libz-mingw-w64-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "Missing packages (${missing[*]}) and neither root nor sudo is available." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
