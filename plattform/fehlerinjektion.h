// Faults injected into the file and memory services, so that tests can make the n-th
// operation fail the way the system would. All counts are 1-based; 0 leaves the service alone.
#pragma once

struct TFehlerInjektion {
    int LesenFehlerBei = 0;      // this BlockLesen call fails with Code
    int SchreibenFehlerBei = 0;  // this BlockSchreiben call fails with Code
    int SchreibenKurzBei = 0;    // this BlockSchreiben call writes one byte less
    int SchliessenFehlerBei = 0; // this Schliessen call closes the file, then fails with Code
    int ErzeugenFehlerBei = 0;   // this Erzeugen call fails with Code
    int SpeicherFehlerBei = 0;   // this block allocation fails
    int UmbenennenFehlerBei = 0; // this DateiUmbenennen call fails
    int LoeschenFehlerBei = 0;   // this DateiLoeschen call fails
    int Code = 0;                // the operating system's error code to report

    int Lesungen = 0;
    int Schreibungen = 0;
    int Schliessungen = 0;
    int Erzeugungen = 0;
    int Belegungen = 0;
    int Umbenennungen = 0;
    int Loeschungen = 0;
};

// Inert unless a test sets it; tests reset it with `Fehlerinjektion() = {}`.
TFehlerInjektion& Fehlerinjektion();
