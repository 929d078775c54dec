// Writing a new archive with some members replaced. Everything else is copied as it lies:
// the prefix, each untouched member's raw entry with the bytes up to the next one, the
// central directory's records, the ZIP64 records and the end record with the comment; only
// the offsets that move and the replaced members' own fields change.
#include <algorithm>
#include <map>

#include <zlib.h>

#include "behaelter_texte.h"
#include "zip.h"
#include "zip_format.h"

namespace Zip {

using namespace Format;

namespace {

// Raw deflate at zlib's default level, as a DOS packer's output would be read again.
bool Deflatieren(const std::vector<uint8_t>& inhalt, std::vector<uint8_t>& gepackt) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        return false;
    gepackt.resize(deflateBound(&z, static_cast<uLong>(inhalt.size())));
    z.next_in = const_cast<Bytef*>(inhalt.data());
    z.avail_in = static_cast<uInt>(inhalt.size());
    z.next_out = gepackt.data();
    z.avail_out = static_cast<uInt>(gepackt.size());
    const bool ok = deflate(&z, Z_FINISH) == Z_STREAM_END;
    gepackt.resize(z.total_out);
    deflateEnd(&z);
    return ok;
}

// A 32-bit field, or its ZIP64 field where the header has one.
bool Setzen(std::vector<uint8_t>& aus, size_t feld, size_t zip64, uint64_t wert) {
    if (zip64 != 0) {
        S64(aus.data() + zip64, wert);
        return true;
    }
    if (wert >= Voll32)
        return false;
    S32(aus.data() + feld, static_cast<uint32_t>(wert));
    return true;
}

struct TNeu {
    std::vector<uint8_t> Gepackt;
    uint32_t Crc = 0;
    uint64_t Groesse = 0;
};

class TSchreiber {
public:
    TSchreiber(const uint8_t* d, const TArchiv& a) : D(d), A(a) {}
    TNeuschreiben Schreiben(const std::vector<TErsatz>& ersatz);

private:
    bool Abgelehnt(const TText& grund) {
        Fehler = Texte::Zip::Abgelehnt + grund;
        return false;
    }
    bool KopfSchreiben(const TMitglied& m, const TNeu& neu);
    bool EintragSchreiben(const TMitglied& m, const TNeu* neu, uint64_t kopf);
    bool EndeSchreiben(uint64_t verzeichnis);

