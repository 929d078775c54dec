#!/usr/bin/env bash
# The measuring program's advice, proven in DOSBox: at three fixed speeds XELQTAKT.COM measures
# the count per tick, then VERZOEG (the same loop, divisor patched) runs with the recommended
# divisor and with the exact form's, and aborts with 90 % of the smallest one; where 55 holds it
# says so instead of naming a smaller divisor. The advice must also read word for word as the
# companion's "divisor --count" prints it. With cycles=max, where DOSBox speeds up over its
# first second, the first measurement of a session must not fall far below a second one.
#
#   e2e/takt-test.sh BUILD     (the native build; TAKT_FRIST: seconds one DOSBox may take,
#                               120 unless set)
#
# The three speeds run side by side; at 3000000 cycles DOSBox runs slower than real time.
set -uo pipefail
hier=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
. "$hier/dosbox-sitzung.sh"
frist=${TAKT_FRIST:-120}

arbeit=$(mktemp -d /tmp/xelq-takt-test.XXXXXX)
trap 'rm -rf "$arbeit"' EXIT
cp "$build/XELQTAKT.COM" "$build/e2e/VERZOEG.EXE" "$arbeit/" || exit 1
mkdir -p "$arbeit/rat"
# What the companion advises for a count.
rat() { "$build/xelq-cli" divisor --count "$1"; }

patchen() { # from, to, divisor: the two bytes after F7 D0 F7 D2 B9
    python3 - "$@" <<'PY'
import sys
d = bytearray(open(sys.argv[1], 'rb').read())
p = d.find(bytes([0xF7, 0xD0, 0xF7, 0xD2, 0xB9]))
assert p >= 0
d[p + 5:p + 7] = int(sys.argv[3]).to_bytes(2, 'little')
open(sys.argv[2], 'wb').write(d)
PY
}

source "$hier/../tests/pruefhilfen.sh"
# One line into the report of the speed run.
berichten() { melden "$@" >>"$bericht"; }

verzoeg() { # folder, cycles, divisor: VERZOEG patched with it, its errorlevel into folder/1.EL
    mkdir -p "$1"
    patchen "$arbeit/VERZOEG.EXE" "$1/VERZOEG.EXE" "$3"
    local beginn=$SECONDS
    dosbox_sitzung "$1" "$2" "$frist" VERZOEG.EXE
    echo $((SECONDS - beginn)) >"$1/SEKUNDEN"
}

verzoeg_melden() { # folder, cycles, divisor, expected errorlevel, what that means
    local el
    el=$(cat "$1/1.EL" 2>/dev/null)
    berichten "$([ "$el" = "$4" ]; echo $?)" "$2 cycles: VERZOEG with $3 $5 (errorlevel ${el:-none}, \
$(cat "$1/SEKUNDEN") s): $(head -1 "$1/1.OUT" 2>/dev/null)"
}

geschwindigkeit() { # cycles: the whole proof at one speed, into its report
    local z=$1 o="$arbeit/$1"
    bericht="$o.txt"
    mkdir -p "$o"
    cp "$arbeit/XELQTAKT.COM" "$o/"
    local beginn=$SECONDS
    if ! dosbox_sitzung "$o" "$z" "$frist" XELQTAKT.COM; then
        berichten 1 "$z cycles: DOSBox did not end within $frist s"
        return
    fi
    local sekunden=$((SECONDS - beginn))
    iconv -f CP437 -t UTF-8 "$o/1.OUT" >"$o/ausgabe.txt"
    local n s e
    n=$(sed -n 's/^Zählerstand je Tick: //p' "$o/ausgabe.txt")
    s=$(sed -n 's/^Kleinster Divisor ohne Überlauf: //p' "$o/ausgabe.txt")
    e=$(sed -n 's/^Empfohlener Divisor: //p' "$o/ausgabe.txt")
    g=$(sed -n 's/^Zeitgenaue Korrektur: Faktor [0-9]*, Divisor \([0-9]*\),.*/\1/p' "$o/ausgabe.txt")
    if [ -n "$n" ] && [ -z "$s" ] && grep -q '^Divisor 55 hält auf diesem Rechner$' "$o/ausgabe.txt"; then
        s=$((n / 65536 + 1))
        berichten "$([ "$s" -le 55 ]; echo $?)" "$z cycles: XELQTAKT says that 55 holds (smallest $s)"
    fi
    if [ -z "$n" ] || [ -z "$s" ] || [ -z "$e" ] || [ -z "$g" ] || [ "$(cat "$o/1.EL")" != 0 ]; then
        berichten 1 "$z cycles: XELQTAKT gave no advice: $(tr '\n' ' ' <"$o/ausgabe.txt")"
        return
    fi
    echo "$n" >"$o/ZAEHLER"
    berichten "$(python3 -c "print(0 if abs($n / (10.9 * $z) - 1) <= 0.1 else 1)")" \
        "$z cycles: XELQTAKT counts $n per tick ($(python3 -c "print(f'{$n / $z:.4f}')") \
per cycle, 10.9 within 10 %), smallest $s, recommended $e, exact form $g ($sekunden s)"

    local knapp=$((s * 9 / 10))
    verzoeg "$o/empfohlen" "$z" "$e" &
    verzoeg "$o/genau" "$z" "$g" &
    verzoeg "$o/knapp" "$z" $knapp &
    wait
    verzoeg_melden "$o/empfohlen" "$z" "$e" 0 runs
    verzoeg_melden "$o/genau" "$z" "$g" 0 runs
    verzoeg_melden "$o/knapp" "$z" $knapp 200 aborts
}

