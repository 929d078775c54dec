#include "dateinamen.h"

#include <windows.h>

#include <cwctype>

#include "systemschicht.h"
#include "win32/breit.h"
#include "win32/kennung.h"
#include "win32/namen.h"
#include "win32/schreibschutz.h"

namespace {

// Windows takes these names for devices, in any folder and with any extension: AUX.EXE is
// the serial port, not a file. The name counts up to its first dot, blanks at its end left out.
bool Geraetename(const std::wstring& pfad) {
    if (pfad.rfind(L"\\\\.\\", 0) == 0 || pfad.rfind(L"\\\\?\\GLOBALROOT", 0) == 0)
        return true;
    const size_t trenner = pfad.find_last_of(L"\\/:");
    std::wstring name = pfad.substr(trenner == std::wstring::npos ? 0 : trenner + 1);
    name = name.substr(0, name.find(L'.'));
    while (!name.empty() && name.back() == L' ')
        name.pop_back();
    for (wchar_t& c : name)
        c = static_cast<wchar_t>(std::towupper(c));
    for (const wchar_t* geraet : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"})
        if (name == geraet)
            return true;
    return name.size() == 4 && (name.rfind(L"COM", 0) == 0 || name.rfind(L"LPT", 0) == 0) &&
           ((name[3] >= L'1' && name[3] <= L'9') || name[3] == L'\u00B9' || name[3] == L'\u00B2' ||
            name[3] == L'\u00B3');
}

DWORD Attribute(const std::string& name) {
    std::wstring breit;
    if (name.empty() || !Breit(name, breit))
        return INVALID_FILE_ATTRIBUTES;
    return ::GetFileAttributesW(breit.c_str());
}

} // namespace

bool DateiVorhanden(const std::string& name) {
    std::wstring breit;
    if (name.empty() || !Breit(name, breit) || Geraetename(breit))
        return false;
    const DWORD attribute = ::GetFileAttributesW(breit.c_str());
    return attribute != INVALID_FILE_ATTRIBUTES &&
           (attribute & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

bool KennungNachName(const std::string& name, TDateiKennung& kennung) {
    std::wstring breit;
    if (name.empty() || !Breit(name, breit))
        return false;
    if (Geraetename(breit)) {
        kennung = TDateiKennung();
        return true;
    }
    // Opened for no access at all: enough to ask, and it disturbs nobody who holds the file.
    const HANDLE h =
        ::CreateFileW(breit.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool gelesen = ::GetFileInformationByHandle(h, &info) != 0;
    const DWORD art = ::GetFileType(h);
    ::CloseHandle(h);
    if (!gelesen)
        return false;
    kennung = KennungAusInfo(info);
    kennung.Gewoehnlich = kennung.Gewoehnlich && art == FILE_TYPE_DISK;
    return true;
}

bool UnverknuepfteKennung(const std::string& name, TDateiKennung& kennung) {
    // A reparse point, or under Wine a Unix link, is told apart by a question of its own.
    std::string ziel;
    return !IstVerknuepfung(name, ziel) && KennungNachName(name, kennung);
}

bool EintragVorhanden(const std::string& name) {
    return Attribute(name) != INVALID_FILE_ATTRIBUTES;
}

namespace {

// A rename is on the disk only once its folder is. A folder opened for reading and writing
// can be flushed: on Windows that writes the folder, under Wine it is an fsync of it.
void OrdnerSichern(const std::wstring& name) {
    const std::wstring ordner = OrdnerTeil(VollerPfad(name));
    const HANDLE h = ::CreateFileW(ordner.c_str(), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    ::FlushFileBuffers(h);
    ::CloseHandle(h);
}

void OrdnerSichern(const std::wstring& von, const std::wstring& nach) {
    OrdnerSichern(nach);
    if (OrdnerTeil(VollerPfad(von)) != OrdnerTeil(VollerPfad(nach)))
        OrdnerSichern(von);
}

// Write-through, where the system honours it, and the folders flushed.
int Verschieben(const std::wstring& von, const std::wstring& nach, DWORD art) {
    if (!::MoveFileExW(von.c_str(), nach.c_str(), art | MOVEFILE_WRITE_THROUGH))
        return static_cast<int>(::GetLastError());
    OrdnerSichern(von, nach);
    return 0;
}

bool Vorhanden(DWORD fehler) {
    return fehler == ERROR_ALREADY_EXISTS || fehler == ERROR_FILE_EXISTS;
}

// Opened to be deleted, and to have its read-only attribute taken off for that instant.
HANDLE ZumLoeschen(const std::wstring& name) {
    return ::CreateFileW(name.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
}

// Deletes a name, also one of a read-only file, which keeps its attribute under its other
// names: 0 or the system's code.
DWORD NameLoeschen(HANDLE h, const std::wstring& name) {
    return OhneSchreibschutz(
        h, [&] { return ::DeleteFileW(name.c_str()) ? DWORD{0} : ::GetLastError(); });
}

} // namespace

// Never over an existing entry, and in one step: a hard link fails at once when the new name
// exists, where a rename that must not replace (Wine's) first looks and then renames. Where
// the file system has no hard links (FAT, some shares), the plain rename. When the old name
// cannot go, the link goes again: the file is left under its one name.
int TSystemDateiOs::Umbenennen(const std::string& alt, const std::string& neu) {
    std::wstring von, nach;
    if (!Breit(alt, von) || !Breit(neu, nach))
        return ERROR_INVALID_NAME;
    // Held open for deleting while both names exist: no other program can open the file so
    // that the old name could not go, and the link is not made when the file cannot move.
    const HANDLE h = ZumLoeschen(von);
    if (h == INVALID_HANDLE_VALUE)
        return static_cast<int>(::GetLastError());
    if (!::CreateHardLinkW(nach.c_str(), von.c_str(), nullptr)) {
        const DWORD fehler = ::GetLastError();
        ::CloseHandle(h);
        if (Vorhanden(fehler))
            return static_cast<int>(fehler);
        return Verschieben(von, nach, 0);
    }
    // A read-only file: the attribute goes for the deletion and comes back on the new name.
    const DWORD fehler = OhneSchreibschutz(h, [&] {
        if (::DeleteFileW(von.c_str()))
            return DWORD{0};
        const DWORD grund = ::GetLastError();
        ::DeleteFileW(nach.c_str());
        return grund;
    });
    ::CloseHandle(h);
    if (fehler != 0)
        return static_cast<int>(fehler);
    OrdnerSichern(von, nach);
    return 0;
}

int TSystemDateiOs::Loeschen(const std::string& name) {
    std::wstring breit;
    if (!Breit(name, breit))
        return ERROR_INVALID_NAME;
    if (::DeleteFileW(breit.c_str()))
        return 0;
    const DWORD fehler = ::GetLastError();
    if (fehler != ERROR_ACCESS_DENIED)
        return static_cast<int>(fehler);
    // Perhaps read-only: this layer deletes only files of the program's own making.
    const HANDLE h = ZumLoeschen(breit);
    if (h == INVALID_HANDLE_VALUE)
        return static_cast<int>(fehler);
    const DWORD zweiter = NameLoeschen(h, breit);
    ::CloseHandle(h);
    return static_cast<int>(zweiter);
}

// Windows replaces no read-only file: its attribute goes for the instant of the rename, and
// comes back when the rename fails.
bool DateiErsetzen(const std::string& alt, const std::string& neu) {
    std::wstring von, nach;
    if (!Breit(alt, von) || !Breit(neu, nach))
        return false;
    const DWORD attribute = ::GetFileAttributesW(nach.c_str());
    const bool geschuetzt = attribute != INVALID_FILE_ATTRIBUTES &&
                            (attribute & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                            (attribute & FILE_ATTRIBUTE_READONLY) != 0;
    if (geschuetzt) {
        const DWORD ohne = attribute & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
        ::SetFileAttributesW(nach.c_str(), ohne != 0 ? ohne : FILE_ATTRIBUTE_NORMAL);
    }
    if (Verschieben(von, nach, MOVEFILE_REPLACE_EXISTING) == 0)
        return true;
    if (geschuetzt)
        ::SetFileAttributesW(nach.c_str(), attribute);
    return false;
}

bool NameVergeben(int code) {
    return code > 0 && Vorhanden(static_cast<DWORD>(code));
}

const TNamensgrenze Namensgrenze{32767, true};
