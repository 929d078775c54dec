#!/usr/bin/env bash
# Builds the Windows program and starts it. On Linux it runs under Wine on the current X
# display; with no display at hand it runs on a virtual one (xvfb-run), so the command
# never fails for want of a screen.
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/.." && pwd)
cd "$wurzel"

scripts/pakete.sh
scripts/bauen.sh --nur-windows
source scripts/wine-umgebung.sh

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec wine build/win32/xelq.exe
fi
echo "No X display here: XELQ starts on a virtual screen (xvfb-run) that nobody sees."
echo "Set DISPLAY to a real X display to work with the window."
exec xvfb-run -a -s "-screen 0 1280x1024x24" wine build/win32/xelq.exe
