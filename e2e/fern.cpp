// xelq-fern: drives and reads the real xelq.exe from outside, for the end-to-end scripts.
//
//   xelq-fern zustand                  the running window's controls: name, available,
//                                      place and size on the screen, text; the focus and
//                                      an error box, if one is up
//   xelq-fern ok                       presses OK in the error box
//   xelq-fern schliessen               closes the running window, prints the exit code
//   xelq-fern korrigieren PFAD DIVISOR starts xelq.exe, analyses PFAD and corrects it
//   xelq-fern fokus-abwarten NAME      waits up to 30 s until the control NAME has the focus,
//                                      then prints what the result line showed at that moment
//   xelq-fern messen-auswertung PFAD   milliseconds from the click on "Auswertung" to the
//                                      verdict, in a fresh xelq.exe
//   xelq-fern messen-boden BODEN PFAD  the same for the floor program, which does only the
//                                      required calls
//   xelq-fern messen-korrektur PFAD DIVISOR
//                                      milliseconds from the click on "Korrigieren" to its
//                                      result, after an analysis, in a fresh xelq.exe
//   xelq-fern messen-boden-korrektur BODEN PFAD
//                                      the same for the floor program
//   xelq-fern messen-start PROGRAMM KLASSE
//                                      milliseconds from the start of PROGRAMM to its
//                                      visible window of class KLASSE
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "treiber.h"

namespace {

const char* const Namen[] = {"PName",    "Label1",  "Auswertung", "Korrigier", "Label2",
                             "ErgLabel", "Divisor", "Label4",     "Label5",    "BitBtn3"};

HWND LaufendesFenster() {
    HWND form = nullptr;
    Warten([&] { return (form = ::FindWindowA("TXELQdelay", nullptr)) != nullptr; });
    return form;
}

void Zeile(const char* name, HWND fenster) {
    RECT r{};
    ::GetWindowRect(fenster, &r);
    std::printf("%s\t%d\t%ld\t%ld\t%ld\t%ld\t%s\n", name, ::IsWindowEnabled(fenster) ? 1 : 0,
                r.left, r.top, r.right - r.left, r.bottom - r.top, Text(fenster).c_str());
}

BOOL CALLBACK BoxSuchen(HWND fenster, LPARAM l) {
    if (Klasse(fenster) == "#32770" && ::IsWindowVisible(fenster)) {
        *reinterpret_cast<HWND*>(l) = fenster;
        return FALSE;
    }
    return TRUE;
}

HWND Fehlerbox() {
    HWND box = nullptr;
    ::EnumWindows(BoxSuchen, reinterpret_cast<LPARAM>(&box));
    return box;
}

int Zustand() {
    const HWND form = LaufendesFenster();
    if (form == nullptr)
        return 1;
    Zeile("Form", form);
    for (int i = 0; i < 10; ++i)
        Zeile(Namen[i], ::GetDlgItem(form, IdPName + i));
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(form, nullptr), &info);
    for (int i = 0; i < 10; ++i)
        if (info.hwndFocus == ::GetDlgItem(form, IdPName + i))
            std::printf("Fokus\t%s\n", Namen[i]);
    if (const HWND box = Fehlerbox()) {
        Zeile("Fehlerbox", box);
        for (HWND kind : KindFenster(box))
            if (Klasse(kind) == "Static" && !Text(kind).empty())
                std::printf("Fehlertext\t%s\n", Text(kind).c_str());
    }
    return 0;
}

int FokusAbwarten(const char* name) {
    const HWND form = LaufendesFenster();
    if (form == nullptr)
        return 1;
    int id = -1;
    for (int i = 0; i < 10; ++i)
        if (std::strcmp(Namen[i], name) == 0)
            id = IdPName + i;
    const HWND ziel = ::GetDlgItem(form, id);
    const DWORD faden = ::GetWindowThreadProcessId(form, nullptr);
    // Polled from outside: the focus is read from the window manager's state and the
    // result line at the same instant, without waiting for the window to answer first.
    for (int runde = 0; runde < 30000; ++runde) {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        ::GetGUIThreadInfo(faden, &info);
        if (ziel != nullptr && info.hwndFocus == ziel) {
            std::printf("Fokus\t%s\t%s\n", name, Text(::GetDlgItem(form, IdErgLabel)).c_str());
            return 0;
        }
        ::Sleep(1);
    }
    return 1;
}

int Ok() {
    const HWND box = Fehlerbox();
    if (box == nullptr)
        return 1;
    ::SendMessageA(box, WM_COMMAND, IDOK, 0);
    return 0;
}

int Schliessen() {
    const HWND form = LaufendesFenster();
    if (form == nullptr)
        return 1;
    DWORD id = 0;
    ::GetWindowThreadProcessId(form, &id);
    const HANDLE prozess = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, id);
    ::PostMessageA(form, WM_CLOSE, 0, 0);
    DWORD code = 12345;
    if (prozess != nullptr && ::WaitForSingleObject(prozess, 15000) == WAIT_OBJECT_0)
        ::GetExitCodeProcess(prozess, &code);
    if (prozess != nullptr)
        ::CloseHandle(prozess);
    std::printf("Exitcode\t%lu\n", code);
    return code == 0 ? 0 : 1;
}

