// The names of a --files0-from list as they come: each ended by a NUL byte, as find -print0
// writes them, the last one maybe not. Whatever the list's length, it holds one block of it
// and one name, so that a list without end is worked through as it comes.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TNamensliste {
public:
    // The next bytes of the list, at most groesse, waiting for at least one; none at its end;
    // false with the system's message.
    using TLesen =
        std::function<bool(char* ziel, size_t groesse, size_t& gelesen, std::string& fehler)>;
    explicit TNamensliste(TLesen lesen);

    enum class TStand {
        Name,   // the next name
        ZuLang, // a name longer than the system takes: its beginning; the rest is passed over
        Ende,
        Fehler, // the list could not be read on: Fehler() says why
    };
    TStand Naechster(std::string& name);
    // Waits for the list's first bytes, so that a list that cannot be read at all is told
    // before anything is done; false with Fehler().
    bool Anfangen();
    const std::string& Fehler() const { return FFehler; }

private:
    // Reads the next block; false at the end of the list or when it cannot be read.
    bool Nachladen();

    TLesen FLesen;
    std::vector<char> FPuffer;
    size_t FAnfang = 0; // the first byte not taken yet
    size_t FEnde = 0;   // behind the last byte read
    bool FAmEnde = false;
    bool FUeberspringen = false; // the rest of a name too long, up to its NUL
    std::string FFehler;
};
