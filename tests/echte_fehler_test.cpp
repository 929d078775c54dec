// Faults of a real file system: a read-only mount and a disk that fills up. The folders come
// from tests/echte_fehler.sh; without them the tests skip.
#include <cstdlib>

#include "engine/programmbild.h"
#include "plattform/exceptions.h"
#include "testhilfen.h"
#include "texte.h"

#ifdef _WIN32
#define TRENNER "\\"
#else
#define TRENNER "/"
#endif
#define ERWARTET_SCHREIBSCHUTZ "Dateizugriff verweigert"

std::string EchterOrdner(const char* variable) {
    const char* wert = std::getenv(variable);
    if (wert == nullptr || *wert == '\0')
        return "";
    std::string pfad = wert;
#ifdef _WIN32
    // Wine shows the Unix root as drive Z:.
    if (pfad.front() == '/') {
        for (char& c : pfad)
            if (c == '/')
                c = '\\';
        pfad = "Z:" + pfad;
    }
#endif
    return pfad;
}

TEST(EchteFehler, SchreibgeschuetzteDateiLaesstSichNichtAuswerten) {
    const std::string ordner = EchterOrdner("XELQ_NURLESEN");
    if (ordner.empty())
        GTEST_SKIP() << "no read-only mount (run through tests/echte_fehler.sh)";
    auto bild = std::make_unique<TProgrammBild>();
    TProtokoll anzeige;
    std::string meldung;
    try {
        bild->Einlesen(ordner + TRENNER "p.exe", anzeige);
    } catch (const EInOutError& e) {
        meldung = e.Message();
    }
    EXPECT_EQ(meldung, ERWARTET_SCHREIBSCHUTZ);
    EXPECT_EQ(anzeige.Texte, std::vector<std::string>{Texte::Einlesen});
    EXPECT_EQ(bild->BelegteSlots(), 0);
    EXPECT_EQ(bild->Laenge, 0);
}
