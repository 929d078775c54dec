// Analysis and write-back of a 100,000,000-byte program file against the bare block loops
// they stand on, in one run, with the ratios printed at the end. Random bytes are the hard
// case for the search: the first pattern byte occurs every 256 bytes.
//
//   xelq_bench [DATEI]            timings and ratios (DATEI defaults to a file in /tmp)
//   xelq_bench --speicher DATEI   peak memory of one analysis of DATEI
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "anzeige.h"
#include "programmbild.h"

namespace {

constexpr size_t Groesse = 100000000;
std::string Datei = "/tmp/xelq-bench-100mb.exe";
std::string Ziel = "/tmp/xelq-bench-ziel.exe";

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

// (a) the bare loop: 10240-byte reads into separate blocks
void BM_Lesen(benchmark::State& state) {
    for (auto _ : state) {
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
    }
}

// (b) the whole analysis
void BM_Analyse(benchmark::State& state) {
    TStumm anzeige;
    auto bild = std::make_unique<TProgrammBild>();
    for (auto _ : state) {
        bild->Einlesen(Datei, anzeige);
        bild->Durchsuchen(anzeige);
        benchmark::DoNotOptimize(bild->Anzahl);
        bild->Freigeben();
    }
    if (bild->Anzahl != 1)
        state.SkipWithError("the planted place was not found");
}

// (c) a plain copy of the file in 10240-byte blocks, made durable as the write-back makes its
// copy durable before it takes the place of the program: the data and the folder synced
void BM_Kopieren(benchmark::State& state) {
    std::vector<uint8_t> block(10240);
    for (auto _ : state) {
        ::unlink(Ziel.c_str());
        const int ein = ::open(Datei.c_str(), O_RDONLY);
        const int aus = ::open(Ziel.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        ssize_t n;
        while ((n = ::read(ein, block.data(), block.size())) > 0)
            if (::write(aus, block.data(), static_cast<size_t>(n)) != n)
                state.SkipWithError("write failed");
        if (::fsync(aus) != 0)
            state.SkipWithError("fsync failed");
        ::close(ein);
        ::close(aus);
        const int ordner = ::open("/tmp", O_RDONLY | O_DIRECTORY);
        ::fsync(ordner);
        ::close(ordner);
    }
    ::unlink(Ziel.c_str());
}

// (d) the write-back of an analysed image; the analysis itself is not timed
void BM_Zurueckschreiben(benchmark::State& state) {
    TStumm anzeige;
    auto bild = std::make_unique<TProgrammBild>();
    const std::string sicherung = Sicherungsname(Ziel);
    for (auto _ : state) {
        state.PauseTiming();
        ::unlink(Ziel.c_str());
        ::unlink(sicherung.c_str());
        ::link(Datei.c_str(), Ziel.c_str());
        bild->Einlesen(Ziel, anzeige);
        bild->Durchsuchen(anzeige);
        state.ResumeTiming();
        if (bild->Zurueckschreiben(Ziel, anzeige) != TRueckschreibung::Gesichert)
            state.SkipWithError("write-back failed");
    }
    ::unlink(Ziel.c_str());
    ::unlink(sicherung.c_str());
}

// (e) the comparison of the file with the image that the write-back makes before its move
// (part of (d)): the file read once more, from the cache as a rule
void BM_Vergleich(benchmark::State& state) {
    TStumm anzeige;
    auto bild = std::make_unique<TProgrammBild>();
    bild->Einlesen(Datei, anzeige);
    bild->Durchsuchen(anzeige);
    bild->Eintragen(220);
    for (auto _ : state)
        if (!bild->WieGelesen(Datei, anzeige))
            state.SkipWithError("the file differs");
}

BENCHMARK(BM_Lesen)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Analyse)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Kopieren)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Zurueckschreiben)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Vergleich)->Unit(benchmark::kMillisecond)->MinTime(2.0);

class TSammler : public benchmark::ConsoleReporter {
public:
    TSammler() : ConsoleReporter(OO_Tabular) {}
    std::map<std::string, double> Zeiten;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            Zeiten[run.benchmark_name()] = run.GetAdjustedRealTime();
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

    auto& z = sammler.Zeiten;
    std::printf("\nanalysis / bare reads:        %.2f (target <= 1.2)\n",
                z["BM_Analyse/min_time:2.000"] / z["BM_Lesen/min_time:2.000"]);
    std::printf("write-back / durable copy:    %.2f (target <= 1.0)\n",
                z["BM_Zurueckschreiben/min_time:2.000"] / z["BM_Kopieren/min_time:2.000"]);
    std::printf("write-back, its comparison by content / the write-back: %.2f\n",
                z["BM_Vergleich/min_time:2.000"] / z["BM_Zurueckschreiben/min_time:2.000"]);
    std::fflush(stdout);

    // Memory is measured in a fresh process, where nothing else has touched the heap.
    const std::string befehl = "'" + std::string(argv[0]) + "' --speicher '" + Datei + "'";
    const int status = std::system(befehl.c_str());
    ::unlink(Datei.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
