// The ZIP format's records as PKWARE's APPNOTE describes them: signatures, field offsets and
// the ZIP64 extra field. Little-endian throughout. Used by the library's own files only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <zlib.h>

namespace Zip {
namespace Format {

inline uint16_t L16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
inline uint32_t L32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
inline uint64_t L64(const uint8_t* p) {
    return L32(p) | static_cast<uint64_t>(L32(p + 4)) << 32;
}
inline void S16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void S32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void S64(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline uint32_t Crc32(const std::vector<uint8_t>& bytes) {
    return static_cast<uint32_t>(
        crc32(crc32(0, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

inline constexpr uint32_t SigKopf = 0x04034b50;
inline constexpr uint32_t SigEintrag = 0x02014b50;
inline constexpr uint32_t SigEnde = 0x06054b50;
inline constexpr uint32_t SigZip64Ende = 0x06064b50;
inline constexpr uint32_t SigZip64Zeiger = 0x07064b50;
// The data descriptor's optional signature; at the start of an archive it marks a spanned one.
inline constexpr uint32_t SigDeskriptor = 0x08074b50;

inline constexpr uint32_t Voll32 = 0xFFFFFFFF; // "the value is in the ZIP64 field"
inline constexpr uint16_t Voll16 = 0xFFFF;

inline constexpr uint16_t BitVerschluesselt = 0x0001;
inline constexpr uint16_t BitDeskriptor = 0x0008;
inline constexpr uint16_t BitStarkVerschluesselt = 0x0040;
inline constexpr uint16_t BitUtf8 = 0x0800;
inline constexpr uint16_t BitVerzeichnisVerschluesselt = 0x2000;

// The local header: 30 bytes, then name and extra field.
namespace Kopf {
inline constexpr size_t Laenge = 30;
inline constexpr size_t Schalter = 6, Methode = 8, Crc = 14, Gepackt = 18, Groesse = 22,
                        NameLaenge = 26, ExtraLaenge = 28;
} // namespace Kopf

// The central directory record: 46 bytes, then name, extra field and comment.
namespace Eintrag {
inline constexpr size_t Laenge = 46;
inline constexpr size_t Schalter = 8, Methode = 10, Crc = 16, Gepackt = 20, Groesse = 24,
                        NameLaenge = 28, ExtraLaenge = 30, KommentarLaenge = 32, Platte = 34,
                        Offset = 42;
} // namespace Eintrag

// The end of central directory record: 22 bytes, then the archive's comment.
namespace Ende {
inline constexpr size_t Laenge = 22;
inline constexpr size_t Platte = 4, VerzeichnisPlatte = 6, AnzahlHier = 8, Anzahl = 10,
                        Groesse = 12, Offset = 16, KommentarLaenge = 20;
inline constexpr size_t GroessterKommentar = 0xFFFF;
} // namespace Ende

// The ZIP64 end record (56 bytes without extensible data) and its locator (20 bytes).
namespace Zip64Ende {
inline constexpr size_t Laenge = 56;
inline constexpr size_t RestLaenge = 4, Platte = 16, VerzeichnisPlatte = 20, AnzahlHier = 24,
                        Anzahl = 32, Groesse = 40, Offset = 48;
} // namespace Zip64Ende
namespace Zip64Zeiger {
inline constexpr size_t Laenge = 20;
inline constexpr size_t Platte = 4, Offset = 8, Platten = 16;
} // namespace Zip64Zeiger

// Where the fields of a header's ZIP64 extra field (ID 0x0001) lie: each is there only when its
// field in the header is full (0xFFFFFFFF, the disk 0xFFFF), in this order. 0: not there.
struct TZip64 {
    size_t Groesse = 0, Gepackt = 0, Offset = 0, Platte = 0;
};

// Finds them in the extra field at extra (laenge bytes) of the buffer daten. False when one
// that the header says is there is missing.
inline bool Zip64Finden(const uint8_t* daten, size_t extra, size_t laenge, bool groesse,
                        bool gepackt, bool offset, bool platte, TZip64& felder) {
    felder = TZip64{};
    if (!groesse && !gepackt && !offset && !platte)
        return true;
    size_t p = extra;
    const size_t ende = extra + laenge;
    while (ende - p >= 4) {
        const uint16_t id = L16(daten + p), groesseFeld = L16(daten + p + 2);
        if (groesseFeld > ende - p - 4)
            return false;
        if (id == 0x0001) {
            size_t q = p + 4;
            const size_t blockEnde = q + groesseFeld;
            auto nehmen = [&](bool da, size_t breite, size_t& ort) {
                if (!da)
                    return true;
                if (blockEnde - q < breite)
                    return false;
                ort = q;
                q += breite;
                return true;
            };
            return nehmen(groesse, 8, felder.Groesse) && nehmen(gepackt, 8, felder.Gepackt) &&
                   nehmen(offset, 8, felder.Offset) && nehmen(platte, 4, felder.Platte);
        }
        p += 4 + groesseFeld;
    }
    return false;
}

} // namespace Format
} // namespace Zip
