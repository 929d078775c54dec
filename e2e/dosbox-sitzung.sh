# Runs DOS programs one after another in one headless DOSBox; sourced by the scripts that
# run DOS programs.
#
#   dosbox_sitzung ORDNER ZYKLEN FRIST PROGRAMM...
#
# The programs are in ORDNER (8.3 names). The output of the n-th goes to ORDNER/n.OUT (CR
# removed), its exit code, read through IF ERRORLEVEL as DOSBox does not pass it on, to
# ORDNER/n.EL. Returns 2 when DOSBox did not end within FRIST seconds. ZYKLEN "max" lets
# DOSBox run as fast as the host allows. The exit codes told apart are those in
# $DOSBOX_STUFEN (every one from 1 to 255 for "$(seq 255)"), else a few typical ones.
# $DOSBOX_VORHER, where set, is a line run before them (an imgmount of a disk image).
#
# With core=normal and cycles=fixed the emulated timer runs against executed instructions, so
# the counts do not depend on the host; a run above real-time speed just takes longer.

dosbox_sitzung() {
    local ordner=$1 zyklen=$2 frist=$3
    shift 3
    local n=0 p k
    {
        echo '@echo off'
        for p in "$@"; do
            n=$((n + 1))
            echo "$p > $n.TXT"
            echo 'set E=0'
            for k in ${DOSBOX_STUFEN:-1 2 4 8 16 32 64 100 128 199 200 201 255}; do
                echo "if errorlevel $k set E=$k"
            done
            echo "echo %E%> $n.ELT"
        done
    } | sed 's/$/\r/' >"$ordner/LAUF.BAT"

    # The line before the programs, where there is one; without it the settings are as before.
    local vorher=
    [ -n "${DOSBOX_VORHER:-}" ] && vorher="$DOSBOX_VORHER"$'\n'
    local takt="fixed $zyklen"
    [ "$zyklen" = max ] && takt=max
    cat >"$ordner/dosbox.conf" <<KONF
[sdl]
fullscreen=false
output=surface
[dosbox]
machine=svga_s3
memsize=16
[cpu]
core=normal
cputype=auto
cycles=$takt
[mixer]
nosound=true
[speaker]
pcspeaker=false
tandy=off
[autoexec]
mount c "$ordner"
${vorher}c:
call LAUF.BAT
exit
KONF

    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        dosbox -conf "$ordner/dosbox.conf" -noconsole >"$ordner/dosbox.log" 2>&1 &
    local pid=$! i
    for ((i = 0; i < frist * 10; i++)); do
        kill -0 $pid 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 $pid 2>/dev/null; then
        kill -9 $pid 2>/dev/null || true
        wait $pid 2>/dev/null || true
        return 2
    fi
    wait $pid || true
    for ((i = 1; i <= $#; i++)); do
        tr -d '\r' <"$ordner/$i.TXT" >"$ordner/$i.OUT" 2>/dev/null
        tr -d '\r' <"$ordner/$i.ELT" >"$ordner/$i.EL" 2>/dev/null
    done
    return 0
}
