/*
 * Recognises a start from Explorer and leads its dialogue over the same Ausfuehren a typed command
 * would use. Abwurf reuses one TAufruf and alters it between the runs: first the scan, then a
 * silent dry run that counts, and after a yes the real correction.
 */
#include "abwurf.h"

#include <ostream>
#include <sstream>

#include "aufruf.h"
#include "ausgabe.h"
#include "befehle.h"
#include "begleiter_texte.h"
#include "dateinamen.h"
#include "fortschritt.h"

namespace T = Texte::Cli;

bool VomExplorer(unsigned prozesseAnDerKonsole, const std::vector<std::string>& argumente) {
    if (prozesseAnDerKonsole != 1)
        return false; // a console window someone typed into
    if (argumente.empty())
        return true;
    // Only the first argument decides: "scan" or "-r" means a typed command, "C:\SPIELE" a dropped
    // path.
    const std::string& erstes = argumente.front();
    if (erstes.empty() || erstes[0] == '-' || erstes == "/?" || erstes == "help")
        return false;
    for (TAufruf::TBefehl b : AlleBefehle)
        if (erstes == Befehlsname(b))
            return false;
    return true;
}

// Counting -1 as no also ends the question loop in Abwurf when no key can be read any more.
std::optional<bool> Antwort(int taste) {
    switch (taste) {
    case 'j':
    case 'J':
        return true;
    case 'n':
    case 'N':
    case 27: // Escape
    case -1: // nobody there to answer
        return false;
    default:
        return std::nullopt;
    }
}

int Abwurf(const std::vector<std::string>& pfade, const TKonsole& konsole, const TTaste& taste) {
    std::ostream& aus = konsole.Aus;
    const auto warten = [&]() {
        aus << "\n" << T::AbwurfTaste << std::flush;
        taste();
        aus << "\n";
    };
    if (pfade.empty()) {
        aus << T::Hilfe;
        warten();
        return Erledigt;
    }
    TAufruf aufruf;
    aufruf.Befehl = TAufruf::TBefehl::Scan;
    aufruf.Rekursiv = true;
    for (const std::string& pfad : pfade)
        aufruf.Pfade.push_back(GemeinterName(pfad));
    TFortschritt still(nullptr, 0, false);
    int code = Ausfuehren(aufruf, {}, aus, konsole.Fehler, still);
    // What a plain correct would do, found as its dry run finds it.
    aufruf.Befehl = TAufruf::TBefehl::Correct;
    aufruf.Probelauf = true;
    // The dry run's output is discarded; only the counts gathered in probe are wanted.
    std::ostringstream nirgends;
    TZusammenfassung probe;
    Ausfuehren(aufruf, {}, nirgends, nirgends, still, &probe);
    const int korrigierbar = probe.Erledigt("dry-run");
    if (korrigierbar == 0) {
        aus << "\n" << T::AbwurfNichts << "\n";
        warten();
        return code;
    }
    aus << "\n";
    if (korrigierbar == 1)
        aus << T::AbwurfEine;
    else
        aus << korrigierbar << T::AbwurfMehrere;
    aus << std::flush;
    std::optional<bool> ja;
    // Other keys give no value and are asked for again.
    while (!(ja = Antwort(taste())))
        ;
    aus << (*ja ? "J" : "N") << "\n";
    if (*ja) {
        aufruf.Probelauf = false;
        code = Ausfuehren(aufruf, {}, aus, konsole.Fehler, still);
    } else {
        // After a no, code still holds the result of the scan.
        aus << T::AbwurfNein << "\n";
    }
    warten();
    return code;
}
