// ZIP archives in memory: the directory read and checked, a member taken out, a new archive
// written with some members replaced and every other byte as it was, two archives compared.
// No file access and no output; reasons for a refusal are German texts (behaelter_texte.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Zip {

// The largest member that is taken out (16 MB): far above any DOS program, which the real
// mode's megabyte bounds, and small enough to unpack in memory on any machine.
inline constexpr uint64_t GroessterInhalt = 16u * 1024 * 1024;

// Methods that can be taken out and written; members of other methods are copied as they are.
inline constexpr uint16_t Gespeichert = 0;
inline constexpr uint16_t Deflate = 8;

// One member. Positions are indices into the archive's bytes as given to Lesen.
struct TMitglied {
    std::string Name;      // the name's bytes as stored
    bool Utf8 = false;     // flag bit 11: the name is UTF-8, else the DOS code page
    uint16_t Schalter = 0; // the general purpose flags of the central directory
    uint16_t Methode = 0;
    uint32_t Crc = 0;
    uint64_t Gepackt = 0; // the compressed size
    uint64_t Groesse = 0; // the unpacked size
    size_t Kopf = 0;      // the local header
    size_t Daten = 0;     // the compressed data
    size_t Ende = 0;      // behind the data and its data descriptor, if any
    size_t Eintrag = 0;   // the central directory record
    size_t EintragLaenge = 0;
    bool Deskriptor() const { return (Schalter & 0x0008) != 0; }
};

// The name as UTF-8 text: as stored when flag bit 11 says it is UTF-8, else from code page 437.
// The reasons of a refusal name a member so.
std::string Anzeigename(const TMitglied& m);

struct TArchiv {
    // Where the archive's own offsets count from. Bytes before the first member (a
    // self-extractor's program) are a prefix: when its writer counted them in, Anfang is 0,
    // else the prefix's length. A new archive keeps the prefix and the way of counting.
    size_t Anfang = 0;
    size_t Verzeichnis = 0;            // the central directory
    size_t VerzeichnisEnde = 0;        // its end: the ZIP64 end record, or else the end record
    bool Zip64 = false;                // with a ZIP64 end record and locator
    size_t Ende = 0;                   // the end record; its comment reaches the archive's end
    std::vector<TMitglied> Mitglieder; // in the order of the central directory
};

struct TLesen {
    bool Erkannt = false; // an end record ends the bytes: it is a ZIP archive
    bool Ok = false;      // and it holds up in every check
    TArchiv Archiv;
    std::string Fehler; // when not Ok: Texte::Zip::KeinZip, or ZipAbgelehnt and the reason
};

// Tells a ZIP archive by its content, whatever its name, and checks it whole: every local
// header against the central directory, every size against the bytes, no two members on the
// same bytes. Refused: encrypted members, split or spanned archives, anything that lies.
TLesen Lesen(const uint8_t* daten, size_t laenge);

enum class TAuspackStatus { Ok, CrcFalsch, Fehler };

struct TAuspacken {
    TAuspackStatus Status = TAuspackStatus::Fehler;
    std::vector<uint8_t> Inhalt; // the unpacked bytes: when Ok, and when only the CRC is wrong
    std::string Fehler;          // when not Ok
};

// Takes a member out of the archive Lesen read from the same bytes, stored or deflated, and
// checks its size and CRC-32. A member whose bytes unpack whole but whose CRC is not theirs is
// CrcFalsch: the caller copies it as it is and names it.
TAuspacken Auspacken(const uint8_t* daten, size_t laenge, const TMitglied& mitglied);

struct TErsatz {
    size_t Mitglied = 0;         // index into TArchiv::Mitglieder
    std::vector<uint8_t> Inhalt; // its new unpacked bytes
};

struct TNeuschreiben {
    bool Ok = false;
    std::vector<uint8_t> Archiv;
    std::string Fehler;
};

// A new archive: every byte of the old one as it was (prefix, members, gaps, directory,
// comment) except the replaced members and the offsets that move. A replaced member keeps its
// method (stored, or deflated again), its name, times and extra fields; its CRC-32 and sizes
// stand in its local header, so it loses a data descriptor and flag bit 3.
TNeuschreiben Neuschreiben(const uint8_t* daten, size_t laenge, const TArchiv& archiv,
                           const std::vector<TErsatz>& ersatz);

struct TVergleich {
    bool Ok = false;                 // the two differ in nothing but the members named
    std::vector<size_t> Verschieden; // the members whose unpacked bytes differ
    std::string Fehler;              // when not Ok: what else differs
};

// Compares two archives as Neuschreiben makes one from the other: the same members in the same
// order, each either the same raw entry (offsets apart) or another content of the same member
// in a header that differs only in CRC, sizes, offsets and the data descriptor's flag, and the
// same bytes around them.
TVergleich Vergleichen(const uint8_t* alt, size_t altLaenge, const TArchiv& altArchiv,
                       const uint8_t* neu, size_t neuLaenge, const TArchiv& neuArchiv);

} // namespace Zip
