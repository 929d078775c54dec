// The calls of the operating system that files, renames and deletes stand on. Each returns 0
// (or true) or the system's error code, and never raises.
//
// Everything goes through DateiOs(), which is the system's own layer unless a test has put a
// layer of its own in front of it; that is how tests inject faults, so the program itself
// carries no test code.
#pragma once

#include <cstdint>
#include <string>

#include "abbild.h"

// Which file a name or a handle stands for, and in which state, as the system tells it.
struct TDateiKennung {
    uint64_t Geraet = 0; // the device, or the volume's serial number
    uint64_t Nummer = 0; // the inode, or the file index
    int64_t Groesse = 0;
    int64_t Geaendert = 0;    // the time of the last change, in the system's own unit
    int64_t Zugegriffen = 0;  // the time of the last access
    uint32_t Rechte = 0;      // the mode bits where the system has them
    bool Gewoehnlich = false; // an ordinary file on a disk: no folder, device, pipe or socket

    bool SelbeDatei(const TDateiKennung& andere) const {
        return Geraet == andere.Geraet && Nummer == andere.Nummer;
    }
    // The same file, and nothing written to it since.
    bool Unveraendert(const TDateiKennung& andere) const {
        return SelbeDatei(andere) && Groesse == andere.Groesse && Geaendert == andere.Geaendert;
    }
};

class TDateiOs {
public:
    using THandle = intptr_t;
    static constexpr THandle Ungueltig = -1;

    virtual ~TDateiOs() = default;
    // An existing file, for reading and writing, shared for reading and writing. Never waits
    // for a device or a pipe: the caller tells such a file by its Kennung.
    virtual int Oeffnen(const std::string& name, THandle& handle) = 0;
    // The same for reading only, so that a file that may not be written can be read.
    virtual int OeffnenZumLesen(const std::string& name, THandle& handle) = 0;
    // The same for the entry name of a folder held open (TOrdnerZugang's handle, or Ungueltig);
    // pfad is the entry's whole path, for messages and for layers that open by paths.
    virtual int OeffnenZumLesenIn(THandle ordner, const char* name, const std::string& pfad,
                                  THandle& handle) {
        (void)ordner;
        (void)name;
        return OeffnenZumLesen(pfad, handle);
    }
    // A new file with the same access and sharing; fails when any entry of that name exists.
    virtual int Erzeugen(const std::string& name, THandle& handle) = 0;
    // An existing file for reading as a stream, as a program reads what another writes into a
    // pipe or a FIFO: here the open waits for a FIFO's writer.
    virtual int OeffnenAlsStrom(const std::string& name, THandle& handle) {
        return OeffnenZumLesen(name, handle);
    }
    // Reads and writes report the bytes moved; a short transfer is no failure. amEnde tells
    // that the system reported the end of the file: a short read without it may still meet a
    // failure in the next.
    virtual int Lesen(THandle handle, void* ziel, int32_t anzahl, int32_t& gelesen,
                      bool& amEnde) = 0;
    // One read of a stream: what the writer has brought, at most anzahl, waiting for at least
    // one byte; none at the end (amEnde), when the writer has closed its end.
    virtual int StueckLesen(THandle handle, void* ziel, int32_t anzahl, int32_t& gelesen,
                            bool& amEnde) {
        return Lesen(handle, ziel, anzahl, gelesen, amEnde);
    }
    virtual int Schreiben(THandle handle, const void* quelle, int32_t anzahl,
                          int32_t& geschrieben) = 0;
    // A piece of what a gathered write writes.
    struct TStueck {
        const void* Daten;
        int32_t Anzahl;
    };
    // Writes the pieces one after another, in as few requests as the system takes (one
    // gathered write where it has one), and reports the bytes moved; short as a write is.
    virtual int SchreibenGesammelt(THandle handle, const TStueck* stuecke, size_t anzahl,
                                   int64_t& geschrieben) {
        geschrieben = 0;
        for (size_t i = 0; i < anzahl; ++i) {
            int32_t n = 0;
            const int fehler = Schreiben(handle, stuecke[i].Daten, stuecke[i].Anzahl, n);
            geschrieben += n;
            if (fehler != 0)
                return geschrieben > 0 ? 0 : fehler;
            if (n != stuecke[i].Anzahl)
                break;
        }
        return 0;
    }
    virtual int Kennung(THandle handle, TDateiKennung& kennung) = 0;
    // Maps laenge bytes of the file from von on for reading (TAbbild). A layer that does not
    // offer it says so, and the caller reads instead.
    virtual int Abbilden(THandle handle, int64_t von, size_t laenge, TAbbild& abbild) {
        (void)handle;
        (void)von;
        (void)laenge;
        (void)abbild;
        return NichtAngeboten;
    }
    static constexpr int NichtAngeboten = -2;
    // Puts what was written on the disk itself, not only in the system's cache.
    virtual int Sichern(THandle handle) = 0;
    // Gives the file the mode bits (on Windows the read-only attribute) and times of another,
    // where the system allows it.
    virtual int Uebernehmen(THandle handle, const TDateiKennung& vorbild) = 0;
    virtual int Schliessen(THandle handle) = 0;
    // Never replaces an existing entry named neu. A rename that succeeded is on the disk
    // when this returns.
    virtual int Umbenennen(const std::string& alt, const std::string& neu) = 0;
    // The same for the first of two renames in one folder, the second of which follows at
    // once: it may reach the disk only with the second, since the file systems keep the order
    // of a folder's renames. Where a system does not say so, it is the plain rename.
    virtual int UmbenennenVorab(const std::string& alt, const std::string& neu) {
        return Umbenennen(alt, neu);
    }
    // Also a read-only file: only the program's own files are deleted.
    virtual int Loeschen(const std::string& name) = 0;
};

// The layer in use.
TDateiOs& DateiOs();
// The operating system's own layer.
TDateiOs& SystemDateiOs();
// Puts a layer in front of the system's; nullptr puts the system's back.
void DateiOsSetzen(TDateiOs* schicht);
