/*
 * Decides whether a file is a copy of a disk image, whole or cut short, that differs from it only
 * by changes UnsereAenderung accepts in the files inside. Image and candidate are read whole
 * through one TStromleser, one after the other, then compared in memory. Whatever cannot be read
 * or parsed gives false.
 */
#include "abbild_neue_datei.h"

#include <algorithm>

#include "dateinamen.h"
#include "fat.h"
#include "sicherungsurteil.h"
#include "speicherbild.h"
#include "strom.h"

using TBytes = std::vector<uint8_t>;

bool AbbildGanzLesen(const std::string& pfad, TStromleser& leser, TBytes& bytes,
                     TDateiKennung& kennung) {
    TStromsuche s;
    if (!leser.Durchsuchen(pfad, s) || !s.Kennung.Gewoehnlich)
        return false;
    kennung = s.Kennung;
    // What the search did not keep whole is fetched again under the identity just found, unless it
    // is larger than Bild::GroessteDatei.
    if (!leser.Ganz() && (s.Fund.Groesse > Bild::GroessteDatei ||
                          !leser.GanzNachholen(pfad, s.Kennung, s.Fund.Groesse)))
        return false;
    if (leser.GanzGekuerzt())
        return false;
    bytes.assign(leser.GanzDaten(), leser.GanzDaten() + leser.GanzLaenge());
    return true;
}

bool UnsereNeueAbbilddatei(const TBytes& original, const TBytes& neu) {
    // A shorter neu may pass; the bound also keeps the last comparison inside probe.
    if (neu.size() > original.size())
        return false;
    const auto a = Fat::Lesen(original.data(), original.size());
    if (!a.Ok())
        return false;
    TBytes probe = original;
    for (const Fat::TDateiImAbbild& datei : a.Dateien) {
        std::string warum;
        const TBytes alt = Fat::DateiLesen(original.data(), original.size(), datei, warum);
        if (!warum.empty())
            return false;
        // The file as far as the new file holds its bytes, the rest as it was.
        TBytes jetzt = alt;
        uint64_t pos = 0;
        for (const Fat::TBereich& r : datei.Bereiche) {
            // With Anfang 1000, Laenge 512 and a neu of 1200 bytes, 200 bytes come from neu and
            // 312 stay as in alt.
            for (uint64_t i = 0; i < r.Laenge && pos + i < jetzt.size(); ++i)
                if (r.Anfang + i < neu.size())
                    jetzt[pos + i] = neu[r.Anfang + i];
            pos += r.Laenge;
        }
        if (jetzt == alt)
            continue;
        if (!UnsereAenderung(alt, jetzt))
            return false;
        Fat::DateiSchreiben(probe, datei, jetzt.data(), jetzt.size());
    }
    // Only accepted changes went into probe, so a differing byte outside the files' contents fails
    // here.
    return std::equal(neu.begin(), neu.end(), probe.begin());
}

bool IstUnsereNeueAbbilddatei(const std::string& neu, const std::string& abbild,
                              TStromleser& leser) {
    // Ours are never links; and Wine would delete a link's target, not the link.
    std::string ziel;
    TBytes original, bytes;
    TDateiKennung kennung;
    if (IstVerknuepfung(neu, ziel) || !AbbildGanzLesen(abbild, leser, original, kennung) ||
        Fat::Lesen(original.data(), original.size()).Art == Fat::TArt::KeinAbbild)
        return false;
    return AbbildGanzLesen(neu, leser, bytes, kennung) && UnsereNeueAbbilddatei(original, bytes);
}
