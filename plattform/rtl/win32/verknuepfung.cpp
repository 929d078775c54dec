#include "dateinamen.h"

#include <windows.h>

#include "win32/breit.h"
#include "win32/namen.h"

namespace {

// "\\?\C:\SPIEL" as the user writes it: "C:\SPIEL"; "\\?\UNC\server\..." as "\\server\...".
std::string Anzeigbar(const std::wstring& endpfad) {
    if (endpfad.rfind(L"\\\\?\\UNC\\", 0) == 0)
        return Schmal(L"\\" + endpfad.substr(7));
    if (endpfad.rfind(L"\\\\?\\", 0) == 0)
        return Schmal(endpfad.substr(4));
    return Schmal(endpfad);
}

// Wine shows a link of the Unix file system as the file it leads to, and moves that file
// when the link's name is renamed. The name is one when the file the system reaches is not
// the entry of that name in the folder the system reaches.
bool UnixVerknuepfung(const std::wstring& name, std::wstring& ziel) {
    const std::wstring voll = VollerPfad(name);
    const std::wstring datei = Endpfad(voll);
    const std::wstring ordner = Endpfad(OrdnerTeil(voll));
    const std::string unixDatei = UnixName(datei);
    const std::string unixOrdner = UnixName(ordner);
    const std::string unixName = UnixName(voll);
    if (unixDatei.empty() || unixOrdner.empty() || unixName.empty())
        return false;
    const std::string eintrag = (unixOrdner.back() == '/' ? unixOrdner : unixOrdner + "/") +
                                unixName.substr(unixName.find_last_of('/') + 1);
    if (unixDatei == eintrag)
        return false;
    ziel = datei;
    return true;
}

} // namespace

bool IstVerknuepfung(const std::string& name, std::string& ziel) {
    std::wstring breit;
    if (name.empty() || !Breit(name, breit))
        return false;
    const DWORD attribute = ::GetFileAttributesW(breit.c_str());
    if (attribute == INVALID_FILE_ATTRIBUTES)
        return false;
    std::wstring endpfad;
    if ((attribute & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        endpfad = Endpfad(breit);
    else if (!UnterWine() || !UnixVerknuepfung(breit, endpfad))
        return false;
    ziel = endpfad.empty() ? "" : Anzeigbar(endpfad);
    return true;
}

std::string SystemName(const std::string& name) {
    std::wstring breit;
    if (name.empty() || !Breit(name, breit))
        return name;
    const std::wstring voll = VollerPfad(breit);
    return voll.empty() ? name : Schmal(voll);
}

bool NameWieGehalten(const std::string& name) {
    std::wstring breit;
    if (!UnterWine() || name.empty() || !Breit(name, breit))
        return true;
    // Wine finds an existing file whose name it cannot convert by comparing what it shows of
    // each entry, and tells its Unix name with the file's own bytes.
    const std::string unix = UnixName(VollerPfad(breit));
    const std::string teil = unix.substr(unix.find_last_of('/') + 1);
    std::u16string u16;
    return Utf16AusUtf8(teil, u16);
}
