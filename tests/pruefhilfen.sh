# The checks and helpers the shell tests share; sourced at their start. A script that sources
# it ends with `exit $fehler`.
#   melden ERGEBNIS TEXT [LISTE]
#                            prints "ok: TEXT" when ERGEBNIS is 0 or ok, else "FAILED: TEXT"
#                            and the words of LISTE indented, one a line, and sets fehler=1;
#                            ERGEBNIS is the status of the condition, as "$(CONDITION; echo $?)"
#   pruefen NAME ERGEBNIS    the same, name first
#   windows PFAD             the path as a Windows program under Wine names it (Z:\...)
#   unter_wine DATEI PROGRAMM [ARG...]
#                            runs a Windows program under Wine and prints its output, CR
#                            removed; the output goes through DATEI, as a program it starts
#                            inherits it and would keep a pipe open; returns Wine's status
#   median                   the middle one of the numbers on standard input, one a line
fehler=0
melden() {
    if [ "$1" = 0 ] || [ "$1" = ok ]; then
        echo "ok: $2"
    else
        echo "FAILED: $2"
        [ -z "${3:-}" ] || printf '   %s\n' $3
        fehler=1
    fi
}
pruefen() { melden "$2" "$1"; }
windows() { echo "Z:${1//\//\\}"; }
unter_wine() {
    local datei=$1 rc=0
    shift
    wine "$@" > "$datei" || rc=$?
    tr -d '\r' < "$datei"
    return $rc
}
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
