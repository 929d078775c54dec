#include "testhilfen.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine_texte.h"
#include "fehlerinjektion.h"
#include "konvertierung.h"
#include "programmbild.h"
#include "texte.h"
#ifdef _WIN32
#include "wine/unix_verknuepfung.h"
#endif

namespace fs = std::filesystem;

int32_t BelegteSlots(const TProgrammBild& bild) {
    return static_cast<int32_t>(std::count_if(bild.Puffer.begin(), bild.Puffer.end(),
                                              [](const TBlockZeiger& s) { return s != nullptr; }));
}

fs::path Weg(const std::string& pfad) {
    return fs::u8path(pfad);
}

void DateiSchreiben(const std::string& pfad, const TBytes& inhalt) {
    std::ofstream aus(Weg(pfad), std::ios::binary | std::ios::trunc);
    aus.write(reinterpret_cast<const char*>(inhalt.data()),
              static_cast<std::streamsize>(inhalt.size()));
    ASSERT_TRUE(aus.good()) << pfad;
}

TBytes DateiLesen(const std::string& pfad) {
    std::ifstream ein(Weg(pfad), std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>());
}

std::map<std::string, TBytes> DateienUnter(const std::string& ordner) {
    std::map<std::string, TBytes> baum;
    for (const auto& e : std::filesystem::recursive_directory_iterator(Weg(ordner)))
        if (e.is_regular_file())
            baum[e.path().u8string()] = DateiLesen(e.path().u8string());
    return baum;
}

::testing::AssertionResult GleicheBytes(const TBytes& ist, const TBytes& soll) {
    if (ist == soll)
        return ::testing::AssertionSuccess();
    size_t p = 0;
    while (p < ist.size() && p < soll.size() && ist[p] == soll[p])
        ++p;
    auto fehler = ::testing::AssertionFailure();
    fehler << ist.size() << " bytes where " << soll.size() << " were expected; first difference at "
           << p;
    if (p < ist.size() && p < soll.size())
        fehler << ": " << int{ist[p]} << " instead of " << int{soll[p]};
    return fehler;
}

TBytes Fuellbytes(size_t anzahl, uint32_t saat) {
    std::mt19937 zufall(saat);
    TBytes inhalt(anzahl);
    for (uint8_t& b : inhalt) {
        b = static_cast<uint8_t>(zufall());
        if (b == 0xF7)
            b = 0x90;
    }
    return inhalt;
}

void Pflanzen(TBytes& inhalt, size_t p, uint16_t divisor) {
    const uint8_t muster[7] = {0xF7,
                               0xD0,
                               0xF7,
                               0xD2,
                               0xB9,
                               static_cast<uint8_t>(divisor & 0xFF),
                               static_cast<uint8_t>(divisor >> 8)};
    for (size_t k = 0; k < 7 && p + k < inhalt.size(); ++k)
        inhalt[p + k] = muster[k];
}

void GanzesMzProgramm(TBytes& inhalt) {
    const size_t n = inhalt.size();
    inhalt[0] = 'M';
    inhalt[1] = 'Z';
    for (size_t k = 2; k < 0x40 && k < n; ++k)
        inhalt[k] = 0;
    inhalt[2] = static_cast<uint8_t>(n % 512);
    inhalt[3] = static_cast<uint8_t>(n % 512 >> 8);
    inhalt[4] = static_cast<uint8_t>((n + 511) / 512);
    inhalt[5] = static_cast<uint8_t>((n + 511) / 512 >> 8);
}

TBytes Dosprogramm(uint16_t divisor, bool divCx, size_t groesse) {
    TBytes inhalt = Fuellbytes(groesse);
    GanzesMzProgramm(inhalt);
    Pflanzen(inhalt, 1000, divisor);
    inhalt[1007] = divCx ? 0xF7 : 0x90;
    inhalt[1008] = divCx ? 0xF1 : 0x90;
    return inhalt;
}

void TProtokoll::NachrichtenVerarbeiten() {
    ++Verarbeitungen;
    if (BeiVerarbeitung)
        BeiVerarbeitung();
}

std::vector<std::string> EinFaden(std::vector<std::string> argumente) {
    if (!argumente.empty() && (argumente[0] == "scan" || argumente[0] == "correct" ||
                               argumente[0] == "unpack" || argumente[0] == "restore"))
        argumente.insert(argumente.begin() + 1, "-j1");
    return argumente;
}

void TempOrdnerTest::SetUp() {
    Fehlerinjektion() = {};
    FehlerschichtEinsetzen();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    static std::random_device zufall;
    std::string name = std::string("xelq-") + info->name() + "-" + std::to_string(zufall());
    for (char& c : name)
        if (c == '/')
            c = '_';
    const fs::path ordner = fs::temp_directory_path() / name;
    fs::create_directories(ordner);
    Ordner = ordner.u8string();
}

void TempOrdnerTest::TearDown() {
    FehlerschichtEntfernen();
    Fehlerinjektion() = {};
    std::error_code egal;
    fs::remove_all(Weg(Ordner), egal);
}

std::string TempOrdnerTest::Pfad(const std::string& name) const {
    std::string pfad = Ordner + "/" + name;
#ifdef _WIN32
    for (char& c : pfad)
        if (c == '/')
            c = '\\';
#endif
    return pfad;
}

std::vector<std::string> TempOrdnerTest::Namen() const {
    std::vector<std::string> namen;
    for (const auto& e : fs::directory_iterator(Weg(Ordner)))
        namen.push_back(e.path().filename().u8string());
    std::sort(namen.begin(), namen.end());
    return namen;
}

std::vector<std::string> TempOrdnerTest::NeueDateienVon(const std::string& programm) const {
    const std::string anfang = Weg(programm).filename().u8string() + ".xelq-";
    std::vector<std::string> reste;
    for (const std::string& name : Namen())
        if (name.rfind(anfang, 0) == 0)
            reste.push_back(name);
    return reste;
}

std::string SystemPfad(const std::string& pfad) {
#ifdef _WIN32
    // Wine shows the Unix root as drive Z:.
    if (!pfad.empty() && pfad.front() == '/') {
        std::string windows = "Z:" + pfad;
        for (char& c : windows)
            if (c == '/')
                c = '\\';
        return windows;
    }
#endif
    return pfad;
}

std::string Fixturen(const std::string& art) {
    const char* ort = std::getenv("XELQ_FIXTUREN");
    return SystemPfad((ort != nullptr && *ort != '\0'
                           ? std::string(ort)
                           : std::string(XELQ_QUELLEN "/../shared/fixtures")) +
                      "/" + art);
}

std::string DosProgramme() {
    return SystemPfad(XELQ_DOS_PROGRAMME);
}

bool VerknuepfungAnlegen(const std::string& ziel, const std::string& name) {
#ifdef _WIN32
    return UnixVerknuepfungAnlegen(ziel, name);
#else
    std::error_code fehler;
    fs::create_symlink(Weg(ziel), Weg(name), fehler);
    return !fehler;
#endif
}

std::string Fortschritt(const std::string& anfang, int64_t kilobyte) {
    return anfang + IntToStr(kilobyte) + Texte::Kilobyte;
}
