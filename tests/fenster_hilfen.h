// The main window on the headless class library, for the tests of its behaviour.
#pragma once

#include <functional>

#include "headless/headless.h"
#include "testhilfen.h"
#include "xelqkorr.h"

class Fenster : public TempOrdnerTest {
protected:
    void SetUp() override {
        TempOrdnerTest::SetUp();
        Headless::Zuruecksetzen();
        Anwendung = std::make_unique<TApplication>();
        Application->CreateForm(F);
        F->Show();
    }
    void TearDown() override {
        Anwendung.reset();
        Headless::Zuruecksetzen();
        TempOrdnerTest::TearDown();
    }

    // A program file with the routine at 5000, its divisor 55.
    std::string Programm(const std::string& name, int stellen = 1) {
        TBytes inhalt = Fuellbytes(30000);
        for (int k = 0; k < stellen; ++k)
            Pflanzen(inhalt, 5000 + 10000 * static_cast<size_t>(k), 55);
        DateiSchreiben(Pfad(name), inhalt);
        return Pfad(name);
    }

    // Runs beobachter at each request to close the form, before the form's own handler.
    void BeimSchliessen(std::function<void()> beobachter) {
        const TCloseEvent formClose = F->OnClose;
        F->OnClose = [formClose, beobachter](TObject* s, TCloseAction& a) {
            beobachter();
            formClose(s, a);
        };
    }

    void Analysieren(const std::string& pfad) {
        Headless::Tippen(*F->PName, pfad);
        Headless::Klicken(*F->Auswertung);
    }

    std::unique_ptr<TApplication> Anwendung;
    TXELQdelay* F = nullptr;
};
