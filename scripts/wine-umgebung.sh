# Sourced: a Wine prefix of the project's own, at 120 pixels per inch, made on first use.
wurzel=${wurzel:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export WINEPREFIX=${XELQ_WINEPREFIX:-$wurzel/build/wine-prefix}
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG=-all
export WINEARCH=win32

if [ ! -f "$WINEPREFIX/.xelq-bereit" ]; then
    echo "making the Wine prefix $WINEPREFIX (once) ..."
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 120 /f >/dev/null 2>&1
    wine reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
        /v LogPixels /t REG_DWORD /d 120 /f >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.xelq-bereit"
fi
