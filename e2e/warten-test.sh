#!/usr/bin/env bash
# Waits that stay right, proven in DOSBox: WARTEN.EXE (the calibration, the delay routine and
# the loop of the affected programs, byte for byte) waits 1000 ms through its delay routine and
# ends with the timer ticks that took (18 when right). At four fixed speeds:
#   - as shipped it aborts where 55 overflows and waits 17 to 19 ticks elsewhere;
#   - corrected by the companion with --divisor D (the window's two bytes) it waits 18 x 55 / D;
#   - corrected by the companion without --divisor (the exact form) it waits 17 to 19 ticks;
#     so does WARTENF.EXE, whose delay routine has filler bytes in front of the loop.
# Each corrected program is restored and must then be the original byte for byte; a program
# corrected in two bytes first and then exactly must be the exactly corrected one.
#
#   e2e/warten-test.sh BUILD     (the native build; WARTEN_FRIST: seconds one DOSBox may take,
#                                 300 unless set)
#
# The speeds run side by side; at 3000000 cycles DOSBox runs about 50 times slower than real
# time, so that session takes about a minute.
set -uo pipefail
hier=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
. "$hier/dosbox-sitzung.sh"
frist=${WARTEN_FRIST:-300}
cli="$build/xelq-cli"

arbeit=$(mktemp -d /tmp/xelq-warten-test.XXXXXX)
trap 'rm -rf "$arbeit"' EXIT
original="$build/e2e/WARTEN.EXE"
fuellung="$build/e2e/WARTENF.EXE"
fehler=0

source "$hier/../tests/pruefhilfen.sh"
# One line into the report of the speed run.
berichten() { melden "$@" >>"$bericht"; }

# The two-byte divisor at a speed: 220 where it holds, 660 beyond (220 holds to 1312516).
zweibytig() { if [ "$1" -le 1000000 ]; then echo 220; else echo 660; fi; }

vorbereiten() { # cycles: the three programs in their folder, made by the companion
    local z=$1 o="$arbeit/$1"
    mkdir -p "$o/zwei" "$o/genau" "$o/fuellung" "$o/lauf"
    cp "$original" "$o/lauf/ORIG.EXE"
    cp "$original" "$o/zwei/WARTEN.EXE"
    cp "$original" "$o/genau/WARTEN.EXE"
    cp "$fuellung" "$o/fuellung/WARTENF.EXE"
    "$cli" correct --divisor "$(zweibytig "$z")" "$o/zwei/WARTEN.EXE" >"$o/zwei.txt" &&
        "$cli" correct "$o/genau/WARTEN.EXE" >"$o/genau.txt" &&
        "$cli" correct "$o/fuellung/WARTENF.EXE" >"$o/fuellung.txt" || return 1
    cp "$o/zwei/WARTEN.EXE" "$o/lauf/ZWEI.EXE"
    cp "$o/genau/WARTEN.EXE" "$o/lauf/GENAU.EXE"
    cp "$o/fuellung/WARTENF.EXE" "$o/lauf/FUELL.EXE"
}

ticks() { # folder, n: the ticks the n-th program printed, or its exit code
    sed -n 's/^Ticks: //p' "$1/$2.OUT" 2>/dev/null
}

