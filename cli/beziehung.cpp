#include "beziehung.h"

#include <cstring>

#include "archiv_rueckgabe.h"
#include "begleiter_texte.h"
#include "dateinamen.h"
#include "engine_texte.h"
#include "exceptions.h"
#include "korrektur.h"
#include "neue_datei.h"
#include "ordner.h"
#include "sammlung.h"
#include "sicherungsurteil.h"
#include "strom.h"
#include "urteil.h"
#include "vorgemerkt.h"

namespace T = Texte::Cli;

std::optional<std::string> ProgrammDerSicherung(const std::string& pfad) {
    // Most names of a walk end otherwise.
    if (pfad.empty() || (pfad.back() != '_' && pfad.find("_.") == std::string::npos))
        return std::nullopt;
    std::string programm;
    for (const char* endung : {"_.EXE", "_.exe"}) {
        const size_t n = std::strlen(endung);
        if (pfad.size() > n && pfad.compare(pfad.size() - n, n, endung) == 0)
            programm = pfad.substr(0, pfad.size() - n) + (endung + 1);
    }
    if (programm.empty() || Sicherungsname(programm) != pfad) {
        programm.clear();
        if (pfad.size() > 1 && pfad.back() == '_')
            programm = pfad.substr(0, pfad.size() - 1);
    }
    if (programm.empty() || Sicherungsname(programm) != pfad || NameVon(programm).empty())
        return std::nullopt;
    return programm;
}

std::vector<std::string> NeueDateienVon(const std::string& programm, const TOrdnerInhalt* liste) {
    const std::string name = NameVon(programm);
    const std::string basis = programm.substr(0, programm.size() - name.size());
    std::vector<std::string> neue;
    if (liste != nullptr) {
        // A new file's name begins with the program's: in name order they lie together.
        size_t von = 0, bis = liste->Anzahl();
        while (von < bis) {
            const size_t mitte = von + (bis - von) / 2;
            if (std::strcmp(liste->Name(mitte), name.c_str()) < 0)
                von = mitte + 1;
            else
                bis = mitte;
        }
        for (size_t i = von;
             i < liste->Anzahl() && std::strncmp(liste->Name(i), name.c_str(), name.size()) == 0;
             ++i)
            if (liste->Art(i) == TEintragArt::Datei &&
                ProgrammDerNeuenDatei(liste->Name(i)) == name &&
                EintragVorhanden(basis + liste->Name(i)))
                neue.push_back(basis + liste->Name(i));
        return neue;
    }
    TOrdnerInhalt inhalt;
    std::string fehler;
    if (!OrdnerLesen(OrdnerVon(programm), inhalt, fehler))
        return neue;
    for (size_t i = 0; i < inhalt.Anzahl(); ++i)
        if (inhalt.Art(i) == TEintragArt::Datei && ProgrammDerNeuenDatei(inhalt.Name(i)) == name)
            neue.push_back(basis + inhalt.Name(i));
    return neue;
}

namespace {

// Whether the folder as the walk listed it holds a file of this name.
bool Aufgefuehrt(const TOrdnerInhalt& liste, const char* name) {
    size_t von = 0, bis = liste.Anzahl();
    while (von < bis) {
        const size_t mitte = von + (bis - von) / 2;
        if (std::strcmp(liste.Name(mitte), name) < 0)
            von = mitte + 1;
        else
            bis = mitte;
    }
    return von < liste.Anzahl() && std::strcmp(liste.Name(von), name) == 0 &&
           liste.Art(von) == TEintragArt::Datei;
}

// The entry's own side of a pair: its finding and its bytes as leser read them for the urteil.
bool EigeneSeite(const TUrteil& b, const TLeser& leser, TPaarseite& seite) {
    const TStromleser& l = leser.Eintrag;
    if (!b.Fund || !l.Ganz() || l.GanzGekuerzt() || !AlsPaarseite(l.GanzDaten(), l.GanzLaenge()))
        return false;
    seite.Fund = *b.Fund;
    // Looked for in these bytes, unless a packer's mark or a place outside the code kept the
    // search from it.
    seite.WarteformGesucht = seite.Fund.Warteform.has_value();
    seite.Fund.Packer.clear();
    seite.Daten = l.GanzDaten();
    seite.Laenge = l.GanzLaenge();
    return true;
}

} // namespace

void Vormerken(const TUrteil& b, TLeser& leser, const TOrdnerstand* ordner) {
    TPaarseite seite;
    if (leser.Vorgemerkt == nullptr || ordner == nullptr || !ordner->Sicherungsnamen ||
        !leser.Eintrag.Ganz() ||
        // Most files of a folder are no program: told before its backup's name is made.
        !AlsPaarseite(leser.Eintrag.GanzDaten(), leser.Eintrag.GanzLaenge()) ||
        b.Diagnose == TDiagnose::NichtLesbar || b.Diagnose == TDiagnose::KeineDatei ||
        !Aufgefuehrt(ordner->Inhalt, NameVon(Sicherungsname(b.Pfad)).c_str()) ||
        !EigeneSeite(b, leser, seite))
        return;
    leser.Vorgemerkt->Merken(b.Pfad, leser.Eintrag, seite.Fund, seite.WarteformGesucht);
}

