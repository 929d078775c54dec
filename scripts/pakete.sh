#!/usr/bin/env bash
# Installs what building and testing need, from Debian's packages, where it is missing.
set -euo pipefail

pakete=(cmake g++ make googletest libbenchmark-dev clang-format python3
        g++-mingw-w64-i686-win32 wine wine32:i386 wine64 fonts-wine
        xvfb xauth xdotool imagemagick x11-utils nasm dosbox util-linux bc
        unzip zip zlib1g-dev libz-mingw-w64-dev dpkg-dev man-db python3-unicorn ripgrep lintian
        dosfstools mtools)

fehlt=()
for p in "${pakete[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || fehlt+=("$p")
done
[ ${#fehlt[@]} -eq 0 ] && exit 0

echo "installing: ${fehlt[*]}"
if [ "$(id -u)" -ne 0 ]; then
    SUDO=sudo
else
    SUDO=
fi
dpkg --print-foreign-architectures | grep -qx i386 || $SUDO dpkg --add-architecture i386
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${fehlt[@]}"
