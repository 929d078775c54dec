#include "korrektur.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>
#include <vector>

#include "anzeige.h"
#include "dateien.h"
#include "dateisystem.h"
#include "engine_texte.h"
#include "exceptions.h"
#include "konvertierung.h"
#include "pause.h"
#include "programmbild.h"

std::string Sicherungsname(const std::string& name) {
    std::string sicherung = name;
    int p = Pos(".EXE", name);
    if (p == 0)
        p = Pos(".exe", name);
    if (p >= 1 && static_cast<size_t>(p) + 3 == name.size())
        Insert("_", sicherung, p);
    else
        sicherung += "_";
    return sicherung;
}

std::string Verknuepfungstext(const std::string& ziel) {
    return (ziel.empty() ? std::string(Texte::VerknuepfungOhneZiel) : Texte::Verknuepfung + ziel) +
           Texte::VerknuepfungEnde;
}

std::string NamenstextVerfaelscht(const std::string& name) {
    return Texte::NameVerfaelscht + name + Texte::NameVerfaelschtEnde;
}

namespace {

constexpr const char* Kennzeichen = ".xelq-";
constexpr size_t Ziffern = 8;

} // namespace

std::string NeuerDateiname(const std::string& programm, uint32_t zufall) {
    char ziffern[Ziffern + 1];
    std::snprintf(ziffern, sizeof ziffern, "%08x", static_cast<unsigned>(zufall));
    return programm + Kennzeichen + ziffern;
}

std::optional<std::string> ProgrammDerNeuenDatei(const std::string& name) {
    const size_t laenge = std::char_traits<char>::length(Kennzeichen) + Ziffern;
    if (name.size() <= laenge ||
        name.compare(name.size() - laenge, laenge - Ziffern, Kennzeichen) != 0)
        return std::nullopt;
    for (size_t i = name.size() - Ziffern; i < name.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i])) ||
            std::isupper(static_cast<unsigned char>(name[i])))
            return std::nullopt;
    return name.substr(0, name.size() - laenge);
}

void TProgrammBild::Setzen(int64_t p, uint8_t wert) {
    uint8_t& byte = Puffer[p / Bild::Blockdaten][p % Bild::Blockdaten];
    const bool bekannt = std::any_of(Urspruenglich.begin(), Urspruenglich.end(),
                                     [&](const auto& u) { return u.first == p; });
    if (!bekannt)
        Urspruenglich.emplace_back(p, byte);
    byte = wert;
}

void TProgrammBild::Eintragen(uint16_t v) {
    const int64_t d = FundStelle() + 5;
    Setzen(d, static_cast<uint8_t>(v % 256));
    Setzen(d + 1, static_cast<uint8_t>(v / 256));
}

void TProgrammBild::Eintragen(int64_t p, const std::vector<uint8_t>& bytes) {
    for (size_t k = 0; k < bytes.size(); ++k)
        Setzen(p + static_cast<int64_t>(k), bytes[k]);
}

namespace {

// A file held for a moment by another program (a virus scanner) is let go soon: a few tries
// before giving up.
template <class F> bool MitGeduld(F&& versuch) {
    for (int mal = 0; mal < 5; ++mal) {
        if (versuch())
            return true;
        Pause(100);
    }
    return false;
}

// The new file of one write-back: created where no entry of its name exists, deleted again
// unless it was moved into place.
class TNeueDatei {
public:
    explicit TNeueDatei(const std::string& programm) {
        // Made once: making it asks the system each time, for every file of a batch.
        static std::random_device zufall;
        // Creating never replaces an entry; a name that exists is someone's: take another one.
        for (int mal = 0;; ++mal) {
            FName = NeuerDateiname(programm, zufall());
            try {
                Datei.Erzeugen(FName);
                break;
            } catch (const EInOutError&) {
                if (mal == 9 || !EintragVorhanden(FName))
                    throw;
            }
        }
        FAngelegt = true;
    }
    ~TNeueDatei() {
        if (FAngelegt) {
            Datei.Verwerfen();
            DateiLoeschen(FName);
        }
    }
    TNeueDatei(const TNeueDatei&) = delete;
    TNeueDatei& operator=(const TNeueDatei&) = delete;

