// What the engine needs from the window it works for.
#pragma once

#include <string>

class TAnzeige {
public:
    virtual ~TAnzeige() = default;
    // Replaces the whole text of the status line.
    virtual void Zeigen(const std::string& text) = 0;
    // Lets the window paint and handle input; called once per block.
    virtual void NachrichtenVerarbeiten() = 0;
    // The search found the routine exactly once: the correction may be offered.
    virtual void KorrigierenAnbieten() = 0;
};
