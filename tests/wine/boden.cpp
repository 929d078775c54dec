// The floor for the window's analysis: a window that does only what the analysis requires,
// nothing more. A click on its button reads the file named on its command line in blocks of
// 10240 bytes, each into a block of its own, with one message processing per block, then
// searches the blocks with one message processing per block. The message processing is the
// cheapest that is legal: the queue's state first, the dispatch loop only when something
// waits.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char* Datei = "";

void Nachrichten() {
    if (HIWORD(::GetQueueStatus(QS_ALLINPUT)) == 0)
        return;
    MSG nachricht;
    while (::PeekMessageA(&nachricht, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&nachricht);
        ::DispatchMessageA(&nachricht);
    }
}

int Analyse() {
    std::vector<unsigned char*> bloecke;
    const HANDLE datei =
        ::CreateFileA(Datei, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD n = 0;
    std::vector<DWORD> laengen;
    do {
        Nachrichten();
        auto* block = static_cast<unsigned char*>(std::malloc(10246));
        ::ReadFile(datei, block, 10240, &n, nullptr);
        if (!bloecke.empty())
            std::memcpy(bloecke.back() + 10240, block, 6);
        bloecke.push_back(block);
        laengen.push_back(n);
    } while (n != 0);
    ::CloseHandle(datei);
    int anzahl = 0;
    for (size_t b = 0; b < bloecke.size(); ++b) {
        Nachrichten();
        const unsigned char* p = bloecke[b];
        const unsigned char* ende = p + laengen[b];
        while ((p = static_cast<const unsigned char*>(std::memchr(p, 0xF7, ende - p))) != nullptr) {
            if (std::memcmp(p, "\xF7\xD0\xF7\xD2\xB9", 5) == 0)
                ++anzahl;
            ++p;
        }
    }
    for (unsigned char* block : bloecke)
        std::free(block);
    return anzahl;
}

LRESULT CALLBACK Prozedur(HWND fenster, UINT nachricht, WPARAM w, LPARAM l) {
    if (nachricht == WM_COMMAND && HIWORD(w) == BN_CLICKED) {
        ::SetWindowTextA(fenster, Analyse() == 1 ? "gefunden" : "nicht gefunden");
        return 0;
    }
    if (nachricht == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcA(fenster, nachricht, w, l);
}

} // namespace

int WINAPI WinMain(HINSTANCE instanz, HINSTANCE, LPSTR zeile, int zeigen) {
    Datei = zeile;
    WNDCLASSA klasse{};
    klasse.lpfnWndProc = Prozedur;
    klasse.hInstance = instanz;
    klasse.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    klasse.lpszClassName = "Boden";
    ::RegisterClassA(&klasse);
    const HWND fenster = ::CreateWindowExA(0, "Boden", "Boden", WS_OVERLAPPEDWINDOW, 304, 202, 597,
                                           182, nullptr, nullptr, instanz, nullptr);
    ::CreateWindowExA(0, "BUTTON", "Auswertung", WS_CHILD | WS_VISIBLE, 10, 10, 161, 25, fenster,
                      reinterpret_cast<HMENU>(1), instanz, nullptr);
    ::ShowWindow(fenster, zeigen);
    MSG nachricht;
    while (::GetMessageA(&nachricht, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&nachricht);
        ::DispatchMessageA(&nachricht);
    }
    return 0;
}
