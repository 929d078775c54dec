#!/usr/bin/env bash
# Runs a DOS program in a headless DOSBox with a fixed cycle count and tells how it ended.
#
#   e2e/dosbox-lauf.sh PROGRAMM.EXE [ZYKLEN]
#
# Prints "ran: <output>" and exits 0 when the program ended with exit code 0, prints
# "aborted (exit code N): <output>" and exits 1 when it ended with another code, and exits 2
# when DOSBox did not finish in time or recorded nothing.
#
# With a fixed cycle count the emulated timer runs against the executed instructions, so a
# calibration loop counts the same whatever the host's speed.
set -euo pipefail

programm=$1
zyklen=${2:-500000}
frist=${XELQ_DOSBOX_FRIST:-30}

arbeit=$(mktemp -d /tmp/xelq-dosbox.XXXXXX)
trap 'rm -rf "$arbeit"' EXIT
cp "$programm" "$arbeit/PROG.EXE"

# The exit code through IF ERRORLEVEL, rising; DOSBox does not pass it on.
{
    echo '@echo off'
    echo 'PROG.EXE > OUT.TXT'
    echo 'set E=0'
    for k in 1 2 4 8 16 32 64 100 128 199 200 201 255; do
        echo "if errorlevel $k set E=$k"
    done
    echo 'echo EL=%E%> RC.TXT'
} | sed 's/$/\r/' > "$arbeit/LAUF.BAT"

cat > "$arbeit/dosbox.conf" <<KONF
[sdl]
fullscreen=false
output=surface
[dosbox]
machine=svga_s3
memsize=16
[cpu]
core=normal
cputype=auto
cycles=fixed $zyklen
[mixer]
nosound=true
[speaker]
pcspeaker=false
tandy=off
[autoexec]
mount c "$arbeit"
c:
call LAUF.BAT
exit
KONF

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    dosbox -conf "$arbeit/dosbox.conf" -noconsole >"$arbeit/dosbox.log" 2>&1 &
pid=$!
for _ in $(seq $((frist * 10))); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
done
if kill -0 $pid 2>/dev/null; then
    kill -9 $pid 2>/dev/null || true
    echo "DOSBox did not finish within $frist s"
    exit 2
fi
wait $pid || true

rc=$(tr -d '\r' < "$arbeit/RC.TXT" 2>/dev/null | sed -n 's/^EL=//p')
ausgabe=$(tr -d '\r' < "$arbeit/OUT.TXT" 2>/dev/null | tr '\n' ' ' | sed 's/ *$//')
if [ -z "$rc" ]; then
    echo "DOSBox recorded no exit code"
    cat "$arbeit/dosbox.log" | tail -5
    exit 2
fi
if [ "$rc" = 0 ]; then
    echo "ran: $ausgabe"
    exit 0
fi
echo "aborted (exit code $rc): $ausgabe"
exit 1
