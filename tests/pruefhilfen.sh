# The checks and helpers the shell tests share; sourced at their start. A script that sources
# it ends with `exit $fehler`.
#   pruefen NAME ERGEBNIS    prints "ok: NAME" when ERGEBNIS is 0, else "FAILED: NAME" and
#                            sets fehler=1; ERGEBNIS is the status of the condition, as
#                            "$(CONDITION; echo $?)"
#   windows PFAD             the path as a Windows program under Wine names it (Z:\...)
#   unter_wine DATEI PROGRAMM [ARG...]
#                            runs a Windows program under Wine and prints its output, CR
#                            removed; the output goes through DATEI, as a program it starts
#                            inherits it and would keep a pipe open; returns Wine's status
#   median                   the middle one of the numbers on standard input, one a line
fehler=0
pruefen() {
    if [ "$2" = 0 ]; then echo "ok: $1"; else echo "FAILED: $1"; fehler=1; fi
}
windows() { echo "Z:${1//\//\\}"; }
unter_wine() {
    local datei=$1 rc=0
    shift
    wine "$@" > "$datei" || rc=$?
    tr -d '\r' < "$datei"
    return $rc
}
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
