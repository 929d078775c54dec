/*
 * Runs shell commands on a POSIX system, where paths need no translation and a command killed by a
 * signal yields -1.
 */
#include "unix_befehl.h"

#include <cstdlib>
#include <sys/wait.h>

int UnixBefehl(const std::string& befehl) {
    const std::string zeile =
        "export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin\n" + befehl;
    const int status = std::system(zeile.c_str());
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string UnixPfad(const std::string& pfad) {
    return pfad;
}
