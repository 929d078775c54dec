// The resources of both built programs, read back as Windows reads them: the manifest, the
// version resource in German and the icon in every size and depth.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "treiber.h"

namespace {

// Holds a program mapped as data for its resources; its code does not run. A failed load leaves a
// null handle, which callers check. The mapping ends with the object, so the functions below hand
// out copies of resource bytes, not pointers.
class TModul {
public:
    explicit TModul(const std::string& pfad)
        : FModul(::LoadLibraryExA(pfad.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
    ~TModul() {
        if (FModul != nullptr)
            ::FreeLibrary(FModul);
    }
    // A copy would free the same module a second time.
    TModul(const TModul&) = delete;
    TModul& operator=(const TModul&) = delete;
    HMODULE Handle() const { return FModul; }

private:
    HMODULE FModul;
};

std::string Manifest(const std::string& pfad) {
    TModul modul(pfad);
    if (modul.Handle() == nullptr)
        return "";
    // The manifest of a program is resource 1 of type 24 (RT_MANIFEST). A missing resource gives
    // the same empty string as a file that cannot be loaded.
    const HRSRC ort = ::FindResourceA(modul.Handle(), MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    if (ort == nullptr)
        return "";
    const HGLOBAL daten = ::LoadResource(modul.Handle(), ort);
    return std::string(static_cast<const char*>(::LockResource(daten)),
                       ::SizeofResource(modul.Handle(), ort));
}

// Name and type may each be a text or a number wrapped by MAKEINTRESOURCEA. A missing resource
// gives an empty vector, so callers test the size before they index.
std::vector<unsigned char> Ressource(const TModul& modul, LPCSTR name, LPCSTR art) {
    const HRSRC ort = ::FindResourceA(modul.Handle(), name, art);
    if (ort == nullptr)
        return {};
    const auto* daten =
        static_cast<const unsigned char*>(::LockResource(::LoadResource(modul.Handle(), ort)));
    return std::vector<unsigned char>(daten, daten + ::SizeofResource(modul.Handle(), ort));
}

// Little-endian, as resources store numbers: the bytes 28 00 give 40. The caller has to make sure
// that i + 1 lies inside the data.
unsigned Wort(const std::vector<unsigned char>& d, size_t i) {
    return d[i] | d[i + 1] << 8;
}
unsigned long Doppelwort(const std::vector<unsigned char>& d, size_t i) {
    return Wort(d, i) | static_cast<unsigned long>(Wort(d, i + 2)) << 16;
}
// PNG stores its numbers with the highest byte first: 00 00 01 00 is 256.
unsigned long BigEndian(const std::vector<unsigned char>& d, size_t i) {
    return static_cast<unsigned long>(d[i]) << 24 | d[i + 1] << 16 | d[i + 2] << 8 | d[i + 3];
}

// One image of the icon as the group names it and as its own data describes it.
struct TSymbolbild {
    unsigned Groesse = 0, Bits = 0; // from the group (0 there stands for 256)
    unsigned Id = 0;
    std::vector<unsigned char> Daten;
};

std::vector<TSymbolbild> Symbolbilder(const TModul& modul) {
    const std::vector<unsigned char> gruppe =
        Ressource(modul, "MAINICON", MAKEINTRESOURCEA(14)); // RT_GROUP_ICON
    std::vector<TSymbolbild> bilder;
    if (gruppe.size() < 6)
        return bilder;
    // The group has a header of 6 bytes, with the count at offset 4, followed by entries of 14
    // bytes. The loop ends at the count or before an entry that would reach past the data,
    // whichever comes first.
    for (unsigned i = 0; i < Wort(gruppe, 4) && 6 + 14 * (i + 1) <= gruppe.size(); ++i) {
        const size_t e = 6 + 14 * i;
        TSymbolbild bild;
        // The size is a single byte and cannot hold 256. The bit depth is at offset 6 of the
        // entry, and the number of the image's own resource at offset 12.
        bild.Groesse = gruppe[e] == 0 ? 256 : gruppe[e];
        bild.Bits = Wort(gruppe, e + 6);
        bild.Id = Wort(gruppe, e + 12);
        bild.Daten = Ressource(modul, MAKEINTRESOURCEA(bild.Id), MAKEINTRESOURCEA(3)); // RT_ICON
        bilder.push_back(bild);
    }
    return bilder;
}

// Whether the pixel (x, y from the top) of a DIB image lets the screen show through: by its
// AND mask, and for 32 bits also by its alpha, which must agree.
bool Durchsichtig(const TSymbolbild& bild, unsigned x, unsigned y) {
    const unsigned g = bild.Groesse;
    // Below 32 bits a palette of 4 bytes per colour lies between header and pixels: 64 bytes for 4
    // bits, 1024 for 8.
    const size_t farben = bild.Bits < 32 ? (size_t{1} << bild.Bits) * 4 : 0;
    // Rows are padded to multiples of 4 bytes. A mask row of 48 pixels needs 6 bytes and takes 8.
    const size_t zeile = (g * bild.Bits / 8 + 3) / 4 * 4;
    const size_t maskenzeile = ((g + 7) / 8 + 3) / 4 * 4;
    // The mask follows the pixels, and both are stored from the bottom row up, hence g - 1 - y.
    // The caller must have checked the data's length, since nothing here does.
    const size_t maske = 40 + farben + zeile * g + maskenzeile * (g - 1 - y);
    // The leftmost pixel is the highest bit: x = 10 is bit 0x20 of the row's second byte.
    const bool durch = (bild.Daten[maske + x / 8] & (0x80 >> (x % 8))) != 0;
    if (bild.Bits == 32) {
        const unsigned alpha = bild.Daten[40 + zeile * (g - 1 - y) + 4 * x + 3];
        EXPECT_EQ(durch, alpha < 128) << g << " px at " << x << "," << y;
    }
    return durch;
}

bool HatSymbol(const std::string& pfad) {
    TModul modul(pfad);
    // The handle is tested first because FindResourceA takes a null module to mean the running
    // program and would search the test itself.
    return modul.Handle() != nullptr && !Symbolbilder(modul).empty();
}

struct TVersion {
    std::vector<char> Daten;
    explicit TVersion(const std::string& pfad) {
        DWORD egal = 0;
        // The size is 0 for a file without version data. An empty Daten then marks the object as
        // unusable, and both methods below answer with empty values.
        Daten.resize(::GetFileVersionInfoSizeA(pfad.c_str(), &egal));
        if (!Daten.empty() &&
            !::GetFileVersionInfoA(pfad.c_str(), 0, static_cast<DWORD>(Daten.size()), Daten.data()))
            Daten.clear();
    }
    // A string of the German Windows-1252 block, as UTF-16 turned back into Windows-1252.
    std::string Text(const char* name) const {
        void* wert = nullptr;
        UINT laenge = 0;
        // The block is named by language and code page in hex: 0407 is German and 04E4 is 1252.
        const std::string weg = std::string("\\StringFileInfo\\040704E4\\") + name;
        if (Daten.empty() || !::VerQueryValueA(Daten.data(), weg.c_str(), &wert, &laenge) ||
            laenge == 0)
            return "";
        return static_cast<const char*>(wert);
    }
    std::pair<WORD, WORD> Sprache() const {
        void* wert = nullptr;
        UINT laenge = 0;
        if (Daten.empty() ||
            !::VerQueryValueA(Daten.data(), "\\VarFileInfo\\Translation", &wert, &laenge) ||
            laenge < 4)
            return {0, 0};
        // The value is a list of pairs of language and code page, 4 bytes each; the first pair is
        // returned.
        const auto* paar = static_cast<const WORD*>(wert);
        return {paar[0], paar[1]};
    }
};

struct TProgrammfall {
    const char* datei;
    const char* beschreibung;
};

} // namespace

TEST(Ressourcen, ManifestVersionUndSymbolBeiderProgramme) {
    const TProgrammfall faelle[] = {
        {"xelq.exe", "XELQ - Delay Schleifen Korrektur"},
        {"xelq-cli.exe", "xelq-cli - XELQ f\xFCr Sammlungen von DOS-Programmen"},
    };
    for (const TProgrammfall& fall : faelle) {
        SCOPED_TRACE(fall.datei);
        const std::string pfad = OrdnerDesTests() + "\\..\\" + fall.datei;
        const std::string manifest = Manifest(pfad);
        ASSERT_FALSE(manifest.empty());
        EXPECT_NE(
            manifest.find("<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"),
            std::string::npos);
        for (const char* system :
             {"{e2011457-1546-43c5-a5fe-008deee3d3f0}", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
              "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
              "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"})
            EXPECT_NE(manifest.find(std::string("<supportedOS Id=\"") + system + "\"/>"),
                      std::string::npos)
                << system;
        // The version is joined to the literals at compile time. The manifest's version has four
        // parts, so ".0" is added here, while the version resource below carries XELQ_VERSION as
        // it is.
        EXPECT_NE(manifest.find("version=\"" XELQ_VERSION ".0\""), std::string::npos);

        const TVersion version(pfad);
        EXPECT_EQ(version.Sprache(), std::make_pair(WORD{0x0407}, WORD{1252}));
        EXPECT_EQ(version.Text("ProductName"), "XELQ");
        EXPECT_EQ(version.Text("FileVersion"), XELQ_VERSION);
        EXPECT_EQ(version.Text("ProductVersion"), XELQ_VERSION);
        EXPECT_EQ(version.Text("FileDescription"), fall.beschreibung);
        EXPECT_EQ(version.Text("OriginalFilename"), fall.datei);
        EXPECT_EQ(version.Text("LegalCopyright"), "Copyright \xA9 2026 XELQ-Projekt");
        EXPECT_TRUE(HatSymbol(pfad));
    }
    // Only the window draws itself, so only it tells the system that it scales itself.
    const std::string fenster = Manifest(OrdnerDesTests() + "\\..\\xelq.exe");
    EXPECT_NE(fenster.find(">true</dpiAware>"), std::string::npos);
    EXPECT_NE(fenster.find(">system</dpiAwareness>"), std::string::npos);
    // Windows XP's manifest parser takes the v3 application element only with a prefix.
    EXPECT_NE(fenster.find("<asmv3:application>"), std::string::npos);
    EXPECT_EQ(fenster.find("<application xmlns=\"urn:schemas-microsoft-com:asm.v3\">"),
              std::string::npos);
    // Without this dependency the program does not ask for version 6 of the common controls and
    // keeps the classic look.
    EXPECT_EQ(fenster.find("Microsoft.Windows.Common-Controls"), std::string::npos);
}

// 16, 32 and 48 pixels in 256 colours and in true colour, 256 pixels as PNG, and the classic
// 32 pixels in 16 colours: each image's
// data is what the group says, the tile's corners are see-through and its middle is not, and
// Windows picks the image of the size it asks for.
TEST(Ressourcen, SymbolInJederGroesseUndFarbtiefe) {
    for (const char* datei : {"xelq.exe", "xelq-cli.exe"}) {
        SCOPED_TRACE(datei);
        TModul modul(OrdnerDesTests() + "\\..\\" + datei);
        ASSERT_NE(modul.Handle(), nullptr);
        const std::vector<TSymbolbild> bilder = Symbolbilder(modul);
        std::set<std::pair<unsigned, unsigned>> arten;
        for (const TSymbolbild& bild : bilder) {
            SCOPED_TRACE(std::to_string(bild.Groesse) + " px, " + std::to_string(bild.Bits) +
                         " bits");
            arten.insert({bild.Groesse, bild.Bits});
            // The header fields below are read without a check of their own, so at least its 40
            // bytes must be there.
            ASSERT_GE(bild.Daten.size(), 40u);
            if (bild.Groesse == 256) {
                // PNG: signature, then IHDR with width, height, 8 bits, RGBA.
                ASSERT_EQ(std::memcmp(bild.Daten.data(), "\x89PNG\r\n\x1a\n", 8), 0);
                EXPECT_EQ(std::memcmp(bild.Daten.data() + 12, "IHDR", 4), 0);
                EXPECT_EQ(BigEndian(bild.Daten, 16), 256u);
                EXPECT_EQ(BigEndian(bild.Daten, 20), 256u);
                EXPECT_EQ(bild.Daten[24], 8);
                EXPECT_EQ(bild.Daten[25], 6);
                // A PNG has neither the bitmap header nor the palette and mask that the remaining
                // checks measure.
                continue;
            }
            const unsigned g = bild.Groesse;
            EXPECT_EQ(Doppelwort(bild.Daten, 0), 40u);
            EXPECT_EQ(Doppelwort(bild.Daten, 4), g);
            EXPECT_EQ(Doppelwort(bild.Daten, 8), 2 * g); // the picture and its mask
            EXPECT_EQ(Wort(bild.Daten, 14), bild.Bits);
            const size_t farben = bild.Bits < 32 ? (size_t{1} << bild.Bits) * 4 : 0;
            // Header, palette, pixels and mask add up to the exact length: 32 pixels at 4 bits
            // give 40 + 64 + 512 + 128 = 744 bytes. The ASSERT must precede the pixel checks,
            // which index on the strength of it.
            const size_t laenge =
                40 + farben + (g * bild.Bits / 8 + 3) / 4 * 4 * g + ((g + 7) / 8 + 3) / 4 * 4 * g;
            ASSERT_EQ(bild.Daten.size(), laenge);
            EXPECT_TRUE(Durchsichtig(bild, 0, 0));
            EXPECT_TRUE(Durchsichtig(bild, g - 1, g - 1));
            EXPECT_FALSE(Durchsichtig(bild, g / 2, g / 2));
            EXPECT_FALSE(Durchsichtig(bild, g / 4, g / 2));
        }
        // The set has to match exactly, so an additional kind of image fails as a missing one
        // does.
        EXPECT_EQ(
            arten,
            (std::set<std::pair<unsigned, unsigned>>{
                {16, 8}, {32, 8}, {48, 8}, {16, 32}, {32, 32}, {48, 32}, {256, 32}, {32, 4}}));

        // The vector is not const because LookupIconIdFromDirectoryEx takes a pointer to writable
        // bytes.
        std::vector<unsigned char> gruppe = Ressource(modul, "MAINICON", MAKEINTRESOURCEA(14));
        for (const unsigned groesse : {16u, 32u, 48u, 256u}) {
            const int id = ::LookupIconIdFromDirectoryEx(gruppe.data(), TRUE, groesse, groesse,
                                                         LR_DEFAULTCOLOR);
            bool passt = false;
            // The number returned must belong to an image of just the size asked for; a
            // neighbouring size that Windows would have to stretch does not count.
            for (const TSymbolbild& bild : bilder)
                passt |= static_cast<int>(bild.Id) == id && bild.Groesse == groesse;
            EXPECT_TRUE(passt) << groesse << " px: image " << id;
        }
    }
}
