#include "beziehung.h"

#include <cstring>

#include "archiv_rueckgabe.h"
#include "befund.h"
#include "begleiter_texte.h"
#include "dateisystem.h"
#include "engine_texte.h"
#include "exceptions.h"
#include "korrektur.h"
#include "neue_datei.h"
#include "ordner.h"
#include "sicherungsurteil.h"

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

void Zuordnen(TBefund& b, TStromleser& leser) {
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
    if (!EintragVorhanden(*programm)) {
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
        art = PaarOderArchiveVergleichen(*programm, b.Pfad, leser).Art;
    } catch (const Exception&) {
        // Not to be compared: it stands on its own.
    }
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

std::string ZugehoerigesProgramm(const std::string& pfad, const TOrdnerInhalt* liste) {
    if (const auto programm = ProgrammDerNeuenDatei(pfad))
        return *programm;
    if (const auto programm = ProgrammDerSicherung(pfad))
        if (EintragVorhanden(*programm) || !NeueDateienVon(*programm, liste).empty())
            return *programm;
    return pfad;
}
