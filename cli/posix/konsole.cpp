#include "konsole.h"

#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <iostream>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <iconv.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "eafehler.h"
#include "zeichen.h"
#include "zeichensatz.h"

namespace {

// The locale's character set (LC_CTYPE), through iconv, one character at a time: only the
// tool's own non-ASCII characters go this way.
class TOrtsZeichensatz {
public:
    explicit TOrtsZeichensatz(const char* satz) : FUmwandlung(::iconv_open(satz, "UTF-8")) {}
    ~TOrtsZeichensatz() {
        if (Gueltig())
            ::iconv_close(FUmwandlung);
    }
    TOrtsZeichensatz(const TOrtsZeichensatz&) = delete;
    TOrtsZeichensatz& operator=(const TOrtsZeichensatz&) = delete;

    bool Gueltig() const { return FUmwandlung != reinterpret_cast<iconv_t>(-1); }

    bool Zeichen(uint32_t zeichen, std::string& aus) {
        std::string ein;
        ZeichenAnhaengen(ein, zeichen);
        char puffer[16];
        char* von = ein.data();
        size_t rest = ein.size();
        char* nach = puffer;
        size_t platz = sizeof puffer;
        ::iconv(FUmwandlung, nullptr, nullptr, nullptr, nullptr);
        if (::iconv(FUmwandlung, &von, &rest, &nach, &platz) == static_cast<size_t>(-1))
            return false;
        aus.append(puffer, static_cast<size_t>(nach - puffer));
        return true;
    }

private:
    iconv_t FUmwandlung;
};

// Whether a locale's name ends in the character set UTF-8 (".UTF-8", ".utf8", with a
// modifier "@..." behind it or not).
bool SagtUtf8(const char* name) {
    const char* punkt = std::strrchr(name, '.');
    if (punkt == nullptr)
        return false;
    std::string satz;
    for (const char* p = punkt + 1; *p != '\0' && *p != '@'; ++p)
        if (*p != '-')
            satz += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return satz == "utf8";
}

// The set the terminal's texts are written in: null for UTF-8, and for the C locale, which
// says nothing of the terminal (as Python reads it too).
const TZeichensatz* OrtsZeichensatz() {
    // The name the environment gives says so for most locales: then none is loaded, which
    // costs a run over one file more than the file.
    const char* gewaehlt = nullptr;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        gewaehlt = std::getenv(variable);
        if (gewaehlt != nullptr && *gewaehlt != '\0')
            break;
        gewaehlt = nullptr;
    }
    if (gewaehlt == nullptr || std::strcmp(gewaehlt, "C") == 0 ||
        std::strcmp(gewaehlt, "POSIX") == 0 || SagtUtf8(gewaehlt))
        return nullptr;
    const char* ort = std::setlocale(LC_CTYPE, "");
    if (ort == nullptr)
        return nullptr;
    const std::string name = ort;
    const std::string satz = ::nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, "C"); // nothing else of the program reads the locale
    if (satz == "UTF-8" || name == "C" || name == "POSIX")
        return nullptr;
    static TOrtsZeichensatz umwandlung(satz.c_str());
    if (!umwandlung.Gueltig())
        return nullptr;
    static const TZeichensatz zeichensatz(
        [](uint32_t zeichen, std::string& aus) { return umwandlung.Zeichen(zeichen, aus); });
    return &zeichensatz;
}

} // namespace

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
    // of 100 KB that is corrected. Setting that ends the allocator's own choice of which
    // blocks it maps one by one, so that choice is set too: the buffers of a run, up to a
    // whole program, come from the heap and are used again, where each of more than 128 KB
    // would be a mapping of its own, faulted in and unmapped again for every file.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
    std::ios::sync_with_stdio(false);
    const TZeichensatz* satz = OrtsZeichensatz();
    ZeichensatzSetzen(std::cout, satz);
    ZeichensatzSetzen(std::cerr, satz);
    return XelqCliStarten(std::vector<std::string>(argv + 1, argv + argc));
}
