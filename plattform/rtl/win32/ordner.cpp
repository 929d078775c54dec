#include "ordner.h"

#include <windows.h>

#include "dateinamen.h"
#include "eafehler.h"
#include "win32/breit.h"
#include "win32/namen.h"

const char Pfadtrenner = '\\';

// Windows opens no file by its name in a folder: entries are opened by their paths.
TOrdnerZugang::~TOrdnerZugang() = default;

TOrdnerZugang& TOrdnerZugang::operator=(TOrdnerZugang&& anderer) noexcept {
    FHandle = anderer.FHandle;
    anderer.FHandle = TDateiOs::Ungueltig;
    return *this;
}

bool OrdnerLesen(const std::string& ordner, TOrdnerInhalt& inhalt, std::string& fehler,
                 TOrdnerZugang& zugang) {
    zugang = TOrdnerZugang();
    return OrdnerLesen(ordner, inhalt, fehler);
}

bool OrdnerLesen(const std::string& ordner, TOrdnerInhalt& inhalt, std::string& fehler) {
    std::wstring muster;
    if (!Breit(ordner + "\\*", muster)) {
        fehler = EAFehlerText(ERROR_INVALID_NAME);
        return false;
    }
    WIN32_FIND_DATAW daten{};
    const HANDLE suche = ::FindFirstFileW(muster.c_str(), &daten);
    if (suche == INVALID_HANDLE_VALUE) {
        fehler = EAFehlerText(static_cast<int>(::GetLastError()));
        return false;
    }
    std::string ziel;
    do {
        const std::string name = Schmal(daten.cFileName, wcslen(daten.cFileName));
        if (name == "." || name == "..")
            continue;
        TEintragArt art = TEintragArt::Datei;
        if (daten.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
            art = TEintragArt::Verknuepfung;
        else if (daten.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            art = TEintragArt::Ordner;
        else if (UnterWine() && IstVerknuepfung(ordner + "\\" + name, ziel))
            art = TEintragArt::Verknuepfung; // Wine shows a Unix link as the file it leads to
        inhalt.Hinzufuegen(name.c_str(), art);
    } while (::FindNextFileW(suche, &daten));
    ::FindClose(suche);
    return true;
}

bool IstOrdner(const std::string& pfad) {
    std::wstring breit;
    if (!Breit(pfad, breit))
        return false;
    const DWORD attribute = ::GetFileAttributesW(breit.c_str());
    return attribute != INVALID_FILE_ATTRIBUTES && (attribute & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int OrdnerSchreibrecht(const std::string& ordner) {
    std::wstring breit;
    if (!Breit(ordner, breit))
        return ERROR_INVALID_NAME;
    // The folder opened for the rights a correction uses in it, and closed again.
    const HANDLE h = ::CreateFileW(breit.c_str(), FILE_ADD_FILE | FILE_DELETE_CHILD,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return static_cast<int>(::GetLastError());
    ::CloseHandle(h);
    return 0;
}
