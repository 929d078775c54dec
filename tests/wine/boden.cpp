// The floor for the window's analysis and correction: a window that does only what they
// require, nothing more. A click on "Auswertung" reads the file named on its command line in
// blocks of 10240 bytes, each into a block of its own, then searches the blocks, with one
// message check per block. A click on "Korrigieren" then does the least a correction that
// keeps the program safe can do: the image written into a new file with the program's times,
// flushed; the program read once more and compared; the program linked to its backup name and
// its name removed, the new file linked to the program's name and its own removed; the folder
// flushed once. Message checks once per block as well. The message check is the cheapest that
// is legal: the queue's state first, the dispatch loop only when something waits.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr DWORD Blockdaten = 10240;

std::string Datei;
std::vector<unsigned char*> Bloecke;
std::vector<DWORD> Laengen;

void Nachrichten() {
    if (HIWORD(::GetQueueStatus(QS_ALLINPUT)) == 0)
        return;
    MSG nachricht;
    while (::PeekMessageA(&nachricht, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&nachricht);
        ::DispatchMessageA(&nachricht);
    }
}

void Freigeben() {
    for (unsigned char* block : Bloecke)
        std::free(block);
    Bloecke.clear();
    Laengen.clear();
}

int Analyse() {
    Freigeben();
    const HANDLE datei = ::CreateFileA(Datei.c_str(), GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD n = 0;
    do {
        Nachrichten();
        auto* block = static_cast<unsigned char*>(std::malloc(Blockdaten + 6));
        ::ReadFile(datei, block, Blockdaten, &n, nullptr);
        if (!Bloecke.empty())
            std::memcpy(Bloecke.back() + Blockdaten, block, 6);
        Bloecke.push_back(block);
        Laengen.push_back(n);
    } while (n != 0);
    ::CloseHandle(datei);
    int anzahl = 0;
    for (size_t b = 0; b < Bloecke.size(); ++b) {
        Nachrichten();
        const unsigned char* p = Bloecke[b];
        const unsigned char* ende = p + Laengen[b];
        while ((p = static_cast<const unsigned char*>(std::memchr(p, 0xF7, ende - p))) != nullptr) {
            if (std::memcmp(p, "\xF7\xD0\xF7\xD2\xB9", 5) == 0)
                ++anzahl;
            ++p;
        }
    }
    return anzahl;
}

bool Korrektur() {
    const std::string neu = Datei + ".neu";
    const size_t punkt = Datei.rfind('.');
    const std::string sicherung = Datei.substr(0, punkt) + "_" + Datei.substr(punkt);
    FILETIME zugegriffen{}, geaendert{};
    const HANDLE ein = ::CreateFileA(Datei.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ::GetFileTime(ein, nullptr, &zugegriffen, &geaendert);
    const HANDLE aus = ::CreateFileA(neu.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    bool gut = aus != INVALID_HANDLE_VALUE;
    for (size_t b = 0; gut && b < Bloecke.size() && Laengen[b] != 0; ++b) {
        Nachrichten();
        DWORD w = 0;
        gut = ::WriteFile(aus, Bloecke[b], Laengen[b], &w, nullptr) && w == Laengen[b];
    }
    gut = gut && ::SetFileTime(aus, nullptr, &zugegriffen, &geaendert) && ::FlushFileBuffers(aus);
    ::CloseHandle(aus);
    std::vector<unsigned char> block(Blockdaten);
    for (size_t b = 0; gut && b < Bloecke.size(); ++b) {
        Nachrichten();
        DWORD n = 0;
        gut = ::ReadFile(ein, block.data(), Blockdaten, &n, nullptr) && n == Laengen[b] &&
              std::memcmp(block.data(), Bloecke[b], n) == 0;
    }
    ::CloseHandle(ein);
    gut = gut && ::CreateHardLinkA(sicherung.c_str(), Datei.c_str(), nullptr) &&
          ::DeleteFileA(Datei.c_str()) && ::CreateHardLinkA(Datei.c_str(), neu.c_str(), nullptr) &&
          ::DeleteFileA(neu.c_str());
    const std::string ordner = Datei.substr(0, Datei.find_last_of('\\') + 1);
    const HANDLE h = ::CreateFileA(ordner.c_str(), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    gut = gut && ::FlushFileBuffers(h);
    ::CloseHandle(h);
    return gut;
}

LRESULT CALLBACK Prozedur(HWND fenster, UINT nachricht, WPARAM w, LPARAM l) {
    if (nachricht == WM_COMMAND && HIWORD(w) == BN_CLICKED) {
        if (LOWORD(w) == 1)
            ::SetWindowTextA(fenster, Analyse() == 1 ? "gefunden" : "nicht gefunden");
        else
            ::SetWindowTextA(fenster, Korrektur() ? "korrigiert" : "nicht korrigiert");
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
    ::CreateWindowExA(0, "BUTTON", "Korrigieren", WS_CHILD | WS_VISIBLE, 10, 45, 161, 25, fenster,
                      reinterpret_cast<HMENU>(2), instanz, nullptr);
    ::ShowWindow(fenster, zeigen);
    MSG nachricht;
    while (::GetMessageA(&nachricht, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&nachricht);
        ::DispatchMessageA(&nachricht);
    }
    Freigeben();
    return 0;
}
