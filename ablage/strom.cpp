#include "strom.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "packer.h"
#include "suche.h"
#include "untypisierte_datei.h"

namespace {

// Large enough that the calls into the system cost nothing beside the copying, small enough
// to stay in the processor's cache.
constexpr size_t Blockgroesse = 128 * 1024;
constexpr size_t Seitengroesse = 4096;
// The bytes of a place that may lie in the next block: pattern, divisor and DIV CX.
constexpr size_t Ueberhang = 8;
constexpr size_t Fenster = TStromleser::Abbildfenster;

// Copies what of [von, von + n) lies in the block at pos into the kept window.
void Behalten(std::vector<uint8_t>& fenster, int64_t fensterVon, size_t fensterLaenge,
              const uint8_t* block, int64_t pos, size_t n) {
    const int64_t anfang = std::max(fensterVon, pos);
    const int64_t ende =
        std::min(fensterVon + static_cast<int64_t>(fensterLaenge), pos + static_cast<int64_t>(n));
    if (anfang >= ende)
        return;
    if (fenster.size() < static_cast<size_t>(ende - fensterVon))
        fenster.resize(static_cast<size_t>(ende - fensterVon));
    std::memcpy(fenster.data() + (anfang - fensterVon), block + (anfang - pos),
                static_cast<size_t>(ende - anfang));
}

// Whether the first bytes of a file end as a boot sector does (55 AA at 510), and are no MZ
// program's.
bool Bootsektorzeichen(const uint8_t* p, size_t laenge) {
    return laenge >= 512 && p[510] == 0x55 && p[511] == 0xAA && !MzZeichen(p[0], p[1]);
}

// The search of the file through mapped windows, each reaching a page into the next so that a
// place at its end is judged whole. False when the file cannot be mapped, or was shortened or
// changed while it was: it is then read the ordinary way.
bool Abgebildet(TDatei& datei, TStromsuche& e) {
    const int64_t groesse = e.Kennung.Groesse;
    bool mz = true;
    for (int64_t von = 0; von < groesse; von += static_cast<int64_t>(Fenster)) {
        const size_t laenge =
            static_cast<size_t>(std::min<int64_t>(Fenster + Seitengroesse, groesse - von));
        TAbbild abbild;
        if (!datei.Abbilden(von, laenge, abbild))
            return false;
        const uint8_t* p = abbild.Daten();
        if (von == 0) {
            const TSpeicherQuelle kopf(p, laenge);
            const int64_t start = StartDerAusfuehrung(kopf);
            e.StartVon = start >= StartDavor ? start - StartDavor : 0;
            mz = MzZeichen(p[0], p[1]);
            e.Bootzeichen = Bootsektorzeichen(p, laenge);
        }
        const bool letztes = von + static_cast<int64_t>(Fenster) >= groesse;
        const size_t starts = !letztes                       ? Fenster
                              : laenge >= Suche::Platzbedarf ? laenge - (Suche::Platzbedarf - 1)
                                                             : 0;
        Suche::Stellen(p, starts, [&](size_t k) {
            e.Fund.Sehen(von + static_cast<int64_t>(k), p + k, laenge - k);
        });
        Behalten(e.Kopf, 0, mz ? KopfLaenge : 2, p, von, laenge);
        if (mz)
            Behalten(e.Start, e.StartVon, StartDavor + StartDanach, p, von, laenge);
        if (abbild.Gekuerzt())
            return false;
    }
    e.Fund.Groesse = groesse;
    return datei.Kennung().Unveraendert(e.Kennung);
}

} // namespace

int TStromsuche::Byte(int64_t p) const {
    if (p < 0 || p >= Fund.Groesse)
        return -1;
    if (Ganz != nullptr)
        return Ganz[p];
    if (p < static_cast<int64_t>(Kopf.size()))
        return Kopf[static_cast<size_t>(p)];
    if (p >= StartVon && p < StartVon + static_cast<int64_t>(Start.size()))
        return Start[static_cast<size_t>(p - StartVon)];
    if (Fund.Stelle >= 0 && p >= Fund.Stelle + 7 && p < Fund.Stelle + 9)
        return Fund.Folge[p - Fund.Stelle - 7];
    return -1;
}