# Counts no DOSBox reaches, given to XELQTAKT at build time: every way its advice can read.
gegeben=(0 32973 1769471 3604480 2147418112 4293263360 4294901759 4294901760 4294967295
         4294967296)
ausgaben() {
    local o="$arbeit/gegeben" i=0 n namen=()
    mkdir -p "$o"
    for n in "${gegeben[@]}"; do
        i=$((i + 1))
        nasm -f bin -DZAEHLER="$n" -o "$o/G$i.COM" "$hier/../dos/xelqtakt.asm" || return 1
        namen+=("G$i.COM")
    done
    dosbox_sitzung "$o" 300000 "$frist" "${namen[@]}"
}

hochlauf() { # cycles=max: two measurements in one session, the first not far below
    local o="$arbeit/max"
    mkdir -p "$o"
    cp "$arbeit/XELQTAKT.COM" "$o/"
    bericht="$arbeit/max.txt"
    if ! dosbox_sitzung "$o" max "$frist" XELQTAKT.COM XELQTAKT.COM; then
        berichten 1 "cycles=max: DOSBox did not end within $frist s"
        return
    fi
    local a b
    a=$(iconv -f CP437 -t UTF-8 "$o/1.OUT" | sed -n 's/^Zählerstand je Tick: //p')
    b=$(iconv -f CP437 -t UTF-8 "$o/2.OUT" | sed -n 's/^Zählerstand je Tick: //p')
    berichten "$([ -n "$a" ] && [ -n "$b" ] && [ $((2 * a)) -ge "$b" ]; echo $?)" \
        "cycles=max: the first measurement of a session, $a, is at least half the second, $b"
}

beginn=$SECONDS
for z in 300000 1000000 3000000; do
    geschwindigkeit $z &
done
ausgaben &
hochlauf &
wait
fehler=0
cat "$arbeit/max.txt"
grep -q '^FAILED' "$arbeit/max.txt" && fehler=1
if true; then
    bericht="$arbeit/gegeben.txt"
    i=0
    for n in "${gegeben[@]}"; do
        i=$((i + 1))
        rat "$n" >"$arbeit/gegeben/$i.rat"
        iconv -f CP437 -t UTF-8 "$arbeit/gegeben/$i.OUT" 2>/dev/null | tail -n +2 |
            cmp -s - "$arbeit/gegeben/$i.rat"
        berichten $? "count $n given: XELQTAKT says what the companion says: \
$(tail -n +2 "$arbeit/gegeben/$i.rat" | tr '\n' '/' | sed 's:/$::')"
    done
    cat "$bericht"
    grep -q '^FAILED' "$bericht" && fehler=1
fi
for z in 300000 1000000 3000000; do
    if [ -f "$arbeit/$z/ZAEHLER" ]; then
        bericht="$arbeit/$z.txt"
        rat "$(cat "$arbeit/$z/ZAEHLER")" >"$arbeit/$z/rat.txt"
        tail -n +2 "$arbeit/$z/ausgabe.txt" | cmp -s - "$arbeit/$z/rat.txt"
        berichten $? "$z cycles: XELQTAKT's advice reads word for word as the companion's"
    fi
    cat "$arbeit/$z.txt"
    grep -q '^FAILED' "$arbeit/$z.txt" && fehler=1
done
echo "$((SECONDS - beginn)) s in all"
exit $fehler
