// What a correction of a program writes, and the steps of a correction that the commands on
// containers share with those on programs (cli/taten.cpp).
#pragma once

#include <cstdint>
#include <string>

struct TAufruf;
struct TErgebnis;
struct TFund;
struct TProgrammBild;

// What a correction writes: the window's two bytes, or the exact wait form.
struct TPlan {
    enum class TArt { Nichts, Zweibytig, Zeitgenau } Art = TArt::Nichts;
    uint16_t Divisor = 0; // the new one
    uint16_t Faktor = 0;  // of the exact form's delay routine
    std::string Hinweis;  // for the two bytes: how and why the waits get shorter; for
                          // nothing written, why not when it is not plain
};

// The plan for a program with that finding, as the options ask.
TPlan Planen(const TAufruf& aufruf, const TFund& fund);
// What the plan writes, for scripts: the wait form as a scan of the result names it.
void Vermerken(TErgebnis& e, const TPlan& plan, const TFund& fund);
// "Programm zeitgenau korrigiert (Faktor 30, Divisor 1650)" and the like.
std::string Zeitgenautext(const TPlan& plan, const TFund& fund, bool gepackt);
// What a dry run says a correction would write: "würde ... Divisor 55 -> 1650, ...".
std::string Wuerde(const TPlan& plan, const TFund& fund, bool gepackt);

// The image put on the disk by the window's write-back under e.Befund.Pfad: what became of
// it, as the user reads it. erfolg is the text for a program corrected (or unpacked) with its
// backup kept, gespeichert for one that could not be moved.
void Zurueckschreiben(TErgebnis& e, TProgrammBild& bild, const std::string& erfolg,
                      const std::string& gespeichert);
// A name the system shows otherwise than it holds it: a real run would refuse it (false).
bool NameGehalten(TErgebnis& e);
// What would stop a real run: the backup name taken, the folder not to be written (false).
bool Pruefen(TErgebnis& e);
