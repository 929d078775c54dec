#include "win32/namen.h"

namespace {

template <class F> F Aufruf(const char* name) {
    return reinterpret_cast<F>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), name)));
}

using TEndpfadAufruf = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);
using TUnixNameAufruf = char*(__cdecl*)(LPCWSTR);

TEndpfadAufruf EndpfadAufruf() {
    static const TEndpfadAufruf aufruf = Aufruf<TEndpfadAufruf>("GetFinalPathNameByHandleW");
    return aufruf;
}

TUnixNameAufruf UnixNameAufruf() {
    static const TUnixNameAufruf aufruf = Aufruf<TUnixNameAufruf>("wine_get_unix_file_name");
    return aufruf;
}

// Calls of the form "length needed, then fill": the text, or "" when the call fails.
template <class F> std::wstring Gefuellt(F&& aufruf) {
    std::wstring text(MAX_PATH, L'\0');
    for (int mal = 0; mal < 3; ++mal) {
        const DWORD n = aufruf(&text[0], static_cast<DWORD>(text.size()));
        if (n == 0)
            return L"";
        if (n < text.size()) {
            text.resize(n);
            return text;
        }
        text.resize(n + 1);
    }
    return L"";
}

} // namespace

std::wstring VollerPfad(const std::wstring& name) {
    if (name.empty())
        return L"";
    return Gefuellt([&](wchar_t* ziel, DWORD platz) {
        return ::GetFullPathNameW(name.c_str(), platz, ziel, nullptr);
    });
}

std::wstring OrdnerTeil(const std::wstring& voll) {
    const size_t trenner = voll.find_last_of(L"\\/");
    if (trenner == std::wstring::npos)
        return L".";
    std::wstring ordner = voll.substr(0, trenner);
    if (ordner.empty() || ordner.back() == L':' ||
        ordner.find_first_not_of(L"\\/") == std::wstring::npos)
        ordner += L'\\';
    return ordner;
}

std::wstring Endpfad(const std::wstring& name) {
    const TEndpfadAufruf endpfad = EndpfadAufruf();
    if (endpfad == nullptr || name.empty())
        return L"";
    // Opened for no access at all: enough to ask, and it disturbs nobody who holds the file.
    const HANDLE h =
        ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return L"";
    const std::wstring pfad =
        Gefuellt([&](wchar_t* ziel, DWORD platz) { return endpfad(h, ziel, platz, 0); });
    ::CloseHandle(h);
    return pfad;
}

std::string UnixName(const std::wstring& name) {
    const TUnixNameAufruf unixName = UnixNameAufruf();
    if (unixName == nullptr || name.empty())
        return "";
    char* text = unixName(name.c_str());
    if (text == nullptr)
        return "";
    std::string ergebnis = text;
    ::HeapFree(::GetProcessHeap(), 0, text);
    return ergebnis;
}

bool UnterWine() {
    return UnixNameAufruf() != nullptr;
}
