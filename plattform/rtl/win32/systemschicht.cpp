#include "systemschicht.h"

#include <windows.h>

#include "win32/breit.h"
#include "win32/kennung.h"
#include "win32/schreibschutz.h"

namespace {

HANDLE Nativ(TDateiOs::THandle handle) {
    return reinterpret_cast<HANDLE>(handle);
}

int Anlegen(const std::string& name, DWORD art, TDateiOs::THandle& handle,
            DWORD zugriff = GENERIC_READ | GENERIC_WRITE) {
    std::wstring breit;
    if (!Breit(name, breit))
        return ERROR_INVALID_NAME;
    const HANDLE h = ::CreateFileW(breit.c_str(), zugriff, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, art, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return static_cast<int>(::GetLastError());
    handle = reinterpret_cast<TDateiOs::THandle>(h);
    return 0;
}

} // namespace

// A read-only file may not be written, also where the system lets its user write it all the
// same (Wine's root): it is refused as Windows refuses it to everyone else.
int TSystemDateiOs::Oeffnen(const std::string& name, THandle& handle) {
    const int fehler = Anlegen(name, OPEN_EXISTING, handle);
    if (fehler != 0)
        return fehler;
    const DWORD attribute = AttributeVon(Nativ(handle));
    if (attribute != INVALID_FILE_ATTRIBUTES && (attribute & FILE_ATTRIBUTE_READONLY) != 0) {
        ::CloseHandle(Nativ(handle));
        handle = Ungueltig;
        return ERROR_ACCESS_DENIED;
    }
    return 0;
}

int TSystemDateiOs::OeffnenZumLesen(const std::string& name, THandle& handle) {
    return Anlegen(name, OPEN_EXISTING, handle, GENERIC_READ);
}

int TSystemDateiOs::Erzeugen(const std::string& name, THandle& handle) {
    return Anlegen(name, CREATE_NEW, handle);
}

int TSystemDateiOs::Lesen(THandle handle, void* ziel, int32_t anzahl, int32_t& gelesen,
                          bool& amEnde) {
    DWORD n = 0;
    const BOOL ok = ::ReadFile(Nativ(handle), ziel, static_cast<DWORD>(anzahl), &n, nullptr);
    gelesen = static_cast<int32_t>(n);
    // A read at the end of a file succeeds with no bytes.
    amEnde = ok && n == 0 && anzahl > 0;
    return ok ? 0 : static_cast<int>(::GetLastError());
}

int TSystemDateiOs::StueckLesen(THandle handle, void* ziel, int32_t anzahl, int32_t& gelesen,
                                bool& amEnde) {
    const int code = Lesen(handle, ziel, anzahl, gelesen, amEnde);
    // A pipe whose writer has closed its end ends there.
    if (code == ERROR_BROKEN_PIPE) {
        gelesen = 0;
        amEnde = true;
        return 0;
    }
    return code;
}

int TSystemDateiOs::Schreiben(THandle handle, const void* quelle, int32_t anzahl,
                              int32_t& geschrieben) {
    DWORD n = 0;
    const BOOL ok = ::WriteFile(Nativ(handle), quelle, static_cast<DWORD>(anzahl), &n, nullptr);
    geschrieben = static_cast<int32_t>(n);
    if (!ok && n > 0)
        return 0; // the bytes moved count; the next write meets the failure
    return ok ? 0 : static_cast<int>(::GetLastError());
}

int TSystemDateiOs::Kennung(THandle handle, TDateiKennung& kennung) {
    BY_HANDLE_FILE_INFORMATION info{};
    const DWORD art = ::GetFileType(Nativ(handle));
    if (art != FILE_TYPE_DISK) {
        kennung = TDateiKennung(); // a device, a pipe or a console: nothing to read as a file
        return 0;
    }
    if (!::GetFileInformationByHandle(Nativ(handle), &info))
        return static_cast<int>(::GetLastError());
    kennung = KennungAusInfo(info);
    return 0;
}

int TSystemDateiOs::Sichern(THandle handle) {
    return ::FlushFileBuffers(Nativ(handle)) ? 0 : static_cast<int>(::GetLastError());
}

// The times, and the read-only attribute: the renames and deletions of this layer take it
// off for their instant and put it back.
int TSystemDateiOs::Uebernehmen(THandle handle, const TDateiKennung& vorbild) {
    const auto zeit = [](int64_t wert) {
        FILETIME f{};
        f.dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(wert) & 0xFFFFFFFFu);
        f.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(wert) >> 32);
        return f;
    };
    const FILETIME zugegriffen = zeit(vorbild.Zugegriffen);
    const FILETIME geaendert = zeit(vorbild.Geaendert);
    if (!::SetFileTime(Nativ(handle), nullptr, &zugegriffen, &geaendert))
        return static_cast<int>(::GetLastError());
    if ((vorbild.Rechte & FILE_ATTRIBUTE_READONLY) == 0)
        return 0;
    const DWORD attribute = AttributeVon(Nativ(handle));
    if (attribute == INVALID_FILE_ATTRIBUTES)
        return static_cast<int>(::GetLastError());
    const DWORD eigene = attribute & ~static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL);
    return AttributeSetzen(Nativ(handle), eigene | FILE_ATTRIBUTE_READONLY) ? 0
                                                                            : ERROR_ACCESS_DENIED;
}

int TSystemDateiOs::Schliessen(THandle handle) {
    return ::CloseHandle(Nativ(handle)) ? 0 : static_cast<int>(::GetLastError());
}
