#include "ausgabe.h"

#include <map>
#include <optional>
#include <string>

#include "begleiter_texte.h"
#include "engine_texte.h"
#include "json.h"
#include "konvertierung.h"
#include "wortlaut.h"

namespace T = Texte::Cli;

namespace {

std::string Zahl(const std::optional<int64_t>& wert) {
    return wert ? IntToStr(*wert) : "null";
}

std::string Text(const std::string& text) {
    return text.empty() ? "null" : JsonText(text);
}

} // namespace

void Ausgeben(bool json, const TErgebnis& e, std::ostream& aus) {
    const TBefund& b = e.Befund;
    if (!json) {
        aus << b.Pfad << ": " << e.Ausgang << "\n";
        return;
    }
    // Of an unpacked program its own size and places; of other packed bytes no places.
    const TFund* f = b.Zahlen();
    const std::optional<int64_t> groesse = b.Innen  ? b.Innen->Groesse
                                           : b.Fund ? std::optional<int64_t>(b.Fund->Groesse)
                                                    : std::nullopt;
    const bool stelle = f != nullptr && f->Anzahl > 0;
    aus << "{\"path\":" << JsonText(b.Pfad) << ",\"size\":" << Zahl(groesse)
        << ",\"places\":" << Zahl(f ? std::optional<int64_t>(f->Anzahl) : std::nullopt)
        << ",\"first_offset\":" << Zahl(stelle ? std::optional<int64_t>(f->Stelle) : std::nullopt)
        << ",\"divisor\":" << Zahl(stelle ? std::optional<int64_t>(f->Divisor) : std::nullopt)
        << ",\"diagnosis\":" << JsonText(DiagnoseKennung(b.Diagnose))
        << ",\"packer\":" << Text(b.Packer()) << ",\"packer_version\":" << Text(b.PackerVersion)
        << ",\"unpacked\":"
        << (b.Innen ? JsonText(DiagnoseKennung(DiagnoseDerForm(b.Innen->Form()))) : "null")
        << ",\"program\":" << Text(b.Programm) << ",\"action\":" << JsonText(e.Aktion)
        << ",\"outcome\":" << JsonText(e.Ausgang) << "}\n";
}

void TZusammenfassung::Zaehlen(const TErgebnis& e) {
    ++FAnzahl;
    ++FDiagnosen[e.Befund.Diagnose];
    if (e.Fehlgeschlagen)
        ++FFehlgeschlagen;
    else
        ++FErledigt[e.Aktion];
}

void TZusammenfassung::Ausgeben(std::ostream& aus) const {
    std::map<TDiagnose, int> anzahl = FDiagnosen;
    std::map<std::string, int> erledigt = FErledigt;
    const int fehlgeschlagen = FFehlgeschlagen;
    aus << T::Zusammenfassung << FAnzahl << (FAnzahl == 1 ? T::Datei : T::Dateien);
    const std::pair<TDiagnose, TText> immer[] = {
        {TDiagnose::Anfaellig, T::ZahlAnfaellig},     {TDiagnose::Korrigiert, T::ZahlKorrigiert},
        {TDiagnose::AndereForm, T::ZahlAndereForm},   {TDiagnose::Gepackt, T::ZahlGepackt},
        {TDiagnose::Mehrdeutig, T::ZahlMehrdeutig},   {TDiagnose::OhneRoutine, T::ZahlOhneRoutine},
        {TDiagnose::NichtLesbar, T::ZahlNichtLesbar}, {TDiagnose::Sicherung, T::ZahlSicherungen},
    };
    for (const auto& [diagnose, name] : immer)
        aus << ", " << anzahl[diagnose] << " " << name;
    // What most collections never hold is named only when it is there.
    const int nichtUntersucht =
        anzahl[TDiagnose::Verknuepfung] + anzahl[TDiagnose::KeineDatei] + anzahl[TDiagnose::Ordner];
    const std::pair<int, TText> selten[] = {{anzahl[TDiagnose::KorrigierteKopie], T::ZahlKopien},
                                            {anzahl[TDiagnose::Unterbrochen], T::ZahlUnterbrochen},
                                            {nichtUntersucht, T::ZahlNichtUntersucht}};
    for (const auto& [zahl, name] : selten)
        if (zahl != 0)
            aus << ", " << zahl << " " << name;
    aus << ";";
    const std::pair<const char*, TText> taten[] = {{"correct", T::ZahlKorrigierte},
                                                   {"dry-run", T::ZahlWuerdenKorrigiert},
                                                   {"unpack", T::ZahlEntpackt},
                                                   {"restore", T::ZahlWiederhergestellt}};
    for (const auto& [aktion, name] : taten)
        if (erledigt.count(aktion) != 0)
            aus << " " << erledigt[aktion] << name;
    aus << " " << fehlgeschlagen << T::ZahlNichtErledigt << "\n";
}
