// Names in the file system: existence, renaming without replacing, deleting.
#pragma once

#include <string>

#include "dateischicht.h"

// True when the file system finds an ordinary file of that name: no folder, no device (on
// Windows neither a name such as CON, AUX, NUL.EXE or COM1), no pipe, no socket. Opens
// nothing that could wait or answer.
bool DateiVorhanden(const std::string& name);

// Which file the name stands for, following links; false when there is none. A device name
// of Windows gives a Kennung that is not Gewoehnlich.
bool KennungNachName(const std::string& name, TDateiKennung& kennung);

// True when there is an entry of that name of any kind (file, folder, dangling link).
bool EintragVorhanden(const std::string& name);

// True when the name itself (its last part) is a symbolic link: on Windows any reparse point,
// under Wine also a link of the Unix file system, which Wine follows even when it renames.
// ziel is where it leads, as a full path where the system tells it, else "". A folder on the
// way may be a link: the name then still lies in the folder it names.
bool IstVerknuepfung(const std::string& name, std::string& ziel);

// Which file the name itself stands for, when it is no link (as IstVerknuepfung tells links):
// false for a link and where there is no entry. Where the system answers both with one
// question (lstat), it is asked once.
bool UnverknuepfteKennung(const std::string& name, TDateiKennung& kennung);

// False where the system shows the name otherwise than the file system holds it: under Wine a
// Unix name (its last part) that is no UTF-8, whose odd bytes Wine shows as U+FFFD. A rename
// or a new file under the name shown would make a name of other bytes, and the file would
// leave its own. Elsewhere always true.
bool NameWieGehalten(const std::string& name);

// The name of the entry the system means: on Windows the full path its own call makes of it
// (without the dots and blanks at the end of a part, which Windows drops); elsewhere the name
// as it is.
std::string SystemName(const std::string& name);
// The same, kept relative where the name was relative and lies in or below the current folder
// ("spiele/PROG.EXE." on Windows: "spiele\PROG.EXE"), so that a name given on a command line
// is shown as it was given.
std::string GemeinterName(const std::string& name);

// True when a rename failed with this code because an entry of the new name exists: also
// one the questions above do not see (under Wine a dangling link of the Unix file system).
bool NameVergeben(int code);

// The longest name the system takes: natively PATH_MAX bytes less the NUL that ends it; on
// Windows the 32,767 UTF-16 units its wide calls take. Utf16 says that the count is of those.
struct TNamensgrenze {
    size_t Hoechstens;
    bool Utf16;
};
extern const TNamensgrenze Namensgrenze;
// Whether a name is longer than that.
bool NameZuLang(const std::string& name);
// The bytes of UTF-8 beyond which any name is too long: a unit of UTF-16 takes at most three.
size_t NamensgrenzeInBytes();

// Moves alt to neu and tells whether it did. Never replaces an existing entry named neu.
bool DateiUmbenennen(const std::string& alt, const std::string& neu);
// The same, with the system's code when it did not (0 when it did).
int DateiUmbenennenCode(const std::string& alt, const std::string& neu);
// The same for the first of two renames in one folder: on the disk with the second, which
// must follow at once (TDateiOs::UmbenennenVorab).
int DateiVorabUmbenennenCode(const std::string& alt, const std::string& neu);

bool DateiLoeschen(const std::string& name);

// Moves alt to neu in one step, replacing neu: at no moment is there no file named neu.
bool DateiErsetzen(const std::string& alt, const std::string& neu);
