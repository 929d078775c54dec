#include "ordner.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "eafehler.h"

const char Pfadtrenner = '/';

namespace {

TEintragArt ArtAusModus(mode_t modus) {
    if (S_ISLNK(modus))
        return TEintragArt::Verknuepfung;
    if (S_ISDIR(modus))
        return TEintragArt::Ordner;
    if (S_ISREG(modus))
        return TEintragArt::Datei;
    return TEintragArt::Sonstiges;
}

} // namespace

TOrdnerZugang::~TOrdnerZugang() {
    if (FHandle != TDateiOs::Ungueltig)
        ::close(static_cast<int>(FHandle));
}

TOrdnerZugang& TOrdnerZugang::operator=(TOrdnerZugang&& anderer) noexcept {
    if (this != &anderer) {
        if (FHandle != TDateiOs::Ungueltig)
            ::close(static_cast<int>(FHandle));
        FHandle = anderer.FHandle;
        anderer.FHandle = TDateiOs::Ungueltig;
    }
    return *this;
}

bool OrdnerLesen(const std::string& ordner, TOrdnerInhalt& inhalt, std::string& fehler) {
    TOrdnerZugang zugang;
    return OrdnerLesen(ordner, inhalt, fehler, zugang);
}

namespace {

// One entry as the folder lists it: its kind asked only where the folder does not tell it.
void Aufnehmen(int ordner, const char* name, unsigned char typ, TOrdnerInhalt& inhalt) {
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return;
    TEintragArt art = TEintragArt::Unbekannt;
    std::string eintragFehler;
    switch (typ) {
    case DT_REG:
        art = TEintragArt::Datei;
        break;
    case DT_DIR:
        art = TEintragArt::Ordner;
        break;
    case DT_LNK:
        art = TEintragArt::Verknuepfung;
        break;
    case DT_UNKNOWN: {
        struct stat info {};
        if (::fstatat(ordner, name, &info, AT_SYMLINK_NOFOLLOW) == 0)
            art = ArtAusModus(info.st_mode);
        else
            eintragFehler = EAFehlerText(errno);
        break;
    }
    default:
        art = TEintragArt::Sonstiges;
        break;
    }
    inhalt.Hinzufuegen(name, art, eintragFehler);
}

} // namespace

bool OrdnerLesen(const std::string& ordner, TOrdnerInhalt& inhalt, std::string& fehler,
                 TOrdnerZugang& zugang) {
    const int fd = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        fehler = EAFehlerText(errno);
        return false;
    }
    zugang = TOrdnerZugang();
    zugang.FHandle = fd;
#ifdef __linux__
    // Listed straight through the handle that stays for the entries: the system's folder stream
    // would want a handle of its own, asked for its kind and flags, four calls a folder more
    // than the listing, which on a walk of small folders cost as much as it.
    alignas(dirent64) char puffer[32 * 1024];
    for (;;) {
        // A failure midway ends the listing, as it ends the system's folder stream.
        const ssize_t n = ::getdents64(fd, puffer, sizeof puffer);
        if (n <= 0)
            return true;
        for (ssize_t p = 0; p < n;) {
            const auto* e = reinterpret_cast<const dirent64*>(puffer + p);
            p += e->d_reclen;
            Aufnehmen(fd, e->d_name, e->d_type, inhalt);
        }
    }
#else
    // The listing reads through a handle of its own, so that this one stays for the entries.
    const int lesend = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    std::unique_ptr<DIR, int (*)(DIR*)> verzeichnis(lesend < 0 ? nullptr : ::fdopendir(lesend),
                                                    ::closedir);
    if (!verzeichnis) {
        fehler = EAFehlerText(errno);
        if (lesend >= 0)
            ::close(lesend);
        zugang = TOrdnerZugang();
        return false;
    }
    while (const dirent* e = ::readdir(verzeichnis.get()))
        Aufnehmen(fd, e->d_name, e->d_type, inhalt);
    return true;
#endif
}

bool IstOrdner(const std::string& pfad) {
    struct stat info {};
    return ::stat(pfad.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int OrdnerSchreibrecht(const std::string& ordner) {
    return ::access(ordner.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}
