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
    # The text cursor does not blink, so that screenshots come out the same each time.
    wine reg add 'HKCU\Control Panel\Desktop' /v CursorBlinkRate /t REG_SZ /d -1 /f >/dev/null 2>&1
    # A virtual desktop: Wine draws the windows' frames itself, and without a window
    # manager on the X screen it need not wait for one when a window closes.
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d 1280x1024 \
        /f >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.xelq-bereit"
fi
