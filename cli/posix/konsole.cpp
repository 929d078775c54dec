#include "konsole.h"

#include <cerrno>
#include <iostream>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "eafehler.h"

std::ostream& Standardausgabe() {
    return std::cout;
}

std::ostream& Fehlerausgabe() {
    return std::cerr;
}

int FehlerausgabeSpalten() {
    if (::isatty(STDERR_FILENO) == 0)
        return 0;
    winsize groesse{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &groesse) != 0 || groesse.ws_col == 0)
        return 80;
    return groesse.ws_col;
}

bool StandardausgabeAmTerminal() {
    return ::isatty(STDOUT_FILENO) != 0;
}

bool StandardeingabeLesen(char* ziel, size_t groesse, size_t& gelesen, std::string& fehler) {
    gelesen = 0;
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, ziel, groesse);
        if (n >= 0) {
            gelesen = static_cast<size_t>(n);
            return true;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Standard input made non-blocking by whoever shares it: wait until there is data.
            pollfd warten{STDIN_FILENO, POLLIN, 0};
            ::poll(&warten, 1, -1);
        } else if (errno != EINTR) {
            const std::string bedeutung = EAFehlerBedeutung(errno);
            fehler =
                "-: " + EAFehlerText(errno) + (bedeutung.empty() ? "" : " (" + bedeutung + ")");
            return false;
        }
    }
}

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // The heap keeps what it grew to between the files of a run: handed back after every
    // program, it would be faulted in and cleared again for the next, some 26 times a file
    // of 100 KB that is corrected.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
    std::ios::sync_with_stdio(false);
    return XelqCliStarten(std::vector<std::string>(argv + 1, argv + argc));
}
