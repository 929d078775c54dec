#include "fortschritt.h"

#include <chrono>

#include "zeichen.h"

TFortschritt::TFortschritt(std::ostream* ziel, int spalten, bool ergebnisseAmTerminal,
                           std::function<int64_t()> uhr)
    : FZiel(ziel), FSpalten(spalten), FErgebnisseAmTerminal(ergebnisseAmTerminal),
      FUhr(std::move(uhr)) {
    if (!FUhr)
        FUhr = [] {
            return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now().time_since_epoch())
                                            .count());
        };
}

void TFortschritt::Zeigen(const std::string& text) {
    if (FZiel == nullptr)
        return;
    const int64_t jetzt = FUhr();
    // A clock set back (on Windows it may be the system's time) draws at once.
    if (FGezeichnet && jetzt >= FZuletzt && jetzt - FZuletzt < Abstand)
        return;
    FGezeichnet = true;
    FZuletzt = jetzt;
    // One column short of the width, so that the terminal never wraps the line.
    const size_t platz = FSpalten > 1 ? static_cast<size_t>(FSpalten - 1) : 1;
    std::string zeile;
    size_t breite = 0;
    for (size_t i = 0; i < text.size() && breite < platz;) {
        uint32_t zeichen = 0;
        size_t n = ZeichenLesen(text, i, zeichen, true);
        if (n == 0)
            n = 1;
        zeile.append(text, i, n);
        i += n;
        ++breite;
    }
    if (breite < FBreite)
        zeile.append(FBreite - breite, ' ');
    *FZiel << '\r' << zeile << std::flush;
    FBreite = breite;
}

void TFortschritt::VorErgebnis() {
    if (FErgebnisseAmTerminal)
        Loeschen();
}

void TFortschritt::Loeschen() {
    if (FZiel == nullptr || FBreite == 0)
        return;
    *FZiel << '\r' << std::string(FBreite, ' ') << '\r' << std::flush;
    FBreite = 0;
}