namespace {

// The pair of the program and the backup b: from the bytes read for b and those of the program
// kept at its turn (gemerkt; else read once now), where both were kept whole; else both read
// again.
TPaar PaarArt(const std::string& programm, TUrteil& b, TLeser& leser,
              TVorgemerkt::TProgramm* gemerkt) {
    TPaarseite sicherung, seite;
    TStromsuche s;
    if (!EigeneSeite(b, leser, sicherung)) {
    } else if (gemerkt != nullptr) {
        seite.Fund = gemerkt->Fund;
        seite.WarteformGesucht = gemerkt->WarteformGesucht;
        seite.Daten = gemerkt->Puffer.Daten();
        seite.Laenge = gemerkt->Puffer.Laenge();
    } else if (leser.Partner.Durchsuchen(programm, s) && s.Kennung.Gewoehnlich &&
               leser.Partner.Ganz() &&
               AlsPaarseite(leser.Partner.GanzDaten(), leser.Partner.GanzLaenge())) {
        seite.Fund = s.Fund;
        seite.Daten = leser.Partner.GanzDaten();
        seite.Laenge = leser.Partner.GanzLaenge();
    }
    if (seite.Daten != nullptr) {
        std::string grund;
        const TPaar art = PaarBeurteilen(seite, sicherung, grund);
        // The wait form looked for in these bytes, as Untersuchen looks for it: not in a
        // packed program's, whose mark the side leaves out.
        if (b.WarteformOffen && sicherung.WarteformGesucht && b.Fund && b.Fund->Packer.empty()) {
            b.Fund->Warteform = std::move(sicherung.Fund.Warteform);
            b.WarteformOffen = false;
        }
        // Mapped, and shortened meanwhile: judged on the files read again. (Both sides kept
        // here are programs, so they are no archive and its backup.)
        if (!leser.Eintrag.GanzGekuerzt())
            return art;
    }
    return PaarOderArchiveVergleichen(programm, b.Pfad, leser.Partner).Art;
}

} // namespace

namespace {

void ZuordnenOhneWarteform(TUrteil& b, TLeser& leser) {
    if (b.Diagnose == TDiagnose::NichtLesbar || b.Diagnose == TDiagnose::KeineDatei)
        return;
    if (const auto programm = ProgrammDerNeuenDatei(b.Pfad)) {
        b.Diagnose = TDiagnose::Unterbrochen;
        b.Programm = *programm;
        return;
    }
    const auto programm = ProgrammDerSicherung(b.Pfad);
    if (!programm)
        return;
    // A program kept at its turn in this walk was there; else it is looked for.
    TVorgemerkt::TProgramm gemerkt;
    const bool vorgemerkt =
        leser.Vorgemerkt != nullptr && leser.Vorgemerkt->Nehmen(*programm, gemerkt);
    if (!vorgemerkt && !EintragVorhanden(*programm)) {
        // Killed between moving the program away and putting the corrected one in its place.
        if (!NeueDateienVon(*programm).empty()) {
            b.Diagnose = TDiagnose::Unterbrochen;
            b.Programm = *programm;
            b.OriginalHier = true;
        } else {
            b.Zusatz = T::SicherungOhneProgramm + *programm + T::SicherungOhneProgrammEnde;
        }
        return;
    }
    TPaar art = TPaar::Verschieden;
    try {
        art = PaarArt(*programm, b, leser, vorgemerkt ? &gemerkt : nullptr);
    } catch (const Exception&) {
        // Not to be compared: it stands on its own.
    }
    if (vorgemerkt)
        leser.Vorgemerkt->Zurueckgeben(std::move(gemerkt.Puffer));
    switch (art) {
    case TPaar::Gleich:
    case TPaar::SicherungIstOriginal:
        b.Diagnose = TDiagnose::Sicherung;
        b.Programm = *programm;
        break;
    case TPaar::GepacktesOriginal:
        b.Diagnose = TDiagnose::Sicherung;
        b.Programm = *programm;
        b.Zusatz = T::GepacktesOriginal;
        break;
    case TPaar::SicherungIstKopie:
        b.Diagnose = TDiagnose::KorrigierteKopie;
        b.Programm = *programm;
        break;
    case TPaar::Unklar:
    case TPaar::Verschieden:
    case TPaar::GepacktVeraendert:
        b.Zusatz = T::NurDerName + *programm;
        break;
    }
}

} // namespace

void Zuordnen(TUrteil& b, TLeser& leser) {
    ZuordnenOhneWarteform(b, leser);
    // Where the pair did not look for it, the wait form as Untersuchen looks for it.
    if (!b.WarteformOffen)
        return;
    b.WarteformOffen = false;
    if (b.Fund && leser.Eintrag.Ganz())
        b.Fund->WarteformSuchen(leser.Eintrag.GanzDaten(), leser.Eintrag.GanzLaenge());
}

std::string ZugehoerigesProgramm(const std::string& pfad, const TOrdnerInhalt* liste) {
    if (const auto programm = ProgrammDerNeuenDatei(pfad))
        return *programm;
    if (const auto programm = ProgrammDerSicherung(pfad))
        if (EintragVorhanden(*programm) || !NeueDateienVon(*programm, liste).empty())
            return *programm;
    return pfad;
}
