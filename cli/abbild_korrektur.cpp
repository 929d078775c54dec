#include "abbild_korrektur.h"

#include <string_view>

#include "abbild_texte.h"
#include "aufruf.h"
#include "begleiter_texte.h"
#include "engine_texte.h"
#include "fat.h"
#include "kein_programm.h"
#include "konvertierung.h"
#include "korrektur.h"
#include "programmbild.h"
#include "warteform.h"
#include "wortlaut.h"

namespace T = Texte::Cli;
namespace A = Texte::Abbild;

namespace {

// What correct does with a file of the image on its own: a vulnerable program (or one
// corrected before) gets its plan, as a program outside would.
bool Eigen(const TUrteil& b) {
    return b.Fund && (b.Diagnose == TDiagnose::Anfaellig || b.Diagnose == TDiagnose::Korrigiert);
}

// "2 Programme", "1 Programm"
std::string Programme(size_t n) {
    return n == 1 ? std::string(A::EinProgramm) : IntToStr(static_cast<int64_t>(n)) + A::Programme;
}

// The files the command would unpack: every LZEXE one for unpack, for correct --unpack those
// with a vulnerable program inside.
size_t Auszupacken(const TUrteil& urteil, bool alle) {
    size_t n = 0;
    for (const TUrteil& m : urteil.Mitglieder)
        n += m.Lzexe() && (alle || (m.Innen && m.Innen->Anfaellig())) ? 1 : 0;
    return n;
}

// One file's correction, planned and written as that of the program outside, put into the
// copy; the line says what it is.
bool DateiKorrigieren(const TAufruf& aufruf, const TUrteil& m, const Fat::TDateiImAbbild& datei,
                      const uint8_t* daten, size_t laenge, std::vector<uint8_t>& kopie,
                      TProgrammBild& bild, TErgebnis& zeile) {
    std::string warum;
    std::vector<uint8_t> bytes = Fat::DateiLesen(daten, laenge, datei, warum);
    if (warum.empty()) {
        zeile = ImSpeicherKorrigieren(aufruf, m, bytes, bild);
        if (zeile.Fehlgeschlagen || std::string_view(zeile.Aktion) == "skip")
            return false;
        warum = Fat::DateiSchreiben(kopie, datei, bytes.data(), bytes.size());
        if (warum.empty())
            return true;
    } else {
        zeile = TErgebnis{m, aufruf.Probelauf ? "dry-run" : "correct", "", false};
    }
    zeile.Ausgang = T::NichtLesbar + warum;
    zeile.Fehlgeschlagen = true;
    return false;
}

} // namespace

bool IstAbbild(const TUrteil& b) {
    return b.Diagnose == TDiagnose::Archiv &&
           (b.Behaelter == TBehaelter::Diskette || b.Behaelter == TBehaelter::Festplatte);
}

TErgebnis AbbildKorrigieren(const TAufruf& aufruf, const TUrteil& urteil, TLeser& leser,
                            TProgrammBild& bild) {
    const bool entpacken = aufruf.Befehl == TAufruf::TBefehl::Unpack || aufruf.Entpacken;
    const char* aktion = aufruf.Befehl == TAufruf::TBefehl::Unpack ? "unpack"
                         : aufruf.Probelauf                        ? "dry-run"
                                                                   : "correct";
    TUrteil kopf = urteil;
    kopf.Mitglieder.clear();
    const std::string art = Diagnosetext(kopf);
    TErgebnis e{kopf, aktion, "", false};
    if (entpacken) {
        // Unpacked, a program is larger than the clusters it has in the image. Where nothing
        // is to be unpacked, correct --unpack corrects as correct does.
        const bool befehl = aufruf.Befehl == TAufruf::TBefehl::Unpack;
        if (Auszupacken(urteil, befehl) > 0) {
            e.Ausgang = A::NichtEntpackt + art + A::OhneEntpacken;
            e.Fehlgeschlagen = true;
            return e;
        }
        if (befehl)
            return Uebersprungen(kopf);
    }
    // The image's bytes as the reading that judged it kept them.
    const uint8_t* daten = nullptr;
    size_t laenge = 0;
    if (!GanzeBytes(urteil, leser, daten, laenge) || !urteil.Fund ||
        static_cast<int64_t>(laenge) != urteil.Fund->Groesse) {
        e.Ausgang = A::Geaendert;
        e.Fehlgeschlagen = true;
        return e;
    }
    const auto abbild = Fat::Lesen(daten, laenge);
    if (!abbild.Ok() || abbild.Dateien.size() != urteil.Mitglieder.size()) {
        e.Ausgang = A::Geaendert;
        e.Fehlgeschlagen = true;
        return e;
    }
    std::vector<uint8_t> kopie(daten, daten + laenge);
    size_t korrigiert = 0;
    bool fehler = false;
    for (size_t i = 0; i < urteil.Mitglieder.size(); ++i) {
        const TUrteil& m = urteil.Mitglieder[i];
        TErgebnis zeile;
        if (!Eigen(m))
            zeile = Uebersprungen(m);
        else if (DateiKorrigieren(aufruf, m, abbild.Dateien[i], daten, laenge, kopie, bild, zeile))
            ++korrigiert;
        fehler = fehler || zeile.Fehlgeschlagen;
        e.Mitglieder.push_back(std::move(zeile));
    }
    // A program that cannot be written leaves the whole image as it is.
    if (fehler) {
        MitgliederNichtGeschrieben(e, A::NichtGeschrieben);
        e.Ausgang = A::NichtGeschrieben;
        e.Fehlgeschlagen = true;
        return e;
    }
    if (korrigiert == 0) {
        e.Aktion = "skip";
        e.Ausgang = T::Uebersprungen + art + A::KeinesZuKorrigieren;
        return e;
    }
    const std::string sicherung = Sicherungsname(urteil.Pfad);
    if (aufruf.Probelauf) {
        if (WaereSchreibbar(e))
            e.Ausgang = A::Wuerde + Programme(korrigiert) + A::WuerdeImAbbild + sicherung +
                        A::WuerdeGesichert;
    } else {
        // The route of an unpacked program: the new bytes, and the file's bytes as read, which
        // the write-back compares the image on the disk with before it moves it.
        bild.Uebernehmen(kopie, urteil.Kennung);
        bild.DateiInhaltMerken(daten, laenge);
        Zurueckschreiben(
            e, bild, Programme(korrigiert) + A::ImAbbild + sicherung + Texte::KorrigiertEnde,
            Programme(korrigiert) + A::ImAbbildGespeichert + sicherung + Texte::GespeichertAlsEnde);
    }
    if (e.Fehlgeschlagen) {
        MitgliederNichtGeschrieben(e, A::NichtGeschrieben);
    } else if (e.Besonders != nullptr) {
        for (TErgebnis& zeile : e.Mitglieder)
            if (std::string(zeile.Aktion) != "skip")
                zeile.Besonders = e.Besonders;
    }
    return e;
}
