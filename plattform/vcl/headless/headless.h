// The class library without a screen: messages are events that a test queues, the error
// box and the open-file dialog record what they were asked and answer as told. So tests
// can act as the user, also in the middle of a running handler.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class TBitBtn;
class TControl;
class TEdit;
class TForm;

namespace Headless {

struct TFehlerbox {
    std::string Titel;
    std::string Text;
};

struct TDialogAntwort {
    bool Bestaetigt;
    std::string Datei;
    int FilterIndex;
};

// What the dialog was opened with.
struct TDialogAufruf {
    std::string Title, Filter, DefaultExt, InitialDir, FileName;
    int FilterIndex;
    uint32_t Options;
};

std::vector<TFehlerbox>& Fehlerboxen();
// While an error box is up (its modal loop dispatches the waiting messages).
bool FehlerboxOffen();
std::deque<TDialogAntwort>& DialogAntworten(); // none left: the user cancels
std::vector<TDialogAufruf>& DialogAufrufe();
// The program file the application's title is made from.
std::string& Programmpfad();

// A message for the queue; the next message processing dispatches it.
void Spaeter(std::function<void()> ereignis);
// The user's input for the queue (a click, a key, a close from the keyboard): a loop that
// holds input back leaves it waiting.
void Eingabe(std::function<void()> ereignis);
// Time passes on the clock of Application->Millisekunden(), which stands still otherwise.
void Vergehen(uint32_t millisekunden);
// Where the focus is: where a test or the last FokusGeben put it.
TControl*& Fokus();
// What the window system was told about the controls: one line per change of a button's
// availability ("Auswertung aus", "Auswertung an") or an edit's ("PName nur lesen",
// "PName beschreibbar").
std::vector<std::string>& Umschaltungen();
// Forgets everything above.
void Zuruecksetzen();

// The user's actions, dispatched at once as the message loop would: an unavailable button
// takes no click, a read-only edit takes no typing, and failures reach the error box.
void Tippen(TEdit& edit, const std::string& text);
void Klicken(TBitBtn& button);
void SchliessenAnfordern(TForm& form);

} // namespace Headless
