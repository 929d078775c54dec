#include "befund.h"

#include <algorithm>
#include <cstring>

#include "begleiter_texte.h"
#include "eafehler.h"
#include "engine_texte.h"
#include "exceptions.h"
#include "konvertierung.h"
#include "lzexe.h"
#include "quelle.h"
#include "strom.h"
#include "suche.h"
#include "takt.h"

namespace T = Texte::Cli;

namespace {

bool Steht(const TQuelle& q, int64_t p, const char* text) {
    for (size_t k = 0; text[k] != '\0'; ++k)
        if (q.Byte(p + static_cast<int64_t>(k)) != static_cast<unsigned char>(text[k]))
            return false;
    return true;
}

// Whether text begins anywhere in [von, bis); the windows asked for are a few KB.
bool Irgendwo(const TQuelle& q, int64_t von, int64_t bis, const char* text) {
    for (int64_t p = std::max<int64_t>(von, 0); p < std::min(bis, q.Laenge()); ++p)
        if (q.Byte(p) == static_cast<unsigned char>(text[0]) && Steht(q, p, text))
            return true;
    return false;
}

// The bytes found, as the window's verdict and the diagnosis of an unpacked program.
void Beurteilen(TBefund& b, int64_t groesse, int32_t anzahl, int64_t erste, uint16_t divisor,
                bool divCx) {
    b.Groesse = groesse;
    b.Stellen = anzahl;
    if (anzahl == 0) {
        b.Urteil = Texte::NichtGefunden;
        b.Diagnose = TDiagnose::OhneRoutine;
        return;
    }
    b.ErsteStelle = erste;
    b.Divisor = divisor;
    if (anzahl > 1) {
        b.Urteil = Texte::NichtEindeutig + IntToStr(anzahl) + Texte::NichtEindeutigEnde;
        b.Diagnose = TDiagnose::Mehrdeutig;
        return;
    }
    b.Urteil = Texte::AktuellerDivisor + IntToStr(divisor);
    if (!divCx)
        b.Diagnose = TDiagnose::AndereForm;
    else
        b.Diagnose = divisor == 55 ? TDiagnose::Anfaellig : TDiagnose::Korrigiert;
}

TBefund Speicherbefund(const std::string& pfad, const std::vector<uint8_t>& bytes) {
    TBefund b;
    b.Pfad = pfad;
    int32_t anzahl = 0;
    int64_t erste = -1;
    const size_t starts = bytes.size() >= Suche::Platzbedarf ? bytes.size() - 6 : 0;
    Suche::Stellen(bytes.data(), starts, [&](size_t k) {
        if (++anzahl == 1)
            erste = static_cast<int64_t>(k);
    });
    const TSpeicherQuelle q(bytes);
    const uint16_t divisor =
        erste < 0 ? 0 : static_cast<uint16_t>(q.Byte(erste + 5) | q.Byte(erste + 6) << 8);
    const bool divCx =
        erste >= 0 && q.Byte(erste + 7) == Suche::DivCx[0] && q.Byte(erste + 8) == Suche::DivCx[1];
    Beurteilen(b, static_cast<int64_t>(bytes.size()), anzahl, erste, divisor, divCx);
    return b;
}

// An LZEXE program, unpacked in memory: what the program inside is.
void LzexeInnen(TBefund& b, TStromleser& leser) {
    std::vector<uint8_t> gepackt;
    TDateiKennung kennung;
    if (!leser.Ganz(b.Pfad, GroessteGepackteDatei, gepackt, kennung)) {
        b.PackFehler = T::ZuGrossZumEntpacken;
        return;
    }
    const Lzexe::TErgebnis e = Lzexe::Entpacken(gepackt.data(), gepackt.size());
    b.PackerVersion = Lzexe::Versionstext(e.Version);
    if (!e.Ok) {
        b.PackFehler = e.Fehler;
        return;
    }
    const TBefund innen = Speicherbefund(b.Pfad, e.Programm);
    b.Groesse = innen.Groesse;
    b.Stellen = innen.Stellen;
    b.ErsteStelle = innen.ErsteStelle;
    b.Divisor = innen.Divisor;
    b.Urteil = innen.Urteil;
    b.Entpackt = innen.Diagnose;
}

} // namespace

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
        size_t n = 0;
        for (; n < sizeof code && q.Byte(start + static_cast<int64_t>(n)) >= 0; ++n)
            code[n] = static_cast<uint8_t>(q.Byte(start + static_cast<int64_t>(n)));
        if (Lzexe::LaderAmStart(code, n))
            return "LZEXE";
        if (Steht(q, start - 2, "RB") ||
            Irgendwo(q, start, start + StartDanach, "Packed file is corrupt"))
            return "EXEPACK";
        if (Irgendwo(q, start, start + StartDanach, "UPX!"))
            return "UPX";
    }
    if (Irgendwo(q, 0, static_cast<int64_t>(KopfLaenge), "UPX!"))
        return "UPX";
    return "";
}

