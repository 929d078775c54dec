// The smallest Win32 program with one window: the yardstick for the start-up of xelq.exe.
#include <windows.h>

namespace {

// DefWindowProcA answers WM_CLOSE by destroying the window, which brings WM_DESTROY here. Without
// the quit message the loop would wait on with no window left.
LRESULT CALLBACK Prozedur(HWND fenster, UINT nachricht, WPARAM w, LPARAM l) {
    if (nachricht == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcA(fenster, nachricht, w, l);
}

} // namespace

int WINAPI WinMain(HINSTANCE instanz, HINSTANCE, LPSTR, int zeigen) {
    WNDCLASSA klasse{};
    klasse.lpfnWndProc = Prozedur;
    klasse.hInstance = instanz;
    // The class takes a system colour in place of a brush as its number plus one.
    klasse.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    klasse.lpszClassName = "Minimal";
    ::RegisterClassA(&klasse);
    const HWND fenster = ::CreateWindowExA(0, "Minimal", "Minimal", WS_OVERLAPPEDWINDOW, 304, 202,
                                           597, 182, nullptr, nullptr, instanz, nullptr);
    ::ShowWindow(fenster, zeigen);
    MSG nachricht;
    // Zero means WM_QUIT and -1 an error; both end the loop.
    while (::GetMessageA(&nachricht, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&nachricht);
        ::DispatchMessageA(&nachricht);
    }
    return 0;
}
