#include "packer.h"

#include <algorithm>
#include <cstring>

#include "lzexe.h"
#include "paarsuche.h"

namespace {

int Wort(const TQuelle& q, int64_t p) {
    const int lo = q.Byte(p);
    const int hi = q.Byte(p + 1);
    // A missing byte gives -1, distinct from every word, 0 to 65535.
    return lo < 0 || hi < 0 ? -1 : lo | hi << 8;
}

bool Steht(const TQuelle& q, int64_t p, const char* text) {
    for (size_t k = 0; text[k] != '\0'; ++k)
        if (q.Byte(p + static_cast<int64_t>(k)) != static_cast<unsigned char>(text[k]))
            return false;
    return true;
}

// Whether text begins anywhere in [von, bis); the windows asked for are a few KB. Where
// the bytes are held in one piece they are searched there; the starts beyond it, whose text
// would reach past the piece, one by one.
bool Irgendwo(const TQuelle& q, int64_t von, int64_t bis, const char* text) {
    const int64_t laenge = static_cast<int64_t>(std::strlen(text));
    const int64_t ende = std::min(bis, q.Laenge());
    int64_t p = std::max<int64_t>(von, 0);
    int64_t gehalten = 0;
    const uint8_t* stueck = p < ende ? q.Stueck(p, gehalten) : nullptr;
    if (stueck != nullptr && laenge >= 2) {
        const int64_t starts = std::min(ende - p, gehalten - laenge + 1);
        for (int64_t k = 0; k < starts; ++k) {
            k += static_cast<int64_t>(Paarsuche::Erstes(stueck + k, static_cast<size_t>(starts - k),
                                                        static_cast<uint8_t>(text[0]),
                                                        static_cast<uint8_t>(text[1])));
            if (k < starts && std::memcmp(stueck + k, text, static_cast<size_t>(laenge)) == 0)
                return true;
        }
        p += std::max<int64_t>(starts, 0);
    }
    for (; p < ende; ++p)
        if (q.Byte(p) == static_cast<unsigned char>(text[0]) && Steht(q, p, text))
            return true;
    return false;
}

} // namespace

int64_t StartDerAusfuehrung(const TQuelle& q) {
    // The header's fields as far as CS, where they are held in one piece.
    constexpr int64_t felder = 0x18;
    int64_t gehalten = 0;
    const uint8_t* kopf = q.Stueck(0, gehalten);
    const auto wort = [&](int64_t p) {
        return gehalten >= felder ? kopf[p] | kopf[p + 1] << 8 : Wort(q, p);
    };
    if (gehalten >= felder ? !MzZeichen(kopf[0], kopf[1]) : !MzZeichen(q.Byte(0), q.Byte(1)))
        return -1;
    const int absaetze = wort(0x08);
    const int ip = wort(0x14);
    const int cs = wort(0x16);
    if (absaetze < 0 || ip < 0 || cs < 0)
        return -1;
    return int64_t{absaetze} * 16 + int64_t{static_cast<int16_t>(cs)} * 16 + ip;
}

std::string Packer(const TQuelle& q) {
    if (!Steht(q, 0, "MZ") && !Steht(q, 0, "ZM"))
        return "";
    if (Steht(q, 0x1C, "LZ09") || Steht(q, 0x1C, "LZ91"))
        return "LZEXE";
    if (Steht(q, 0x1E, "PKLITE") || Steht(q, 0x1E, "PKlite"))
        return "PKLITE";
    if (Steht(q, 0x1C, "diet") || (Steht(q, 0x12, "\x9D\x89") && Irgendwo(q, 0x14, 126, "dlz")))
        return "DIET";
    const int64_t start = StartDerAusfuehrung(q);
    if (start >= 0) {
        uint8_t code[24];
        int64_t gehalten = 0;
        size_t n = 0;
        if (const uint8_t* stueck = q.Stueck(start, gehalten)) {
            n = static_cast<size_t>(std::min<int64_t>(gehalten, sizeof code));
            std::memcpy(code, stueck, n);
        }
        for (; n < sizeof code && q.Byte(start + static_cast<int64_t>(n)) >= 0; ++n)
            code[n] = static_cast<uint8_t>(q.Byte(start + static_cast<int64_t>(n)));
        if (Lzexe::LaderAmStart(code, n))
            return "LZEXE";
        if (Steht(q, start - 2, "RB") ||
            Irgendwo(q, start, start + StartDanach, "Packed file is corrupt"))
            return "EXEPACK";
    }
    // UPX near the start of execution or in the header: where the two overlap, once.
    if (Irgendwo(q, 0, KopfLaenge, "UPX!") ||
        (start >= 0 && Irgendwo(q, std::max(start, KopfLaenge), start + StartDanach, "UPX!")))
        return "UPX";
    return "";
}
