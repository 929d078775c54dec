// The application: its zero-size window with the task-bar entry, the message loop, message
// processing on request, and the error box.
#include <windows.h>

#include <string>
#include <vector>

#include "forms.h"
#include "intern.h"
#include "win32/breit.h"

namespace Win32 {

HINSTANCE Instanz() {
    return ::GetModuleHandleW(nullptr);
}

HICON Symbol() {
    HICON symbol = ::LoadIconW(Instanz(), L"MAINICON");
    return symbol != nullptr ? symbol
                             : ::LoadIconW(nullptr, MAKEINTRESOURCEW(32512)); // IDI_APPLICATION
}

int FormZeigeart = SW_SHOWNORMAL;

LRESULT Behandelt(HWND fenster, UINT nachricht, WPARAM w, LPARAM l,
                  bool (*handhaben)(HWND, UINT, WPARAM, LPARAM, LRESULT&)) {
    LRESULT ergebnis = 0;
    bool erledigt = false;
    if (Application != nullptr)
        Application->Behandeln([&] { erledigt = handhaben(fenster, nachricht, w, l, ergebnis); });
    return erledigt ? ergebnis : ::DefWindowProcW(fenster, nachricht, w, l);
}

void KlasseAnmelden(const wchar_t* name, WNDPROC prozedur) {
    WNDCLASSEXW klasse{};
    if (::GetClassInfoExW(Instanz(), name, &klasse))
        return;
    klasse.cbSize = sizeof klasse;
    klasse.lpfnWndProc = prozedur;
    klasse.hInstance = Instanz();
    klasse.hIcon = Symbol();
    klasse.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    klasse.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    klasse.lpszClassName = name;
    ::RegisterClassExW(&klasse);
}

void AnwendungMinimieren() {
    if (Application->MainForm != nullptr && Application->MainForm->Nativ != nullptr)
        ::ShowWindow(Fenster(*Application->MainForm), SW_HIDE);
    ::ShowWindow(Anwendungsfenster(), SW_MINIMIZE);
}

void AnwendungWiederherstellen() {
    ::ShowWindow(Anwendungsfenster(), SW_RESTORE);
    if (Application->MainForm != nullptr)
        Application->MainForm->Show();
}

} // namespace Win32

namespace {

using namespace Win32;

// How the process was asked to show its window.
int Startwunsch() {
    STARTUPINFOW info{};
    info.cb = sizeof info;
    ::GetStartupInfoW(&info);
    return (info.dwFlags & STARTF_USESHOWWINDOW) != 0 ? info.wShowWindow : SW_SHOWNORMAL;
}

bool Minimiert(int wunsch) {
    return wunsch == SW_SHOWMINNOACTIVE || wunsch == SW_SHOWMINIMIZED || wunsch == SW_MINIMIZE;
}

bool AnwendungNachricht(HWND, UINT nachricht, WPARAM w, LPARAM, LRESULT&) {
    switch (nachricht) {
    case WM_SYSCOMMAND:
        switch (w & 0xFFF0) {
        case SC_RESTORE:
            AnwendungWiederherstellen();
            return true;
        case SC_MINIMIZE:
            AnwendungMinimieren();
            return true;
        case SC_CLOSE:
            if (Application->MainForm != nullptr)
                Application->MainForm->Close();
            return true;
        default:
            return false;
        }
    case WM_CLOSE:
        if (Application->MainForm != nullptr)
            Application->MainForm->Close();
        return true;
    default:
        return false;
    }
}

LRESULT CALLBACK AnwendungsProzedur(HWND fenster, UINT nachricht, WPARAM w, LPARAM l) {
    return Behandelt(fenster, nachricht, w, l, AnwendungNachricht);
}

HWND AnwendungsHandle = nullptr; // made with the first form, destroyed with the application

void Verteilen(MSG& nachricht) {
    if (Application->MainForm != nullptr && Application->MainForm->Nativ != nullptr &&
        ::IsDialogMessageW(Win32::Fenster(*Application->MainForm), &nachricht))
        return;
    ::TranslateMessage(&nachricht);
    ::DispatchMessageW(&nachricht);
}

BOOL CALLBACK Sperren(HWND fenster, LPARAM liste) {
    if (::IsWindowVisible(fenster) && ::IsWindowEnabled(fenster)) {
        ::EnableWindow(fenster, FALSE);
        reinterpret_cast<std::vector<HWND>*>(liste)->push_back(fenster);
    }
    return TRUE;
}

} // namespace

