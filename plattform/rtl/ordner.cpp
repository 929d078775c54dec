#include "ordner.h"

#include <algorithm>
#include <cstring>

void TOrdnerInhalt::Hinzufuegen(const char* name, TEintragArt art, const std::string& fehler) {
    const size_t anfang = FNamen.size();
    FNamen.push_back(static_cast<char>(art));
    FNamen.append(name);
    FNamen.push_back('\0');
    FEintraege.push_back(anfang);
    if (!fehler.empty())
        FFehler.emplace_back(anfang, fehler);
}

std::string TOrdnerInhalt::Fehler(size_t i) const {
    for (const auto& [anfang, fehler] : FFehler)
        if (anfang == FEintraege[i])
            return fehler;
    return "";
}

void TOrdnerInhalt::NachNamenOrdnen() {
    const char* namen = FNamen.data();
    std::sort(FEintraege.begin(), FEintraege.end(), [namen](size_t a, size_t b) {
        return std::strcmp(namen + a + 1, namen + b + 1) < 0;
    });
}

void TOrdnerInhalt::Leeren() {
    FNamen.clear();
    FEintraege.clear();
    FFehler.clear();
}

namespace {

size_t LetzterTrenner(const std::string& pfad) {
    // Windows knows "/" as well, and "C:NAME" names a file of the drive's current folder.
    return Pfadtrenner == '\\' ? pfad.find_last_of("\\/:") : pfad.find_last_of('/');
}

} // namespace

std::string OrdnerVon(const std::string& pfad) {
    const size_t trenner = LetzterTrenner(pfad);
    if (trenner == std::string::npos)
        return ".";
    if (trenner == 0 || (Pfadtrenner == '\\' && pfad[trenner] == ':'))
        return pfad.substr(0, trenner + 1);
    return pfad.substr(0, trenner);
}

std::string NameVon(const std::string& pfad) {
    const size_t trenner = LetzterTrenner(pfad);
    return trenner == std::string::npos ? pfad : pfad.substr(trenner + 1);
}
