// The write-back of the image: into a new file, checked, then moved into place.
#include <algorithm>
#include <optional>
#include <vector>

#include "anzeige.h"
#include "dateinamen.h"
#include "engine_texte.h"
#include "konvertierung.h"
#include "korrektur.h"
#include "neue_datei.h"
#include "programmbild.h"

namespace {

using TSchritt = TAufraeumung::TSchritt;

// The progress text after block i has been written.
void Fortschritt(std::string& text, int64_t i, TAnzeige& anzeige) {
    text.assign(Texte::Schreiben);
    text += IntToStr(i * Bild::Blockdaten / 1024);
    text += Texte::Kilobyte;
    anzeige.Zeigen(text);
}

// The image in one gathered request; true when the system wrote all of it.
bool InEinemZugSchreiben(TProgrammBild& bild, TDatei& datei, TAnzeige& anzeige) {
    anzeige.NachrichtenVerarbeiten();
    std::vector<TDateiOs::TStueck> stuecke;
    for (int32_t rest = bild.Laenge; rest > 0; rest -= Bild::Blockdaten)
        stuecke.push_back({bild.Puffer[stuecke.size()].get(), std::min(rest, Bild::Blockdaten)});
    const bool ganz = datei.GesammeltSchreiben(stuecke.data(), stuecke.size()) == bild.Laenge;
    bild.Laenge = 0;
    if (ganz) {
        std::string fortschritt;
        // The text the last block would have shown.
        Fortschritt(fortschritt, stuecke.empty() ? 0 : int64_t(stuecke.size() - 1), anzeige);
    } else {
        anzeige.Zeigen(Texte::FehlerBeimSchreiben);
    }
    return ganz;
}

// The image block by block, with the progress texts and the window's messages between them;
// true when every block was written whole.
bool BlockweiseSchreiben(TProgrammBild& bild, TDatei& datei, TAnzeige& anzeige) {
    std::string fortschritt; // built anew for every block in the room it already has
    int32_t e = 0;
    int32_t w = 0;
    int32_t i = 0;
    do {
        anzeige.NachrichtenVerarbeiten();
        e = std::min(bild.Laenge, Bild::Blockdaten);
        w = datei.BlockSchreiben(bild.Puffer[i].get(), e);
        bild.Laenge -= e;
        if (w == e)
            Fortschritt(fortschritt, i, anzeige);
        else
            anzeige.Zeigen(Texte::FehlerBeimSchreiben);
        ++i;
    } while (bild.Laenge != 0 && w == e);
    return w == e;
}

// One write-back in progress: the image, the program's name and its backup name, and the steps
// that Zurueckschreiben and Ersetzen share.
class TRueckschreiben {
public:
    TRueckschreiben(TProgrammBild& bild, const std::string& name, TAnzeige& anzeige)
        : Programmbild(bild), Name(name), Sicherung(Sicherungsname(name)), Anzeige(anzeige) {
        Programmbild.Aufraeumung = TAufraeumung();
    }

    void Schritt(TSchritt s) { Programmbild.Aufraeumung.Schritt = s; }
    TAufraeumung& Aufraeumung() { return Programmbild.Aufraeumung; }

    // The name must still stand for the very file that was read, with nothing written to it,
    // and be no link: a rename would move the link, or under Wine its target.
    bool Ausgewertet(const std::string& pfad) const {
        TDateiKennung jetzt;
        return UnverknuepfteKennung(pfad, jetzt) && jetzt.Gewoehnlich &&
               jetzt.Unveraendert(Programmbild.Kennung);
    }

    // True, with the text shown, when the name is a symbolic link.
    bool Verknuepft() {
        std::string ziel;
        if (!IstVerknuepfung(Name, ziel))
            return false;
        Anzeige.Zeigen(Verknuepfungstext(ziel));
        return true;
    }
    // True, with the text shown, when the system shows the name otherwise than it holds it.
    bool NameVerfaelscht() {
        if (NameWieGehalten(Name))
            return false;
        Anzeige.Zeigen(NamenstextVerfaelscht(Name));
        return true;
    }

    TRueckschreibung Geaendert() {
        Anzeige.Zeigen(Texte::SeitAuswertungGeaendert);
        return TRueckschreibung::Geaendert;
    }
    TRueckschreibung SicherungVorhanden() {
        Anzeige.Zeigen(Texte::SicherungVorhanden + Sicherung + Texte::SicherungVorhandenEnde);
        return TRueckschreibung::SicherungVorhanden;
    }
    // The program could not go back under its name: the status line says where it is.
    TRueckschreibung OriginalVerschoben() {
        Programmbild.Aufraeumung.Stand = TAufraeumung::TStand::OriginalVerschoben;
        Programmbild.Aufraeumung.Original = Sicherung;
        Anzeige.Zeigen(Texte::OriginalLiegtAls + Sicherung + Texte::OriginalLiegtAlsEnde);
        return TRueckschreibung::NichtAbgeschlossen;
    }

