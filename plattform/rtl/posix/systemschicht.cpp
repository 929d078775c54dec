#include "systemschicht.h"

#include "posix/kennung.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace {

// POSIX says "no such entry" for a missing file and for a missing folder on the way alike;
// the folder tells them apart.
int FehlendesZiel(const std::string& name) {
    const size_t trenner = name.find_last_of('/');
    if (trenner == std::string::npos || trenner == 0)
        return ENOENT;
    struct stat ordner {};
    if (::stat(name.substr(0, trenner).c_str(), &ordner) != 0 || !S_ISDIR(ordner.st_mode))
        return ENOTDIR;
    return ENOENT;
}

// Without O_NONBLOCK the open of a pipe or a serial line would wait for the other end; for an
// ordinary file it changes nothing. Only a stream is opened to wait (warten).
// name is opened in the folder ordner (AT_FDCWD: the current one); pfad is its whole path.
int OeffnenMit(int ordner, const char* name, const std::string& pfad, int flags,
               TDateiOs::THandle& handle, bool warten = false) {
    int fd;
    do {
        fd = ::openat(ordner, name, flags | O_CLOEXEC | O_NOCTTY | (warten ? 0 : O_NONBLOCK), 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno == ENOENT ? FehlendesZiel(pfad) : errno;
    handle = fd;
    return 0;
}

int OeffnenMit(const std::string& name, int flags, TDateiOs::THandle& handle) {
    return OeffnenMit(AT_FDCWD, name.c_str(), name, flags, handle);
}

} // namespace

// A file without any write bit may not be written, also where the system lets its user write
// it all the same (root): it is refused as the system refuses it to everyone else.
int TSystemDateiOs::Oeffnen(const std::string& name, THandle& handle) {
    const int fehler = OeffnenMit(name, O_RDWR, handle);
    if (fehler != 0)
        return fehler;
    struct stat info {};
    if (::fstat(static_cast<int>(handle), &info) == 0 && S_ISREG(info.st_mode) &&
        (info.st_mode & 0222) == 0) {
        ::close(static_cast<int>(handle));
        handle = Ungueltig;
        return EACCES;
    }
    return 0;
}

int TSystemDateiOs::OeffnenZumLesen(const std::string& name, THandle& handle) {
    return OeffnenMit(name, O_RDONLY, handle);
}

int TSystemDateiOs::OeffnenZumLesenIn(THandle ordner, const char* name, const std::string& pfad,
                                      THandle& handle) {
    if (ordner == Ungueltig)
        return OeffnenMit(pfad, O_RDONLY, handle);
    return OeffnenMit(static_cast<int>(ordner), name, pfad, O_RDONLY, handle);
}

int TSystemDateiOs::OeffnenAlsStrom(const std::string& name, THandle& handle) {
    return OeffnenMit(AT_FDCWD, name.c_str(), name, O_RDONLY, handle, true);
}

int TSystemDateiOs::Erzeugen(const std::string& name, THandle& handle) {
    return OeffnenMit(name, O_RDWR | O_CREAT | O_EXCL, handle);
}

// Reads and writes go on until the count is moved, the file ends or the system fails; a
// failure after some bytes were moved reports the bytes, and the next call meets the failure.
int TSystemDateiOs::Lesen(THandle handle, void* ziel, int32_t anzahl, int32_t& gelesen,
                          bool& amEnde) {
    gelesen = 0;
    amEnde = false;
    while (gelesen < anzahl) {
        const ssize_t n = ::read(static_cast<int>(handle), static_cast<char*>(ziel) + gelesen,
                                 static_cast<size_t>(anzahl - gelesen));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return gelesen > 0 ? 0 : errno;
        if (n == 0) {
            amEnde = true;
            break;
        }
        gelesen += static_cast<int32_t>(n);
    }
    return 0;
}

int TSystemDateiOs::StueckLesen(THandle handle, void* ziel, int32_t anzahl, int32_t& gelesen,
                                bool& amEnde) {
    gelesen = 0;
    amEnde = false;
    const int fd = static_cast<int>(handle);
    for (;;) {
        const ssize_t n = ::read(fd, ziel, static_cast<size_t>(anzahl));
        if (n > 0) {
            gelesen = static_cast<int32_t>(n);
            return 0;
        }
        if (n == 0) {
            amEnde = anzahl > 0;
            return 0;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // A descriptor the writer made non-blocking: wait until there is something.
            pollfd warten{fd, POLLIN, 0};
            ::poll(&warten, 1, -1);
        } else if (errno != EINTR) {
            return errno;
        }
    }
}

int TSystemDateiOs::Schreiben(THandle handle, const void* quelle, int32_t anzahl,
                              int32_t& geschrieben) {
    geschrieben = 0;
    while (geschrieben < anzahl) {
        const ssize_t n =
            ::write(static_cast<int>(handle), static_cast<const char*>(quelle) + geschrieben,
                    static_cast<size_t>(anzahl - geschrieben));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return geschrieben > 0 ? 0 : errno;
        if (n == 0)
            break;
        geschrieben += static_cast<int32_t>(n);
    }
    return 0;
}

int TSystemDateiOs::SchreibenGesammelt(THandle handle, const TStueck* stuecke, size_t anzahl,
                                       int64_t& geschrieben) {
    std::vector<iovec> teile(anzahl);
    for (size_t i = 0; i < anzahl; ++i)
        teile[i] = {const_cast<void*>(stuecke[i].Daten), static_cast<size_t>(stuecke[i].Anzahl)};
    geschrieben = 0;
    size_t k = 0; // the first piece not written whole
    while (k < anzahl) {
        const int zahl = static_cast<int>(std::min<size_t>(anzahl - k, IOV_MAX));
        const ssize_t n = ::writev(static_cast<int>(handle), teile.data() + k, zahl);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return geschrieben > 0 ? 0 : errno;
        if (n == 0)
            break;
        geschrieben += n;
        // What was written of the pieces: the rest of one goes on from where it stopped.
        for (size_t rest = static_cast<size_t>(n); rest > 0 && k < anzahl;) {
            const size_t teil = std::min(rest, teile[k].iov_len);
            teile[k].iov_base = static_cast<char*>(teile[k].iov_base) + teil;
            teile[k].iov_len -= teil;
            rest -= teil;
            if (teile[k].iov_len == 0)
                ++k;
        }
        while (k < anzahl && teile[k].iov_len == 0)
            ++k;
    }
    return 0;
}

int TSystemDateiOs::Kennung(THandle handle, TDateiKennung& kennung) {
    struct stat info {};
    if (::fstat(static_cast<int>(handle), &info) != 0)
        return errno;
    KennungAusStat(info, kennung);
    return 0;
}

int TSystemDateiOs::Sichern(THandle handle) {
    return ::fsync(static_cast<int>(handle)) != 0 ? errno : 0;
}

int TSystemDateiOs::Uebernehmen(THandle handle, const TDateiKennung& vorbild) {
    const int fd = static_cast<int>(handle);
    const timespec zeiten[2] = {
        {vorbild.Zugegriffen / 1000000000, vorbild.Zugegriffen % 1000000000},
        {vorbild.Geaendert / 1000000000, vorbild.Geaendert % 1000000000}};
    // The owner stays the one who writes; bits the system refuses (set-user-ID for another
    // user) are no failure of the correction.
    if (::fchmod(fd, static_cast<mode_t>(vorbild.Rechte)) != 0 && errno != EPERM)
        return errno;
    return ::futimens(fd, zeiten) != 0 && errno != EPERM ? errno : 0;
}

int TSystemDateiOs::Schliessen(THandle handle) {
    return ::close(static_cast<int>(handle)) != 0 ? errno : 0;
}
