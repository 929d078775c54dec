#include "strom.h"

#include <algorithm>
#include <cstring>

#include "dateien.h"
#include "suche.h"

namespace {

// Large enough that the calls into the system cost nothing beside the copying, small enough
// to stay in the processor's cache.
constexpr size_t Blockgroesse = 128 * 1024;
constexpr size_t Seitengroesse = 4096;
// The bytes of a place that may lie in the next block: pattern, divisor and DIV CX.
constexpr size_t Ueberhang = 8;

int Wort(const TQuelle& q, int64_t p) {
    const int lo = q.Byte(p);
    const int hi = q.Byte(p + 1);
    return lo < 0 || hi < 0 ? -1 : lo | hi << 8;
}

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

} // namespace

int TStromsuche::Byte(int64_t p) const {
    if (p < 0 || p >= Groesse)
        return -1;
    if (p < static_cast<int64_t>(Kopf.size()))
        return Kopf[static_cast<size_t>(p)];
    if (p >= StartVon && p < StartVon + static_cast<int64_t>(Start.size()))
        return Start[static_cast<size_t>(p - StartVon)];
    if (p >= ErsteStelle + 7 && p < ErsteStelle + 9 && ErsteStelle >= 0)
        return Folge[p - ErsteStelle - 7];
    return -1;
}

int64_t StartDerAusfuehrung(const TQuelle& q) {
    if (!((q.Byte(0) == 'M' && q.Byte(1) == 'Z') || (q.Byte(0) == 'Z' && q.Byte(1) == 'M')))
        return -1;
    const int kopf = Wort(q, 0x08);
    const int ip = Wort(q, 0x14);
    const int cs = Wort(q, 0x16);
    if (kopf < 0 || ip < 0 || cs < 0)
        return -1;
    return int64_t{kopf} * 16 + int64_t{static_cast<int16_t>(cs)} * 16 + ip;
}

TStromleser::TStromleser() : FSpeicher(2 * Seitengroesse + Blockgroesse) {
    const auto adresse = reinterpret_cast<uintptr_t>(FSpeicher.data());
    FVersatz = Seitengroesse + (Seitengroesse - adresse % Seitengroesse) % Seitengroesse;
}

bool TStromleser::Durchsuchen(const std::string& pfad, TStromsuche& e) {
    e = TStromsuche();
    TDatei datei;
    datei.OeffnenZumLesen(pfad);
    e.Kennung = datei.Kennung();
    if (!e.Kennung.Gewoehnlich) {
        datei.Schliessen();
        return false;
    }

    // The buffer holds the last bytes of the block before, then the new block: every place
    // is judged once, whole, in one buffer.
    uint8_t* const seite = Seite();
    size_t uebrig = 0;  // bytes carried over in front of the page
    int64_t anfang = 0; // the file position of puffer[0]
    bool startBekannt = false;
    for (;;) {
        uint8_t* const puffer = seite - uebrig;
        const int32_t n = datei.BlockLesen(seite, static_cast<int32_t>(Blockgroesse));
        const int64_t pos = anfang + static_cast<int64_t>(uebrig);
        Behalten(e.Kopf, 0, KopfLaenge, puffer + uebrig, pos, static_cast<size_t>(n));
        e.Groesse += n;
        if (!startBekannt && (e.Kopf.size() >= 0x18 || n == 0)) {
            startBekannt = true;
            const int64_t start = StartDerAusfuehrung(e);
            e.StartVon = start >= StartDavor ? start - StartDavor : 0;
            // The header was read: what of the window lay in this block is kept below.
        }
        if (startBekannt)
            Behalten(e.Start, e.StartVon, StartDavor + StartDanach, puffer + uebrig, pos,
                     static_cast<size_t>(n));
        const size_t gefuellt = uebrig + static_cast<size_t>(n);
        const bool ende = n == 0;
        // At the end every place that fits counts; before it, the last bytes wait for the
        // next block, where they are judged with the bytes behind them.
        const size_t starts = ende ? (gefuellt >= Suche::Platzbedarf ? gefuellt - 6 : 0)
                                   : (gefuellt > Ueberhang ? gefuellt - Ueberhang : 0);
        Suche::Stellen(puffer, starts, [&](size_t k) {
            if (++e.Anzahl == 1) {
                e.ErsteStelle = anfang + static_cast<int64_t>(k);
                e.Divisor = static_cast<uint16_t>(puffer[k + 5] | puffer[k + 6] << 8);
                for (size_t i = 0; i < 2; ++i)
                    e.Folge[i] = k + 7 + i < gefuellt ? puffer[k + 7 + i] : -1;
            }
        });
        if (ende)
            break;
        uebrig = gefuellt - starts;
        std::memmove(seite - uebrig, puffer + starts, uebrig);
        anfang += static_cast<int64_t>(starts);
    }
    datei.Schliessen();
    return true;
}

bool TStromleser::Ganz(const std::string& pfad, size_t hoechstens, std::vector<uint8_t>& bytes,
                       TDateiKennung& kennung) {
    bytes.clear();
    TDatei datei;
    datei.OeffnenZumLesen(pfad);
    kennung = datei.Kennung();
    if (!kennung.Gewoehnlich || kennung.Groesse > static_cast<int64_t>(hoechstens)) {
        datei.Schliessen();
        return false;
    }
    for (;;) {
        const int32_t n = datei.BlockLesen(Seite(), static_cast<int32_t>(Blockgroesse));
        if (n == 0)
            break;
        if (bytes.size() + static_cast<size_t>(n) > hoechstens) {
            datei.Schliessen(); // it grew while it was read
            bytes.clear();
            return false;
        }
        bytes.insert(bytes.end(), Seite(), Seite() + n);
    }
    datei.Schliessen();
    return true;
}
