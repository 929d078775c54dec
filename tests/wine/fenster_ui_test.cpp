// The real window under Wine, inspected and driven from another process.
#include <gtest/gtest.h>

#include <oleacc.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "festhalten.h"
#include "treiber.h"
#include "unix_verknuepfung.h"

namespace {

// A program file with the routine once, divisor 55, at position 5000.
std::string Programm(const std::string& ordner, const std::string& name, int stellen = 1) {
    // The filler byte 0x90 occurs nowhere in the pattern below, so the routine stands exactly
    // where it is put and nowhere by chance.
    std::string inhalt(30000, '\x90');
    // The last two bytes are the divisor as a 16-bit word, low byte first: 0x37 0x00 is 55. In the
    // file they lie at 5005 and 5006, the two bytes the correction tests compare.
    const char muster[7] = {'\xF7', '\xD0', '\xF7', '\xD2', '\xB9', '\x37', '\x00'};
    // Copies lie 10000 bytes apart: two of them start at 5000 and 15000. The 30000 bytes hold at
    // most three; a fourth would start at 35000, past the end, and replace would throw.
    for (int k = 0; k < stellen; ++k)
        inhalt.replace(5000 + 10000 * static_cast<size_t>(k), 7, muster, 7);
    const std::string pfad = ordner + "\\" + name;
    // The stream is a temporary, so the file is flushed and closed before the path is returned,
    // and no handle of the test stands in the way of the window.
    std::ofstream(pfad, std::ios::binary) << inhalt;
    return pfad;
}

// Reads the whole file in binary mode, so no line end is translated and offsets match the file. A
// file that cannot be opened reads as an empty string.
std::string Inhalt(const std::string& pfad) {
    std::ifstream ein(pfad, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>());
}

// Gives a control's outer rectangle in the client coordinates of the form. The two corners of the
// RECT are mapped as two consecutive POINTs, hence the count of 2.
RECT ImFenster(HWND form, HWND control) {
    RECT r{};
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(HWND_DESKTOP, form, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Asks the screen's device context for the vertical density in dots per inch, as this test process
// sees it. The context is shared and has to be released again.
int Bildschirmdichte() {
    const HDC dc = ::GetDC(nullptr);
    const int dichte = ::GetDeviceCaps(dc, LOGPIXELSY);
    ::ReleaseDC(nullptr, dc);
    return dichte;
}

// Runs a program beside the window's in the build and returns its exit code.
DWORD Ausfuehren(const std::string& befehl) {
    // CreateProcessA may write into its command line, so it gets a string of its own through
    // data() and not a constant.
    std::string zeile = OrdnerDesTests() + "\\..\\" + befehl;
    STARTUPINFOA start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION prozess{};
    if (!::CreateProcessA(nullptr, zeile.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                          nullptr, &start, &prozess))
        return 12345;
    ::WaitForSingleObject(prozess.hProcess, 30000);
    // The same 12345 stands for a program that did not start and for an exit code that could not
    // be fetched. A program still running after the 30 seconds yields STILL_ACTIVE, 259. Neither
    // can be mistaken for the exit codes the tests expect.
    DWORD code = 12345;
    ::GetExitCodeProcess(prozess.hProcess, &code);
    ::CloseHandle(prozess.hThread);
    ::CloseHandle(prozess.hProcess);
    return code;
}

// The name the system's accessibility interface gives a control, as a screen reader asks it.
std::wstring ZugaenglicherName(HWND control) {
    // S_FALSE, for a thread already initialised, counts as success too and must be paired with
    // CoUninitialize. A failure must not be, hence the SUCCEEDED check at the end.
    const HRESULT com = ::CoInitialize(nullptr);
    // This text stays when the control yields no accessible object, and so differs from the empty
    // string for an object without a name.
    std::wstring name = L"(no accessible object)";
    IAccessible* objekt = nullptr;
    if (SUCCEEDED(::AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                               IID_IAccessible,
                                               reinterpret_cast<void**>(&objekt)))) {
        VARIANT selbst;
        ::VariantInit(&selbst);
        // CHILDID_SELF asks for the name of the object itself and not of one of its children.
        selbst.vt = VT_I4;
        selbst.lVal = CHILDID_SELF;
        BSTR text = nullptr;
        // The text is copied into the wstring before the BSTR is freed. get_accName may succeed
        // without a text, so the pointer is checked as well.
        name = objekt->get_accName(selbst, &text) == S_OK && text != nullptr ? text : L"";
        ::SysFreeString(text);
        objekt->Release();
    }
    if (SUCCEEDED(com))
        ::CoUninitialize();
    return name;
}

// OK pressed in the error box of a failed analysis: the window takes input again, as before.
void NachDerBoxWieVorher(TXelq& xelq, HWND box) {
    ::SendMessageA(box, WM_COMMAND, IDOK, 0);
    // The form was disabled while the modal box stood, so its being enabled again is the sign that
    // the box is gone. The test polls because this happens in another process.
    EXPECT_TRUE(Warten([&] { return ::IsWindowEnabled(xelq.Form()) != FALSE; }));
    // The failed analysis leaves its progress text standing; no verdict replaces it. The same file
    // may be analysed again, but there is no result to correct from.
    EXPECT_EQ(xelq.Text(IdErgLabel), "Programm-Datei einlesen ...");
    EXPECT_TRUE(xelq.Verfuegbar(IdAuswertung));
    EXPECT_FALSE(xelq.Verfuegbar(IdKorrigier));
}

// One row of the expected layout. Place and size are pixels in the form's client area at 120 DPI.
struct TControlFall {
    int id;
    const char* klasse;
    const char* text;
    int left, top, width, height;
};

} // namespace

// Checks the untouched window: title, frame, place, and class, text and rectangle of the listed
// controls, then which of them are available and where the focus is.
TEST(EchtesFenster, StartzustandUndKontrollen) {
    TXelq xelq;
    const HWND form = xelq.Form();
    EXPECT_EQ(Text(form), "XELQ - Delay Schleifen Korrektur");
    const LONG stil = ::GetWindowLongA(form, GWL_STYLE);
    // Each value is compared with the whole mask, since WS_CAPTION consists of two bits and a
    // non-zero result would pass with one of them.
    for (LONG bit : {WS_CAPTION, WS_SYSMENU, WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX})
        EXPECT_EQ(stil & bit, bit);
    EXPECT_EQ(::GetMenu(form), nullptr);

    // The pixel values below hold at this density alone, so another one ends the test here and not
    // in a row of misleading differences.
    ASSERT_EQ(Bildschirmdichte(), 120) << "the Wine prefix should be set to 120 DPI";
    RECT aussen{};
    ::GetWindowRect(form, &aussen);
    // The window's own rectangle is in screen coordinates. Right and bottom are turned into width
    // and height, to compare with left 304, top 202, 597 by 182.
    EXPECT_EQ((std::array<LONG, 4>{aussen.left, aussen.top, aussen.right - aussen.left,
                                   aussen.bottom - aussen.top}),
              (std::array<LONG, 4>{304, 202, 597, 182}));

    // Umlauts are single bytes of the ANSI code page, as the A calls deliver them. The last
    // caption is split after \xD6 because the f's that follow are hex digits and would be taken
    // into the escape.
    const TControlFall faelle[] = {
        {IdPName, "Edit", "", 112, 20, 337, 28},
        {IdLabel1, "Static", "Programm:", 16, 24, 97, 20},
        {IdAuswertung, "Button", "Auswertung", 112, 66, 161, 25},
        {IdKorrigier, "Button", "Korrigieren", 112, 112, 161, 25},
        {IdLabel2, "Static", "Delay- Initialisierungs- Routine", 11, 77, 113, 57},
        {IdErgLabel, "Static", "Ergebnis", 288, 67, 289, 37},
        {IdDivisor, "Edit", "220", 432, 112, 57, 28},
        {IdLabel4, "Static", "Neuer Divisor:", 288, 114, 137, 20},
        {IdLabel5, "Static", "zul\xE4ssig.:      55 - 500", 503, 114, 76, 34},
        {IdBitBtn3, "Button",
         "\xD6"
         "ffnen",
         464, 24, 113, 25},
    };
    for (const TControlFall& f : faelle) {
        SCOPED_TRACE(f.text);
        const HWND c = xelq.Control(f.id);
        // A missing control ends the test, because the calls that follow would have no window to
        // ask.
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(Klasse(c), f.klasse);
        EXPECT_EQ(Text(c), f.text);
        const RECT r = ImFenster(form, c);
        EXPECT_EQ((std::array<LONG, 4>{r.left, r.top, r.right - r.left, r.bottom - r.top}),
                  (std::array<LONG, 4>{f.left, f.top, f.width, f.height}));
    }
    // Labels never treat "&" as an accelerator.
    EXPECT_NE(::GetWindowLongA(xelq.Control(IdErgLabel), GWL_STYLE) & SS_NOPREFIX, 0);
    // With the name field still empty there is nothing to analyse, and without an analysis nothing
    // to correct.
    EXPECT_FALSE(xelq.Verfuegbar(IdAuswertung));
    EXPECT_FALSE(xelq.Verfuegbar(IdKorrigier));
    EXPECT_TRUE(xelq.Verfuegbar(IdBitBtn3));
    EXPECT_EQ(xelq.Fokus(), xelq.Control(IdPName));
    EXPECT_EQ(xelq.Schliessen(), 0u);
}

// Ties the order of the child windows to two things that depend on it: the label a screen reader
// reads for an edit, and the path of the tab key.
TEST(EchtesFenster, JedesFeldFolgtSeinerBeschriftungUndDieTabReihenfolgeBleibt) {
    TXelq xelq;
    // The window just before an edit names it (what a screen reader reads out).
    EXPECT_EQ(::GetWindow(xelq.Control(IdPName), GW_HWNDPREV), xelq.Control(IdLabel1));
    EXPECT_EQ(::GetWindow(xelq.Control(IdDivisor), GW_HWNDPREV), xelq.Control(IdLabel4));
    EXPECT_EQ(ZugaenglicherName(xelq.Control(IdPName)), L"Programm:");
    EXPECT_EQ(ZugaenglicherName(xelq.Control(IdDivisor)), L"Neuer Divisor:");
    // The controls that take the focus, in the order of the children, which the tab key follows.
    const std::vector<int> reihenfolge = {IdPName, IdAuswertung, IdKorrigier, IdDivisor, IdBitBtn3};
    // Follows the siblings from the first child on and keeps those with WS_TABSTOP. Labels lack
    // that style and drop out, so the list can be compared with the expected order directly.
    std::vector<int> haltepunkte;
    for (HWND f = ::GetWindow(xelq.Form(), GW_CHILD); f != nullptr; f = ::GetWindow(f, GW_HWNDNEXT))
        if ((::GetWindowLongA(f, GWL_STYLE) & WS_TABSTOP) != 0)
            haltepunkte.push_back(::GetDlgCtrlID(f));
    EXPECT_EQ(haltepunkte, reihenfolge);

    // With both buttons available, the tab key walks all five, round.
    xelq.Analysieren(Programm(TempOrdner(), "PROG.EXE"));
    // The tab key passes over disabled controls. Without a successful analysis Korrigieren would
    // be skipped and the walk below would not match.
    ASSERT_TRUE(xelq.Verfuegbar(IdKorrigier));
    // The walk starts from whichever control has the focus after the analysis, so the test does
    // not depend on which one that is.
    const auto stelle = std::find_if(reihenfolge.begin(), reihenfolge.end(),
                                     [&](int id) { return xelq.Control(id) == xelq.Fokus(); });
    ASSERT_NE(stelle, reihenfolge.end());
    size_t k = static_cast<size_t>(stelle - reihenfolge.begin());
    // Five steps through five controls end where they began: from index 1 the focus goes to 2, 3,
    // 4, 0 and 1. The key is posted, not sent, so that it passes through the window's message
    // loop, where tab keys are turned into a change of focus.
    for (size_t schritt = 0; schritt < reihenfolge.size(); ++schritt) {
        ::PostMessageA(xelq.Fokus(), WM_KEYDOWN, VK_TAB, 1);
        k = (k + 1) % reihenfolge.size();
        // A posted key is handled some time later. Waiting for each step also makes sure that the
        // next key goes to the control that has the focus by then.
        EXPECT_TRUE(Warten([&] { return xelq.Fokus() == xelq.Control(reihenfolge[k]); }, 5000))
            << "step " << schritt << ": the focus is not on control " << reihenfolge[k];
    }
    EXPECT_EQ(xelq.Schliessen(), 0u);
}

// Follows the two buttons through a missing file, a file with one routine and a file with two.
TEST(EchtesFenster, AuswertungZeigtDasUrteil) {
    const std::string ordner = TempOrdner();
    TXelq xelq;
    xelq.TextSetzen(IdPName, ordner + "\\fehlt.exe");
    EXPECT_FALSE(xelq.Verfuegbar(IdAuswertung));
    xelq.TextSetzen(IdPName, Programm(ordner, "PROG.EXE"));
    EXPECT_TRUE(xelq.Verfuegbar(IdAuswertung));
    xelq.Druecken(IdAuswertung);
    EXPECT_EQ(xelq.Text(IdErgLabel), "Aktueller Divisor ist 55");
    EXPECT_TRUE(xelq.Verfuegbar(IdKorrigier));
    EXPECT_TRUE(xelq.Verfuegbar(IdAuswertung));

    // This file has the pattern at 5000 and at 15000, so the analysis finds no single place to
    // correct.
    xelq.TextSetzen(IdPName, Programm(ordner, "ZWEI.EXE", 2));
    // Entering another name takes back the permission to correct, even before the new file is
    // analysed: the earlier result belongs to the earlier file.
    EXPECT_FALSE(xelq.Verfuegbar(IdKorrigier));
    xelq.Druecken(IdAuswertung);
    EXPECT_EQ(xelq.Text(IdErgLabel), "Routine nicht eindeutig erkannt (2 x gefunden)");
    EXPECT_FALSE(xelq.Verfuegbar(IdKorrigier));
    EXPECT_EQ(xelq.Schliessen(), 0u);
}

TEST(EchtesFenster, FehlerboxBeiFehlenderDatei) {
    const std::string ordner = TempOrdner();
    TXelq xelq(SW_SHOWNORMAL, "XELQ.EXE");
    // The file has to exist while its name is entered, otherwise Auswertung would stay disabled.
    // It is deleted only afterwards, so that the analysis itself meets the missing file.
    const std::string pfad = Programm(ordner, "WEG.EXE");
    xelq.TextSetzen(IdPName, pfad);
    ::DeleteFileA(pfad.c_str());
    // A click that ends in a modal box does not return before the box is closed. Waiting for it
    // here would keep the test from ever looking at the box.
    xelq.DrueckenSpaeter(IdAuswertung);

    const HWND box = xelq.Fehlerbox();
    ASSERT_NE(box, nullptr);
    // The title is the program's name up to its first dot, with capitals after the first letter
    // made small: XELQ.EXE gives Xelq.
    EXPECT_EQ(Text(box), "Xelq");
    std::vector<std::string> texte;
    int knoepfe = 0;
    bool symbol = false;
    for (HWND kind : KindFenster(box)) {
        if (Klasse(kind) == "Button") {
            ++knoepfe;
            EXPECT_EQ(Text(kind), "OK");
        } else if (Klasse(kind) == "Static") {
            // The type of a static control is a number in the low bits, not a flag: SS_ICON is 3,
            // SS_CENTER 1 and SS_RIGHT 2. It must be masked out and compared as a whole.
            if ((::GetWindowLongA(kind, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
                symbol = ::SendMessageA(kind, STM_GETICON, 0, 0) != 0;
            else
                texte.push_back(Text(kind));
        }
    }
    EXPECT_EQ(knoepfe, 1);
    EXPECT_TRUE(symbol);
    // The message is searched among the texts, so the order of the box's children does not matter.
    EXPECT_NE(std::find(texte.begin(), texte.end(), "Datei nicht gefunden."), texte.end());
    EXPECT_FALSE(::IsWindowEnabled(xelq.Form()));
    EXPECT_EQ(xelq.Text(IdErgLabel), "Programm-Datei einlesen ...");

    NachDerBoxWieVorher(xelq, box);
    // Usable as before.
    xelq.TextSetzen(IdPName, Programm(ordner, "DA.EXE"));
    xelq.Druecken(IdAuswertung);
    EXPECT_EQ(xelq.Text(IdErgLabel), "Aktueller Divisor ist 55");
    EXPECT_EQ(xelq.Schliessen(), 0u);
}

namespace {

// The texts of an error box, its icon left out.
std::vector<std::string> Boxtexte(HWND box) {
    // The list may be empty when the box has been found but its children are not there yet; a
    // caller that cannot rule this out has to ask again.
    std::vector<std::string> texte;
    for (HWND kind : KindFenster(box))
        if (Klasse(kind) == "Static" &&
            (::GetWindowLongA(kind, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
            texte.push_back(Text(kind));
    return texte;
}

} // namespace

// A read-only program may not be written: the window, which opens it for writing, does not
// analyse it, also where Wine's root could write it.
TEST(EchtesFenster, SchreibgeschuetztesProgrammZeigtDieFehlerbox) {
    const std::string ordner = TempOrdner();
    const std::string pfad = Programm(ordner, "NURLESEN.EXE");
    // The attribute is set before the name is entered. Were it not set, the analysis would succeed
    // and no box would come.
    ASSERT_TRUE(::SetFileAttributesA(pfad.c_str(), FILE_ATTRIBUTE_READONLY));
    TXelq xelq;
    xelq.TextSetzen(IdPName, pfad);
    xelq.DrueckenSpaeter(IdAuswertung);

    const HWND box = xelq.Fehlerbox();
    ASSERT_NE(box, nullptr);
    const std::vector<std::string> texte = Boxtexte(box);
    // The button is available for a read-only file too; the refusal comes when the analysis opens
    // it, and with a text of its own.
    EXPECT_NE(std::find(texte.begin(), texte.end(), "Dateizugriff verweigert."), texte.end());
    EXPECT_EQ(xelq.Text(IdErgLabel), "Programm-Datei einlesen ...");
    NachDerBoxWieVorher(xelq, box);
    EXPECT_EQ(xelq.Schliessen(), 0u);
    ::SetFileAttributesA(pfad.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Starts the program under another file name, with two dots, and expects the part before the first
// dot both on the application window and in the error box.
TEST(EchtesFenster, TitelFolgtDemProgrammnamen) {
    TXelq xelq(SW_SHOWNORMAL, "Delay.V2.exe");
    EXPECT_EQ(Text(xelq.Anwendungsfenster()), "Delay");
    xelq.TextSetzen(IdPName, Programm(TempOrdner(), "P.EXE"));
    // A divisor that is no number is the means here to get an error box out of the correction. A
    // number out of range, such as 54, gives a text in the status line instead.
    xelq.TextSetzen(IdDivisor, "abc");
    xelq.Druecken(IdAuswertung);
    xelq.DrueckenSpaeter(IdKorrigier);
    const HWND box = xelq.Fehlerbox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Text(box), "Delay");
    ::SendMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(xelq.Schliessen(), 0u);
}

TEST(EchtesFenster, StartwunschMaximiertUndMinimiert) {
    {
        // The inner block ends this first program before the second one starts.
        TXelq xelq(SW_SHOWMAXIMIZED);
        EXPECT_TRUE(Warten([&] { return ::IsZoomed(xelq.Form()) != FALSE; }));
        EXPECT_EQ(xelq.Schliessen(), 0u);
    }
    // A minimised start is checked after a fixed pause and not by polling: the form is invisible
    // before it is shown at all, so a poll for that would succeed at once and prove nothing.
    TXelq xelq(SW_SHOWMINNOACTIVE);
    ::Sleep(300);
    EXPECT_FALSE(::IsWindowVisible(xelq.Form()));
    // The minimised state is carried by the application window while the form is hidden. Restoring
    // therefore goes to the application window, and the form has to follow.
    EXPECT_TRUE(::IsIconic(xelq.Anwendungsfenster()));
    ::SendMessageA(xelq.Anwendungsfenster(), WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(Warten([&] { return ::IsWindowVisible(xelq.Form()) != FALSE; }));
    // Restoring shows the form with its initial field contents.
    EXPECT_EQ(xelq.Text(IdPName), "");
    EXPECT_EQ(xelq.Text(IdDivisor), "220");
    EXPECT_EQ(xelq.Schliessen(), 0u);
}

namespace {

// Sets the screen density of this Wine prefix for the programs started from now on.
class TDichte {
public:
    // The value lies in the user's registry and is read by programs when they start, so an object
    // of this class must be created before the TXelq it is meant for.
    explicit TDichte(DWORD dichte) { Setzen(dichte); }
    // The registry value outlives the process, so it is put back to 120, the density the start
    // state test insists on.
    ~TDichte() { Setzen(120); }
    // A copy would reset the density at the end of its own life, while the original still needs
    // it.
    TDichte(const TDichte&) = delete;
    TDichte& operator=(const TDichte&) = delete;

private:
    static void Setzen(DWORD dichte) {
        ::RegSetKeyValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop", "LogPixels", REG_DWORD,
                          &dichte, sizeof dichte);
    }
};

// Measures the height of a line in the form's bold font. A negative schrifthoehe asks for the
// height of the characters without internal leading, while the returned cy includes it.
int Texthoehe(int schrifthoehe) {
    const HDC dc = ::GetDC(nullptr);
    const HFONT schrift = ::CreateFontA(schrifthoehe, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0,
                                        0, 0, 0, "MS Sans Serif");
    // The former font is kept so that it can be selected again: a font must not be deleted while a
    // device context still uses it.
    const HGDIOBJ alt = ::SelectObject(dc, schrift);
    SIZE groesse{};
    ::GetTextExtentPoint32A(dc, "0", 1, &groesse);
    ::SelectObject(dc, alt);
    ::DeleteObject(schrift);
    ::ReleaseDC(nullptr, dc);
    return groesse.cy;
}

} // namespace

// At 96 DPI the font height is -17 * 96 / 120 = -13.6, which MulDiv rounds to -14. Places and
// sizes then scale by the measured text height over 20. With a height of 16, for example, left 112
// would become 90 and width 337 would become 270.
TEST(EchtesFenster, AndereBildschirmdichteSkaliertDieKontrollen) {
    // Declared before the window, so it takes effect before the program starts and is undone after
    // the window object is gone.
    TDichte dichte(96);
    TXelq xelq;
    // The font follows the densities (17 * 96 / 120), places and sizes its text height.
    const int hoehe = Texthoehe(::MulDiv(-17, 96, 120));
    // A height of 0 would make the expected places and sizes 0 as well.
    ASSERT_GT(hoehe, 0);
    const RECT r = ImFenster(xelq.Form(), xelq.Control(IdPName));
    EXPECT_EQ(r.left, ::MulDiv(112, hoehe, 20));
    EXPECT_EQ(r.right - r.left, ::MulDiv(337, hoehe, 20));
    const RECT e = ImFenster(xelq.Form(), xelq.Control(IdErgLabel));
    EXPECT_EQ(e.bottom - e.top, ::MulDiv(37, hoehe, 20));
    RECT aussen{};
    ::GetWindowRect(xelq.Form(), &aussen);
    EXPECT_EQ(aussen.left, 304); // the place stays, the size scales
    EXPECT_EQ(aussen.right - aussen.left, ::MulDiv(597, hoehe, 20));
    // With a height of 20 the scaled values would equal the unscaled ones, and a window that does
    // not scale would pass.
    EXPECT_NE(hoehe, 20);
    EXPECT_EQ(xelq.Schliessen(), 0u);
}

// Runs a whole correction: a refused divisor first, then an accepted one, then a comparison of
// both files byte by byte with the contents saved at the start.
TEST(EchtesFenster, KorrekturUeberDasFenster) {
    const std::string ordner = TempOrdner();
    const std::string pfad = Programm(ordner, "PROG.EXE");
    const std::string original = Inhalt(pfad);
    TXelq xelq;
    xelq.Analysieren(pfad);
    ASSERT_EQ(xelq.Text(IdErgLabel), "Aktueller Divisor ist 55");
    // One below the lower limit of 55. The refusal keeps the analysis valid, so the next press
    // needs no new one.
    xelq.TextSetzen(IdDivisor, "54");
    xelq.Druecken(IdKorrigier);
    EXPECT_EQ(xelq.Text(IdErgLabel), "Unzul\xE4ssiger Divisor");
    EXPECT_TRUE(xelq.Verfuegbar(IdKorrigier));
    xelq.TextSetzen(IdDivisor, "220");
    xelq.Druecken(IdKorrigier);

    EXPECT_EQ(xelq.Text(IdErgLabel),
              "Programm korrigiert, alte Programm-Datei als " + ordner + "\\PROG_.EXE gesichert");
    // After a correction the analysis is used up, and the button stays off until the file is
    // analysed again.
    EXPECT_FALSE(xelq.Verfuegbar(IdKorrigier));
    std::string erwartet = original;
    // 220 is 0x00DC, low byte first: 0xDC at 5005 and 0x00 at 5006. All other bytes must stay as
    // they were.
    erwartet[5005] = '\xDC';
    erwartet[5006] = '\x00';
    // Compared inside EXPECT_TRUE so that a failure prints the short message and not 30000 bytes
    // twice.
    EXPECT_TRUE(Inhalt(pfad) == erwartet) << "the corrected file differs";
    EXPECT_TRUE(Inhalt(ordner + "\\PROG_.EXE") == original) << "the backup differs";
    EXPECT_EQ(xelq.Schliessen(), 0u);
}

TEST(EchtesFenster, GeoeffnetesProgrammBleibtUndDieKorrekturGehtUnterDenSicherungsnamen) {
    const std::string ordner = TempOrdner();
    const std::string pfad = Programm(ordner, "PROG.EXE");
    const std::string original = Inhalt(pfad);
    TXelq xelq;
    xelq.Analysieren(pfad);
    ASSERT_TRUE(xelq.Verfuegbar(IdKorrigier));
    // Another program holds the file open and does not let it be moved.
    const HANDLE offen =
        ::CreateFileA(pfad.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, 0, nullptr);
    // The handle shares reading and writing but not deletion, which Windows also requires for
    // renaming. The window can thus read the program but not move it to the backup name.
    ASSERT_NE(offen, INVALID_HANDLE_VALUE);
    xelq.Druecken(IdKorrigier);
    ::CloseHandle(offen);

    // The roles are swapped compared with a normal correction: the program keeps its name and
    // contents, and the file under the backup name is the corrected one.
    EXPECT_EQ(xelq.Text(IdErgLabel),
              "Korrigieres Programm als " + ordner + "\\PROG_.EXE gespeichert");
    EXPECT_TRUE(Inhalt(pfad) == original) << "the program file changed";
    std::string erwartet = original;
    // Replacing 55 by 220 changes the low byte alone; the high byte is 0 in both.
    erwartet[5005] = '\xDC';
    EXPECT_TRUE(Inhalt(ordner + "\\PROG_.EXE") == erwartet) << "the file written differs";
    EXPECT_EQ(xelq.Schliessen(), 0u);

    // The companion's restore tells the corrected copy under the backup name from the
    // original, and never puts the copy in the original's place.
    EXPECT_EQ(Ausfuehren("xelq-cli.exe restore \"" + pfad + "\""), 1u);
    // The refusal, exit code 1, has to leave both files as they were.
    EXPECT_TRUE(Inhalt(pfad) == original) << "restore replaced the original";
    EXPECT_TRUE(Inhalt(ordner + "\\PROG_.EXE") == erwartet);
}

namespace {

// Declared ahead of its definition further down, because the next tests already list folders with
// it.
std::vector<std::string> NamenIn(const std::string& ordner);

} // namespace

TEST(EchtesFenster, VonEinemAnderenProgrammGehaltenesProgrammZeigtDieFehlerbox) {
    // Held open after the analysis and shared with nobody: the sharing violation, as the
    // analysis would show it, and nothing of the correction stays.
    const std::string ordner = TempOrdner();
    const std::string pfad = Programm(ordner, "PROG.EXE");
    const std::string original = Inhalt(pfad);
    TXelq xelq;
    xelq.Analysieren(pfad);
    ASSERT_TRUE(xelq.Verfuegbar(IdKorrigier));
    // Taken after the analysis, which itself has to open the file. Only the correction is to meet
    // the lock.
    TFestgehalten fremd(pfad);
    ASSERT_TRUE(fremd.Gehalten());
    xelq.DrueckenSpaeter(IdKorrigier);
    const HWND box = xelq.Fehlerbox();
    ASSERT_NE(box, nullptr);
    // The box may be found before its texts are in it.
    std::vector<std::string> texte;
    // texte is filled anew on each try and lives outside the lambda, so a failure can show what
    // the box said last. 32 is the system's code for a sharing violation.
    EXPECT_TRUE(Warten(
        [&] {
            texte = Boxtexte(box);
            return std::find(texte.begin(), texte.end(), "E/A-Fehler 32.") != texte.end();
        },
        5000))
        << (texte.empty() ? "(no text)" : texte[0]);
    ::SendMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(Warten([&] { return ::IsWindowEnabled(xelq.Form()) != FALSE; }));
    // The file has to be released before its contents are compared, since Inhalt could not open it
    // and would return an empty string.
    fremd.Loslassen();
    // The progress text remains where the correction stopped. The button is off, so a new attempt
    // needs a new analysis.
    EXPECT_EQ(xelq.Text(IdErgLabel), "Programm-Datei schreiben ... 20 kB");
    EXPECT_FALSE(xelq.Verfuegbar(IdKorrigier));
    EXPECT_TRUE(Inhalt(pfad) == original) << "the program file changed";
    // The listing covers the whole folder, so a backup or a half-finished new file would show up
    // here.
    EXPECT_EQ(NamenIn(ordner), std::vector<std::string>{"PROG.EXE"});
    EXPECT_EQ(xelq.Schliessen(), 0u);
}

// A link to a target that does not exist still occupies the backup name. The correction must
// respect it and neither write through it nor replace it.
TEST(EchtesFenster, HaengenderLinkAlsSicherungsnameIstEineVorhandeneSicherung) {
    const std::string ordner = TempOrdner();
    const std::string pfad = Programm(ordner, "PROG.EXE");
    const std::string original = Inhalt(pfad);
    ASSERT_TRUE(UnixVerknuepfungAnlegen("nirgends.exe", ordner + "\\PROG_.EXE"));
    TXelq xelq;
    xelq.Analysieren(pfad);
    ASSERT_TRUE(xelq.Verfuegbar(IdKorrigier));
    xelq.Druecken(IdKorrigier);
    EXPECT_EQ(xelq.Text(IdErgLabel),
              "Sicherung " + ordner + "\\PROG_.EXE existiert bereits, nichts ge\xE4ndert");
    // No box is expected, so the wait is kept short: the full time would pass on each successful
    // run.
    EXPECT_EQ(xelq.Fehlerbox(300), nullptr);
    EXPECT_TRUE(Inhalt(pfad) == original) << "the program file changed";
    // Wine shows the dangling link as nothing; a file in its place, or a new file, it would show.
    EXPECT_EQ(NamenIn(ordner), std::vector<std::string>{"PROG.EXE"});
    EXPECT_EQ(xelq.Schliessen(), 0u);
}

namespace {

// A file of wide name with the routine once, divisor 55.
void WeitSchreiben(const std::wstring& pfad, const std::string& inhalt) {
    // Uses the wide call because a narrow path could not carry these names. An existing file is
    // emptied and overwritten.
    const HANDLE datei =
        ::CreateFileW(pfad.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    ::WriteFile(datei, inhalt.data(), static_cast<DWORD>(inhalt.size()), &n, nullptr);
    ::CloseHandle(datei);
}

std::string WeitLesen(const std::wstring& pfad) {
    const HANDLE datei = ::CreateFileW(pfad.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, 0, nullptr);
    // The marker equals none of the expected contents, so a comparison with a missing file fails
    // and does not pass by accident.
    if (datei == INVALID_HANDLE_VALUE)
        return "(missing)";
    // One read of at most 65536 bytes is enough for the 30000 bytes of these files. The string is
    // then cut to the number of bytes read.
    std::string inhalt(1 << 16, '\0');
    DWORD n = 0;
    ::ReadFile(datei, inhalt.data(), static_cast<DWORD>(inhalt.size()), &n, nullptr);
    ::CloseHandle(datei);
    inhalt.resize(n);
    return inhalt;
}

// Widens char by char, which is right for ASCII alone. Other bytes would need a conversion by code
// page.
std::wstring Weit(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

} // namespace

TEST(EchtesFenster, NamenInJederSchriftFuehrenZuGenauDieserDatei) {
    // Ωmega.EXE beside Omega.EXE, in a folder named in Cyrillic.
    const std::wstring ordner = Weit(TempOrdner()) + L"\\\u0418\u0433\u0440\u044B";
    ASSERT_TRUE(::CreateDirectoryW(ordner.c_str(), nullptr));
    const std::string original = Inhalt(Programm(TempOrdner(), "VORLAGE.EXE"));
    std::string korrigiert = original;
    korrigiert[5005] = '\xDC';
    // Omega.EXE is the bystander: a conversion to the ANSI code page can turn the Greek capital
    // into a plain O, and the window would then work on this file.
    for (const wchar_t* name : {L"\\Omega.EXE", L"\\\u03A9mega.EXE", L"\\\u03A9mega2.EXE"})
        WeitSchreiben(ordner + name, original);

    // Each way of entering the name gets its own file, because a correction leaves a changed
    // program and a backup behind.
    const std::pair<const wchar_t*, bool> wege[] = {{L"\\\u03A9mega.EXE", false},
                                                    {L"\\\u03A9mega2.EXE", true}};
    for (const auto& [name, imDialog] : wege) {
        SCOPED_TRACE(imDialog ? "chosen in the dialog" : "typed");
        const std::wstring pfad = ordner + name;
        TXelq xelq;
        if (imDialog) {
            xelq.DrueckenSpaeter(IdBitBtn3);
            ASSERT_TRUE(xelq.DialogBestaetigen(pfad));
        } else {
            xelq.Tippen(IdPName, pfad);
        }
        // The name arrives through typed characters or a closing dialog, so both the text and the
        // button are waited for before the click.
        EXPECT_TRUE(Warten([&] { return xelq.TextW(IdPName) == pfad; }));
        ASSERT_TRUE(Warten([&] { return xelq.Verfuegbar(IdAuswertung); }));
        xelq.Druecken(IdAuswertung);
        EXPECT_EQ(xelq.Text(IdErgLabel), "Aktueller Divisor ist 55");
        xelq.Druecken(IdKorrigier);
        // Drops the four characters of .EXE and appends _.EXE, so the backup keeps the Greek
        // letter as well.
        const std::wstring sicherung = pfad.substr(0, pfad.size() - 4) + L"_.EXE";
        EXPECT_EQ(xelq.TextW(IdErgLabel),
                  L"Programm korrigiert, alte Programm-Datei als " + sicherung + L" gesichert");
        EXPECT_TRUE(WeitLesen(pfad) == korrigiert) << "the named file is not corrected";
        EXPECT_TRUE(WeitLesen(sicherung) == original) << "the backup differs";
        EXPECT_EQ(xelq.Schliessen(), 0u);
    }
    // Neither the neighbour nor a backup of it may show that the name was converted on its way.
    EXPECT_TRUE(WeitLesen(ordner + L"\\Omega.EXE") == original) << "Omega.EXE was touched";
    EXPECT_EQ(::GetFileAttributesW((ordner + L"\\Omega_.EXE").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(EchtesFenster, GeraeteSindKeineProgrammDateien) {
    const std::string ordner = TempOrdner();
    TXelq xelq;
    for (const std::string& name :
         {std::string("AUX"), std::string("COM1"), std::string("CON"), std::string("NUL.EXE"),
          std::string("lpt1.txt"), ordner + "\\AUX.EXE", std::string("\\\\.\\COM1")}) {
        SCOPED_TRACE(name);
        // An existing file is entered first so that the button is on. Its going off then comes
        // from the device name and is not left over from the turn before.
        xelq.TextSetzen(IdPName, Programm(ordner, "DA.EXE"));
        ASSERT_TRUE(xelq.Verfuegbar(IdAuswertung));
        xelq.TextSetzen(IdPName, name);
        EXPECT_FALSE(xelq.Verfuegbar(IdAuswertung));
    }
    // The window keeps answering, and works on.
    xelq.Analysieren(Programm(ordner, "DA.EXE"));
    EXPECT_EQ(xelq.Text(IdErgLabel), "Aktueller Divisor ist 55");
    EXPECT_EQ(xelq.Schliessen(), 0u);
}

// The analysis describes a file that is no longer there. The correction has to notice this before
// it writes, whether the name is now free or belongs to another file.
TEST(EchtesFenster, NachDerAuswertungErsetzteOderGeloeschteDateiBleibtUnberuehrt) {
    for (bool loeschen : {false, true}) {
        SCOPED_TRACE(loeschen ? "deleted" : "replaced");
        const std::string ordner = TempOrdner();
        const std::string pfad = Programm(ordner, "PROG.EXE");
        TXelq xelq;
        xelq.Analysieren(pfad);
        ASSERT_TRUE(xelq.Verfuegbar(IdKorrigier));
        // Differs from the analysed file in length, 20000 against 30000 bytes, and in content, and
        // has no routine in it.
        const std::string neu(20000, '\x41');
        ::DeleteFileA(pfad.c_str());
        if (!loeschen)
            std::ofstream(pfad, std::ios::binary) << neu;
        xelq.Druecken(IdKorrigier);
        EXPECT_EQ(xelq.Text(IdErgLabel),
                  "Programm-Datei wurde seit der Auswertung ge\xE4ndert, nichts ge\xE4ndert");
        EXPECT_FALSE(xelq.Verfuegbar(IdKorrigier));
        if (loeschen)
            EXPECT_EQ(::GetFileAttributesA(pfad.c_str()), INVALID_FILE_ATTRIBUTES);
        else
            EXPECT_TRUE(Inhalt(pfad) == neu) << "the new file was touched";
        EXPECT_EQ(::GetFileAttributesA((ordner + "\\PROG_.EXE").c_str()), INVALID_FILE_ATTRIBUTES);
        WIN32_FIND_DATAA daten{};
        // Looks for a new file left beside the program under the program's name with .xelq- and an
        // ending. INVALID_HANDLE_VALUE means that no name matches.
        const HANDLE suche = ::FindFirstFileA((ordner + "\\PROG.EXE.xelq-*").c_str(), &daten);
        EXPECT_EQ(suche, INVALID_HANDLE_VALUE) << "a new file was left behind";
        if (suche != INVALID_HANDLE_VALUE)
            ::FindClose(suche);
        EXPECT_EQ(xelq.Schliessen(), 0u);
    }
}

namespace {

// Lists files and subfolders, without the two entries for the folder itself and its parent. A
// folder that cannot be searched gives an empty list.
std::vector<std::string> NamenIn(const std::string& ordner) {
    std::vector<std::string> namen;
    WIN32_FIND_DATAA daten{};
    const HANDLE suche = ::FindFirstFileA((ordner + "\\*").c_str(), &daten);
    if (suche == INVALID_HANDLE_VALUE)
        return namen;
    // FindFirstFile has already delivered the first entry, so the body runs before the next one is
    // fetched.
    do {
        const std::string name = daten.cFileName;
        if (name != "." && name != "..")
            namen.push_back(name);
    } while (::FindNextFileA(suche, &daten));
    ::FindClose(suche);
    // The order of the search is up to the file system; sorted, the list can be compared with a
    // fixed one.
    std::sort(namen.begin(), namen.end());
    return namen;
}

} // namespace

// A link is refused at the analysis, with its target named, and the companion refuses it too.
// Afterwards both folders hold the same names and the target the same bytes as before.
TEST(EchtesFenster, SymbolischerLinkWirdAbgelehntUndNichtsWandert) {
    // games\PROG.EXE -> ../shared/REAL.EXE: Wine would rename the link's target into games.
    const std::string ordner = TempOrdner();
    ::CreateDirectoryA((ordner + "\\games").c_str(), nullptr);
    ::CreateDirectoryA((ordner + "\\shared").c_str(), nullptr);
    const std::string echt = Programm(ordner + "\\shared", "REAL.EXE");
    std::string original = Inhalt(echt);
    // The routine takes up 5000 to 5006, so 5007 is the first byte behind it.
    original.replace(5007, 2, "\xF7\xF1"); // DIV CX behind it: the companion would correct it
    // An MZ header that loads all 30000 bytes: the companion corrects only a program's code.
    original.replace(0, 0x1C, std::string("MZ\x30\x01\x3B\x00", 6) + std::string(0x16, '\0'));
    // The header counts 0x3B = 59 pages of 512 bytes with 0x130 = 304 bytes in the last: 58 * 512
    // + 304 = 30000. This write replaces the plain file made by Programm.
    std::ofstream(echt, std::ios::binary) << original;
    const std::string link = ordner + "\\games\\PROG.EXE";
    // The relative target counts from the folder the link lies in, so it leads out of games and
    // into shared.
    ASSERT_TRUE(UnixVerknuepfungAnlegen("../shared/REAL.EXE", link));

    TXelq xelq;
    xelq.Analysieren(link);
    const std::string text = xelq.Text(IdErgLabel);
    // The message is checked at its beginning and its end. The path between them depends on where
    // the temporary folder lies.
    const std::string anfang = "Programm-Datei ist ein symbolischer Link auf ";
    const std::string ende = "\\shared\\REAL.EXE; das Ziel selbst korrigieren";
    EXPECT_EQ(text.substr(0, anfang.size()), anfang) << text;
    // Guards the substr below: with a shorter text the subtraction would wrap around and substr
    // would throw.
    ASSERT_GT(text.size(), ende.size());
    EXPECT_EQ(text.substr(text.size() - ende.size()), ende) << text;
    EXPECT_FALSE(xelq.Verfuegbar(IdKorrigier));
    EXPECT_EQ(xelq.Schliessen(), 0u);

    // The companion refuses it the same way, and says so in its exit status.
    EXPECT_EQ(Ausfuehren("xelq-cli.exe correct \"" + link + "\""), 1u);
    EXPECT_EQ(NamenIn(ordner + "\\games"), std::vector<std::string>{"PROG.EXE"});
    EXPECT_EQ(NamenIn(ordner + "\\shared"), std::vector<std::string>{"REAL.EXE"});
    EXPECT_TRUE(Inhalt(echt) == original);
}

TEST(EchtesFenster, PunktOderLeerzeichenAmEndeMeintDieselbeDatei) {
    // Windows opens PROG.EXE for "PROG.EXE." and PLAIN.EXE for "PLAIN.EXE ": the backup is
    // named after the file that is meant, and a second correction finds it.
    const std::string ordner = TempOrdner();
    for (const char* name : {"PROG.EXE", "PLAIN.EXE"}) {
        SCOPED_TRACE(name);
        const std::string pfad = Programm(ordner, name);
        const std::string original = Inhalt(pfad);
        // Built from the clean name, without the dot or blank, because the backup must be named
        // after the file that is opened.
        const std::string sicherung = pfad.substr(0, pfad.size() - 4) + "_.EXE";
        // PROG.EXE is entered with a dot behind it, PLAIN.EXE with a blank.
        const std::string getippt = pfad + (std::string(name) == "PROG.EXE" ? "." : " ");
        TXelq xelq;
        // The name as typed, analysed (the divisor found) and corrected: the status line after.
        const auto korrigieren = [&](const std::string& divisor) {
            // Analyses afresh on each call, since a correction switches the button off. The
            // divisor expected is the one in the file before this correction.
            xelq.Analysieren(getippt);
            EXPECT_EQ(xelq.Text(IdErgLabel), "Aktueller Divisor ist " + divisor);
            xelq.Druecken(IdKorrigier);
            return xelq.Text(IdErgLabel);
        };
        EXPECT_EQ(korrigieren("55"),
                  "Programm korrigiert, alte Programm-Datei als " + sicherung + " gesichert");
        EXPECT_TRUE(Inhalt(sicherung) == original);
        // Kept from after the first correction, to show that the refused second one changes
        // nothing.
        const std::string korrigiert = Inhalt(pfad);
        // The analysis now finds 220, which the first run wrote from the untouched divisor field,
        // and the backup made then stops the second run.
        EXPECT_EQ(korrigieren("220"),
                  "Sicherung " + sicherung + " existiert bereits, nichts ge\xE4ndert");
        EXPECT_TRUE(Inhalt(pfad) == korrigiert);
        EXPECT_TRUE(Inhalt(sicherung) == original);
        EXPECT_EQ(xelq.Schliessen(), 0u);
    }
    // A dot sorts before an underscore, so each program precedes its backup. A file with a stray
    // dot or blank in its name would lengthen the list.
    EXPECT_EQ(NamenIn(ordner),
              (std::vector<std::string>{"PLAIN.EXE", "PLAIN_.EXE", "PROG.EXE", "PROG_.EXE"}));
}
