// A symbolic link of the Unix file system, made from a Windows program under Wine: Wine's
// CreateSymbolicLinkW makes none, but it starts Unix programs, so ln makes it.
#include <windows.h>

#include <string>

#include "breit_utf8.h"
#include "unix_verknuepfung.h"

namespace {

bool Da(const std::string& pfad) {
    return ::GetFileAttributesW(BreitAusUtf8(pfad).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string UnixName(const std::string& name) {
    using TAufruf = char*(__cdecl*)(LPCWSTR);
    const auto aufruf = reinterpret_cast<TAufruf>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (aufruf == nullptr)
        return "";
    char* text = aufruf(BreitAusUtf8(name).c_str());
    if (text == nullptr)
        return "";
    std::string ergebnis = text;
    ::HeapFree(::GetProcessHeap(), 0, text);
    return ergebnis;
}

} // namespace

bool UnixVerknuepfungAnlegen(const std::string& ziel, const std::string& name) {
    const std::string unix = UnixName(name);
    if (unix.empty())
        return false;
    std::string unixZiel = ziel;
    for (char& c : unixZiel)
        if (c == '\\')
            c = '/';
    // Wine does not wait for a Unix program it started: the shell leaves a mark when ln is done.
    const std::string gut = name + ".ln-gut", schlecht = name + ".ln-schlecht";
    std::string befehl = "/bin/sh -c \"ln -s '" + unixZiel + "' '" + unix + "' && : > '" + unix +
                         ".ln-gut' || : > '" + unix + ".ln-schlecht'\"";
    STARTUPINFOA start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION prozess{};
    if (!::CreateProcessA("/bin/sh", &befehl[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &start, &prozess))
        return false;
    ::CloseHandle(prozess.hThread);
    ::CloseHandle(prozess.hProcess);
    for (int mal = 0; mal < 1000; ++mal) {
        if (Da(gut) || Da(schlecht)) {
            const bool ok = Da(gut);
            ::DeleteFileW(BreitAusUtf8(gut).c_str());
            ::DeleteFileW(BreitAusUtf8(schlecht).c_str());
            return ok;
        }
        ::Sleep(10);
    }
    return false;
}
