// Unix programs run from a native test: the shell's own status.
#include <sys/wait.h>

#include <cstdlib>

#include "unix_befehl.h"

std::string UnixPfad(const std::string& pfad) {
    return pfad;
}

int UnixBefehl(const std::string& befehl) {
    const int status = std::system(befehl.c_str());
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
