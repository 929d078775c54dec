// The progress line on a terminal: one line, written over in place with a carriage return and
// blanks (no escape sequences, which not every console knows), never longer than the terminal
// is wide, redrawn at most five times a second however fast the entries go by, and cleared
// before a result line is written to the same terminal.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

class TFortschritt {
public:
    // ziel null: nobody watches, nothing is written. ergebnisseAmTerminal: the result lines
    // go to the same terminal, so the line makes way for each. uhr: milliseconds, rising
    // (by default the system's steady clock).
    TFortschritt(std::ostream* ziel, int spalten, bool ergebnisseAmTerminal = true,
                 std::function<int64_t()> uhr = {});
    ~TFortschritt() { Loeschen(); }
    TFortschritt(const TFortschritt&) = delete;
    TFortschritt& operator=(const TFortschritt&) = delete;

    // Whether anybody watches.
    bool Sichtbar() const { return FZiel != nullptr; }
    // Shows the text, unless the line was drawn less than Abstand ago.
    void Zeigen(const std::string& text);
    // Before a result line: clears the line where the result would land on it.
    void VorErgebnis();
    void Loeschen();

    static constexpr int64_t Abstand = 200; // milliseconds between two drawings

private:
    std::ostream* FZiel;
    int FSpalten;
    bool FErgebnisseAmTerminal;
    std::function<int64_t()> FUhr;
    size_t FBreite = 0; // characters on the line now
    bool FGezeichnet = false;
    int64_t FZuletzt = 0; // when it was drawn last
};
