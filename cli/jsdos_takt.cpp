#include "jsdos_takt.h"

#include <string>

namespace {

// ASCII only, as DOSBox reads its settings, and without the C library's locale.
std::string Klein(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string Getrimmt(const std::string& s) {
    const size_t von = s.find_first_not_of(" \t\r");
    if (von == std::string::npos)
        return "";
    return s.substr(von, s.find_last_not_of(" \t\r") - von + 1);
}

// A decimal number and nothing else; nothing past 10^12.
std::optional<uint64_t> Zahl(const std::string& s) {
    if (s.empty() || s.size() > 12)
        return std::nullopt;
    uint64_t n = 0;
    for (const char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + static_cast<uint64_t>(c - '0');
    }
    return n;
}

} // namespace

std::optional<uint64_t> FesteZyklen(const uint8_t* conf, size_t laenge) {
    const std::string text(reinterpret_cast<const char*>(conf), laenge);
    bool cpu = false;
    std::optional<uint64_t> zyklen;
    for (size_t an = 0; an < text.size();) {
        size_t ende = text.find('\n', an);
        if (ende == std::string::npos)
            ende = text.size();
        std::string zeile = Getrimmt(text.substr(an, ende - an));
        an = ende + 1;
        if (zeile.empty() || zeile[0] == '#')
            continue;
        if (zeile[0] == '[') {
            cpu = Klein(zeile) == "[cpu]";
            continue;
        }
        const size_t gleich = zeile.find('=');
        if (!cpu || gleich == std::string::npos ||
            Klein(Getrimmt(zeile.substr(0, gleich))) != "cycles")
            continue;
        std::string wert = Klein(Getrimmt(zeile.substr(gleich + 1)));
        if (wert.rfind("fixed", 0) == 0)
            wert = Getrimmt(wert.substr(5));
        zyklen = Zahl(wert); // the last line of the section holds, as DOSBox reads it
    }
    return zyklen;
}