const uint8_t* TStromsuche::Stueck(int64_t p, int64_t& anzahl) const {
    anzahl = 0;
    if (p < 0 || p >= Fund.Groesse)
        return nullptr;
    if (Ganz != nullptr) {
        anzahl = Fund.Groesse - p;
        return Ganz + p;
    }
    if (p < static_cast<int64_t>(Kopf.size())) {
        anzahl = static_cast<int64_t>(Kopf.size()) - p;
        return Kopf.data() + p;
    }
    if (p >= StartVon && p < StartVon + static_cast<int64_t>(Start.size())) {
        anzahl = StartVon + static_cast<int64_t>(Start.size()) - p;
        return Start.data() + (p - StartVon);
    }
    return nullptr;
}

TStromleser::TStromleser(TGanz ganz, size_t ganzBis, TKennung kennung)
    : FWelche(ganz), FGanzBis(ganzBis), FKennung(kennung) {
    Platz(Blockgroesse, 0);
}

void TStromleser::Platz(size_t bytes, size_t gefuellt) {
    if (FSpeicher && FKapazitaet >= bytes)
        return;
    // The page in front of the area takes the bytes carried over.
    std::unique_ptr<uint8_t[]> neu(new uint8_t[2 * Seitengroesse + bytes]);
    const auto adresse = reinterpret_cast<uintptr_t>(neu.get());
    const size_t versatz =
        Seitengroesse + (Seitengroesse - adresse % Seitengroesse) % Seitengroesse;
    if (gefuellt > 0)
        std::memcpy(neu.get() + versatz, Bereich(), gefuellt);
    FSpeicher = std::move(neu);
    FVersatz = versatz;
    FKapazitaet = Seitengroesse + bytes - (versatz - Seitengroesse);
}

bool TStromleser::GanzUebergeben(TPuffer& p) {
    if (!FGanz || FGanzAbbild.Vorhanden())
        return false;
    std::swap(FSpeicher, p.FSpeicher);
    std::swap(FKapazitaet, p.FKapazitaet);
    std::swap(FVersatz, p.FVersatz);
    p.FDaten = p.FSpeicher.get() + p.FVersatz;
    p.FLaenge = FGanzLaenge;
    if (!FSpeicher)
        FKapazitaet = FVersatz = 0;
    FGanz = false;
    FGanzLaenge = 0;
    return true;
}

bool TStromleser::Durchsuchen(const std::string& pfad, TStromsuche& e, TDateiOs::THandle ordner,
                              const char* name) {
    const bool spaeter = FKennung == TKennung::Spaeter && name != nullptr;
    TLesung lesung = Lesen(pfad, e, ordner, name, !spaeter);
    // Opened anew, the file is mapped from its start.
    if (lesung == TLesung::MitKennungNeu)
        lesung = Lesen(pfad, e, ordner, name, true);
    return lesung == TLesung::Gelesen;
}

bool TStromleser::GanzNachholen(const std::string& pfad, const TDateiKennung& kennung,
                                int64_t groesse, TDateiOs::THandle ordner, const char* name,
                                bool abbilden) {
    FGanz = false;
    FGanzLaenge = 0;
    FGanzAbbild.Freigeben();
    if (groesse <= 0 || kennung.Groesse != groesse)
        return false;
    TDatei datei;
    Oeffnen(datei, pfad, ordner, name);
    if (!datei.Kennung().Unveraendert(kennung))
        return false;
    const size_t laenge = static_cast<size_t>(groesse);
    if (abbilden && datei.Abbilden(0, laenge, FGanzAbbild)) {
        FGanz = true;
        FGanzLaenge = laenge;
        datei.Schliessen();
        return true;
    }
    // Read whole into the buffer, as far as the size the system told.
    Platz(laenge + Blockgroesse, 0);
    size_t gefuellt = 0;
    for (int32_t n = 1; n > 0 && gefuellt <= laenge;) {
        n = datei.BlockLesen(Bereich() + gefuellt, static_cast<int32_t>(Blockgroesse));
        gefuellt += static_cast<size_t>(n);
    }
    const bool unveraendert = datei.Kennung().Unveraendert(kennung);
    datei.Schliessen();
    if (gefuellt != laenge || !unveraendert)
        return false;
    FGanz = true;
    FGanzLaenge = laenge;
    return true;
}

