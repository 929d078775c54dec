#include "headless.h"

#include "intern.h"

#include "buttons.h"
#include "forms.h"
#include "stdctrls.h"

namespace Headless {

namespace {

struct TNachricht {
    std::function<void()> ereignis;
    bool eingabe;
};

struct TZustand {
    std::vector<TFehlerbox> fehlerboxen;
    std::deque<TDialogAntwort> antworten;
    std::vector<TDialogAufruf> aufrufe;
    std::deque<TNachricht> nachrichten;
    std::vector<std::string> umschaltungen;
    TControl* fokus = nullptr;
    std::string programmpfad = "C:\\XELQ\\XELQ.EXE";
    int offeneBoxen = 0;
    uint32_t uhr = 0;
};

TZustand& Zustand() {
    static TZustand zustand;
    return zustand;
}

} // namespace

std::vector<TFehlerbox>& Fehlerboxen() {
    return Zustand().fehlerboxen;
}
std::deque<TDialogAntwort>& DialogAntworten() {
    return Zustand().antworten;
}
std::vector<TDialogAufruf>& DialogAufrufe() {
    return Zustand().aufrufe;
}
std::string& Programmpfad() {
    return Zustand().programmpfad;
}
TControl*& Fokus() {
    return Zustand().fokus;
}
std::vector<std::string>& Umschaltungen() {
    return Zustand().umschaltungen;
}
void Spaeter(std::function<void()> ereignis) {
    Zustand().nachrichten.push_back({std::move(ereignis), false});
}
void Eingabe(std::function<void()> ereignis) {
    Zustand().nachrichten.push_back({std::move(ereignis), true});
}
void Vergehen(uint32_t millisekunden) {
    Zustand().uhr += millisekunden;
}
uint32_t Uhr() {
    return Zustand().uhr;
}
void Zuruecksetzen() {
    Zustand() = TZustand();
}

bool EineNachricht(bool mitEingaben) {
    auto& nachrichten = Zustand().nachrichten;
    auto it = nachrichten.begin();
    while (it != nachrichten.end() && it->eingabe && !mitEingaben)
        ++it;
    if (it == nachrichten.end())
        return false;
    std::function<void()> ereignis = std::move(it->ereignis);
    nachrichten.erase(it);
    ereignis();
    return true;
}

bool EingabeWartet() {
    for (const TNachricht& n : Zustand().nachrichten)
        if (n.eingabe)
            return true;
    return false;
}

// The box is modal: its own loop dispatches what waits, until the user presses OK.
void FehlerboxZeigen(const std::string& titel, const std::string& text) {
    Zustand().fehlerboxen.push_back({titel, text});
    ++Zustand().offeneBoxen;
    while (EineNachricht(true)) {
    }
    --Zustand().offeneBoxen;
}

bool FehlerboxOffen() {
    return Zustand().offeneBoxen > 0;
}

void Tippen(TEdit& edit, const std::string& text) {
    if (edit.ReadOnly())
        return;
    Application->Behandeln([&] { edit.TextGeaendert(text); });
}

void Klicken(TBitBtn& button) {
    Application->Behandeln([&] { button.Click(); });
}

void SchliessenAnfordern(TForm& form) {
    Application->Behandeln([&] { form.Close(); });
}

} // namespace Headless
