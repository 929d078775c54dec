// Unix programs run from a Windows program under Wine: Wine starts /bin/sh but does not wait
// for it, so the command goes into a script, and the shell that runs it leaves its exit status
// in a file, written under another name first and renamed when whole.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "breit_utf8.h"
#include "unix_befehl.h"

namespace fs = std::filesystem;

std::string UnixPfad(const std::string& pfad) {
    using TAufruf = char*(__cdecl*)(LPCWSTR);
    const auto aufruf = reinterpret_cast<TAufruf>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (aufruf == nullptr)
        return "";
    char* text = aufruf(BreitAusUtf8(pfad).c_str());
    if (text == nullptr)
        return "";
    std::string ergebnis = text;
    ::HeapFree(::GetProcessHeap(), 0, text);
    return ergebnis;
}

int UnixBefehl(const std::string& befehl) {
    static std::random_device zufall;
    std::error_code fehler;
    const fs::path ordner = fs::temp_directory_path(fehler);
    fs::create_directories(ordner, fehler);
    const std::string basis = (ordner / ("xelq-befehl-" + std::to_string(zufall()))).u8string();
    const std::string skript = basis + ".sh", status = basis + ".status";
    const std::string unixStatus = UnixPfad(status), unixSkript = UnixPfad(skript);
    if (unixStatus.empty() || unixSkript.empty())
        return -1;
    {
        std::ofstream aus(fs::u8path(skript), std::ios::binary);
        // Wine hands its Windows PATH on; the programs are found in the Unix one, the
        // file systems' tools in its sbin folders. The command reads nothing.
        aus << "PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin; export PATH\n(\n"
            << befehl << "\n) </dev/null\n";
        if (!aus)
            return -1;
    }
    std::string zeile = "/bin/sh -c \"/bin/sh '" + unixSkript + "'; echo $? > '" + unixStatus +
                        ".neu' && mv '" + unixStatus + ".neu' '" + unixStatus + "'\"";
    STARTUPINFOA start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION prozess{};
    if (!::CreateProcessA("/bin/sh", &zeile[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &start, &prozess))
        return -1;
    ::CloseHandle(prozess.hThread);
    ::CloseHandle(prozess.hProcess);
    int ergebnis = -1;
    for (int mal = 0; mal < 12000; ++mal) { // two minutes at most
        std::ifstream ein(fs::u8path(status));
        if (ein >> ergebnis)
            break;
        ::Sleep(10);
    }
    fs::remove(fs::u8path(skript), fehler);
    fs::remove(fs::u8path(status), fehler);
    return ergebnis;
}
