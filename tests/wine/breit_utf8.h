// A UTF-8 name as Windows' wide calls take it, for the Windows-side test helpers.
#pragma once

#include <windows.h>

#include <string>

inline std::wstring BreitAusUtf8(const std::string& utf8) {
    const int n =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring breit(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &breit[0], n);
    return breit;
}
