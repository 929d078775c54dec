// The DOSBox checks' helper: unpacks, packs with the test packer, and compares two programs.
//   lzexe-werkzeug entpacken GEPACKT.EXE PLAIN.EXE
//   lzexe-werkzeug packen PLAIN.EXE GEPACKT.EXE LZEXE-0.91-DATEI.EXE
//   lzexe-werkzeug vergleichen A.EXE B.EXE     (image, relocations, CS:IP, SS:SP, allocation)
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

#include "lz91_packer.h"
#include "lzexe.h"
#include "mz_programm.h"

namespace {

std::vector<uint8_t> DateiLesen(const std::string& pfad) {
    std::ifstream f(pfad, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

bool Schreiben(const std::string& pfad, const std::vector<uint8_t>& d) {
    std::ofstream f(pfad, std::ios::binary);
    f.write(reinterpret_cast<const char*>(d.data()), static_cast<std::streamsize>(d.size()));
    return f.good();
}

int Vergleichen(const std::string& a, const std::string& b) {
    TMzProgramm p, q;
    std::string warum;
    if (!MzZerlegen(DateiLesen(a), p, warum) || !MzZerlegen(DateiLesen(b), q, warum)) {
        std::fprintf(stderr, "not a well-formed MZ program: %s\n", warum.c_str());
        return 1;
    }
    const bool gleich = p.Bild == q.Bild && p.Rest == q.Rest &&
                        Relokationspaare(p.Adressen) == Relokationspaare(q.Adressen) &&
                        p.Adressen.size() == q.Adressen.size() && p.IP == q.IP && p.CS == q.CS &&
                        p.SS == q.SS && p.SP == q.SP && p.MinZusatz == q.MinZusatz &&
                        p.MaxZusatz == q.MaxZusatz;
    std::printf("%s: %zu bytes image, %zu relocations, CS:IP %04X:%04X, SS:SP %04X:%04X, "
                "min %04X max %04X; %s\n",
                gleich ? "same" : "DIFFERENT", q.Bild.size(), q.Adressen.size(), q.CS, q.IP, q.SS,
                q.SP, q.MinZusatz, q.MaxZusatz, b.c_str());
    return gleich ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string befehl = argc > 1 ? argv[1] : "";
    try {
        if (befehl == "entpacken" && argc == 4) {
            const std::vector<uint8_t> d = DateiLesen(argv[2]);
            const Lzexe::TInhalt e = Lzexe::Entpacken(d.data(), d.size());
            if (!e.Ok) {
                std::fprintf(stderr, "%s: %s\n", argv[2], e.Fehler.c_str());
                return 1;
            }
            return Schreiben(argv[3], e.Programm) ? 0 : 1;
        }
        if (befehl == "packen" && argc == 5) {
            const auto lader = Lz91Packer::LaderEntnehmen(DateiLesen(argv[4]));
            return Schreiben(argv[3], Lz91Packer::Packen(DateiLesen(argv[2]), lader).Datei) ? 0 : 1;
        }
        if (befehl == "vergleichen" && argc == 4)
            return Vergleichen(argv[2], argv[3]);
    } catch (const std::exception& x) {
        std::fprintf(stderr, "%s\n", x.what());
        return 1;
    }
    std::fprintf(stderr, "usage: lzexe-werkzeug entpacken IN OUT | packen IN OUT LOADER.EXE | "
                         "vergleichen A B\n");
    return 2;
}
