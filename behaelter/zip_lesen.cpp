// Reading a ZIP archive: the end record found from the end, the central directory read and
// every member's local header checked against it, sizes against the bytes that are there.
#include <algorithm>
#include <cstring>

#include "behaelter_texte.h"
#include "zip.h"
#include "zip_format.h"

namespace Zip {

using namespace Format;

namespace {

// The end record: the last signature within the comment's reach whose comment ends the bytes
// exactly and whose central directory could lie before it.
bool EndeFinden(const uint8_t* d, size_t n, size_t& ende) {
    // Fewer than 22 bytes cannot hold an end record, and the subtraction below would wrap.
    if (n < Ende::Laenge)
        return false;
    const size_t oben = n - Ende::Laenge;
    // The comment's length is a 16-bit field, so the record starts at most 65535 bytes before the
    // last place it fits.
    const size_t unten = oben > Ende::GroessterKommentar ? oben - Ende::GroessterKommentar : 0;
    // Counts down without going below zero in an unsigned type: the test comes before the
    // decrement, so unten itself is still tried. With n = 22, oben and unten are 0, p enters as 1
    // and the body sees 0.
    for (size_t p = oben + 1; p-- > unten;) {
        // A signature alone proves little, as the same four bytes may stand in the comment or in
        // packed data; the comment's length must also lead exactly to n.
        if (L32(d + p) == SigEnde && p + Ende::Laenge + L16(d + p + Ende::KommentarLaenge) == n &&
            L32(d + p + Ende::Groesse) <= p) {
            ende = p;
            return true;
        }
    }
    return false;
}

// How far the bytes at p reach, when a field there says laenge more follow: none beyond grenze.
bool Passt(uint64_t p, uint64_t laenge, uint64_t grenze) {
    // Subtracting after the first test keeps a huge 64-bit length from wrapping, as p + laenge
    // could. With p = 90 and grenze = 100, a laenge of 10 passes and 11 does not.
    return p <= grenze && laenge <= grenze - p;
}

// Reads one archive in one go. D is borrowed and must outlive the reader; A fills up stage by
// stage and is handed out only when every check has passed.
class TLeser {
public:
    TLeser(const uint8_t* d, size_t n) : D(d), N(n) {}
    TLesen Lesen();

private:
    // Returns false in every case, so that a check can refuse and leave in one statement; Lesen
    // then copies the text into its result.
    bool Abgelehnt(const TText& grund, const std::string& wer = "") {
        Fehler = Texte::Zip::Abgelehnt + grund + wer;
        return false;
    }
    bool EndeLesen(size_t ende);
    bool Zip64Lesen(size_t ende);
    bool EintragLesen(size_t& p, TMitglied& m);
    bool KopfPruefen(TMitglied& m);
    bool DeskriptorLesen(TMitglied& m, size_t datenEnde, bool zip64);
    bool UeberlappungPruefen();

