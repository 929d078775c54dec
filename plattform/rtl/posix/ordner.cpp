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

bool OrdnerLesen(const std::string& ordner, TOrdnerInhalt& inhalt, std::string& fehler,
                 TOrdnerZugang& zugang) {
    const int fd = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The listing reads through a handle of its own, so that this one stays for the entries.
    const int lesend = fd < 0 ? -1 : ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    std::unique_ptr<DIR, int (*)(DIR*)> verzeichnis(lesend < 0 ? nullptr : ::fdopendir(lesend),
                                                    ::closedir);
    if (!verzeichnis) {
        const int code = errno;
        if (lesend >= 0)
            ::close(lesend);
        if (fd >= 0)
            ::close(fd);
        fehler = EAFehlerText(code);
        return false;
    }
    zugang = TOrdnerZugang();
    zugang.FHandle = fd;
    while (const dirent* e = ::readdir(verzeichnis.get())) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        TEintragArt art = TEintragArt::Unbekannt;
        std::string eintragFehler;
        // The folder tells the kind of most entries itself; only where it does not, ask.
        switch (e->d_type) {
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
            if (::fstatat(fd, e->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0)
                art = ArtAusModus(info.st_mode);
            else
                eintragFehler = EAFehlerText(errno);
            break;
        }
        default:
            art = TEintragArt::Sonstiges;
            break;
        }
        inhalt.Hinzufuegen(e->d_name, art, eintragFehler);
    }
    return true;
}

bool IstOrdner(const std::string& pfad) {
    struct stat info {};
    return ::stat(pfad.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int OrdnerSchreibrecht(const std::string& ordner) {
    return ::access(ordner.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}
