// Faults injected into the file and memory services, so that tests can make the n-th
// operation fail the way the system would. All counts are 1-based; 0 leaves the service alone.
//
// The faults come from a layer that the tests put in front of the system's file calls and
// heap (FehlerschichtEinsetzen); the program itself knows nothing of it.
#pragma once

#include <functional>

struct TFehlerInjektion {
    int LesenFehlerBei = 0;      // this read fails with Code
    int SchreibenFehlerBei = 0;  // this write fails with Code
    int SchreibenKurzBei = 0;    // this write writes one byte less
    int SchliessenFehlerBei = 0; // this close closes the file, then fails with Code
    int ErzeugenFehlerBei = 0;   // this create fails with Code
    int SpeicherFehlerBei = 0;   // this block allocation fails
    int UmbenennenFehlerBei = 0; // this rename fails
    int UmbenennenFehlerBis = 0; // and every one after it up to this one
    int LoeschenFehlerBei = 0;   // this delete fails
    int LoeschenFehlerBis = 0;   // and every one after it up to this one
    int SichernFehlerBei = 0;    // this flush to the disk fails with Code
    int Code = 0;                // the operating system's error code to report
    // Runs just before the write of that number: what another program does meanwhile.
    int AktionBeiSchreiben = 0;
    std::function<void()> Aktion;
    // Files are mapped only where a test allows it (else they are read, where reads can
    // fail); the action runs once each is mapped, before it is read.
    bool AbbildenErlaubt = false;
    std::function<void()> NachAbbilden;

    int Lesungen = 0;
    int Schreibungen = 0;
    int Schliessungen = 0;
    int Erzeugungen = 0;
    int Belegungen = 0;
    int Umbenennungen = 0;
    int Loeschungen = 0;
    int Sicherungen = 0;
    int Abbildungen = 0;
    int Kennungen = 0; // a file's identity and size asked of the system
};

// Inert until a test sets it; tests reset it with `Fehlerinjektion() = {}`.
TFehlerInjektion& Fehlerinjektion();

// Puts the fault layer in front of the system's file calls and heap, or takes it away.
void FehlerschichtEinsetzen();
void FehlerschichtEntfernen();
