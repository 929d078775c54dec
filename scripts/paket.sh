#!/usr/bin/env bash
# Builds the release packages: build/xelq-<version>-win32.zip with xelq.exe, xelq-cli.exe,
# XELQTAKT.COM, LIESMICH.TXT and SHA256SUM.TXT, the zip's own sum beside it; and the Debian
# package of the companion, build/xelq-cli_<version>_<architecture>.deb.
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/.." && pwd)
cd "$wurzel"
scripts/pakete.sh
scripts/bauen.sh >/dev/null
cmake --build build/win32 -j "$(nproc)" --target paket
cmake --build build/linux -j "$(nproc)" --target deb
