// A symbolic link of the Unix file system, made from a Windows program under Wine: Wine's
// CreateSymbolicLinkW makes none, but it starts Unix programs, so ln makes it.
#include <string>

#include "unix_befehl.h"
#include "unix_verknuepfung.h"

bool UnixVerknuepfungAnlegen(const std::string& ziel, const std::string& name) {
    const std::string unix = UnixPfad(name);
    if (unix.empty())
        return false;
    std::string unixZiel = ziel;
    for (char& c : unixZiel)
        if (c == '\\')
            c = '/';
    return UnixBefehl("ln -s '" + unixZiel + "' '" + unix + "'") == 0;
}
