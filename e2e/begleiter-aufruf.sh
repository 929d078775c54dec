# The companion as the end-to-end scripts call it; sourced after tests/pruefhilfen.sh, once
# build and arbeit are set.
#   begleiter_waehlen [--wine]   defines cli (runs xelq-cli of BUILD, CR removed from its
#                                output under Wine) and pfad (a path as that program names it)
begleiter_waehlen() {
    if [ "${1:-}" = --wine ]; then
        cli() { unter_wine "$arbeit/aus.txt" "$build/xelq-cli.exe" "$@"; }
        pfad() { windows "$1"; }
    else
        cli() { "$build/xelq-cli" "$@"; }
        pfad() { echo "$1"; }
    fi
}
