// The main window: the program file's path, the analysis, the new divisor and the correction.
#pragma once

#include <cstdint>
#include <string>

#include "anzeige.h"
#include "buttons.h"
#include "dialogs.h"
#include "forms.h"
#include "programmbild.h"
#include "stdctrls.h"

class TXELQdelay : public TForm, private TAnzeige {
public:
    TXELQdelay();

    TEdit* PName;
    TLabel* Label1;
    TBitBtn* Auswertung;
    TBitBtn* Korrigier;
    TLabel* Label2;
    TLabel* ErgLabel;
    TEdit* Divisor;
    TLabel* Label4;
    TLabel* Label5;
    TBitBtn* BitBtn3;
    TOpenDialog* OpenDialog1;

    void AuswertungClick(TObject* Sender);
    void FormCreate(TObject* Sender);
    void BitBtn3Click(TObject* Sender);
    void FormShow(TObject* Sender);
    void PNameChange(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void KorrigierClick(TObject* Sender);

    // The program file in memory and the result of its last search.
    TProgrammBild Bild;

    // How long a read, search or write-back may last before the controls become unavailable
    // while it runs: about what a user still takes as at once.
    static constexpr uint32_t SperreNach = 100; // milliseconds

private:
    class TLaufSperre;

    // What the engine shows and asks for while it works.
    void Zeigen(const std::string& text) override;
    void NachrichtenVerarbeiten() override;
    void KorrigierenAnbieten() override;

    // Sets the buttons and edits by the rules for the current state.
    void Verfuegbarkeit();
    // Makes the controls unavailable and the edits read-only until the running loop ends.
    void Sperren();

    bool FLaeuft = false;     // a read, search or write-back is running
    bool FGesperrt = false;   // and its controls are unavailable
    uint32_t FLaufBeginn = 0; // when it began, in Application->Millisekunden()
    TControl* FFokusVorDerSperre = nullptr;
    TControl* FFokusInDerSperre = nullptr; // where the unavailable controls moved it
    bool FAuswertungMoeglich = false;      // the path named an existing file at its last change
    bool FKorrigierbar = false;            // a single find that may still be written
    bool FSchliessenAngefordert = false;
    uint32_t FPfadStand = 0; // counts the changes of the path
    uint32_t FPfadStandDerAuswertung = 0;
    std::string FAusgewertet; // the file the analysis read, by the name the system means
};

extern TXELQdelay* XELQdelay;
