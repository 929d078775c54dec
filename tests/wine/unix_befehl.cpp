// Wine starts Unix programs but does not wait for them: the shell leaves the command's exit
// status in a file when it is done.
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

bool Da(const std::string& pfad) {
    return ::GetFileAttributesW(Breit(pfad).c_str()) != INVALID_FILE_ATTRIBUTES;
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
    static int zaehler = 0;
    char ordner[MAX_PATH + 1];
    const DWORD n = ::GetTempPathA(sizeof ordner, ordner);
    if (n == 0 || n > MAX_PATH)
        return -1;
    const std::string stamm = std::string(ordner) + "xelq-befehl-" +
                              std::to_string(::GetCurrentProcessId()) + "-" +
                              std::to_string(++zaehler);
    const std::string skript = stamm + ".sh", status = stamm + ".status";
    const std::string unixSkript = UnixPfad(skript), unixStatus = UnixPfad(status);
    if (unixSkript.empty() || unixStatus.empty())
        return -1;
    {
        std::ofstream aus(skript, std::ios::binary | std::ios::trunc);
        aus << "export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin\n(\n"
            << befehl << "\n) </dev/null\necho $? > '" << unixStatus << ".neu'\nmv '" << unixStatus
            << ".neu' '" << unixStatus << "'\n";
        if (!aus.good())
            return -1;
    }
    std::string zeile = "/bin/sh \"" + unixSkript + "\"";
    STARTUPINFOA start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION prozess{};
    if (!::CreateProcessA("/bin/sh", &zeile[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &start, &prozess)) {
        ::DeleteFileA(skript.c_str());
        return -1;
    }
    ::CloseHandle(prozess.hThread);
    ::CloseHandle(prozess.hProcess);
    int ergebnis = -1;
    for (int mal = 0; mal < 12000; ++mal) { // two minutes
        if (Da(status)) {
            std::ifstream ein(status);
            ein >> ergebnis;
            break;
        }
        ::Sleep(10);
    }
    ::DeleteFileA(status.c_str());
    ::DeleteFileA(skript.c_str());
    return ergebnis;
}
