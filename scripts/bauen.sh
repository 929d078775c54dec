#!/usr/bin/env bash
# Builds what users run, as release builds: the Windows programs with their tests (build/win32)
# and the native companion (build/linux/xelq-cli). With --mit-pruefung also the tests' own
# native build, with AddressSanitizer and UBSan (build/linux-pruefung).
#   scripts/bauen.sh [--nur-windows | --mit-pruefung]
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/.." && pwd)
cd "$wurzel"
jobs=$(nproc)
wahl=${1:-}

# A build folder made with another compiler keeps it (CMake caches it): such a folder, from
# before the win32 thread model, starts afresh.
if [ -f build/win32/CMakeCache.txt ] &&
    ! grep -qs 'i686-w64-mingw32-g++-win32"' build/win32/CMakeFiles/*/CMakeCXXCompiler.cmake; then
    rm -rf build/win32
fi
cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/win32 -j "$jobs"

if [ "$wahl" != "--nur-windows" ]; then
    cmake -S . -B build/linux -DCMAKE_BUILD_TYPE=Release -DXELQ_SANITIZE=OFF -DXELQ_TESTS=OFF >/dev/null
    cmake --build build/linux -j "$jobs"
    echo "Linux companion: $wurzel/build/linux/xelq-cli"
fi
if [ "$wahl" = "--mit-pruefung" ]; then
    cmake -S . -B build/linux-pruefung -DXELQ_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
    cmake --build build/linux-pruefung -j "$jobs"
fi
echo "Windows program: $wurzel/build/win32/xelq.exe"