TBefund Untersuchen(const std::string& pfad, TStromleser& leser) {
    TBefund b;
    b.Pfad = pfad;
    TStromsuche s;
    try {
        if (!leser.Durchsuchen(pfad, s)) {
            b.Diagnose = TDiagnose::KeineDatei;
            return b;
        }
    } catch (const EInOutError& e) {
        b.Urteil = Systemmeldung(e.ErrorCode(), e.Message());
        return b;
    } catch (const Exception& e) {
        b.Urteil = e.Message();
        return b;
    }
    b.Kennung = s.Kennung;
    Beurteilen(b, s.Groesse, s.Anzahl, s.ErsteStelle, s.Divisor,
               s.Folge[0] == Suche::DivCx[0] && s.Folge[1] == Suche::DivCx[1]);
    b.Packer = Packer(s);
    if (b.Packer.empty())
        return b;
    b.Diagnose = TDiagnose::Gepackt;
    // The visible bytes of a packed program are compressed data: what they seem to hold says
    // nothing. Only what is inside counts.
    b.Stellen.reset();
    b.ErsteStelle.reset();
    b.Divisor.reset();
    if (b.Packer == "LZEXE") {
        try {
            LzexeInnen(b, leser);
        } catch (const EInOutError& e) {
            b.Diagnose = TDiagnose::NichtLesbar;
            b.Urteil = Systemmeldung(e.ErrorCode(), e.Message());
        }
    }
    return b;
}

TBefund ImSpeicherUntersuchen(const std::string& pfad, const std::vector<uint8_t>& bytes) {
    return Speicherbefund(pfad, bytes);
}

std::string Systemmeldung(int code, const std::string& meldung) {
    const std::string bedeutung = EAFehlerBedeutung(code);
    return bedeutung.empty() ? meldung : meldung + " (" + bedeutung + ")";
}

namespace {

std::string Innentext(TDiagnose d) {
    switch (d) {
    case TDiagnose::Anfaellig:
        return T::InnenAnfaellig;
    case TDiagnose::Korrigiert:
        return T::InnenKorrigiert;
    case TDiagnose::AndereForm:
        return T::InnenAndereForm;
    case TDiagnose::Mehrdeutig:
        return T::InnenMehrdeutig;
    default:
        return "";
    }
}

std::string Korrigierttext(const TBefund& b) {
    const auto d = static_cast<uint16_t>(b.Divisor.value_or(0));
    return T::Korrigiert + IntToStr(d) + T::HaeltBis + IntToStr(GroessterZaehler(d)) +
           T::HaeltBisDosbox + IntToStr(GroessteZyklen(d)) + T::HaeltBisEnde;
}

} // namespace

std::string Diagnosetext(const TBefund& b) {
    std::string text;
    switch (b.Diagnose) {
    case TDiagnose::Anfaellig:
        text = T::Anfaellig;
        break;
    case TDiagnose::Korrigiert:
        text = Korrigierttext(b);
        break;
    case TDiagnose::AndereForm:
        text = T::AndereForm;
        break;
    case TDiagnose::Gepackt:
        if (b.Packer == "LZEXE") {
            text = T::Gepackt + b.Packer +
                   (b.PackerVersion.empty() ? std::string() : " " + b.PackerVersion) + "; ";
            if (!b.PackFehler.empty())
                text += b.PackFehler;
            else
                text += T::Entpackt + b.Urteil + Innentext(*b.Entpackt);
        } else {
            text = T::Gepackt + b.Packer + T::GepacktEnde +
                   (b.Packer == "UPX" ? T::HinweisUpx : T::HinweisUnp);
        }
        break;
    case TDiagnose::Mehrdeutig:
        text = T::Mehrdeutig;
        break;
    case TDiagnose::OhneRoutine:
        text = T::OhneRoutine;
        break;
    case TDiagnose::NichtLesbar:
        text = T::NichtLesbar + b.Urteil;
        break;
    case TDiagnose::Sicherung:
        text = T::Sicherung + b.Programm;
        break;
    case TDiagnose::KorrigierteKopie:
        text = T::KorrigierteKopie + b.Programm + T::KorrigierteKopieEnde;
        break;
    case TDiagnose::Unterbrochen:
        text = b.OriginalHier ? T::Unterbrochen + b.Programm + T::UnterbrochenOriginal
                              : T::Unterbrochen + b.Programm + T::UnterbrochenNeu;
        break;
    case TDiagnose::KeineDatei:
        text = T::KeineDatei;
        break;
    case TDiagnose::Verknuepfung:
        text = T::Verknuepfung;
        break;
    case TDiagnose::Ordner:
        text = T::Ordner;
        break;
    }
    return b.Zusatz.empty() ? text : text + " (" + b.Zusatz + ")";
}

std::string Scantext(const TBefund& b) {
    const bool mitUrteil = !b.Urteil.empty() && b.Diagnose != TDiagnose::NichtLesbar &&
                           !(b.Diagnose == TDiagnose::Gepackt && b.Packer == "LZEXE") &&
                           b.Diagnose != TDiagnose::Sicherung &&
                           b.Diagnose != TDiagnose::KorrigierteKopie &&
                           b.Diagnose != TDiagnose::Unterbrochen;
    return mitUrteil ? b.Urteil + "; " + Diagnosetext(b) : Diagnosetext(b);
}

const char* DiagnoseKennung(TDiagnose diagnose) {
    switch (diagnose) {
    case TDiagnose::Anfaellig:
        return "vulnerable";
    case TDiagnose::Korrigiert:
        return "corrected";
    case TDiagnose::AndereForm:
        return "other-form";
    case TDiagnose::Gepackt:
        return "packed";
    case TDiagnose::Mehrdeutig:
        return "several";
    case TDiagnose::OhneRoutine:
        return "not-found";
    case TDiagnose::NichtLesbar:
        return "unreadable";
    case TDiagnose::Sicherung:
        return "backup";
    case TDiagnose::KorrigierteKopie:
        return "corrected-copy";
    case TDiagnose::Unterbrochen:
        return "interrupted";
    case TDiagnose::KeineDatei:
        return "not-a-file";
    case TDiagnose::Verknuepfung:
        return "link";
    case TDiagnose::Ordner:
        return "folder";
    }
    return "";
}
