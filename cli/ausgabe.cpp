#include "ausgabe.h"

#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "begleiter_texte.h"
#include "engine_texte.h"
#include "json.h"
#include "kein_programm.h"
#include "konvertierung.h"
#include "korrektur.h"
#include "wortlaut.h"
#include "zeichensatz.h"

namespace T = Texte::Cli;

namespace {

std::string Zahl(const std::optional<int64_t>& wert) {
    return wert ? IntToStr(*wert) : "null";
}

std::string Text(const std::string& text) {
    return text.empty() ? "null" : JsonText(text);
}

} // namespace

std::string Ausgangstext(std::ostream& aus, const TErgebnis& e) {
    if (ZeichensatzVon(aus) == nullptr)
        return e.Ausgang;
    // The names the text may hold stay as they are.
    const std::string sicherung = Sicherungsname(e.Befund.Pfad);
    return ImZeichensatz(aus, e.Ausgang, {e.Befund.Pfad, sicherung, e.Befund.Programm});
}

void Ausgeben(bool json, const TErgebnis& e, std::ostream& aus) {
    const TBefund& b = e.Befund;
    if (!json && ZeichensatzVon(aus) != nullptr) {
        aus << b.Pfad << ": " << Ausgangstext(aus, e) << "\n";
        return;
    }
    if (!json) {
        // Straight into the stream's buffer: a line a file, and nothing in it to format.
        const std::ostream::sentry bereit(aus);
        if (!bereit)
            return;
        std::streambuf& puffer = *aus.rdbuf();
        const auto teil = [&](const char* text, size_t laenge) {
            return puffer.sputn(text, static_cast<std::streamsize>(laenge)) ==
                   static_cast<std::streamsize>(laenge);
        };
        if (!teil(b.Pfad.data(), b.Pfad.size()) || !teil(": ", 2) ||
            !teil(e.Ausgang.data(), e.Ausgang.size()) || !teil("\n", 1))
            aus.setstate(std::ios::badbit);
        return;
    }
    // The file's own size; of an unpacked program its size and places besides, of other
    // packed bytes no places.
    const TFund* f = b.Zahlen();
    const std::optional<int64_t> groesse =
        b.Fund ? std::optional<int64_t>(b.Fund->Groesse) : std::nullopt;
    const std::optional<int64_t> entpackt =
        b.Innen ? std::optional<int64_t>(b.Innen->Groesse) : std::nullopt;
    const bool stelle = f != nullptr && f->Anzahl > 0;
    // What was written, only where it was (or, with --dry-run, would be).
    const bool geschrieben = !e.Fehlgeschlagen && e.NeuerDivisor != 0;
    aus << "{\"schema\":" << JsonSchema << ",\"path\":" << JsonText(b.Pfad)
        << ",\"size\":" << Zahl(groesse)
        << ",\"places\":" << Zahl(f ? std::optional<int64_t>(f->Anzahl) : std::nullopt)
        << ",\"first_offset\":" << Zahl(stelle ? std::optional<int64_t>(f->Stelle) : std::nullopt)
        << ",\"divisor\":" << Zahl(stelle ? std::optional<int64_t>(f->Divisor) : std::nullopt)
        << ",\"diagnosis\":" << JsonText(DiagnoseKennung(b.Diagnose)) << ",\"container\":"
        << (BehaelterKennung(b.Behaelter) ? JsonText(BehaelterKennung(b.Behaelter)) : "null")
        << ",\"archive\":" << Text(b.Archiv) << ",\"member\":" << Text(b.Mitglied)
        << ",\"packer\":" << Text(b.Packer()) << ",\"packer_version\":" << Text(b.PackerVersion)
        << ",\"unpacked\":"
        << (b.Innen ? JsonText(DiagnoseKennung(DiagnoseDerForm(b.Innen->Form()))) : "null")
        << ",\"unpacked_size\":" << Zahl(entpackt)
        << ",\"wait_form\":" << (WarteKennung(f) ? JsonText(WarteKennung(f)) : "null")
        << ",\"factor\":"
        << Zahl(f && f->FormErkannt() && f->Warteform->Routine == Warten::TRoutine::Zeitgenau
                    ? std::optional<int64_t>(f->Warteform->Faktor)
                    : std::nullopt)
        << ",\"program\":" << Text(b.Programm) << ",\"action\":" << JsonText(e.Aktion)
        << ",\"outcome\":" << JsonText(e.Ausgang) << ",\"result\":" << JsonText(Resultat(e))
        << ",\"new_divisor\":"
        << Zahl(geschrieben ? std::optional<int64_t>(e.NeuerDivisor) : std::nullopt)
        << ",\"new_wait_form\":"
        << (geschrieben && e.NeueWarteform ? JsonText(e.NeueWarteform) : "null")
        << ",\"new_factor\":"
        << Zahl(geschrieben && e.NeuerFaktor != 0 ? std::optional<int64_t>(e.NeuerFaktor)
                                                  : std::nullopt)
        << "}\n";
}

