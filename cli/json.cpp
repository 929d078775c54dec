#include "json.h"

#include <cstdint>
#include <cstdio>

#include "zeichen.h"

namespace {

void Maskieren(std::string& aus, uint32_t wert) {
    char puffer[8];
    std::snprintf(puffer, sizeof puffer, "\\u%04x", static_cast<unsigned>(wert));
    aus += puffer;
}

#ifdef _WIN32
// Names come from UTF-16 and may hold an unpaired surrogate, kept as WTF-8.
constexpr bool Ersatzzeichen = true;
#else
constexpr bool Ersatzzeichen = false;
#endif

// A byte that is not written as it is, or that may begin a sequence to be checked.
bool Besonders(unsigned char c) {
    return c < 0x20 || c == '"' || c == '\\' || c >= 0x80;
}

// From the first such byte on, character by character.
void Zeichenweise(std::string& aus, const std::string& text, size_t i) {
    while (i < text.size()) {
        uint32_t zeichen = 0;
        const size_t n = ZeichenLesen(text, i, zeichen, Ersatzzeichen);
        if (n == 0) {
            Maskieren(aus, 0xDC00 | static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        if (zeichen == '"' || zeichen == '\\') {
            aus += '\\';
            aus += static_cast<char>(zeichen);
        } else if (zeichen < 0x20 || (zeichen >= 0xD800 && zeichen <= 0xDFFF)) {
            Maskieren(aus, zeichen);
        } else {
            aus.append(text, i, n);
        }
        i += n;
    }
}

} // namespace

void JsonAnhaengen(std::string& ziel, const char* text, size_t laenge) {
    ziel += '"';
    size_t i = 0;
    while (i < laenge && !Besonders(static_cast<unsigned char>(text[i])))
        ++i;
    ziel.append(text, i);
    if (i < laenge)
        Zeichenweise(ziel, std::string(text + i, laenge - i), 0);
    ziel += '"';
}

std::string JsonText(const std::string& text) {
    std::string aus;
    aus.reserve(text.size() + 2);
    JsonAnhaengen(aus, text);
    return aus;
}