    // The incomplete new file goes; when it cannot, the status line says where it is.
    void NeueLoeschen(TNeueDatei& neu) {
        if (neu.Loeschen())
            return;
        Programmbild.Aufraeumung.Stand = TAufraeumung::TStand::RestGeblieben;
        Programmbild.Aufraeumung.Rest = neu.Name();
        Programmbild.Aufraeumung.Original = Name;
        Anzeige.Zeigen(Texte::RestNichtGeloescht + neu.Name() + Texte::RestNichtGeloeschtEnde +
                       Name);
    }

    // The new file filled with the image and on the disk, and the program once more compared
    // with what the analysis read, just before the move: it may have changed while the new
    // file was written, also by a program that puts its times back. Nothing when the new
    // file is ready to be moved; else how the write-back ended, with the new file gone. A
    // failure of the system deletes the new file too and goes on.
    std::optional<TRueckschreibung> NeueDateiBereit(TNeueDatei& neu) {
        bool ganz = false;
        try {
            ganz = Fuellen(neu);
        } catch (...) {
            NeueLoeschen(neu);
            throw;
        }
        if (!ganz) {
            NeueLoeschen(neu);
            return TRueckschreibung::Kurzgeschrieben;
        }
        Schritt(TSchritt::Nachlesen);
        bool unveraendert = false;
        try {
            // Only bytes that differ are a change: a failure to read it again (another program
            // holds it without sharing, a failing disk) is the system's.
            unveraendert = Ausgewertet(Name) && Programmbild.WieGelesen(Name, Anzeige);
        } catch (...) {
            NeueLoeschen(neu);
            throw;
        }
        if (!unveraendert) {
            NeueLoeschen(neu);
            return Geaendert();
        }
        return std::nullopt;
    }

    // The new file could not be moved into place: it goes, and the status line says so
    // unless it says what was left.
    TRueckschreibung NichtEingesetzt(TNeueDatei& neu) {
        NeueLoeschen(neu);
        if (Programmbild.Aufraeumung.Stand == TAufraeumung::TStand::Sauber)
            Anzeige.Zeigen(Texte::NichtGespeichert);
        return TRueckschreibung::NichtAbgeschlossen;
    }

    // The new file is in place: it is the user's now, and nothing is left to clear up.
    TRueckschreibung Fertig(TNeueDatei& neu, TRueckschreibung ergebnis) {
        neu.Behalten();
        Programmbild.Aufraeumung = TAufraeumung();
        return ergebnis;
    }

    // Puts the program back under its name after its move; false when it cannot go back.
    bool Zurueckholen() {
        return MitGeduld([&] { return DateiUmbenennen(Sicherung, Name); });
    }

