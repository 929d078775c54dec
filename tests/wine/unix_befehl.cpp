// Unix programs run from a Windows program under Wine: Wine starts /bin/sh but does not wait
// for it, so the command goes into a script that leaves its exit status in a file, written
// under another name first and renamed when whole.
#include <windows.h>

#include <fstream>
#include <string>

#include "unix_befehl.h"

namespace {

std::wstring Breit(const std::string& utf8) {
    const int n =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring breit(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &breit[0], n);
    return breit;
}

std::string Schmal(const std::wstring& breit) {
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, breit.data(), static_cast<int>(breit.size()),
                                        nullptr, 0, nullptr, nullptr);
    std::string schmal(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, breit.data(), static_cast<int>(breit.size()), &schmal[0], n,
                          nullptr, nullptr);
    return schmal;
}

} // namespace

std::string UnixPfad(const std::string& pfad) {
    using TAufruf = char*(__cdecl*)(LPCWSTR);
    const auto aufruf = reinterpret_cast<TAufruf>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (aufruf == nullptr)
        return "";
    char* text = aufruf(Breit(pfad).c_str());
    if (text == nullptr)
        return "";
    std::string ergebnis = text;
    ::HeapFree(::GetProcessHeap(), 0, text);
    return ergebnis;
}

int UnixBefehl(const std::string& befehl) {
    static int nummer = 0;
    wchar_t ordner[MAX_PATH];
    if (::GetTempPathW(MAX_PATH, ordner) == 0)
        return -1;
    const std::string basis = Schmal(ordner) + "xelq-befehl-" +
                              std::to_string(::GetCurrentProcessId()) + "-" +
                              std::to_string(++nummer);
    const std::string skript = basis + ".sh", status = basis + ".status";
    const std::string unixStatus = UnixPfad(status), unixSkript = UnixPfad(skript);
    if (unixStatus.empty() || unixSkript.empty())
        return -1;
    {
        std::ofstream aus(Breit(skript).c_str(), std::ios::binary);
        // Wine hands its Windows PATH on; the programs are found in the Unix one.
        aus << "PATH=/usr/local/bin:/usr/bin:/bin; export PATH\n"
            << "(" << befehl << ")\n"
            << "echo $? > '" << unixStatus << ".neu' && mv '" << unixStatus << ".neu' '"
            << unixStatus << "'\n";
        if (!aus)
            return -1;
    }
    std::string zeile = "/bin/sh '" + unixSkript + "'";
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
        std::ifstream ein(Breit(status).c_str());
        if (ein >> ergebnis)
            break;
        ::Sleep(10);
    }
    ::DeleteFileW(Breit(skript).c_str());
    ::DeleteFileW(Breit(status).c_str());
    return ergebnis;
}
