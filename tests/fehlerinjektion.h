// Faults injected into the file and memory services, so that tests can make the n-th
// operation fail the way the system would. All counts are 1-based; 0 leaves the service alone.
//
// The faults come from a layer that the tests put in front of the system's file calls and
// heap (FehlerschichtEinsetzen); the program itself knows nothing of it.
#pragma once

#include <functional>

// One kind of operation: how often it ran, and which of its runs fail.
struct TFehlerstelle {
    int Bei = 0;    // this run fails
    int Bis = 0;    // and every one after it up to this one
    int Anzahl = 0; // the runs so far

    // Counts a run; true when it is one that fails.
    bool Trifft() {
        ++Anzahl;
        return Anzahl == Bei || (Bei != 0 && Anzahl >= Bei && Anzahl <= Bis);
    }
};

struct TFehlerInjektion {
    TFehlerstelle Lesen;      // a failing read reports Code
    TFehlerstelle Schreiben;  // a failing write reports Code
    TFehlerstelle Schliessen; // a failing close closes the file, then reports Code
    TFehlerstelle Erzeugen;   // a failing create reports Code
    TFehlerstelle Speicher;   // a failing block allocation gives no memory
    TFehlerstelle Umbenennen; // a failing rename reports Code, or 5 without one
    TFehlerstelle Loeschen;   // a failing delete reports Code, or 5 without one
    TFehlerstelle Sichern;    // a failing flush to the disk reports Code
    int Code = 0;             // the operating system's error code to report
    int SchreibenKurzBei = 0; // this write writes one byte less
    // Runs just before the write of that number: what another program does meanwhile.
    int AktionBeiSchreiben = 0;
    std::function<void()> Aktion;
    // Files are mapped only where a test allows it (else they are read, where reads can
    // fail); the action runs once each is mapped, before it is read.
    bool AbbildenErlaubt = false;
    std::function<void()> NachAbbilden;

    int Abbildungen = 0;
    int Kennungen = 0; // a file's identity and size asked of the system
};

// Inert until a test sets it; tests reset it with `Fehlerinjektion() = {}`.
TFehlerInjektion& Fehlerinjektion();

// Puts the fault layer in front of the system's file calls and heap, or takes it away.
void FehlerschichtEinsetzen();
void FehlerschichtEntfernen();
