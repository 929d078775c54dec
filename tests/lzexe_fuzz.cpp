// libFuzzer's entry: any bytes into the recogniser and the unpacker. A crash, a sanitizer
// report or an accepted result that is no well-formed MZ program ends the run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine_texte.h"
#include "lzexe.h"
#include "mz_programm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t laenge) {
    const Lzexe::TVersion v = Lzexe::Erkennen(daten, laenge);
    const Lzexe::TInhalt e = Lzexe::Entpacken(daten, laenge);
    if (e.Version != v)
        __builtin_trap();
    if (e.Ok) {
        TMzProgramm p;
        std::string warum;
        if (v == Lzexe::TVersion::Keine || !MzZerlegen(e.Programm, p, warum))
            __builtin_trap();
    } else if (!e.Programm.empty() || !(e.Fehler == Texte::LzexeKeinLzexe ||
                                        e.Fehler.rfind(Texte::LzexeBeschaedigt, 0) == 0)) {
        __builtin_trap();
    }
    return 0;
}