    const std::string& Name() const { return FName; }
    // Deletes the file; false when it stays.
    bool Loeschen() {
        Datei.Verwerfen();
        if (!MitGeduld([&] { return DateiLoeschen(FName) || !EintragVorhanden(FName); }))
            return false;
        FAngelegt = false;
        return true;
    }
    // The file has been moved into place: it is no longer ours to delete.
    void Behalten() { FAngelegt = false; }

    TDatei Datei;

private:
    std::string FName;
    bool FAngelegt = false;
};

// The incomplete new file goes; when it cannot, the status line says where it is.
void NeueDateiLoeschen(TNeueDatei& neu, const std::string& programm, TAufraeumung& aufraeumung,
                       TAnzeige& anzeige) {
    if (neu.Loeschen())
        return;
    aufraeumung.Stand = TAufraeumung::TStand::RestGeblieben;
    aufraeumung.Rest = neu.Name();
    aufraeumung.Original = programm;
    anzeige.Zeigen(Texte::RestNichtGeloescht + neu.Name() + Texte::RestNichtGeloeschtEnde +
                   programm);
}

// Writes the image block by block into the new file, with the progress texts (or in one
// gathered request, InEinemZug), and puts it on the disk with the program's mode and times. False
// after a short write, with the new file gone; a failure of the system deletes it too and goes on.
template <class F>
bool InNeueDatei(TProgrammBild& bild, TNeueDatei& neu, TAnzeige& anzeige, F&& neuLoeschen) {
    using TSchritt = TAufraeumung::TSchritt;
    int32_t e = 0;
    int32_t w = 0;
    try {
        int32_t i = 0;
        std::string fortschritt; // built anew for every block in the room it already has
        bild.Aufraeumung.Schritt = TSchritt::Schreiben;
        if (bild.InEinemZug) {
            anzeige.NachrichtenVerarbeiten();
            std::vector<TDateiOs::TStueck> stuecke;
            for (int32_t rest = bild.Laenge; rest > 0; rest -= Bild::Blockdaten)
                stuecke.push_back(
                    {bild.Puffer[stuecke.size()].get(), std::min(rest, Bild::Blockdaten)});
            const bool ganz =
                neu.Datei.GesammeltSchreiben(stuecke.data(), stuecke.size()) == bild.Laenge;
            bild.Laenge = 0;
            w = ganz ? e : e - 1;
            if (ganz) {
                // The text the last block would have shown.
                const int64_t letzter = stuecke.empty() ? 0 : int64_t(stuecke.size() - 1);
                fortschritt.assign(Texte::Schreiben);
                fortschritt += IntToStr(letzter * Bild::Blockdaten / 1024);
                fortschritt += Texte::Kilobyte;
                anzeige.Zeigen(fortschritt);
            } else {
                anzeige.Zeigen(Texte::FehlerBeimSchreiben);
            }
        } else {
            do {
                anzeige.NachrichtenVerarbeiten();
                e = std::min(bild.Laenge, Bild::Blockdaten);
                w = neu.Datei.BlockSchreiben(bild.Puffer[i].get(), e);
                bild.Laenge -= e;
                if (w == e) {
                    fortschritt.assign(Texte::Schreiben);
                    fortschritt += IntToStr(int64_t{i} * Bild::Blockdaten / 1024);
                    fortschritt += Texte::Kilobyte;
                    anzeige.Zeigen(fortschritt);
                } else
                    anzeige.Zeigen(Texte::FehlerBeimSchreiben);
                ++i;
            } while (bild.Laenge != 0 && w == e);
        }
        if (w == e) {
            // The corrected program keeps the mode and times of the program, and is on the
            // disk itself before any name points at it.
            neu.Datei.Uebernehmen(bild.Kennung);
            bild.Aufraeumung.Schritt = TSchritt::Sichern;
            neu.Datei.Sichern();
        }
        bild.Aufraeumung.Schritt = TSchritt::Schliessen;
        neu.Datei.Schliessen();
    } catch (...) {
        neuLoeschen();
        throw;
    }
    if (w != e) {
        neuLoeschen();
        return false;
    }
    return true;
}

// Whether the name still stands for the file analysed (ausgewertet asks its identity), with
// its bytes as read. Only bytes that differ are a change: a failure to read it again (another
// program holds it without sharing, a failing disk) is the system's, raised once the new file
// is gone.
template <class F, class G>
bool UnveraendertSeitDerAuswertung(const TProgrammBild& bild, const std::string& name,
                                   F&& ausgewertet, TAnzeige& anzeige, G&& neuLoeschen) {
    try {
        return ausgewertet() && bild.WieGelesen(name, anzeige);
    } catch (...) {
        neuLoeschen();
        throw;
    }
}

} // namespace

