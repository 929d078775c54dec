// Comparing two archives member by member: which members differ in their unpacked bytes,
// and whether all else is the same, byte for byte, apart from what a new content moves.
#include <algorithm>
#include <cstring>

#include "behaelter_texte.h"
#include "zip.h"
#include "zip_format.h"

namespace Zip {

using namespace Format;

namespace {

// A header's bytes with the offset set to zero, and with inhalt also CRC-32, sizes and flag
// bit 3: the fields a moved member and a new content change.
std::vector<uint8_t> Ohne(const uint8_t* d, size_t ort, size_t laenge, bool eintrag, bool inhalt) {
    // Works on a copy, so positions below count from the header's start and the archive stays as
    // it is.
    std::vector<uint8_t> h(d + ort, d + ort + laenge);
    uint8_t* k = h.data();
    const size_t crc = eintrag ? Eintrag::Crc : Kopf::Crc;
    const size_t groesse = eintrag ? Eintrag::Groesse : Kopf::Groesse;
    const size_t gepackt = eintrag ? Eintrag::Gepackt : Kopf::Gepackt;
    const size_t schalter = eintrag ? Eintrag::Schalter : Kopf::Schalter;
    const size_t name = L16(k + (eintrag ? Eintrag::NameLaenge : Kopf::NameLaenge));
    const size_t extra = L16(k + (eintrag ? Eintrag::ExtraLaenge : Kopf::ExtraLaenge));
    TZip64 z;
    // Must run before anything is zeroed, since the full 32-bit values tell which ZIP64 fields
    // exist.
    Zip64Finden(k, (eintrag ? Eintrag::Laenge : Kopf::Laenge) + name, extra,
                L32(k + groesse) == Voll32, L32(k + gepackt) == Voll32,
                eintrag && L32(k + Eintrag::Offset) == Voll32,
                eintrag && L16(k + Eintrag::Platte) == Voll16, z);
    // Clears the place that really holds the value. With a ZIP64 field the 0xFFFFFFFF in the
    // header stays, so a header using ZIP64 does not equal one that does not.
    auto nullen = [k](size_t feld, size_t zip64) {
        if (zip64 != 0)
            std::memset(k + zip64, 0, 8);
        else
            std::memset(k + feld, 0, 4);
    };
    if (eintrag)
        nullen(Eintrag::Offset, z.Offset);
    if (inhalt) {
        // Neuschreiben clears this bit in a replaced member, so it must not count as a difference.
        S16(k + schalter, L16(k + schalter) & ~BitDeskriptor);
        nullen(crc, 0);
        nullen(groesse, z.Groesse);
        nullen(gepackt, z.Gepackt);
    }
    return h;
}

// Both ranges exclude their end. The lengths are compared first, so memcmp never reads past the
// shorter one.
bool Gleich(const uint8_t* a, size_t aVon, size_t aBis, const uint8_t* b, size_t bVon,
            size_t bBis) {
    return aBis - aVon == bBis - bVon && std::memcmp(a + aVon, b + bVon, aBis - aVon) == 0;
}

// Member indices in the order of their local headers, which need not be the directory's order.
std::vector<size_t> Folge(const TArchiv& a) {
    std::vector<size_t> folge(a.Mitglieder.size());
    for (size_t i = 0; i < folge.size(); ++i)
        folge[i] = i;
    std::sort(folge.begin(), folge.end(),
              [&a](size_t x, size_t y) { return a.Mitglieder[x].Kopf < a.Mitglieder[y].Kopf; });
    return folge;
}

// The bytes behind the directory: the ZIP64 records and the end record with the comment, the
// directory's offsets set to zero.
std::vector<uint8_t> Schluss(const uint8_t* d, size_t laenge, const TArchiv& a) {
    // Starts at the ZIP64 end record if there is one, otherwise at the end record itself; the
    // positions below are relative to that.
    std::vector<uint8_t> s(d + a.VerzeichnisEnde, d + laenge);
    if (a.Zip64) {
        std::memset(s.data() + Zip64Ende::Offset, 0, 8);
        std::memset(s.data() + (a.Ende - Zip64Zeiger::Laenge - a.VerzeichnisEnde) +
                        Zip64Zeiger::Offset,
                    0, 8);
    }
    std::memset(s.data() + (a.Ende - a.VerzeichnisEnde) + Ende::Offset, 0, 4);
    return s;
}

TVergleich Abgelehnt(const TText& grund, const std::string& wer = "") {
    TVergleich v;
    v.Fehler = grund + wer;
    return v;
}

} // namespace

// Each TArchiv must come from Lesen on the bytes passed with it. Names, order and frame are
// compared first, so that the loop can pair members by index and look only at what lies between
// and inside them.
TVergleich Vergleichen(const uint8_t* alt, size_t altLaenge, const TArchiv& a, const uint8_t* neu,
                       size_t neuLaenge, const TArchiv& b) {
    const size_t anzahl = a.Mitglieder.size();
    if (b.Mitglieder.size() != anzahl)
        return Abgelehnt(Texte::Zip::AndereMitglieder);
    for (size_t i = 0; i < anzahl; ++i)
        if (a.Mitglieder[i].Name != b.Mitglieder[i].Name)
            return Abgelehnt(Texte::Zip::AndereMitglieder);
    const std::vector<size_t> folge = Folge(a);
    // Equal names in the directory do not yet mean that the data lies in the same order.
    if (Folge(b) != folge)
        return Abgelehnt(Texte::Zip::AndereMitglieder);
    // Without members the bytes before the directory are the whole front part, and folge[0] does
    // not exist.
    const size_t aErster = anzahl ? a.Mitglieder[folge[0]].Kopf : a.Verzeichnis;
    const size_t bErster = anzahl ? b.Mitglieder[folge[0]].Kopf : b.Verzeichnis;
    if (a.Anfang != b.Anfang || !Gleich(alt, 0, aErster, neu, 0, bErster) ||
        Schluss(alt, altLaenge, a) != Schluss(neu, neuLaenge, b))
        return Abgelehnt(Texte::Zip::AndererRahmen);

    TVergleich v;
    for (size_t k = 0; k < anzahl; ++k) {
        const size_t i = folge[k];
        const TMitglied& x = a.Mitglieder[i];
        const TMitglied& y = b.Mitglieder[i];
        const size_t xNaechster = k + 1 < anzahl ? a.Mitglieder[folge[k + 1]].Kopf : a.Verzeichnis;
        const size_t yNaechster = k + 1 < anzahl ? b.Mitglieder[folge[k + 1]].Kopf : b.Verzeichnis;
        // Bytes between a member's end and the next header belong to no member, so they must be
        // the same.
        if (!Gleich(alt, x.Ende, xNaechster, neu, y.Ende, yNaechster))
            return Abgelehnt(Texte::Zip::AndererRahmen);
        // Covers header, packed data and descriptor. If they are equal, only the offset may differ
        // in the directory record; if not, CRC-32, sizes and bit 3 may too.
        const bool roh = Gleich(alt, x.Kopf, x.Ende, neu, y.Kopf, y.Ende);
        if (Ohne(alt, x.Eintrag, x.EintragLaenge, true, !roh) !=
                Ohne(neu, y.Eintrag, y.EintragLaenge, true, !roh) ||
            (!roh && Ohne(alt, x.Kopf, x.Daten - x.Kopf, false, true) !=
                         Ohne(neu, y.Kopf, y.Daten - y.Kopf, false, true)))
            return Abgelehnt(Texte::Zip::AndererKopf, Anzeigename(x));
        if (roh)
            continue;
        const TAuspacken xInhalt = Auspacken(alt, altLaenge, x);
        const TAuspacken yInhalt = Auspacken(neu, neuLaenge, y);
        if (xInhalt.Status != TAuspackStatus::Ok || yInhalt.Status != TAuspackStatus::Ok)
            return Abgelehnt(Texte::Zip::NichtLesbar, Anzeigename(x));
        // Different raw bytes with the same content mean the member was packed or described
        // differently; that is refused, not listed as a change.
        if (xInhalt.Inhalt == yInhalt.Inhalt)
            return Abgelehnt(Texte::Zip::AndersGepackt, Anzeigename(x));
        v.Verschieden.push_back(i);
    }
    // The loop ran in byte order: with folge 2, 0, 1 and changes in 0 and 2, it collected 2, 0.
    // The result is in directory order.
    std::sort(v.Verschieden.begin(), v.Verschieden.end());
    v.Ok = true;
    return v;
}

} // namespace Zip
