#!/usr/bin/env bash
# Builds everything: the Windows program and its tests (build/win32), and the native Linux
# build with AddressSanitizer and UBSan (build/linux).
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/.." && pwd)
cd "$wurzel"
jobs=$(nproc)

cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/win32 -j "$jobs"

if [ "${1:-}" != "--nur-windows" ]; then
    cmake -S . -B build/linux -DXELQ_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
    cmake --build build/linux -j "$jobs"
fi
echo "Windows program: $wurzel/build/win32/xelq.exe"
