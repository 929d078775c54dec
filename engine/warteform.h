// The wait form: the delay calibration of the Turbo Pascal CRT unit, the count-down loop it
// calls and the delay routine in front of that loop. With all three exactly as shipped, the
// divisor can grow by a factor K while the delay routine passes count x K to the loop: the
// program then neither overflows nor waits too short.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "divisor.h"

namespace Warten {

// The calibration, from its first byte: wait for a tick, count DX:AX down from -28 until the
// next one, NOT AX, NOT DX, divide by the divisor, store the count per millisecond.
inline constexpr int32_t KalibrierungLaenge = 37;
inline constexpr int32_t VorDemMuster = 25;   // the calibration's bytes before F7 D0 F7 D2 B9
inline constexpr int32_t SchleifeLaenge = 14; // sub ax,1; sbb dx,0; jc; cmp bl,es:[di]; je; ret
inline constexpr int32_t RoutineLaenge = 30;  // the delay routine, in front of the loop
// Filler a run-time variant puts between the delay routine and the loop (xchg bx,bx and nop).
inline constexpr int32_t HoechstensFuellung = 4;

// The largest factor: 55 x K must fit the divisor's 16 bits.
inline constexpr uint16_t GroessterFaktor = 65535 / AusgelieferterDivisor;
// The factor written when no machine is named: the divisor 1650 holds up to 108,134,399
// turns per tick, and waits at 3000 DOSBox cycles last 0.95 of their time.
inline constexpr uint16_t StandardFaktor = 30;
// The divisor of a calibration whose count nothing reads.
inline constexpr uint16_t GroessterDivisor = 65535;

enum class TRoutine {
    Fehlt,     // no delay routine in front of the loop, and nothing reads the count
    Original,  // the delay routine as shipped
    Zeitgenau, // the delay routine as we write it, passing count x Faktor
    Fremd,     // 30 bytes that are neither, while something else may read the count
};

// Why a program does not have the whole form.
enum class TAbweichung {
    Keine,
    Kalibrierung, // a byte of the calibration differs
    Ausserhalb,   // the calibration lies outside the code that is loaded
    Schleife,     // the call leads to no loop of exactly these bytes
    Warteroutine, // the bytes in front of the loop are no delay routine we know
    Relokation,   // the loader changes a byte of the form
    Programmkopf, // the program's header cannot be followed
    Zweitleser,   // the whole form, but an instruction elsewhere may read the count too
};

struct TWarteform {
    TAbweichung Abweichung = TAbweichung::Kalibrierung;
    TRoutine Routine = TRoutine::Fremd;
    int64_t Kalibrierung = -1; // file position of its first byte
    int64_t Schleife = -1;
    int64_t Warteroutine = -1; // -1 when there is none
    int32_t Fuellung = 0;      // filler bytes between the delay routine and the loop
    int64_t Leser = -1;        // an instruction outside the form that may read the count
    uint16_t Bda = 0;          // offset of the variable that holds the BIOS data segment
    uint16_t Zaehler = 0;      // offset of the count variable
    uint16_t Divisor = 0;
    uint16_t Faktor = 0; // the K of a delay routine as we write it

    // The whole form: calibration, loop, and a delay routine we know or none.
    bool Erkannt() const { return Abweichung == TAbweichung::Keine; }
    // Its three routines in place and untouched by the loader, whether or not the count is
    // read elsewhere too: what a correction wrote can be told from what was shipped.
    bool Gefunden() const { return Erkannt() || Abweichung == TAbweichung::Zweitleser; }
    // What the waits are, in units of their time: 1 for the form as shipped or as we write it
    // with the divisor 55 x K, 55 / divisor for a shipped routine behind another divisor.
    bool Zeitgenau() const { return Erkannt() && DivisorPasst(); }
    // The divisor belongs to the delay routine: 55 to the shipped one, 55 x K to ours.
    bool DivisorPasst() const {
        return (Routine == TRoutine::Original && Divisor == AusgelieferterDivisor) ||
               (Routine == TRoutine::Zeitgenau && Divisor == AusgelieferterDivisor * Faktor);
    }
};

// Looks for the form around the place of F7 D0 F7 D2 B9 at file position stelle, in the bytes
// of the whole program file: an MZ program's load image (relocations from its table), a code
// segment of an NE program (relocations from the segment's records), or else the whole file.
TWarteform Erkennen(const uint8_t* datei, size_t laenge, int64_t stelle);
// The same, with the bytes of a program of the same length (vorlage) that differ from these
// at the positions unterschiede alone (all of them, ascending), and vorlageForm, what Erkennen
// found in it at stelle: its work is used where those positions cannot change the answer.
TWarteform Erkennen(const uint8_t* datei, size_t laenge, int64_t stelle, const uint8_t* vorlage,
                    const TWarteform& vorlageForm, const std::vector<int64_t>& unterschiede);

// Where bytes of a file lie, for the loader: in the code that is loaded (as Erkennen takes it),
// outside it, in a program whose header cannot be followed, or in a file that is no DOS program
// at all (no MZ mark).
enum class TOrt { ImCode, Ausserhalb, Programmkopf, KeinProgramm };
TOrt Ort(const uint8_t* datei, size_t laenge, int64_t stelle, int64_t anzahl);

// The delay routine as shipped, and as we write it for factor k (1 to GroessterFaktor), with
// fuellung filler bytes between it and the loop its call reaches.
std::array<uint8_t, RoutineLaenge> OriginaleRoutine(uint16_t bda, uint16_t zaehler,
                                                    int32_t fuellung = 0);
std::array<uint8_t, RoutineLaenge> ZeitgenaueRoutine(uint16_t bda, uint16_t zaehler, uint16_t k,
                                                     int32_t fuellung = 0);

// The bytes the exact form with factor k puts where into the file, in ascending order.
struct TAenderung {
    int64_t Stelle;
    std::vector<uint8_t> Bytes;
};
std::vector<TAenderung> Aenderungen(const TWarteform& form, uint16_t k);

// Writes the exact form with factor k into the file's bytes: the divisor 55 x k and, where
// there is one, the delay routine passing count x k. Without a delay routine the divisor is
// GroessterDivisor. Nothing else changes. Only for a recognised form.
void Eintragen(uint8_t* datei, const TWarteform& form, uint16_t k);

// The divisor the exact form with factor k has for this program.
uint16_t ZielDivisor(const TWarteform& form, uint16_t k);

// The reason a program lacks the form, as the companion says it.
std::string Abweichungstext(TAbweichung abweichung);

} // namespace Warten
