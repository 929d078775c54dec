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

} // namespace

std::string JsonText(const std::string& text) {
    std::string aus = "\"";
    for (size_t i = 0; i < text.size();) {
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
    return aus + "\"";
}