// One reading, block by block: puffer holds the bytes from the file position anfang on, the
// whole file as far as read while it stays whole, else the last bytes of the block before and
// the new block. Every place is judged once, whole, in one buffer.
struct TStromleser::TLauf {
    TDatei& Datei;
    TStromsuche& E;
    uint8_t* Puffer;
    bool Ganz;           // the file is kept whole, as far as known
    bool Gefragt;        // its identity was asked
    size_t Gefuellt = 0; // bytes in Puffer
    size_t Gesucht = 0;  // start positions in Puffer judged already
    int64_t Anfang = 0;  // the file position of Puffer[0]
    bool StartBekannt = false;
    bool Mz = true; // of a file that is no MZ program, only its mark is looked at: two bytes
};

void TStromleser::Oeffnen(TDatei& datei, const std::string& pfad, TDateiOs::THandle ordner,
                          const char* name) {
    if (name != nullptr)
        datei.OeffnenZumLesenIn(ordner, name, pfad);
    else
        datei.OeffnenZumLesen(pfad);
}

void TStromleser::Festhalten(TLauf& l) {
    Behalten(l.E.Kopf, 0, l.Mz ? KopfLaenge : 2, l.Puffer, l.Anfang, l.Gefuellt);
    if (l.Anfang == 0)
        l.E.Bootzeichen = Bootsektorzeichen(l.Puffer, l.Gefuellt);
    if (l.StartBekannt && l.Mz)
        Behalten(l.E.Start, l.E.StartVon, StartDavor + StartDanach, l.Puffer, l.Anfang, l.Gefuellt);
}

void TStromleser::PlatzMachen(TLauf& l) {
    if (l.Ganz && l.Puffer + l.Gefuellt + Blockgroesse > Bereich() + FKapazitaet) {
        const size_t noetig = l.Gefuellt + Blockgroesse;
        if (noetig > FGanzBis + Blockgroesse) {
            l.Ganz = false; // the file grew while it was read
        } else {
            Platz(std::max(noetig, static_cast<size_t>(l.E.Kennung.Groesse) + Blockgroesse),
                  l.Gefuellt);
            l.Puffer = Bereich();
        }
    }
    if (!l.Ganz && l.Puffer + l.Gefuellt != Bereich()) {
        // What waits for the next block goes in front of the page, once the bytes a diagnosis
        // needs are kept from what the buffer holds.
        Festhalten(l);
        const size_t uebrig = l.Gefuellt - l.Gesucht;
        std::memmove(Bereich() - uebrig, l.Puffer + l.Gesucht, uebrig);
        l.Anfang += static_cast<int64_t>(l.Gesucht);
        l.Puffer = Bereich() - uebrig;
        l.Gefuellt = uebrig;
        l.Gesucht = 0;
    }
}

int32_t TStromleser::BlockLesen(TLauf& l) {
    // As far as the size the system told, and no read that only finds the end. A short read is
    // read on, so that a failure of the system is met; a size not asked, or of 0, which some
    // systems tell for files they make up as they are read, is read to the end the system
    // reports.
    const bool bekannt = l.E.Kennung.Groesse > 0;
    const int64_t rest = std::max<int64_t>(l.E.Kennung.Groesse - l.E.Fund.Groesse, 0);
    const size_t bitte =
        bekannt ? static_cast<size_t>(std::min<int64_t>(Blockgroesse, rest)) : Blockgroesse;
    const int32_t n =
        bitte == 0 ? 0 : l.Datei.BlockLesen(l.Puffer + l.Gefuellt, static_cast<int32_t>(bitte));
    l.Gefuellt += static_cast<size_t>(n);
    l.E.Fund.Groesse += n;
    return n;
}

TStromleser::TLesung TStromleser::NachDemErstenBlock(TLauf& l) {
    // The first block filled: the file may be one to map, or to keep whole beyond it.
    l.Gefragt = true;
    l.E.Kennung = l.Datei.Kennung();
    if (!l.E.Kennung.Gewoehnlich)
        return TLesung::KeineDatei;
    if (Abzubilden(l.E.Kennung.Groesse))
        return TLesung::MitKennungNeu;
    if (l.E.Kennung.Groesse > static_cast<int64_t>(FGanzBis))
        l.Ganz = false;
    return TLesung::Gelesen;
}