TRueckschreibung TProgrammBild::Zurueckschreiben(const std::string& name, TAnzeige& anzeige) {
    Aufraeumung = TAufraeumung();
    using TSchritt = TAufraeumung::TSchritt;
    const auto schritt = [&](TSchritt s) { Aufraeumung.Schritt = s; };
    const std::string sicherung = Sicherungsname(name);
    const auto sicherungVorhanden = [&] {
        anzeige.Zeigen(Texte::SicherungVorhanden + sicherung + Texte::SicherungVorhandenEnde);
        return TRueckschreibung::SicherungVorhanden;
    };
    const auto geaendert = [&] {
        anzeige.Zeigen(Texte::SeitAuswertungGeaendert);
        return TRueckschreibung::Geaendert;
    };
    // The name must still stand for the very file that was read, with nothing written to it,
    // and be no link: a rename would move the link, or under Wine its target.
    const auto ausgewertet = [&](const std::string& pfad) {
        TDateiKennung jetzt;
        return UnverknuepfteKennung(pfad, jetzt) && jetzt.Gewoehnlich &&
               jetzt.Unveraendert(Kennung);
    };
    // Asked once; why it is not the file read, only when it is not.
    const bool wieAusgewertet = ausgewertet(name);
    std::string ziel;
    if (!wieAusgewertet && IstVerknuepfung(name, ziel)) {
        anzeige.Zeigen(Verknuepfungstext(ziel));
        return TRueckschreibung::Verknuepfung;
    }
    if (!NameWieGehalten(name)) {
        anzeige.Zeigen(NamenstextVerfaelscht(name));
        return TRueckschreibung::NameVerfaelscht;
    }
    // An existing backup is, as a rule, the unchanged program of an earlier correction.
    if (EintragVorhanden(sicherung))
        return sicherungVorhanden();
    if (!wieAusgewertet)
        return geaendert();

    schritt(TSchritt::Anlegen);
    TNeueDatei neu(name);
    const auto neuLoeschen = [&] { NeueDateiLoeschen(neu, name, Aufraeumung, anzeige); };
    // The program could not go back under its name: the status line says where it is.
    const auto originalVerschoben = [&] {
        Aufraeumung.Stand = TAufraeumung::TStand::OriginalVerschoben;
        Aufraeumung.Original = sicherung;
        anzeige.Zeigen(Texte::OriginalLiegtAls + sicherung + Texte::OriginalLiegtAlsEnde);
        return TRueckschreibung::NichtAbgeschlossen;
    };

    if (!InNeueDatei(*this, neu, anzeige, neuLoeschen))
        return TRueckschreibung::Kurzgeschrieben;

    // Once more just before the move, by content: the file may have changed while it was
    // written, also by a program that puts its times back.
    schritt(TSchritt::Nachlesen);
    if (!UnveraendertSeitDerAuswertung(
            *this, name, [&] { return ausgewertet(name); }, anzeige, neuLoeschen)) {
        neuLoeschen();
        return geaendert();
    }
    schritt(TSchritt::Umbenennen);
    // On the disk with the move of the new file that follows, or with the move back.
    Aufraeumung.Fehlercode = DateiVorabUmbenennenCode(name, sicherung);
    if (NameVergeben(Aufraeumung.Fehlercode)) {
        // The backup name is taken by an entry the look before did not see: under Wine a
        // dangling link, which Wine's questions answer as no file.
        neuLoeschen();
        if (Aufraeumung.Stand != TAufraeumung::TStand::Sauber)
            return TRueckschreibung::NichtAbgeschlossen;
        return sicherungVorhanden();
    }
    if (Aufraeumung.Fehlercode == 0) {
        if (!ausgewertet(sicherung)) {
            // Another file took the name in the instant between the check and the move: it
            // goes back, untouched.
            const bool zurueck = MitGeduld([&] { return DateiUmbenennen(sicherung, name); });
            neuLoeschen();
            return zurueck ? geaendert() : originalVerschoben();
        }
        schritt(TSchritt::Einsetzen);
        Aufraeumung.Fehlercode = DateiUmbenennenCode(neu.Name(), name);
        if (Aufraeumung.Fehlercode != 0) {
            // Something took the program's name meanwhile, or the system refuses: the program
            // goes back if it can.
            const bool zurueck = MitGeduld([&] { return DateiUmbenennen(sicherung, name); });
            neuLoeschen();
            if (!zurueck)
                return originalVerschoben();
            if (Aufraeumung.Stand == TAufraeumung::TStand::Sauber)
                anzeige.Zeigen(Texte::NichtGespeichert);
            return TRueckschreibung::NichtAbgeschlossen;
        }
        neu.Behalten();
        Aufraeumung = TAufraeumung();
        anzeige.Zeigen(Texte::Korrigiert + sicherung + Texte::KorrigiertEnde);
        return TRueckschreibung::Gesichert;
    }

    // The program cannot be moved (another program holds it, or the system refuses): the
    // corrected program goes under the backup name, and the program stays as it is. A link
    // the failed rename could not take back is a second name of the program, no backup: it goes.
    if (ausgewertet(sicherung) && ausgewertet(name))
        MitGeduld([&] { return DateiLoeschen(sicherung) || !EintragVorhanden(sicherung); });
    if (!ausgewertet(name)) {
        neuLoeschen();
        return geaendert();
    }
    schritt(TSchritt::Speichern);
    Aufraeumung.Fehlercode = DateiUmbenennenCode(neu.Name(), sicherung);
    if (Aufraeumung.Fehlercode != 0) {
        neuLoeschen();
        if (NameVergeben(Aufraeumung.Fehlercode) || EintragVorhanden(sicherung))
            return sicherungVorhanden();
        anzeige.Zeigen(Texte::NichtGespeichert);
        return TRueckschreibung::NichtAbgeschlossen;
    }
    neu.Behalten();
    Aufraeumung = TAufraeumung();
    anzeige.Zeigen(Texte::GespeichertAls + sicherung + Texte::GespeichertAlsEnde);
    return TRueckschreibung::Gespeichert;
}

