#!/usr/bin/env bash
# Turns the window icon (app/icon/drillsheets.png, 48 x 48) into the Windows icon file
# with the sizes Windows shows: 16 (caption, task bar), 32 (Alt+Tab) and 48 (Explorer).
# Run it again after changing the PNG and commit the .ico; the build only embeds it.
set -euo pipefail
cd "$(dirname "$0")"
convert ../../app/icon/drillsheets.png -define icon:auto-resize=48,32,16 drillsheets.ico