    const uint8_t* D;
    const TArchiv& A;
    std::vector<uint8_t> Aus;
    std::string Fehler;
};

TNeuschreiben TSchreiber::Schreiben(const std::vector<TErsatz>& ersatz) {
    TNeuschreiben e;
    std::map<size_t, TNeu> neu;
    for (const TErsatz& r : ersatz) {
        if (r.Mitglied >= A.Mitglieder.size() || neu.count(r.Mitglied) != 0) {
            e.Fehler = Texte::Zip::Abgelehnt + Texte::Zip::ErsatzUngueltig;
            return e;
        }
        const TMitglied& m = A.Mitglieder[r.Mitglied];
        TNeu& n = neu[r.Mitglied];
        n.Groesse = r.Inhalt.size();
        n.Crc = Crc32(r.Inhalt);
        if (m.Methode == Gespeichert) {
            n.Gepackt = r.Inhalt;
        } else if (m.Methode != Deflate) {
            e.Fehler =
                Texte::Zip::Abgelehnt + Texte::Zip::VerfahrenUnbekannt + std::to_string(m.Methode);
            return e;
        } else if (!Deflatieren(r.Inhalt, n.Gepackt)) {
            e.Fehler = Texte::Zip::Abgelehnt + Texte::Zip::PackenFehler;
            return e;
        }
    }

    // The members in the order of their bytes; each takes the bytes up to the next along.
    std::vector<size_t> folge(A.Mitglieder.size());
    for (size_t i = 0; i < folge.size(); ++i)
        folge[i] = i;
    std::sort(folge.begin(), folge.end(),
              [this](size_t a, size_t b) { return A.Mitglieder[a].Kopf < A.Mitglieder[b].Kopf; });
    const size_t erster = folge.empty() ? A.Verzeichnis : A.Mitglieder[folge[0]].Kopf;
    Aus.assign(D, D + erster);
    std::vector<uint64_t> kopf(A.Mitglieder.size());
    for (size_t k = 0; k < folge.size(); ++k) {
        const TMitglied& m = A.Mitglieder[folge[k]];
        const size_t naechster =
            k + 1 < folge.size() ? A.Mitglieder[folge[k + 1]].Kopf : A.Verzeichnis;
        kopf[folge[k]] = Aus.size() - A.Anfang;
        const auto n = neu.find(folge[k]);
        if (n == neu.end()) {
            Aus.insert(Aus.end(), D + m.Kopf, D + naechster);
        } else {
            if (!KopfSchreiben(m, n->second)) {
                e.Fehler = Fehler;
                return e;
            }
            Aus.insert(Aus.end(), D + m.Ende, D + naechster);
        }
    }
    const uint64_t verzeichnis = Aus.size() - A.Anfang;
    for (size_t i = 0; i < A.Mitglieder.size(); ++i) {
        const auto n = neu.find(i);
        if (!EintragSchreiben(A.Mitglieder[i], n == neu.end() ? nullptr : &n->second, kopf[i])) {
            e.Fehler = Fehler;
            return e;
        }
    }
    if (!EndeSchreiben(verzeichnis)) {
        e.Fehler = Fehler;
        return e;
    }
    e.Ok = true;
    e.Archiv = std::move(Aus);
    return e;
}

// The old local header with its name, times and extra fields; CRC-32 and sizes in it, no
// data descriptor behind the data and so no flag bit 3.
bool TSchreiber::KopfSchreiben(const TMitglied& m, const TNeu& neu) {
    const size_t k = Aus.size();
    Aus.insert(Aus.end(), D + m.Kopf, D + m.Daten);
    uint8_t* h = Aus.data() + k;
    S16(h + Kopf::Schalter, L16(h + Kopf::Schalter) & ~BitDeskriptor);
    S32(h + Kopf::Crc, neu.Crc);
    TZip64 z;
    const size_t nameLaenge = L16(h + Kopf::NameLaenge);
    Zip64Finden(Aus.data(), k + Kopf::Laenge + nameLaenge, L16(h + Kopf::ExtraLaenge),
                L32(h + Kopf::Groesse) == Voll32, L32(h + Kopf::Gepackt) == Voll32, false, false,
                z);
    if (!Setzen(Aus, k + Kopf::Groesse, z.Groesse, neu.Groesse) ||
        !Setzen(Aus, k + Kopf::Gepackt, z.Gepackt, neu.Gepackt.size()))
        return Abgelehnt(Texte::Zip::UeberVierGb);
    Aus.insert(Aus.end(), neu.Gepackt.begin(), neu.Gepackt.end());
    return true;
}

bool TSchreiber::EintragSchreiben(const TMitglied& m, const TNeu* neu, uint64_t kopf) {
    const size_t e = Aus.size();
    Aus.insert(Aus.end(), D + m.Eintrag, D + m.Eintrag + m.EintragLaenge);
    const uint8_t* h = Aus.data() + e;
    TZip64 z;
    Zip64Finden(Aus.data(), e + Eintrag::Laenge + L16(h + Eintrag::NameLaenge),
                L16(h + Eintrag::ExtraLaenge), L32(h + Eintrag::Groesse) == Voll32,
                L32(h + Eintrag::Gepackt) == Voll32, L32(h + Eintrag::Offset) == Voll32,
                L16(h + Eintrag::Platte) == Voll16, z);
    if (!Setzen(Aus, e + Eintrag::Offset, z.Offset, kopf))
        return Abgelehnt(Texte::Zip::UeberVierGb);
    if (neu == nullptr)
        return true;
    uint8_t* w = Aus.data() + e;
    S16(w + Eintrag::Schalter, L16(w + Eintrag::Schalter) & ~BitDeskriptor);
    S32(w + Eintrag::Crc, neu->Crc);
    if (!Setzen(Aus, e + Eintrag::Groesse, z.Groesse, neu->Groesse) ||
        !Setzen(Aus, e + Eintrag::Gepackt, z.Gepackt, neu->Gepackt.size()))
        return Abgelehnt(Texte::Zip::UeberVierGb);
    return true;
}

// The ZIP64 end record and its locator, where there are, and the end record with the comment:
// the directory's size and count stay, its offset moves.
bool TSchreiber::EndeSchreiben(uint64_t verzeichnis) {
    const size_t zip64 = Aus.size();
    Aus.insert(Aus.end(), D + A.VerzeichnisEnde, D + A.Ende);
    if (A.Zip64) {
        S64(Aus.data() + zip64 + Zip64Ende::Offset, verzeichnis);
        const size_t zeiger = Aus.size() - Zip64Zeiger::Laenge;
        S64(Aus.data() + zeiger + Zip64Zeiger::Offset, zip64 - A.Anfang);
    }
    const size_t ende = Aus.size();
    const size_t laenge = Ende::Laenge + L16(D + A.Ende + Ende::KommentarLaenge);
    Aus.insert(Aus.end(), D + A.Ende, D + A.Ende + laenge);
    if (L32(Aus.data() + ende + Ende::Offset) == Voll32 && A.Zip64)
        return true;
    if (verzeichnis >= Voll32)
        return Abgelehnt(Texte::Zip::UeberVierGb);
    S32(Aus.data() + ende + Ende::Offset, static_cast<uint32_t>(verzeichnis));
    return true;
}

} // namespace

TNeuschreiben Neuschreiben(const uint8_t* daten, size_t laenge, const TArchiv& archiv,
                           const std::vector<TErsatz>& ersatz) {
    // The archive must be the one Lesen read from these bytes.
    if (archiv.Ende > laenge || laenge - archiv.Ende < Ende::Laenge ||
        laenge - archiv.Ende - Ende::Laenge != L16(daten + archiv.Ende + Ende::KommentarLaenge)) {
        TNeuschreiben e;
        e.Fehler = Texte::Zip::KeinZip;
        return e;
    }
    return TSchreiber(daten, archiv).Schreiben(ersatz);
}

} // namespace Zip
