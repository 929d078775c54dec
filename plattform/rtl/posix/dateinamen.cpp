#include "dateinamen.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "posix/kennung.h"
#include "systemschicht.h"

namespace {

// A rename is on the disk only once the folders that hold the names are.
void OrdnerSichern(const std::string& name) {
    const size_t trenner = name.find_last_of('/');
    const std::string ordner = trenner == std::string::npos ? "."
                               : trenner == 0               ? "/"
                                                            : name.substr(0, trenner);
    const int fd = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

int Umbenannt(const std::string& alt, const std::string& neu) {
    OrdnerSichern(neu);
    if (alt.substr(0, alt.find_last_of('/') + 1) != neu.substr(0, neu.find_last_of('/') + 1))
        OrdnerSichern(alt);
    return 0;
}

} // namespace

bool DateiVorhanden(const std::string& name) {
    struct stat info {};
    return !name.empty() && ::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool KennungNachName(const std::string& name, TDateiKennung& kennung) {
    struct stat info {};
    if (name.empty() || ::stat(name.c_str(), &info) != 0)
        return false;
    KennungAusStat(info, kennung);
    return true;
}

bool UnverknuepfteKennung(const std::string& name, TDateiKennung& kennung) {
    struct stat info {};
    if (name.empty() || ::lstat(name.c_str(), &info) != 0 || S_ISLNK(info.st_mode))
        return false;
    KennungAusStat(info, kennung);
    return true;
}

bool EintragVorhanden(const std::string& name) {
    struct stat info {};
    return !name.empty() && ::lstat(name.c_str(), &info) == 0;
}

namespace {

// Never over an existing entry; the folders are not put on the disk.
int Verschieben(const std::string& alt, const std::string& neu) {
#ifdef SYS_renameat2
    constexpr unsigned renameNoreplace = 1;
    if (::syscall(SYS_renameat2, AT_FDCWD, alt.c_str(), AT_FDCWD, neu.c_str(), renameNoreplace) ==
        0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
#endif
    // A file system without renameat2: a hard link fails on an existing name as well.
    if (::link(alt.c_str(), neu.c_str()) != 0)
        return errno;
    if (::unlink(alt.c_str()) != 0) {
        const int fehler = errno;
        ::unlink(neu.c_str());
        return fehler;
    }
    return 0;
}

} // namespace

int TSystemDateiOs::Umbenennen(const std::string& alt, const std::string& neu) {
    const int fehler = Verschieben(alt, neu);
    return fehler != 0 ? fehler : Umbenannt(alt, neu);
}

int TSystemDateiOs::UmbenennenVorab(const std::string& alt, const std::string& neu) {
    return Verschieben(alt, neu);
}

int TSystemDateiOs::Loeschen(const std::string& name) {
    return ::unlink(name.c_str()) == 0 ? 0 : errno;
}

bool DateiErsetzen(const std::string& alt, const std::string& neu) {
    return ::rename(alt.c_str(), neu.c_str()) == 0 && Umbenannt(alt, neu) == 0;
}

bool NameVergeben(int code) {
    return code == EEXIST;
}

const TNamensgrenze Namensgrenze{PATH_MAX - 1, false};
