# The timing helpers the companion's yardsticks share; sourced after tests/pruefhilfen.sh.
# They read $cpu (the CPU of the pinned runs), $kerne (a list of CPUs, for taskset), $runden
# (paired runs per figure) and $zeiten (the folder that takes each figure's times).
#   zeit ART BEFEHL...       microseconds of one run; ART "gebunden" runs it on CPU $cpu,
#                            "kerne" on the CPUs $kerne, "frei" where the system puts it
#   spitze BEFEHL...         the peak resident memory of one run, in KB
#   paar ART RUNDE A... -- B...
#                            "a b": the times of A and B, the one that goes first turning
#                            with RUNDE
#   figur NAME ART A... -- B...
#                            $runden pairs one after another, after one unmeasured pair, into
#                            $zeiten/NAME, one line "a b" a round
#   einzeln NAME ART BEFEHL...
#                            $runden runs of one command, into $zeiten/NAME
#   ms NAME SPALTE           the median of a column, in milliseconds
#   quote NAME [A B]         the median of the ratios of columns A and B (1 and 2)
zeit() {
    local art=$1 von bis
    shift
    case $art in
        gebunden) set -- taskset -c "$cpu" "$@" ;;
        kerne) set -- taskset -c "$kerne" "$@" ;;
    esac
    von=$(date +%s%N)
    "$@" > /dev/null || true
    bis=$(date +%s%N)
    echo $(( (bis - von) / 1000 ))
}
spitze() {
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1
}
verhaeltnis() { echo "$1 / $2" | bc -l; }
paar() {
    local art=$1 runde=$2 a b
    local -a x=() d=()
    shift 2
    while [ "$1" != -- ]; do
        x+=("$1")
        shift
    done
    shift
    d=("$@")
    if [ $((runde % 2)) -eq 0 ]; then
        a=$(zeit "$art" "${x[@]}")
        b=$(zeit "$art" "${d[@]}")
    else
        b=$(zeit "$art" "${d[@]}")
        a=$(zeit "$art" "${x[@]}")
    fi
    echo "$a $b"
}
# A figure's runs meet the caches as the run before left them, not as another figure did.
figur() {
    local name=$1 art=$2 runde
    shift 2
    paar "$art" 0 "$@" > /dev/null
    : > "$zeiten/$name"
    for runde in $(seq "$runden"); do
        paar "$art" "$runde" "$@" >> "$zeiten/$name"
    done
}
einzeln() {
    local name=$1 art=$2 runde
    shift 2
    : > "$zeiten/$name"
    for runde in $(seq "$runden"); do
        zeit "$art" "$@" >> "$zeiten/$name"
    done
}
ms() { awk -v s="$2" '{ print $s }' "$zeiten/$1" | median | awk '{ printf "%.1f", $1 / 1000 }'; }
quote() { awk -v a="${2:-1}" -v b="${3:-2}" '{ print $a / $b }' "$zeiten/$1" | median; }
