#include "cli/json.h"

#include <cstdint>
#include <cstdio>

namespace {

void Zeichen(std::string& aus, uint32_t c) {
    if (c < 0x80) {
        aus += static_cast<char>(c);
    } else if (c < 0x800) {
        aus += static_cast<char>(0xC0 | c >> 6);
        aus += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        aus += static_cast<char>(0xE0 | c >> 12);
        aus += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        aus += static_cast<char>(0x80 | (c & 0x3F));
    }
}

#ifdef _WIN32
// Windows-1252 where it differs from Latin-1.
const uint16_t Cp1252[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                             0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
#else
// The length of a valid UTF-8 sequence at i, or 0.
size_t Utf8Laenge(const std::string& s, size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    const size_t n = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
    if (n == 0 || i + n > s.size())
        return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
            return 0;
    return n;
}
#endif

} // namespace

std::string JsonText(const std::string& text) {
    std::string aus = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == '"' || b == '\\') {
            aus += '\\';
            aus += static_cast<char>(b);
        } else if (b < 0x20) {
            char puffer[8];
            std::snprintf(puffer, sizeof puffer, "\\u%04x", b);
            aus += puffer;
        } else if (b < 0x80) {
            aus += static_cast<char>(b);
        } else {
#ifdef _WIN32
            Zeichen(aus, b < 0xA0 ? Cp1252[b - 0x80] : b);
#else
            const size_t n = Utf8Laenge(text, i);
            if (n > 0) {
                aus.append(text, i, n);
                i += n - 1;
            } else {
                Zeichen(aus, b);
            }
#endif
        }
    }
    return aus + "\"";
}