int Korrigieren(const char* pfad, const char* divisor) {
    TXelq xelq;
    xelq.TextSetzen(IdPName, pfad);
    if (!xelq.Verfuegbar(IdAuswertung)) {
        std::printf("Auswertung nicht verfuegbar\n");
        return 1;
    }
    xelq.Druecken(IdAuswertung);
    std::printf("Urteil\t%s\n", xelq.Text(IdErgLabel).c_str());
    if (!xelq.Verfuegbar(IdKorrigier))
        return 1;
    xelq.TextSetzen(IdDivisor, divisor);
    xelq.Druecken(IdKorrigier);
    std::printf("Ergebnis\t%s\n", xelq.Text(IdErgLabel).c_str());
    std::printf("Exitcode\t%lu\n", xelq.Schliessen());
    return 0;
}

double Millisekunden(const LARGE_INTEGER& von, const LARGE_INTEGER& bis) {
    LARGE_INTEGER frequenz{};
    ::QueryPerformanceFrequency(&frequenz);
    return 1000.0 * static_cast<double>(bis.QuadPart - von.QuadPart) /
           static_cast<double>(frequenz.QuadPart);
}

int MessenAuswertung(const char* pfad) {
    TXelq xelq;
    xelq.TextSetzen(IdPName, pfad);
    LARGE_INTEGER von{}, bis{};
    ::QueryPerformanceCounter(&von);
    xelq.Druecken(IdAuswertung); // returns once the click has been handled: the verdict shows
    ::QueryPerformanceCounter(&bis);
    std::printf("%.1f\t%s\n", Millisekunden(von, bis), xelq.Text(IdErgLabel).c_str());
    xelq.Schliessen();
    return 0;
}

int MessenKorrektur(const char* pfad, const char* divisor) {
    TXelq xelq;
    xelq.Analysieren(pfad);
    xelq.TextSetzen(IdDivisor, divisor);
    LARGE_INTEGER von{}, bis{};
    ::QueryPerformanceCounter(&von);
    xelq.Druecken(IdKorrigier);
    ::QueryPerformanceCounter(&bis);
    std::printf("%.1f\t%s\n", Millisekunden(von, bis), xelq.Text(IdErgLabel).c_str());
    xelq.Schliessen();
    return 0;
}

// The floor program's buttons: 1 its analysis, 2 its correction (after an analysis).
int MessenBoden(const char* boden, const char* pfad, bool korrektur) {
    STARTUPINFOA start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION prozess{};
    std::string befehl = std::string("\"") + boden + "\" " + pfad;
    if (!::CreateProcessA(boden, befehl.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &start, &prozess))
        return 1;
    ::WaitForInputIdle(prozess.hProcess, 15000);
    HWND fenster = nullptr;
    Warten([&] { return (fenster = ::FindWindowA("Boden", nullptr)) != nullptr; });
    const HWND auswertung = ::GetDlgItem(fenster, 1);
    HWND knopf = auswertung;
    if (korrektur) {
        ::SendMessageA(auswertung, BM_CLICK, 0, 0);
        knopf = ::GetDlgItem(fenster, 2);
    }
    LARGE_INTEGER von{}, bis{};
    ::QueryPerformanceCounter(&von);
    ::SendMessageA(knopf, BM_CLICK, 0, 0);
    ::QueryPerformanceCounter(&bis);
    std::printf("%.1f\t%s\n", Millisekunden(von, bis), Text(fenster).c_str());
    ::PostMessageA(fenster, WM_CLOSE, 0, 0);
    ::WaitForSingleObject(prozess.hProcess, 15000);
    ::CloseHandle(prozess.hThread);
    ::CloseHandle(prozess.hProcess);
    return 0;
}

int MessenStart(const char* programm, const char* klasse) {
    STARTUPINFOA start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION prozess{};
    std::string befehl = std::string("\"") + programm + "\"";
    LARGE_INTEGER von{}, bis{};
    ::QueryPerformanceCounter(&von);
    if (!::CreateProcessA(programm, befehl.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &start, &prozess))
        return 1;
    HWND fenster = nullptr;
    while (!(fenster = ::FindWindowA(klasse, nullptr)) || !::IsWindowVisible(fenster))
        ::Sleep(1);
    ::QueryPerformanceCounter(&bis);
    std::printf("%.1f\n", Millisekunden(von, bis));
    ::PostMessageA(fenster, WM_CLOSE, 0, 0);
    ::WaitForSingleObject(prozess.hProcess, 15000);
    ::CloseHandle(prozess.hThread);
    ::CloseHandle(prozess.hProcess);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string befehl = argc > 1 ? argv[1] : "";
    try {
        if (befehl == "zustand")
            return Zustand();
        if (befehl == "fokus-abwarten" && argc == 3)
            return FokusAbwarten(argv[2]);
        if (befehl == "ok")
            return Ok();
        if (befehl == "schliessen")
            return Schliessen();
        if (befehl == "korrigieren" && argc == 4)
            return Korrigieren(argv[2], argv[3]);
        if (befehl == "messen-auswertung" && argc == 3)
            return MessenAuswertung(argv[2]);
        if (befehl == "messen-boden" && argc == 4)
            return MessenBoden(argv[2], argv[3], false);
        if (befehl == "messen-korrektur" && argc == 4)
            return MessenKorrektur(argv[2], argv[3]);
        if (befehl == "messen-boden-korrektur" && argc == 4)
            return MessenBoden(argv[2], argv[3], true);
        if (befehl == "messen-start" && argc == 4)
            return MessenStart(argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "xelq-fern: %s\n", e.what());
        return 2;
    }
    std::fprintf(stderr, "usage: see the head of e2e/fern.cpp\n");
    return 2;
}
