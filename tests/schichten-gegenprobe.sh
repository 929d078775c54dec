#!/usr/bin/env bash
# The layer test must fail on every kind of arrow against the layers: each is put into a copy
# of the sources, one at a time.
set -euo pipefail
quellen=$(cd "$(dirname "$0")/.." && pwd)
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
(cd "$quellen" && git ls-files -z -co --exclude-standard -- '*.cpp' '*.h' tests/schichten.sh tests/pruefhilfen.sh | xargs -0 cp --parents -t "$arbeit")
fehler=0
"$arbeit/tests/schichten.sh" "$arbeit" >/dev/null || { echo "FAILED: the clean tree does not pass"; fehler=1; }
while IFS=: read -r datei zeile; do
    cp "$arbeit/$datei" "$arbeit/sicher"
    echo "$zeile" >>"$arbeit/$datei"
    if "$arbeit/tests/schichten.sh" "$arbeit" >/dev/null; then
        echo "FAILED: not noticed: $zeile in $datei"
        fehler=1
    fi
    mv "$arbeit/sicher" "$arbeit/$datei"
done <<'FAELLE'
engine/takt.cpp:#include "strom.h"
engine/suche.cpp:#include "forms.h"
engine/suche.cpp:#include "texte.h"
engine/suche.cpp:#include "../cli/urteil.h"
behaelter/fat_ordner.cpp:#include "korrektur.h"
behaelter/fat_ordner.cpp:#include "strom.h"
cli/json.cpp:#include "texte.h"
cli/json.cpp:#include "forms.h"
xelqkorr.cpp:#include "cli/urteil.h"
xelqkorr.cpp:#include "urteil.h"
plattform/rtl/text.cpp:#include "korrektur.h"
plattform/rtl/text.cpp:#include "forms.h"
plattform/vcl/forms.cpp:#include "programmbild.h"
ablage/programmbild.cpp:#include <windows.h>
cli/json.cpp:#include <unistd.h>
behaelter/zip_lesen.cpp:#include "suche.h"
behaelter/zip_lesen.cpp:#include "strom.h"
engine/suche.cpp:#include "programmbild.h"
engine/fund.cpp:#include "neue_datei.h"
ablage/strom.cpp:#include "urteil.h"
ablage/vergleich.cpp:#include "forms.h"
ablage/programmbild.cpp:#include "xelqkorr.h"
cli/urteil.cpp:#include "wortlaut.h"
ablage/korrektur.cpp:#include "programmbild.h"
cli/sicherungsurteil.cpp:void Lesen(TDatei& d) { d.OeffnenZumLesen("PROG.EXE"); }
FAELLE
[ $fehler = 0 ] && echo "ok: every arrow against the layers is caught"
exit $fehler
