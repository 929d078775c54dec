#include "forms.h"
#include "headless.h"
#include "intern.h"

void TForm::NativErzeugen() {}
void TForm::NativZeigen() {}
void TForm::NativVerbergen() {}
void TForm::NativZerstoeren() {}

void TForm::PostClose() {
    Headless::Spaeter([this] { Application->Behandeln([this] { Close(); }); });
}

TControl* TForm::ActiveControl() const {
    return Headless::Fokus();
}

void TForm::FokusGeben(TControl& control) {
    Headless::Fokus() = &control;
}

void TApplication::Run() {
    if (MainForm != nullptr)
        MainForm->Show();
    while (!Terminated && Headless::EineNachricht(true)) {
    }
}

void TApplication::ProcessMessages() {
    while (Headless::EineNachricht(true)) {
    }
}

void TApplication::ProcessMessages(const std::function<void()>& vorEingaben) {
    const bool eingaben = Headless::EingabeWartet();
    if (eingaben)
        vorEingaben();
    while (Headless::EineNachricht(eingaben)) {
    }
}

uint32_t TApplication::Millisekunden() const {
    return Headless::Uhr();
}

void TApplication::Terminate() {
    Headless::Spaeter([this] { Terminated = true; });
}

void TApplication::NativFehlerbox(const std::string& text) {
    Headless::FehlerboxZeigen(Title, text);
}

void TApplication::NativEnde() {}

std::string TApplication::NativProgrammpfad() {
    return Headless::Programmpfad();
}

void StartfehlerMelden(const std::string& text) {
    Headless::FehlerboxZeigen("", text);
}