void TZusammenfassung::Zaehlen(const TErgebnis& e) {
    ++FAnzahl;
    if (!e.Befund.Archiv.empty())
        ++FInArchiven;
    ++FDiagnosen[e.Befund.Diagnose];
    if (e.Fehlgeschlagen) {
        ++FFehlgeschlagen;
        return;
    }
    auto erledigt = FErledigt.find(std::string_view(e.Aktion));
    if (erledigt == FErledigt.end())
        erledigt = FErledigt.emplace(e.Aktion, 0).first;
    ++erledigt->second;
}

void TZusammenfassung::Ausgeben(bool taten, std::ostream& ziel) const {
    std::ostringstream aus;
    Schreiben(taten, aus);
    ziel << ImZeichensatz(ziel, aus.str());
}

void TZusammenfassung::Schreiben(bool taten, std::ostream& aus) const {
    std::map<TDiagnose, size_t> anzahl = FDiagnosen;
    std::map<std::string, size_t, std::less<>> erledigt = FErledigt;
    const size_t fehlgeschlagen = FFehlgeschlagen;
    aus << T::Zusammenfassung << FAnzahl << (FAnzahl == 1 ? T::Datei : T::Dateien);
    const size_t sicherungen = anzahl[TDiagnose::Sicherung];
    const std::pair<TDiagnose, TText> immer[] = {
        {TDiagnose::Anfaellig, T::ZahlAnfaellig},
        {TDiagnose::Korrigiert, T::ZahlKorrigiert},
        {TDiagnose::AndereForm, T::ZahlAndereForm},
        {TDiagnose::Gepackt, T::ZahlGepackt},
        {TDiagnose::Mehrdeutig, T::ZahlMehrdeutig},
        {TDiagnose::OhneRoutine, T::ZahlOhneRoutine},
        {TDiagnose::NichtLesbar, T::ZahlNichtLesbar},
        {TDiagnose::Sicherung, sicherungen == 1 ? T::ZahlSicherung : T::ZahlSicherungen},
    };
    for (const auto& [diagnose, name] : immer)
        aus << ", " << anzahl[diagnose] << " " << name;
    // What most collections never hold is named only when it is there.
    const size_t nichtUntersucht =
        anzahl[TDiagnose::Verknuepfung] + anzahl[TDiagnose::KeineDatei] + anzahl[TDiagnose::Ordner];
    const size_t kopien = anzahl[TDiagnose::KorrigierteKopie];
    const std::pair<size_t, TText> selten[] = {
        {kopien, kopien == 1 ? T::ZahlKopie : T::ZahlKopien},
        {anzahl[TDiagnose::Unterbrochen], T::ZahlUnterbrochen},
        {nichtUntersucht, T::ZahlNichtUntersucht},
        {anzahl[TDiagnose::KeinProgramm], T::ZahlKeinProgramm},
        {anzahl[TDiagnose::NichtImCode], T::ZahlNichtImCode},
        {anzahl[TDiagnose::Archiv],
         anzahl[TDiagnose::Archiv] == 1 ? T::ZahlArchiv : T::ZahlArchive},
        {FInArchiven, T::ZahlInArchiven}};
    for (const auto& [zahl, name] : selten)
        if (zahl != 0)
            aus << ", " << zahl << " " << name;
    if (!taten) {
        aus << "\n"; // a scan only reads: what it could not read is counted above
        return;
    }
    aus << ";";
    const bool einer = erledigt["dry-run"] == 1;
    const std::pair<const char*, TText> gemacht[] = {
        {"correct", T::ZahlKorrigierte},
        {"dry-run", einer ? T::ZahlWuerdeKorrigiert : T::ZahlWuerdenKorrigiert},
        {"unpack", T::ZahlEntpackt},
        {"restore", T::ZahlWiederhergestellt}};
    for (const auto& [aktion, name] : gemacht)
        if (erledigt[aktion] != 0)
            aus << " " << erledigt[aktion] << name;
    aus << " " << fehlgeschlagen << T::ZahlNichtErledigt << "\n";
}
