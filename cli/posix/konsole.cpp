#include "konsole.h"

#include <cerrno>
#include <iostream>
#ifdef __GLIBC__
#include <malloc.h>
#endif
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

bool StandardeingabeLesen(std::string& inhalt, std::string& fehler) {
    char block[65536];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, block, sizeof block);
        if (n > 0) {
            inhalt.append(block, static_cast<size_t>(n));
        } else if (n == 0) {
            return true;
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
    // of 100 KB that is corrected. Setting that ends the allocator's own choice of which
    // blocks it maps one by one, so that choice is set too: the buffers of a run, up to a
    // whole program, come from the heap and are used again, where each of more than 128 KB
    // would be a mapping of its own, faulted in and unmapped again for every file.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
    std::ios::sync_with_stdio(false);
    return XelqCliStarten(std::vector<std::string>(argv + 1, argv + argc));
}