HWND Win32::Anwendungsfenster() {
    if (AnwendungsHandle == nullptr) {
        KlasseAnmelden(L"TApplication", AnwendungsProzedur);
        AnwendungsHandle = ::CreateWindowExW(
            0, L"TApplication", Application != nullptr ? Breit(Application->Title).c_str() : L"",
            WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
            ::GetSystemMetrics(SM_CXSCREEN) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr,
            nullptr, Instanz(), nullptr);
    }
    return AnwendungsHandle;
}

void TApplication::Run() {
    const int wunsch = Startwunsch();
    if (MainForm != nullptr) {
        if (Minimiert(wunsch)) {
            // Only the task-bar entry shows; the form appears when the user restores it.
            ::ShowWindow(Anwendungsfenster(), SW_SHOWMINNOACTIVE);
        } else {
            // The form first, which the user waits for; the task-bar entry right after it.
            FormZeigeart = wunsch == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
            MainForm->Show();
            ::ShowWindow(Anwendungsfenster(), SW_SHOWNOACTIVATE);
        }
    }
    MSG nachricht;
    while (!Terminated) {
        // Before the loop waits, every label shows its latest caption.
        if (!::PeekMessageW(&nachricht, nullptr, 0, 0, PM_NOREMOVE))
            BeschriftungenNachtragen(true);
        const BOOL ergebnis = ::GetMessageW(&nachricht, nullptr, 0, 0);
        if (ergebnis == 0 || ergebnis == -1)
            break;
        Verteilen(nachricht);
    }
    Terminated = true;
    // The end: hide what the application owns, then the forms go with the application.
    ::ShowWindow(Anwendungsfenster(), SW_HIDE);
}

void TApplication::ProcessMessages() {
    ProcessMessages(nullptr);
}

void TApplication::ProcessMessages(const std::function<void()>& vorEingaben) {
    BeschriftungenNachtragen(false);
    // The queue's state first: one call, which also takes in the input the window system
    // holds, and when nothing waits that is all it costs. The loops of the engine ask once per
    // block, and mostly nothing waits.
    const UINT wartend = HIWORD(::GetQueueStatus(QS_ALLINPUT));
    if (wartend == 0)
        return;
    // Sent messages are taken by every call; the filter leaves out only the input.
    UINT filter = 0;
    if (vorEingaben) {
        if ((wartend & QS_INPUT) != 0)
            vorEingaben();
        else
            filter = PM_QS_SENDMESSAGE | PM_QS_POSTMESSAGE | PM_QS_PAINT;
    }
    MSG nachricht;
    while (::PeekMessageW(&nachricht, nullptr, 0, 0, PM_REMOVE | filter)) {
        if (nachricht.message == WM_QUIT)
            Terminated = true;
        else
            Verteilen(nachricht);
    }
}

uint32_t TApplication::Millisekunden() const {
    return ::GetTickCount();
}

void TApplication::Terminate() {
    ::PostQuitMessage(0);
}

void TApplication::NativFehlerbox(const std::string& text) {
    // While the box is up the tool's windows take no input; afterwards the window that was
    // active is active again.
    BeschriftungenNachtragen(true);
    const HWND aktiv = ::GetActiveWindow();
    std::vector<HWND> gesperrt;
    ::EnumThreadWindows(::GetCurrentThreadId(), Sperren, reinterpret_cast<LPARAM>(&gesperrt));
    ::MessageBoxW(Anwendungsfenster(), Breit(text).c_str(), Breit(Title).c_str(),
                  MB_ICONERROR | MB_OK);
    for (HWND fenster : gesperrt)
        ::EnableWindow(fenster, TRUE);
    if (aktiv != nullptr && ::IsWindow(aktiv))
        ::SetActiveWindow(aktiv);
}

void TApplication::NativEnde() {
    if (AnwendungsHandle != nullptr)
        ::DestroyWindow(AnwendungsHandle);
    AnwendungsHandle = nullptr;
}

std::string TApplication::NativProgrammpfad() {
    // A long path needs more room than MAX_PATH; the call says when it had too little.
    std::wstring pfad(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, pfad.data(), static_cast<DWORD>(pfad.size()));
        if (n < pfad.size()) {
            pfad.resize(n);
            return Schmal(pfad);
        }
        pfad.resize(pfad.size() * 2);
    }
}

void StartfehlerMelden(const std::string& text) {
    ::MessageBoxW(nullptr, Breit(text).c_str(), L"XELQ", MB_ICONERROR | MB_OK);
}
