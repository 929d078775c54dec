#include "ausgabe.h"

#include <charconv>
#include <cstring>
#include <initializer_list>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include "abbild_texte.h"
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

// The pieces of a JSON line, appended where the line is made.
struct TJsonZeile {
    std::string Text;

    TJsonZeile& Roh(const char* text) {
        Text += text;
        return *this;
    }
    // The number, null where there is none (da false).
    TJsonZeile& Zahl(bool da, int64_t wert) {
        if (!da)
            return Roh("null");
        char puffer[24];
        const auto r = std::to_chars(puffer, puffer + sizeof puffer, wert);
        Text.append(puffer, r.ptr);
        return *this;
    }
    // A text, null where it is empty (or none).
    TJsonZeile& Wort(const std::string& text) {
        if (text.empty())
            return Roh("null");
        JsonAnhaengen(Text, text);
        return *this;
    }
    TJsonZeile& Wort(const char* text) {
        if (text == nullptr || *text == 0)
            return Roh("null");
        JsonAnhaengen(Text, text, std::strlen(text));
        return *this;
    }
};

} // namespace

namespace {

// The pieces one after another straight into the stream's buffer.
void Hineinschreiben(std::ostream& aus, std::initializer_list<std::string_view> stuecke) {
    const std::ostream::sentry bereit(aus);
    if (!bereit)
        return;
    std::streambuf& puffer = *aus.rdbuf();
    for (const std::string_view stueck : stuecke)
        if (puffer.sputn(stueck.data(), static_cast<std::streamsize>(stueck.size())) !=
            static_cast<std::streamsize>(stueck.size())) {
            aus.setstate(std::ios::badbit);
            return;
        }
}

} // namespace

std::string Ausgangstext(std::ostream& aus, const TErgebnis& e) {
    if (ZeichensatzVon(aus) == nullptr)
        return e.Ausgang;
    // The names the text may hold stay as they are.
    const std::string sicherung = Sicherungsname(e.Urteil.Pfad);
    return ImZeichensatz(aus, e.Ausgang, {e.Urteil.Pfad, sicherung, e.Urteil.Programm});
}

void Ausgeben(bool json, const TErgebnis& e, std::ostream& aus) {
    const TUrteil& b = e.Urteil;
    if (!json && ZeichensatzVon(aus) != nullptr) {
        aus << b.Pfad << ": " << Ausgangstext(aus, e) << "\n";
        return;
    }
    if (!json) {
        // Straight into the stream's buffer: a line a file, and nothing in it to format.
        Hineinschreiben(aus, {b.Pfad, ": ", e.Ausgang, "\n"});
        return;
    }
    // The file's own size; of an unpacked program its size and places besides, of other
    // packed bytes no places.
    const TFund* f = b.Zahlen();
    const bool stelle = f != nullptr && f->Anzahl > 0;
    const bool faktor =
        f && f->FormErkannt() && f->Warteform->Routine == Warten::TRoutine::Zeitgenau;
    // What was written, only where it was (or, with --dry-run, would be).
    const bool geschrieben = !e.Fehlgeschlagen && e.NeuerDivisor != 0;
    TJsonZeile z;
    z.Text.reserve(512 + b.Pfad.size() + e.Ausgang.size());
    z.Roh("{\"schema\":").Zahl(true, JsonSchema).Roh(",\"path\":");
    JsonAnhaengen(z.Text, b.Pfad);
    z.Roh(",\"size\":")
        .Zahl(b.Fund.has_value(), b.Fund ? b.Fund->Groesse : 0)
        .Roh(",\"places\":")
        .Zahl(f != nullptr, f ? f->Anzahl : 0)
        .Roh(",\"first_offset\":")
        .Zahl(stelle, stelle ? f->Stelle : 0)
        .Roh(",\"divisor\":")
        .Zahl(stelle, stelle ? f->Divisor : 0)
        .Roh(",\"diagnosis\":");
    JsonAnhaengen(z.Text, DiagnoseKennung(b.Diagnose));
    z.Roh(",\"container\":")
        .Wort(BehaelterKennung(b.Behaelter))
        .Roh(",\"archive\":")
        .Wort(b.Archiv)
        .Roh(",\"member\":")
        .Wort(b.Mitglied)
        .Roh(",\"packer\":")
        .Wort(b.Packer())
        .Roh(",\"packer_version\":")
        .Wort(b.PackerVersion)
        .Roh(",\"unpacked\":")
        .Wort(b.Innen ? DiagnoseKennung(DiagnoseDerForm(b.Innen->Form())) : nullptr)
        .Roh(",\"unpacked_size\":")
        .Zahl(b.Innen.has_value(), b.Innen ? b.Innen->Groesse : 0)
        .Roh(",\"wait_form\":")
        .Wort(WarteKennung(f))
        .Roh(",\"factor\":")
        .Zahl(faktor, faktor ? f->Warteform->Faktor : 0)
        .Roh(",\"program\":")
        .Wort(b.Programm)
        .Roh(",\"action\":");
    JsonAnhaengen(z.Text, e.Aktion, std::strlen(e.Aktion));
    z.Roh(",\"outcome\":");
    JsonAnhaengen(z.Text, e.Ausgang);
    z.Roh(",\"result\":");
    JsonAnhaengen(z.Text, Resultat(e), std::strlen(Resultat(e)));
    z.Roh(",\"new_divisor\":")
        .Zahl(geschrieben, e.NeuerDivisor)
        .Roh(",\"new_wait_form\":")
        .Wort(geschrieben ? e.NeueWarteform : nullptr)
        .Roh(",\"new_factor\":")
        .Zahl(geschrieben && e.NeuerFaktor != 0, e.NeuerFaktor)
        .Roh("}\n");
    Hineinschreiben(aus, {z.Text});
}

void TZusammenfassung::Zaehlen(const TErgebnis& e) {
    ++FAnzahl;
    const TUrteil& b = e.Urteil;
    const bool abbild =
        b.Behaelter == TBehaelter::Diskette || b.Behaelter == TBehaelter::Festplatte;
    if (b.ImAbbild)
        ++FInAbbildern;
    else if (!b.Archiv.empty())
        ++FInArchiven;
    if (b.Diagnose == TDiagnose::Archiv && abbild)
        ++FAbbilder;
    else
        ++FDiagnosen[b.Diagnose];
    if (e.Fehlgeschlagen) {
        ++FFehlgeschlagen;
        return;
    }
    // What was done to an archive is counted in its members' lines.
    if (!e.Mitglieder.empty())
        return;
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
        {FInArchiven, T::ZahlInArchiven},
        {FAbbilder, FAbbilder == 1 ? Texte::Abbild::ZahlAbbild : Texte::Abbild::ZahlAbbilder},
        {FInAbbildern, Texte::Abbild::ZahlInAbbildern}};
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