geschwindigkeit() { # cycles
    local z=$1 o="$arbeit/$1"
    bericht="$o.txt"
    : >"$bericht"
    if ! vorbereiten "$z"; then
        berichten 1 "$z cycles: the companion did not correct WARTEN.EXE"
        return
    fi
    local beginn=$SECONDS
    if ! DOSBOX_STUFEN="$(seq 255)" dosbox_sitzung "$o/lauf" "$z" "$frist" ORIG.EXE ZWEI.EXE \
        GENAU.EXE FUELL.EXE; then
        berichten 1 "$z cycles: DOSBox did not end within $frist s"
        return
    fi
    local sekunden=$((SECONDS - beginn)) n t el
    for n in 1 2 3 4; do
        t=$(ticks "$o/lauf" $n)
        el=$(cat "$o/lauf/$n.EL" 2>/dev/null)
        # The exit code is the tick count, as far as one byte holds it.
        if [ -n "$t" ] && [ "$el" != "$((t % 256))" ]; then
            berichten 1 "$z cycles: program $n printed $t ticks but ended with $el"
        fi
    done
    # as shipped
    t=$(ticks "$o/lauf" 1)
    el=$(cat "$o/lauf/1.EL" 2>/dev/null)
    if [ "$z" -gt 328127 ]; then
        berichten "$([ "$el" = 200 ]; echo $?)" \
            "$z cycles: as shipped it aborts with a division overflow (errorlevel ${el:-none})"
    else
        berichten "$([ -n "$t" ] && [ "$t" -ge 17 ] && [ "$t" -le 19 ]; echo $?)" \
            "$z cycles: as shipped it waits ${t:-no} ticks for 1000 ms"
    fi
    # the two bytes: 1000 ms x 55 / D, within a tick
    local d soll
    d=$(zweibytig "$z")
    t=$(ticks "$o/lauf" 2)
    soll=$(python3 -c "print(f'{1000 / 54.925 * 55 / $d:.2f}')")
    berichten "$(python3 -c "print(0 if '$t' and abs($t - $soll) <= 1 else 1)")" \
        "$z cycles: with the two-byte divisor $d it waits ${t:-no} ticks (18.2 x 55 / $d = $soll)"
    # the exact form
    t=$(ticks "$o/lauf" 3)
    berichten "$([ -n "$t" ] && [ "$t" -ge 17 ] && [ "$t" -le 19 ]; echo $?)" \
        "$z cycles: exactly corrected it waits ${t:-no} ticks for 1000 ms ($(head -1 "$o/genau.txt" | \
sed 's/^[^:]*: //;s/, alte .*//'); $sekunden s)"
    # the exact form over filler bytes: the routine's call still reaches the loop
    t=$(ticks "$o/lauf" 4)
    berichten "$([ -n "$t" ] && [ "$t" -ge 17 ] && [ "$t" -le 19 ]; echo $?)" \
        "$z cycles: with filler before the loop, exactly corrected it waits ${t:-no} ticks ($(
            head -1 "$o/fuellung.txt" | sed 's/^[^:]*: //;s/, alte .*//'))"

    # Undone, each is the original again; two-byte first, then exact, is the exact one.
    local art
    for art in zwei genau; do
        "$cli" restore "$o/$art/WARTEN.EXE" >/dev/null
        cmp -s "$o/$art/WARTEN.EXE" "$original" && [ ! -e "$o/$art/WARTEN_.EXE" ]
        berichten $? "$z cycles: restore gives back the original of the $art form byte for byte"
    done
    "$cli" restore "$o/fuellung/WARTENF.EXE" >/dev/null
    cmp -s "$o/fuellung/WARTENF.EXE" "$fuellung" && [ ! -e "$o/fuellung/WARTENF_.EXE" ]
    berichten $? "$z cycles: restore gives back the original with filler byte for byte"
    if [ "$z" = 3000 ]; then
        mkdir -p "$o/nach"
        cp "$original" "$o/nach/WARTEN.EXE"
        "$cli" correct --divisor 220 "$o/nach/WARTEN.EXE" >/dev/null
        "$cli" correct "$o/nach/WARTEN.EXE" >"$o/nach.txt"
        cmp -s "$o/nach/WARTEN.EXE" "$o/lauf/GENAU.EXE" && cmp -s "$o/nach/WARTEN_.EXE" "$original"
        berichten $? "two bytes first, then exact: the exact form, the backup still the original ($(
            sed 's/^[^:]*: //' "$o/nach.txt" | head -1 | sed 's/, Sicherung .*//'))"
    fi
}

beginn=$SECONDS
for z in 3000 30000 500000 3000000; do
    geschwindigkeit $z &
done
wait
for z in 3000 30000 500000 3000000; do
    cat "$arbeit/$z.txt"
    grep -q '^FAILED' "$arbeit/$z.txt" && fehler=1
    [ -s "$arbeit/$z.txt" ] || fehler=1
done
echo "$((SECONDS - beginn)) s in all"
exit $fehler
