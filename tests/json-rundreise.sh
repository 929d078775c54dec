#!/usr/bin/env bash
# Every line of --json read back by Python's own JSON reader: always valid, and every path
# turned back into bytes (os.fsencode) is the very name on disk, also names that are no UTF-8.
#
#   tests/json-rundreise.sh XELQ-CLI
set -euo pipefail
cli=$(readlink -f "$1")
arbeit=$(mktemp -d /tmp/xelq-json.XXXXXX)
trap 'rm -rf "$arbeit"' EXIT
python3 - "$cli" "$arbeit" <<'PY'
import json, os, subprocess, sys
cli, wurzel = sys.argv[1], os.fsencode(sys.argv[2])
namen = [b"GUT.EXE", "Spiel \u00e4 \u03a9.EXE".encode(), b"roh\xe4.EXE", b"\xff\xfe.EXE",
         b"halb\xc3.EXE", b"ersatz\xed\xa0\x80.EXE", b"zeile\nzwei\t\"x\\.EXE", b"\xf5\x80.EXE"]
daten = bytearray(3000)
daten[0:2] = b"MZ"
# pages: the header loads the whole file, the routine lies in its code
daten[2:6] = (3000 % 512).to_bytes(2, "little") + ((3000 + 511) // 512).to_bytes(2, "little")
daten[1000:1009] = bytes([0xF7, 0xD0, 0xF7, 0xD2, 0xB9, 0x37, 0x00, 0xF7, 0xF1])
for name in namen:
    open(os.path.join(wurzel, name), "wb").write(daten)
aus = subprocess.run([cli, "scan", "--json", "-r", wurzel], capture_output=True, check=True).stdout
aus.decode("utf-8")  # valid UTF-8, all of it
gesehen = set()
for zeile in aus.splitlines():
    objekt = json.loads(zeile)
    gesehen.add(os.path.basename(os.fsencode(objekt["path"])))
    assert objekt["diagnosis"] == "vulnerable", objekt
fehlt = set(namen) ^ gesehen
if fehlt:
    print("FAILED: names that did not come back:", fehlt)
    sys.exit(1)
print(f"ok: {len(namen)} names read back from --json as the very bytes on disk")
PY
