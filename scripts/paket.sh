#!/usr/bin/env bash
# Builds the release package build/xelq-<version>-win32.zip: xelq.exe, xelq-cli.exe,
# XELQTAKT.COM, LIESMICH.TXT and SHA256SUM.TXT, with the zip's own sum beside it.
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/.." && pwd)
cd "$wurzel"
scripts/pakete.sh
scripts/bauen.sh --nur-windows >/dev/null
cmake --build build/win32 -j "$(nproc)" --target paket
