// Analysis and write-back of a 100,000,000-byte program file against the bare block loops
// they stand on, in one run, with the ratios printed at the end. Random bytes are the hard
// case for the search: the first pattern byte occurs every 256 bytes.
//
//   xelq_bench [DATEI]            timings and ratios (DATEI defaults to a file in /tmp)
//   xelq_bench --speicher DATEI   peak memory of one analysis of DATEI
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "anzeige.h"
#include "programmbild.h"

namespace {

constexpr size_t Groesse = 100000000;
// Names of this process's own: two benchmark runs at once must not share files.
const std::string Kennung = std::to_string(::getpid());
std::string Datei = "/tmp/xelq-bench-100mb-" + Kennung + ".exe";
std::string Ziel = "/tmp/xelq-bench-ziel-" + Kennung + ".exe";

class TStumm : public TAnzeige {
public:
    void Zeigen(const std::string& text) override { benchmark::DoNotOptimize(text.data()); }
    void NachrichtenVerarbeiten() override {}
    void KorrigierenAnbieten() override {}
};

void DateiAnlegen() {
    std::vector<uint8_t> inhalt(Groesse);
    std::mt19937_64 zufall(1);
    for (size_t i = 0; i + 8 <= Groesse; i += 8) {
        const uint64_t z = zufall();
        std::memcpy(&inhalt[i], &z, 8);
    }
    // one place, so that the write-back has something to correct
    const uint8_t muster[7] = {0xF7, 0xD0, 0xF7, 0xD2, 0xB9, 0x37, 0x00};
    std::memcpy(&inhalt[Groesse / 2], muster, 7);
    FILE* f = std::fopen(Datei.c_str(), "wb");
    std::fwrite(inhalt.data(), 1, inhalt.size(), f);
    std::fclose(f);
}

// Each side of a figure is one function that times its own run; what it needs first (a
// previous copy gone, the image read) happens before its clock starts.
using TZeit = std::chrono::steady_clock;
using TSeite = double (*)(); // seconds of one run

double Sekunden(TZeit::time_point von) {
    return std::chrono::duration<double>(TZeit::now() - von).count();
}

// (a) the bare loop: 10240-byte reads into separate blocks
double Lesen() {
    const auto von = TZeit::now();
    std::vector<uint8_t*> bloecke;
    const int fd = ::open(Datei.c_str(), O_RDONLY);
    ssize_t n;
    do {
        auto* block = static_cast<uint8_t*>(std::malloc(10246));
        bloecke.push_back(block);
        n = ::read(fd, block, 10240);
    } while (n > 0);
    ::close(fd);
    for (uint8_t* block : bloecke)
        std::free(block);
    return Sekunden(von);
}

// (b) the whole analysis
double Analyse() {
    TStumm anzeige;
    auto bild = std::make_unique<TProgrammBild>();
    const auto von = TZeit::now();
    bild->Einlesen(Datei, anzeige);
    bild->Durchsuchen(anzeige);
    benchmark::DoNotOptimize(bild->Anzahl);
    bild->Freigeben();
    const double zeit = Sekunden(von);
    if (bild->Anzahl != 1)
        throw std::runtime_error("the planted place was not found");
    return zeit;
}

// (c) a plain copy of the file in 10240-byte blocks, made durable as the write-back makes its
// copy durable before it takes the place of the program: the data and the folder synced. The
// previous copy goes before the clock starts.
double Kopieren() {
    ::unlink(Ziel.c_str());
    std::vector<uint8_t> block(10240);
    const auto von = TZeit::now();
    const int ein = ::open(Datei.c_str(), O_RDONLY);
    const int aus = ::open(Ziel.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    ssize_t n;
    while ((n = ::read(ein, block.data(), block.size())) > 0)
        if (::write(aus, block.data(), static_cast<size_t>(n)) != n)
            throw std::runtime_error("write failed");
    if (::fsync(aus) != 0)
        throw std::runtime_error("fsync failed");
    ::close(ein);
    ::close(aus);
    const int ordner = ::open("/tmp", O_RDONLY | O_DIRECTORY);
    ::fsync(ordner);
    ::close(ordner);
    return Sekunden(von);
}

// (d) the write-back of an analysed image; the analysis itself is not timed
double Zurueckschreiben() {
    TStumm anzeige;
    auto bild = std::make_unique<TProgrammBild>();
    const std::string sicherung = Sicherungsname(Ziel);
    ::unlink(Ziel.c_str());
    ::unlink(sicherung.c_str());
    if (::link(Datei.c_str(), Ziel.c_str()) != 0)
        throw std::runtime_error("link failed");
    bild->Einlesen(Ziel, anzeige);
    bild->Durchsuchen(anzeige);
    bild->Eintragen(220);
    const auto von = TZeit::now();
    const TRueckschreibung ergebnis = bild->Zurueckschreiben(Ziel, anzeige);
    const double zeit = Sekunden(von);
    ::unlink(Ziel.c_str());
    ::unlink(sicherung.c_str());
    if (ergebnis != TRueckschreibung::Gesichert)
        throw std::runtime_error("write-back failed");
    return zeit;
}

// (e) the comparison of the file with the image that the write-back makes before its move
// (part of (d)): the file read once more, from the cache as a rule
double Vergleich() {
    TStumm anzeige;
    auto bild = std::make_unique<TProgrammBild>();
    bild->Einlesen(Datei, anzeige);
    bild->Durchsuchen(anzeige);
    bild->Eintragen(220);
    const auto von = TZeit::now();
    const bool gleich = bild->WieGelesen(Datei, anzeige);
    const double zeit = Sekunden(von);
    if (!gleich)
        throw std::runtime_error("the file differs");
    return zeit;
}

double Median(std::vector<double> werte) {
    std::sort(werte.begin(), werte.end());
    return werte[werte.size() / 2];
}

// One iteration is one pair: both sides once, the one that goes first alternating, so that
// a drift of the machine (the page cache, the disk, a neighbour) falls on both alike. The
// figure is the median of the per-pair ratios; the medians of both sides are shown beside it.
template <TSeite Gemessen, TSeite Mass> void Paare(benchmark::State& state) {
    std::vector<double> gemessen, mass, verhaeltnisse;
    try {
        for (auto _ : state) {
            double g, m;
            if (gemessen.size() % 2 == 0) {
                g = Gemessen();
                m = Mass();
            } else {
                m = Mass();
                g = Gemessen();
            }
            state.SetIterationTime(g + m);
            gemessen.push_back(g);
            mass.push_back(m);
            verhaeltnisse.push_back(g / m);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["ms"] = 1000 * Median(gemessen);
    state.counters["yardstick_ms"] = 1000 * Median(mass);
    state.counters["ratio"] = Median(verhaeltnisse);
}

constexpr int PaareJeKennzahl = 21;

BENCHMARK_TEMPLATE(Paare, Analyse, Lesen)
    ->Name("analysis/bare_reads")
    ->Iterations(PaareJeKennzahl)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Paare, Zurueckschreiben, Kopieren)
    ->Name("write-back/durable_copy")
    ->Iterations(PaareJeKennzahl)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Paare, Vergleich, Zurueckschreiben)
    ->Name("comparison/write-back")
    ->Iterations(PaareJeKennzahl)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

class TSammler : public benchmark::ConsoleReporter {
public:
    TSammler() : ConsoleReporter(OO_Tabular) {}
    std::map<std::string, double> Verhaeltnisse;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto v = run.counters.find("ratio");
            if (v != run.counters.end())
                Verhaeltnisse[run.run_name.function_name] = v->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

long SpitzeKB() {
    rusage nutzung{};
    getrusage(RUSAGE_SELF, &nutzung);
    return nutzung.ru_maxrss;
}

long AktuellKB() {
    long seiten = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f != nullptr && std::fscanf(f, "%ld %ld", &seiten, &resident) != 2)
        resident = 0;
    if (f != nullptr)
        std::fclose(f);
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int Speicher(const std::string& datei) {
    TStumm anzeige;
    auto bild = std::make_unique<TProgrammBild>();
    const long vorher = AktuellKB();
    bild->Einlesen(datei, anzeige);
    bild->Durchsuchen(anzeige);
    const long spitze = SpitzeKB();
    const long bloecke = std::count_if(bild->Puffer.begin(), bild->Puffer.end(),
                                       [](const TBlockZeiger& s) { return s != nullptr; });
    const double bildMB = bloecke * 10246.0 / 1e6;
    const double zuwachsMB = (spitze - vorher) * 1024.0 / 1e6;
    std::printf("peak memory of one analysis: process %.1f MB, growth during the analysis "
                "%.1f MB, image %.1f MB (%ld blocks of 10246 bytes): %.2f MB above the image\n",
                spitze * 1024.0 / 1e6, zuwachsMB, bildMB, bloecke, zuwachsMB - bildMB);
    return zuwachsMB - bildMB <= 3.0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--speicher") == 0)
        return Speicher(argv[2]);
    if (argc >= 2 && argv[1][0] != '-')
        Datei = argv[1];
    DateiAnlegen();

    char farbe[] = "--benchmark_color=false";
    char* bargv[] = {argv[0], farbe, nullptr};
    int bargc = 2;
    benchmark::Initialize(&bargc, bargv);
    TSammler sammler;
    benchmark::RunSpecifiedBenchmarks(&sammler);

    auto& v = sammler.Verhaeltnisse;
    std::printf("\nmedians of the ratios of %d paired runs, the first side alternating\n",
                PaareJeKennzahl);
    std::printf("analysis / bare reads:        %.2f (target <= 1.2)\n", v["analysis/bare_reads"]);
    std::printf("write-back / durable copy:    %.2f (target <= 1.0)\n",
                v["write-back/durable_copy"]);
    std::printf("write-back, its comparison by content / the write-back: %.2f\n",
                v["comparison/write-back"]);
    std::fflush(stdout);

    // Memory is measured in a fresh process, where nothing else has touched the heap.
    const std::string befehl = "'" + std::string(argv[0]) + "' --speicher '" + Datei + "'";
    const int status = std::system(befehl.c_str());
    ::unlink(Datei.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