    TProgrammBild& Programmbild;
    const std::string& Name;
    const std::string Sicherung;
    TAnzeige& Anzeige;

private:
    // Writes the image into the new file and puts it on the disk with the program's mode and
    // times. False after a short write. Consumes the image: Laenge counts down to 0.
    bool Fuellen(TNeueDatei& neu) {
        Schritt(TSchritt::Schreiben);
        const bool ganz = Programmbild.InEinemZug
                              ? InEinemZugSchreiben(Programmbild, neu.Datei, Anzeige)
                              : BlockweiseSchreiben(Programmbild, neu.Datei, Anzeige);
        if (ganz) {
            // The corrected program keeps the mode and times of the program, and is on the
            // disk itself before any name points at it.
            neu.Datei.Uebernehmen(Programmbild.Kennung);
            Schritt(TSchritt::Sichern);
            neu.Datei.Sichern();
        }
        Schritt(TSchritt::Schliessen);
        neu.Datei.Schliessen();
        return ganz;
    }
};

// The program is under its backup name: the new file takes the program's name.
TRueckschreibung Einsetzen(TRueckschreiben& r, TNeueDatei& neu) {
    if (!r.Ausgewertet(r.Sicherung)) {
        // Another file took the name in the instant between the check and the move: it goes
        // back, untouched.
        const bool zurueck = r.Zurueckholen();
        r.NeueLoeschen(neu);
        return zurueck ? r.Geaendert() : r.OriginalVerschoben();
    }
    r.Schritt(TSchritt::Einsetzen);
    r.Aufraeumung().Fehlercode = DateiUmbenennenCode(neu.Name(), r.Name);
    if (r.Aufraeumung().Fehlercode != 0) {
        // Something took the program's name meanwhile, or the system refuses: the program
        // goes back if it can.
        if (!r.Zurueckholen()) {
            r.NeueLoeschen(neu);
            return r.OriginalVerschoben();
        }
        return r.NichtEingesetzt(neu);
    }
    r.Fertig(neu, TRueckschreibung::Gesichert);
    r.Anzeige.Zeigen(Texte::Korrigiert + r.Sicherung + Texte::KorrigiertEnde);
    return TRueckschreibung::Gesichert;
}

// The program cannot be moved (another program holds it, or the system refuses): the
// corrected program goes under the backup name, and the program stays as it is.
TRueckschreibung UnterSicherungSpeichern(TRueckschreiben& r, TNeueDatei& neu) {
    // A link the failed rename could not take back is a second name of the program, no
    // backup: it goes.
    if (r.Ausgewertet(r.Sicherung) && r.Ausgewertet(r.Name))
        MitGeduld([&] { return DateiLoeschen(r.Sicherung) || !EintragVorhanden(r.Sicherung); });
    if (!r.Ausgewertet(r.Name)) {
        r.NeueLoeschen(neu);
        return r.Geaendert();
    }
    r.Schritt(TSchritt::Speichern);
    r.Aufraeumung().Fehlercode = DateiUmbenennenCode(neu.Name(), r.Sicherung);
    if (r.Aufraeumung().Fehlercode != 0) {
        r.NeueLoeschen(neu);
        if (NameVergeben(r.Aufraeumung().Fehlercode) || EintragVorhanden(r.Sicherung))
            return r.SicherungVorhanden();
        r.Anzeige.Zeigen(Texte::NichtGespeichert);
        return TRueckschreibung::NichtAbgeschlossen;
    }
    r.Fertig(neu, TRueckschreibung::Gespeichert);
    r.Anzeige.Zeigen(Texte::GespeichertAls + r.Sicherung + Texte::GespeichertAlsEnde);
    return TRueckschreibung::Gespeichert;
}

} // namespace

TRueckschreibung TProgrammBild::Zurueckschreiben(const std::string& name, TAnzeige& anzeige) {
    TRueckschreiben r(*this, name, anzeige);
    // Asked once; why it is not the file read, only when it is not.
    const bool wieAusgewertet = r.Ausgewertet(name);
    if (!wieAusgewertet && r.Verknuepft())
        return TRueckschreibung::Verknuepfung;
    if (r.NameVerfaelscht())
        return TRueckschreibung::NameVerfaelscht;
    // An existing backup is, as a rule, the unchanged program of an earlier correction.
    if (EintragVorhanden(r.Sicherung))
        return r.SicherungVorhanden();
    if (!wieAusgewertet)
        return r.Geaendert();

    r.Schritt(TSchritt::Anlegen);
    TNeueDatei neu(name);
    if (const auto ende = r.NeueDateiBereit(neu))
        return *ende;

    r.Schritt(TSchritt::Umbenennen);
    // On the disk with the move of the new file that follows, or with the move back.
    Aufraeumung.Fehlercode = DateiVorabUmbenennenCode(name, r.Sicherung);
    if (NameVergeben(Aufraeumung.Fehlercode)) {
        // The backup name is taken by an entry the look before did not see: under Wine a
        // dangling link, which Wine's questions answer as no file.
        r.NeueLoeschen(neu);
        if (Aufraeumung.Stand != TAufraeumung::TStand::Sauber)
            return TRueckschreibung::NichtAbgeschlossen;
        return r.SicherungVorhanden();
    }
    if (Aufraeumung.Fehlercode == 0)
        return Einsetzen(r, neu);
    return UnterSicherungSpeichern(r, neu);
}

TRueckschreibung TProgrammBild::Ersetzen(const std::string& name, TAnzeige& anzeige) {
    TRueckschreiben r(*this, name, anzeige);
    if (!r.Ausgewertet(name))
        return r.Verknuepft() ? TRueckschreibung::Verknuepfung : r.Geaendert();
    if (r.NameVerfaelscht())
        return TRueckschreibung::NameVerfaelscht;

    r.Schritt(TSchritt::Anlegen);
    TNeueDatei neu(name);
    if (const auto ende = r.NeueDateiBereit(neu))
        return *ende;

    // One rename that replaces: the name holds the program before or the new one, never none.
    r.Schritt(TSchritt::Einsetzen);
    if (!DateiErsetzen(neu.Name(), name))
        return r.NichtEingesetzt(neu);
    return r.Fertig(neu, TRueckschreibung::Ersetzt);
}