TRueckschreibung TProgrammBild::Ersetzen(const std::string& name, TAnzeige& anzeige) {
    Aufraeumung = TAufraeumung();
    using TSchritt = TAufraeumung::TSchritt;
    const auto ausgewertet = [&] {
        TDateiKennung jetzt;
        return UnverknuepfteKennung(name, jetzt) && jetzt.Gewoehnlich &&
               jetzt.Unveraendert(Kennung);
    };
    const auto geaendert = [&] {
        anzeige.Zeigen(Texte::SeitAuswertungGeaendert);
        return TRueckschreibung::Geaendert;
    };
    if (!ausgewertet()) {
        std::string ziel;
        if (IstVerknuepfung(name, ziel)) {
            anzeige.Zeigen(Verknuepfungstext(ziel));
            return TRueckschreibung::Verknuepfung;
        }
        return geaendert();
    }
    if (!NameWieGehalten(name)) {
        anzeige.Zeigen(NamenstextVerfaelscht(name));
        return TRueckschreibung::NameVerfaelscht;
    }
    Aufraeumung.Schritt = TSchritt::Anlegen;
    TNeueDatei neu(name);
    const auto neuLoeschen = [&] { NeueDateiLoeschen(neu, name, Aufraeumung, anzeige); };
    if (!InNeueDatei(*this, neu, anzeige, neuLoeschen))
        return TRueckschreibung::Kurzgeschrieben;
    // Once more just before the rename, by its bytes too.
    Aufraeumung.Schritt = TSchritt::Nachlesen;
    if (!UnveraendertSeitDerAuswertung(*this, name, ausgewertet, anzeige, neuLoeschen)) {
        neuLoeschen();
        return geaendert();
    }
    // One rename that replaces: the name holds the program before or the new one, never none.
    Aufraeumung.Schritt = TSchritt::Einsetzen;
    if (!DateiErsetzen(neu.Name(), name)) {
        neuLoeschen();
        if (Aufraeumung.Stand == TAufraeumung::TStand::Sauber)
            anzeige.Zeigen(Texte::NichtGespeichert);
        return TRueckschreibung::NichtAbgeschlossen;
    }
    neu.Behalten();
    Aufraeumung = TAufraeumung();
    return TRueckschreibung::Ersetzt;
}
