// The status line of the window, without a window: only the last text counts.
#pragma once

#include <string>

#include "anzeige.h"

class TLetzterText : public TAnzeige {
public:
    std::string Text;
    void Zeigen(const std::string& text) override { Text = text; }
    void NachrichtenVerarbeiten() override {}
    void KorrigierenAnbieten() override {}
};
