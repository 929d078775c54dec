#include "mz_programm.h"

namespace {

uint16_t Wort(const std::vector<uint8_t>& d, size_t p) {
    return static_cast<uint16_t>(d[p] | d[p + 1] << 8);
}

} // namespace

bool MzZerlegen(const std::vector<uint8_t>& d, TMzProgramm& p, std::string& warum) {
    p = TMzProgramm();
    if (d.size() < 0x1C || d[0] != 'M' || d[1] != 'Z') {
        warum = "no MZ header";
        return false;
    }
    const size_t letzteSeite = Wort(d, 2), seiten = Wort(d, 4), tabelle = Wort(d, 0x18);
    p.Anzahl = Wort(d, 6);
    p.Kopfabsaetze = Wort(d, 8);
    p.MinZusatz = Wort(d, 0x0A);
    p.MaxZusatz = Wort(d, 0x0C);
    p.SS = Wort(d, 0x0E);
    p.SP = Wort(d, 0x10);
    p.IP = Wort(d, 0x14);
    p.CS = Wort(d, 0x16);
    const size_t kopf = size_t{p.Kopfabsaetze} * 16;
    if (seiten == 0 || letzteSeite > 511) {
        warum = "page count or last page out of range";
        return false;
    }
    const size_t ende = seiten * 512 - (letzteSeite ? 512 - letzteSeite : 0);
    if (p.Anzahl > 0 && (tabelle < 0x1C || tabelle + 4 * size_t{p.Anzahl} > kopf)) {
        warum = "relocation table outside the header";
        return false;
    }
    if (kopf < 0x1C || kopf > ende || ende > d.size()) {
        warum = "header, image and file sizes do not fit";
        return false;
    }
    p.Bild.assign(d.begin() + kopf, d.begin() + ende);
    p.Rest.assign(d.begin() + ende, d.end());
    for (size_t i = 0; i < p.Anzahl; ++i) {
        const uint32_t a = Wort(d, tabelle + 4 * i) + uint32_t{Wort(d, tabelle + 4 * i + 2)} * 16;
        if (a + 2 > p.Bild.size()) {
            warum = "relocation outside the image";
            return false;
        }
        p.Adressen.push_back(a);
    }
    const int64_t start = Startversatz(p);
    if (start < 0 || start >= static_cast<int64_t>(p.Bild.size())) {
        warum = "start of execution outside the image";
        return false;
    }
    return true;
}

int64_t Startversatz(const TMzProgramm& p) {
    return (p.CS >= 0xFFF0 ? int64_t{p.CS} - 0x10000 : int64_t{p.CS}) * 16 + p.IP;
}

std::set<std::pair<uint32_t, uint32_t>> Relokationspaare(const std::vector<uint32_t>& adressen) {
    std::set<std::pair<uint32_t, uint32_t>> paare;
    for (uint32_t a : adressen)
        paare.insert({(a >> 16) * 0x1000, a & 0xFFFF});
    return paare;
}