    const uint8_t* D;
    size_t N;
    TArchiv A;
    std::string Fehler;
    // From the end record, or from the ZIP64 end record where there is one.
    uint64_t Anzahl = 0, AnzahlHier = 0, Groesse = 0, Offset = 0, Platte = 0, Platte2 = 0;
    // Where the ZIP64 end record was found, and the offset its locator gave for it. EndeLesen
    // compares their distance with the prefix.
    size_t Zip64Ort = 0;
    uint64_t Zip64Offset = 0;
};

// The stages build on each other: the end record gives the directory's bounds, each directory
// record gives its local header's place, and the overlap check needs every member's Ende.
TLesen TLeser::Lesen() {
    TLesen e;
    size_t ende = 0;
    if (!EndeFinden(D, N, ende)) {
        e.Fehler = Texte::Zip::KeinZip;
        return e;
    }
    // Set before the remaining checks, so a ZIP that is refused can be told from bytes that have
    // no end record.
    e.Erkannt = true;
    A.Ende = ende;
    if (!EndeLesen(ende)) {
        e.Fehler = Fehler;
        return e;
    }
    // EndeLesen has held Anzahl to what the directory's size can contain, so a made-up count
    // cannot ask for a huge reservation here.
    A.Mitglieder.reserve(static_cast<size_t>(Anzahl));
    size_t p = A.Verzeichnis;
    for (uint64_t i = 0; i < Anzahl; ++i) {
        TMitglied m;
        if (!EintragLesen(p, m) || !KopfPruefen(m)) {
            e.Fehler = Fehler;
            return e;
        }
        A.Mitglieder.push_back(std::move(m));
    }
    // Too small a count would leave records unread; the last one must end exactly where the
    // directory does.
    if (p != A.VerzeichnisEnde) {
        Abgelehnt(Texte::Zip::AnzahlFalsch);
        e.Fehler = Fehler;
        return e;
    }
    if (!UeberlappungPruefen()) {
        e.Fehler = Fehler;
        return e;
    }
    e.Ok = true;
    e.Archiv = std::move(A);
    return e;
}

// Settles where the directory and the archive's zero lie. The directory is measured back from its
// end, not taken from Offset, which is how a prefix shows: with the end at 1000, Groesse 100 and
// Offset 700, Verzeichnis is 900 and Anfang 200.
bool TLeser::EndeLesen(size_t ende) {
    const uint8_t* r = D + ende;
    Platte = L16(r + Ende::Platte);
    Platte2 = L16(r + Ende::VerzeichnisPlatte);
    AnzahlHier = L16(r + Ende::AnzahlHier);
    Anzahl = L16(r + Ende::Anzahl);
    Groesse = L32(r + Ende::Groesse);
    Offset = L32(r + Ende::Offset);
    // Holds for a plain archive; Zip64Lesen moves it back to the start of the ZIP64 record.
    A.VerzeichnisEnde = ende;
    // The locator has its place directly before the end record. Without its signature there, the
    // 16- and 32-bit values read above stand.
    if (ende >= Zip64Zeiger::Laenge && L32(D + ende - Zip64Zeiger::Laenge) == SigZip64Zeiger &&
        !Zip64Lesen(ende))
        return false;
    if (Platte != 0 || Platte2 != 0 || AnzahlHier != Anzahl)
        return Abgelehnt(Texte::Zip::Geteilt);
    if (Groesse > A.VerzeichnisEnde)
        return Abgelehnt(Texte::Zip::VerzeichnisAusserhalb);
    // The test above keeps this from wrapping, and makes the cast lossless.
    A.Verzeichnis = A.VerzeichnisEnde - static_cast<size_t>(Groesse);
    if (Offset > A.Verzeichnis)
        return Abgelehnt(Texte::Zip::VerzeichnisAusserhalb);
    // What lies before the offsets' zero is a prefix its writer did not count in.
    A.Anfang = A.Verzeichnis - static_cast<size_t>(Offset);
    // The locator's offset counts from the same zero as the directory's, so both must be off by
    // the same prefix.
    if (A.Zip64 && (Zip64Offset > Zip64Ort || Zip64Ort - Zip64Offset != A.Anfang))
        return Abgelehnt(Texte::Zip::Zip64Beschaedigt);
    if (N - A.Anfang >= 4 && L32(D + A.Anfang) == SigDeskriptor)
        return Abgelehnt(Texte::Zip::Geteilt);
    // A record takes at least 46 bytes: a directory of 100 bytes holds no more than 2.
    if (Anzahl > Groesse / Eintrag::Laenge)
        return Abgelehnt(Texte::Zip::AnzahlFalsch);
    return true;
}

// The caller has made sure that the locator's 20 bytes lie before ende. Members are changed only
// after the last check, apart from Zip64Offset and the refusal text.
bool TLeser::Zip64Lesen(size_t ende) {
    const size_t zeiger = ende - Zip64Zeiger::Laenge;
    const uint8_t* z = D + zeiger;
    if (L32(z + Zip64Zeiger::Platte) != 0 || L32(z + Zip64Zeiger::Platten) > 1)
        return Abgelehnt(Texte::Zip::Geteilt);
    // The record lies right before its locator; a prefix shifts the offset the locator gives.
    Zip64Offset = L64(z + Zip64Zeiger::Offset);
    if (zeiger < Zip64Ende::Laenge)
        return Abgelehnt(Texte::Zip::Zip64Beschaedigt);
    // Assumes the 56-byte form first. A longer record, with extensible data, starts earlier and is
    // found through the locator's offset, if signature and length fit there.
    size_t ort = zeiger - Zip64Ende::Laenge;
    // The comparison with ort comes first, since it keeps both reads inside the buffer. The length
    // field leaves out the signature and itself, 12 bytes together, so a 56-byte record says 44.
    if (Zip64Offset < ort && L32(D + Zip64Offset) == SigZip64Ende &&
        L64(D + Zip64Offset + Zip64Ende::RestLaenge) == zeiger - Zip64Offset - 12)
        ort = static_cast<size_t>(Zip64Offset);
    const uint8_t* r = D + ort;
    if (L32(r) != SigZip64Ende || L64(r + Zip64Ende::RestLaenge) != zeiger - ort - 12)
        return Abgelehnt(Texte::Zip::Zip64Beschaedigt);
    // The end record's fields hold either the ZIP64 record's values or the mark that they are
    // there.
    const uint8_t* e = D + ende;
    if ((L16(e + Ende::Anzahl) != Voll16 && L16(e + Ende::Anzahl) != L64(r + Zip64Ende::Anzahl)) ||
        (L32(e + Ende::Groesse) != Voll32 &&
         L32(e + Ende::Groesse) != L64(r + Zip64Ende::Groesse)) ||
        (L32(e + Ende::Offset) != Voll32 && L32(e + Ende::Offset) != L64(r + Zip64Ende::Offset)))
        return Abgelehnt(Texte::Zip::Zip64Beschaedigt);
    A.Zip64 = true;
    Zip64Ort = ort;
    // The directory ends where the ZIP64 record begins, no longer at the end record.
    A.VerzeichnisEnde = ort;
    Platte = L32(r + Zip64Ende::Platte);
    Platte2 = L32(r + Zip64Ende::VerzeichnisPlatte);
    AnzahlHier = L64(r + Zip64Ende::AnzahlHier);
    Anzahl = L64(r + Zip64Ende::Anzahl);
    Groesse = L64(r + Zip64Ende::Groesse);
    Offset = L64(r + Zip64Ende::Offset);
    return true;
}

// Reads the record at p and moves p behind it, on success only. The fixed 46 bytes are checked
// before the three lengths in them are used, then the whole record.
bool TLeser::EintragLesen(size_t& p, TMitglied& m) {
    const size_t grenze = A.VerzeichnisEnde;
    if (!Passt(p, Eintrag::Laenge, grenze) || L32(D + p) != SigEintrag)
        return Abgelehnt(Texte::Zip::VerzeichnisAbgeschnitten);
    const uint8_t* r = D + p;
    const size_t nameLaenge = L16(r + Eintrag::NameLaenge),
                 extraLaenge = L16(r + Eintrag::ExtraLaenge);
    const size_t laenge =
        Eintrag::Laenge + nameLaenge + extraLaenge + L16(r + Eintrag::KommentarLaenge);
    if (!Passt(p, laenge, grenze))
        return Abgelehnt(Texte::Zip::VerzeichnisAbgeschnitten);
    m.Name.assign(reinterpret_cast<const char*>(r + Eintrag::Laenge), nameLaenge);
    m.Schalter = L16(r + Eintrag::Schalter);
    m.Utf8 = (m.Schalter & BitUtf8) != 0;
    m.Methode = L16(r + Eintrag::Methode);
    m.Crc = L32(r + Eintrag::Crc);
    m.Eintrag = p;
    m.EintragLaenge = laenge;
    // Comes after name and flags are stored, because the refusal names the member.
    if (m.Schalter & (BitVerschluesselt | BitStarkVerschluesselt | BitVerzeichnisVerschluesselt))
        return Abgelehnt(Texte::Zip::Verschluesselt, Anzeigename(m));

    const uint32_t groesse = L32(r + Eintrag::Groesse), gepackt = L32(r + Eintrag::Gepackt),
                   offset = L32(r + Eintrag::Offset);
    const uint16_t platte = L16(r + Eintrag::Platte);
    // Only the fields that are full in this record are looked for; a missing one is refused, not
    // read as 4 GiB.
    TZip64 z;
    if (!Zip64Finden(D, p + Eintrag::Laenge + nameLaenge, extraLaenge, groesse == Voll32,
                     gepackt == Voll32, offset == Voll32, platte == Voll16, z))
        return Abgelehnt(Texte::Zip::Zip64Beschaedigt);
    // Position 0 can stand for "not there" because the extra field lies at least 46 bytes into the
    // buffer.
    m.Groesse = z.Groesse ? L64(D + z.Groesse) : groesse;
    m.Gepackt = z.Gepackt ? L64(D + z.Gepackt) : gepackt;
    const uint64_t kopf = z.Offset ? L64(D + z.Offset) : offset;
    if ((z.Platte ? L32(D + z.Platte) : platte) != 0)
        return Abgelehnt(Texte::Zip::Geteilt);
    // Two steps, so that the sum in the second cannot wrap: the first has already kept it within
    // Verzeichnis. Local headers must lie before the directory.
    if (!Passt(A.Anfang, kopf, A.Verzeichnis) ||
        !Passt(A.Anfang + kopf, Kopf::Laenge, A.Verzeichnis))
        return Abgelehnt(Texte::Zip::KopfAusserhalb, Anzeigename(m));
    m.Kopf = A.Anfang + static_cast<size_t>(kopf);
    p += laenge;
    return true;
}

// Needs m as EintragLesen left it, with 30 readable bytes at m.Kopf. Fills in Daten and Ende, on
// which unpacking, rewriting and comparing rely.
bool TLeser::KopfPruefen(TMitglied& m) {
    const uint8_t* k = D + m.Kopf;
    if (L32(k) != SigKopf)
        return Abgelehnt(Texte::Zip::KopfFehlt, Anzeigename(m));
    const size_t nameLaenge = L16(k + Kopf::NameLaenge), extraLaenge = L16(k + Kopf::ExtraLaenge);
    if (!Passt(m.Kopf, Kopf::Laenge + nameLaenge + extraLaenge, A.Verzeichnis))
        return Abgelehnt(Texte::Zip::KopfAusserhalb, Anzeigename(m));
    if (nameLaenge != m.Name.size() ||
        std::memcmp(k + Kopf::Laenge, m.Name.data(), nameLaenge) != 0)
        return Abgelehnt(Texte::Zip::NameUneins, Anzeigename(m));
    if (L16(k + Kopf::Methode) != m.Methode)
        return Abgelehnt(Texte::Zip::MethodeUneins, Anzeigename(m));
    const uint16_t schalter = L16(k + Kopf::Schalter);
    if (schalter & (BitVerschluesselt | BitStarkVerschluesselt))
        return Abgelehnt(Texte::Zip::Verschluesselt, Anzeigename(m));
    // The exclusive or leaves the bits that differ; of these only bit 3 matters here, as it
    // decides whether a descriptor follows the data.
    if ((schalter ^ m.Schalter) & BitDeskriptor)
        return Abgelehnt(Texte::Zip::SchalterUneins, Anzeigename(m));
    // Uses the local header's own extra length, which may differ from the directory's.
    m.Daten = m.Kopf + Kopf::Laenge + nameLaenge + extraLaenge;

    const uint32_t crc = L32(k + Kopf::Crc), groesse32 = L32(k + Kopf::Groesse),
                   gepackt32 = L32(k + Kopf::Gepackt);
    TZip64 z;
    if (!Zip64Finden(D, m.Kopf + Kopf::Laenge + nameLaenge, extraLaenge, groesse32 == Voll32,
                     gepackt32 == Voll32, false, false, z))
        return Abgelehnt(Texte::Zip::Zip64Beschaedigt);
    const uint64_t groesse = z.Groesse ? L64(D + z.Groesse) : groesse32;
    const uint64_t gepackt = z.Gepackt ? L64(D + z.Gepackt) : gepackt32;
    const bool gleich = crc == m.Crc && groesse == m.Groesse && gepackt == m.Gepackt;
    // With a data descriptor the header may hold zeros where the values were not yet known.
    const bool offen = m.Deskriptor() && (crc == 0 || crc == m.Crc) &&
                       (groesse == 0 || groesse == m.Groesse) &&
                       (gepackt == 0 || gepackt == m.Gepackt);
    if (!gleich && !offen)
        return Abgelehnt(Texte::Zip::GroessenUneins, Anzeigename(m));

    if (!Passt(m.Daten, m.Gepackt, A.Verzeichnis))
        return Abgelehnt(Texte::Zip::UeberDasEnde, Anzeigename(m));
    // The cast loses nothing, as Gepackt has just been held below Verzeichnis. In the ratio test
    // that follows, 10 packed bytes allow a quotient of 11, so up to 12383 unpacked bytes.
    const size_t datenEnde = m.Daten + static_cast<size_t>(m.Gepackt);
    // Stored bytes are as many as they unpack to; deflate makes at most 1032 of one.
    if ((m.Methode == Gespeichert && m.Groesse != m.Gepackt) ||
        (m.Methode == Deflate && m.Groesse / 1032 > m.Gepackt + 1))
        return Abgelehnt(Texte::Zip::GroesseGelogen, Anzeigename(m));
    if (!m.Deskriptor()) {
        m.Ende = datenEnde;
        return true;
    }
    return DeskriptorLesen(m, datenEnde, z.Groesse != 0 || z.Gepackt != 0);
}

// The data descriptor: CRC-32 and both sizes, of 4 or 8 bytes each, with or without its
// signature in front. The form whose values are the central directory's is the one; the 8-byte
// form first where the local header has its sizes in a ZIP64 field, as the APPNOTE has it
// (small values read alike in both).
bool TLeser::DeskriptorLesen(TMitglied& m, size_t p, bool zip64) {
    // The other width is 12 - erste: 4 after 8, or 8 after 4.
    const size_t erste = zip64 ? 8 : 4;
    for (const size_t sig : {size_t{4}, size_t{0}}) {
        for (const size_t breite : {erste, 12 - erste}) {
            // Gives 16 or 24 bytes with the signature, 12 or 20 without.
            const size_t laenge = sig + 4 + 2 * breite;
            // Goes on instead of refusing, as a shorter form may still fit before the directory.
            if (!Passt(p, laenge, A.Verzeichnis))
                continue;
            const uint8_t* q = D + p;
            if (sig != 0 && L32(q) != SigDeskriptor)
                continue;
            q += sig;
            const uint64_t gepackt = breite == 4 ? L32(q + 4) : L64(q + 4);
            const uint64_t groesse = breite == 4 ? L32(q + 8) : L64(q + 12);
            if (L32(q) == m.Crc && gepackt == m.Gepackt && groesse == m.Groesse) {
                // The descriptor belongs to the member, so Neuschreiben drops it along with the
                // old data.
                m.Ende = p + laenge;
                return true;
            }
        }
    }
    return Abgelehnt(Texte::Zip::DeskriptorUneins, Anzeigename(m));
}

// Once sorted by header, comparing neighbours is enough, because no member ends before its own
// header. Gaps are allowed; two records for one header are refused. Neuschreiben copies from one
// member's Ende to the next one's Kopf and needs that range not to run backwards.
bool TLeser::UeberlappungPruefen() {
    std::vector<const TMitglied*> folge;
    folge.reserve(A.Mitglieder.size());
    for (const TMitglied& m : A.Mitglieder)
        folge.push_back(&m);
    std::sort(folge.begin(), folge.end(),
              [](const TMitglied* a, const TMitglied* b) { return a->Kopf < b->Kopf; });
    for (size_t i = 1; i < folge.size(); ++i)
        if (folge[i - 1]->Ende > folge[i]->Kopf)
            return Abgelehnt(Texte::Zip::Ueberlappend,
                             Anzeigename(*folge[i - 1]) + Texte::Zip::Und + Anzeigename(*folge[i]));
    return true;
}

} // namespace

// The positions in the result count from daten, so later calls must be given the same bytes.
TLesen Lesen(const uint8_t* daten, size_t laenge) {
    return TLeser(daten, laenge).Lesen();
}

} // namespace Zip
