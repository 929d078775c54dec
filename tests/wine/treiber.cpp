#include "treiber.h"

#include <stdexcept>

namespace {

struct TSuche {
    DWORD prozess;
    const char* klasse;
    HWND gefunden;
};

BOOL CALLBACK Pruefen(HWND fenster, LPARAM l) {
    auto* suche = reinterpret_cast<TSuche*>(l);
    DWORD prozess = 0;
    ::GetWindowThreadProcessId(fenster, &prozess);
    if (prozess == suche->prozess && Klasse(fenster) == suche->klasse) {
        suche->gefunden = fenster;
        return FALSE;
    }
    return TRUE;
}

HWND FensterDesProzesses(DWORD prozess, const char* klasse) {
    TSuche suche{prozess, klasse, nullptr};
    ::EnumWindows(Pruefen, reinterpret_cast<LPARAM>(&suche));
    return suche.gefunden;
}

BOOL CALLBACK Sammeln(HWND fenster, LPARAM l) {
    reinterpret_cast<std::vector<HWND>*>(l)->push_back(fenster);
    return TRUE;
}

} // namespace

std::string Text(HWND fenster) {
    char puffer[1024] = {};
    ::SendMessageA(fenster, WM_GETTEXT, sizeof puffer, reinterpret_cast<LPARAM>(puffer));
    return puffer;
}

std::wstring TextW(HWND fenster) {
    wchar_t puffer[1024] = {};
    ::SendMessageW(fenster, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(puffer));
    return puffer;
}

std::string Klasse(HWND fenster) {
    char puffer[256] = {};
    ::GetClassNameA(fenster, puffer, sizeof puffer);
    return puffer;
}

std::string OrdnerDesTests() {
    char pfad[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, pfad, MAX_PATH);
    std::string s = pfad;
    return s.substr(0, s.find_last_of('\\'));
}

std::string TempOrdner() {
    char basis[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, basis);
    // Wine reuses process numbers from one run to the next: the clock keeps names apart.
    LARGE_INTEGER jetzt{};
    ::QueryPerformanceCounter(&jetzt);
    const std::string ordner = std::string(basis) + "xelq-ui-" + std::to_string(jetzt.QuadPart);
    ::CreateDirectoryA(ordner.c_str(), nullptr);
    return ordner;
}

TXelq::TXelq(int zeigen, const std::string& programmname) {
    std::string programm = OrdnerDesTests() + "\\..\\xelq.exe";
    if (!programmname.empty()) {
        FKopie = TempOrdner() + "\\" + programmname;
        if (!::CopyFileA(programm.c_str(), FKopie.c_str(), FALSE))
            throw std::runtime_error("copy of xelq.exe");
        programm = FKopie;
    }
    STARTUPINFOA start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESHOWWINDOW;
    start.wShowWindow = static_cast<WORD>(zeigen);
    std::string befehl = "\"" + programm + "\"";
    if (!::CreateProcessA(programm.c_str(), befehl.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &start, &FProzess))
        throw std::runtime_error("xelq.exe does not start");
    ::WaitForInputIdle(FProzess.hProcess, 15000);
    Warten([&] { return (FForm = FensterDesProzesses(FProzess.dwProcessId, "TXELQdelay")); });
    if (FForm == nullptr)
        throw std::runtime_error("no main window");
    // The form clears its fields on first showing, just before it becomes visible: a text set
    // before then would be lost.
    if (zeigen != SW_SHOWMINNOACTIVE && zeigen != SW_SHOWMINIMIZED && zeigen != SW_MINIMIZE)
        Warten([&] { return ::IsWindowVisible(FForm) != FALSE; });
}

TXelq::~TXelq() {
    if (::WaitForSingleObject(FProzess.hProcess, 0) == WAIT_TIMEOUT) {
        ::TerminateProcess(FProzess.hProcess, 99);
        ::WaitForSingleObject(FProzess.hProcess, 5000);
    }
    ::CloseHandle(FProzess.hThread);
    ::CloseHandle(FProzess.hProcess);
    if (!FKopie.empty())
        ::DeleteFileA(FKopie.c_str());
}

HWND TXelq::Fokus() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    ::GetGUIThreadInfo(FProzess.dwThreadId, &info);
    return info.hwndFocus;
}

HWND TXelq::Anwendungsfenster() const {
    return FensterDesProzesses(FProzess.dwProcessId, "TApplication");
}

void TXelq::TextSetzen(int id, const std::string& text) {
    ::SendMessageA(Control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void TXelq::Tippen(int id, const std::wstring& text) {
    for (wchar_t zeichen : text)
        ::SendMessageW(Control(id), WM_CHAR, zeichen, 1);
}

void TXelq::Druecken(int id) {
    ::SendMessageA(Control(id), BM_CLICK, 0, 0);
}

void TXelq::DrueckenSpaeter(int id) {
    ::PostMessageA(Control(id), BM_CLICK, 0, 0);
}

HWND TXelq::Fehlerbox(DWORD millisekunden) const {
    HWND box = nullptr;
    Warten([&] { return (box = FensterDesProzesses(FProzess.dwProcessId, "#32770")); },
           millisekunden);
    return box;
}

bool TXelq::DialogBestaetigen(const std::wstring& datei) {
    const HWND dialog = Fehlerbox(); // the open dialog is a dialog box as well
    if (dialog == nullptr)
        return false;
    // The name box of the Explorer-style dialog (a combo box), or of the older one, once the
    // dialog has made it.
    HWND name = nullptr;
    Warten([&] {
        for (int id : {0x47C, 0x480})
            if ((name = ::GetDlgItem(dialog, id)) != nullptr && ::IsWindowVisible(name))
                return true;
        return false;
    });
    if (name == nullptr || !::SetWindowTextW(name, datei.c_str()))
        return false;
    ::SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    return Warten([&] { return !::IsWindow(dialog); });
}

std::vector<HWND> KindFenster(HWND fenster) {
    std::vector<HWND> kinder;
    ::EnumChildWindows(fenster, Sammeln, reinterpret_cast<LPARAM>(&kinder));
    return kinder;
}

DWORD TXelq::Schliessen() {
    ::PostMessageA(FForm, WM_CLOSE, 0, 0);
    DWORD code = 12345;
    if (::WaitForSingleObject(FProzess.hProcess, 15000) == WAIT_OBJECT_0)
        ::GetExitCodeProcess(FProzess.hProcess, &code);
    return code;
}
