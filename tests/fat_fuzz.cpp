// libFuzzer's entry: any bytes as a disk image. A crash, a sanitizer report, a refusal that
// lists files, or an accepted image whose files leave it, miss their sizes, share bytes or do
// not write back unchanged ends the run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t laenge) {
    const Fat::TAbbild a = Fat::Lesen(daten, laenge);
    if (!a.Ok()) {
        if (!a.Dateien.empty() || (a.Art == Fat::TArt::KeinAbbild) != a.Fehler.empty())
            __builtin_trap();
        return 0;
    }
    std::vector<Fat::TBereich> alle;
    std::vector<uint8_t> kopie(daten, daten + laenge);
    for (const Fat::TDateiImAbbild& datei : a.Dateien) {
        uint64_t summe = 0;
        for (const Fat::TBereich& b : datei.Bereiche) {
            if (b.Laenge == 0 || b.Anfang > laenge || b.Laenge > laenge - b.Anfang)
                __builtin_trap();
            summe += b.Laenge;
            alle.push_back(b);
        }
        std::string warum;
        const std::vector<uint8_t> inhalt = Fat::DateiLesen(daten, laenge, datei, warum);
        if (summe != datei.Groesse || inhalt.size() != datei.Groesse || !warum.empty() ||
            !Fat::DateiSchreiben(kopie, datei, inhalt.data(), inhalt.size()).empty())
            __builtin_trap();
    }
    if (!std::equal(kopie.begin(), kopie.end(), daten))
        __builtin_trap();
    std::sort(alle.begin(), alle.end(),
              [](const Fat::TBereich& x, const Fat::TBereich& y) { return x.Anfang < y.Anfang; });
    for (size_t i = 1; i < alle.size(); ++i)
        if (alle[i - 1].Anfang + alle[i - 1].Laenge > alle[i].Anfang)
            __builtin_trap();
    return 0;
}
