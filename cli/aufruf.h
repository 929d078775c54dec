// The companion's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TAufruf {
    enum class TBefehl { Scan, Correct, Unpack, Restore, Divisor } Befehl = TBefehl::Scan;
    bool Rekursiv = false;
    bool Json = false;
    bool Probelauf = false;
    bool Entpacken = false; // correct: LZEXE programs are unpacked and corrected
    // correct --divisor N: the window's two-byte correction with N; without it the exact wait
    // form where a program has it, else the two-byte one with 220, or with the divisor
    // recommended for the machine named by --count or --cycles.
    uint16_t Divisor = 220;
    bool DivisorGenannt = false;
    // divisor, and correct for the exact form's factor: the count per tick that was measured,
    // or the DOSBox speed.
    std::optional<uint64_t> Zaehler;
    std::optional<uint64_t> Zyklen;
    // -j N, --threads N: threads that read and judge ahead (0: as many as the processors).
    unsigned Faeden = 0;
    std::vector<std::string> Pfade;
    // --files0-from: a file of names, each ended by a NUL byte ("-": standard input).
    std::optional<std::string> Namensliste;
};

// Exit codes.
inline constexpr int Erledigt = 0;
inline constexpr int NichtAllesErledigt = 1;
inline constexpr int FalscherAufruf = 2;

// The exact form's factor for the machine named with --count or --cycles, or the standard one;
// 0 when none holds there.
uint16_t Faktor(const TAufruf& aufruf);

// What the command line asks besides a command: the help or the version, for aus.
enum class TAuskunft { Keine, Hilfe, Version };

// Reads the command line; on a usage error returns FalscherAufruf with the reason in fehler.
// For --help and --version, returns Erledigt with auskunft set and nothing else read.
int AufrufLesen(const std::vector<std::string>& argumente, TAufruf& aufruf, std::string& fehler,
                TAuskunft& auskunft);

// The commands, and the options each takes: the one list the command line is read by, and
// the one the help, the manual page and the completion are checked against.
inline constexpr TAufruf::TBefehl AlleBefehle[] = {
    TAufruf::TBefehl::Scan, TAufruf::TBefehl::Correct, TAufruf::TBefehl::Unpack,
    TAufruf::TBefehl::Restore, TAufruf::TBefehl::Divisor};
const char* Befehlsname(TAufruf::TBefehl befehl);
struct TOption {
    const char* Name; // "--recursive"
    const char* Kurz; // "-r", or null
    bool MitWert;
};
std::vector<TOption> OptionenVon(TAufruf::TBefehl befehl);
