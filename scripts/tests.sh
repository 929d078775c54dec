#!/usr/bin/env bash
# Builds and runs every test: natively in the tests' own build with AddressSanitizer and UBSan
# (build/linux-pruefung), the release builds as users get them (build/linux), and the Windows
# build under Wine, on a virtual screen of its own.
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/.." && pwd)
cd "$wurzel"

scripts/pakete.sh
scripts/bauen.sh --mit-pruefung
source scripts/wine-umgebung.sh

echo "== native tests (AddressSanitizer, UBSan)"
native=0
(cd build/linux-pruefung && ctest -j "$(nproc)" --output-on-failure) || native=$?

echo "== the Linux release build: its package, installed and used"
paket=0
(cd build/linux && ctest --output-on-failure) || paket=$?

echo "== Windows tests under Wine"
source scripts/xvfb.sh
windows=0
(cd build/win32 && ctest -j 4 --output-on-failure) || windows=$?

if [ $native -ne 0 ] || [ $paket -ne 0 ] || [ $windows -ne 0 ]; then
    echo "FAILED: native tests $([ $native -eq 0 ] && echo passed || echo failed)," \
         "Linux package $([ $paket -eq 0 ] && echo passed || echo failed)," \
         "Windows tests $([ $windows -eq 0 ] && echo passed || echo failed)"
    exit 1
fi
echo "all tests passed"
