// The progress line on a terminal: one line, written over in place with a carriage return and
// blanks (no escape sequences, which not every console knows), never longer than the terminal
// is wide, and cleared before a result line is written.
#pragma once

#include <ostream>
#include <string>

class TFortschritt {
public:
    // ziel null: nobody watches, nothing is written.
    TFortschritt(std::ostream* ziel, int spalten) : FZiel(ziel), FSpalten(spalten) {}
    ~TFortschritt() { Loeschen(); }
    TFortschritt(const TFortschritt&) = delete;
    TFortschritt& operator=(const TFortschritt&) = delete;

    // Whether anybody watches.
    bool Sichtbar() const { return FZiel != nullptr; }
    void Zeigen(const std::string& text);
    void Loeschen();

private:
    std::ostream* FZiel;
    int FSpalten;
    size_t FBreite = 0; // characters on the line now
};