void TStromleser::KopfSehen(TLauf& l) {
    l.StartBekannt = true;
    // The header lies in the buffer still, or was kept.
    const TSpeicherQuelle imPuffer(l.Puffer, l.Gefuellt);
    const TQuelle& kopf = l.Anfang == 0 ? static_cast<const TQuelle&>(imPuffer) : l.E;
    const int64_t start = StartDerAusfuehrung(kopf);
    l.E.StartVon = start >= StartDavor ? start - StartDavor : 0;
    l.Mz = MzZeichen(kopf.Byte(0), kopf.Byte(1));
    if (FWelche == TGanz::MzProgramme && l.E.Fund.Groesse >= 2 && !l.Mz)
        l.Ganz = false;
}

void TStromleser::Suchen(TLauf& l, bool ende) {
    // At the end every place that fits counts; before it, the last bytes wait for the next
    // block, where they are judged with the bytes behind them.
    const size_t starts =
        ende ? (l.Gefuellt >= Suche::Platzbedarf ? l.Gefuellt - (Suche::Platzbedarf - 1) : 0)
             : (l.Gefuellt > Ueberhang ? l.Gefuellt - Ueberhang : 0);
    if (starts > l.Gesucht)
        Suche::Stellen(l.Puffer + l.Gesucht, starts - l.Gesucht, [&](size_t k) {
            const size_t i = l.Gesucht + k;
            l.E.Fund.Sehen(l.Anfang + static_cast<int64_t>(i), l.Puffer + i, l.Gefuellt - i);
        });
    l.Gesucht = std::max(l.Gesucht, starts);
}

void TStromleser::Abschliessen(TLauf& l) {
    FGanz = l.Puffer == Bereich() && l.Anfang == 0;
    if (FGanz) {
        l.E.Ganz = l.Puffer;
        l.E.Bootzeichen = Bootsektorzeichen(l.Puffer, l.Gefuellt);
    } else {
        Festhalten(l);
    }
    l.Datei.Schliessen();
    FGanzLaenge = l.Gefuellt;
    if (!l.Gefragt)
        l.E.Kennung.Groesse = l.E.Fund.Groesse;
}

TStromleser::TLesung TStromleser::Lesen(const std::string& pfad, TStromsuche& e,
                                        TDateiOs::THandle ordner, const char* name,
                                        bool kennungZuerst) {
    e = TStromsuche();
    FGanz = false;
    FGanzLaenge = 0;
    FGanzAbbild.Freigeben();
    TDatei datei;
    Oeffnen(datei, pfad, ordner, name);
    if (kennungZuerst)
        e.Kennung = datei.Kennung();
    else
        e.Kennung.Gewoehnlich = true; // as the walk's folder tells
    if (!e.Kennung.Gewoehnlich) {
        datei.Schliessen();
        return TLesung::KeineDatei;
    }
    if (Abzubilden(e.Kennung.Groesse)) {
        if (Abgebildet(datei, e)) {
            datei.Schliessen();
            return TLesung::Gelesen;
        }
        const TDateiKennung kennung = e.Kennung;
        e = TStromsuche();
        e.Kennung = kennung;
    }
    Platz(Blockgroesse, 0); // where the buffer went with the file before (GanzUebergeben)
    TLauf l{datei, e, Bereich(), e.Kennung.Groesse <= static_cast<int64_t>(FGanzBis),
            kennungZuerst};
    for (;;) {
        PlatzMachen(l);
        const int32_t n = BlockLesen(l);
        if (!l.Gefragt && n > 0 && !datei.AmEnde()) {
            const TLesung lesung = NachDemErstenBlock(l);
            if (lesung != TLesung::Gelesen) {
                datei.Schliessen();
                return lesung;
            }
        }
        const bool ende = n == 0 || datei.AmEnde() ||
                          (e.Kennung.Groesse > 0 && e.Fund.Groesse == e.Kennung.Groesse);
        if (!l.StartBekannt && (e.Fund.Groesse >= 0x18 || ende))
            KopfSehen(l);
        Suchen(l, ende);
        if (ende)
            break;
    }
    Abschliessen(l);
    return TLesung::Gelesen;
}
