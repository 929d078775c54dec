// The least a program can do that reads every file it is given and searches every byte: the
// walk of bench/lesen.c (readdir, no links followed; each ordinary file opened, read to its
// end in 128 KB blocks and closed), each block searched with the engine's search as it comes
// in. What of the companion's time is left for its own work beside that, in bench/begleiter.sh.
//   lesen_suchen PATH...
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "suche.h"

namespace {

alignas(4096) unsigned char block[128 * 1024];
unsigned long long gelesen = 0, stellen = 0;

void Lesen(int ordner, const char* name) {
    const int fd = openat(ordner, name, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return;
    ssize_t n;
    while ((n = read(fd, block, sizeof block)) > 0) {
        gelesen += static_cast<unsigned long long>(n);
        if (n >= Suche::Platzbedarf)
            Suche::Stellen(block, static_cast<size_t>(n) - (Suche::Platzbedarf - 1),
                           [](size_t) { ++stellen; });
    }
    close(fd);
}

void Gehen(int fd) {
    DIR* ordner = fdopendir(fd);
    if (ordner == nullptr) {
        close(fd);
        return;
    }
    while (const dirent* e = readdir(ordner)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        unsigned char art = e->d_type;
        if (art == DT_UNKNOWN) {
            struct stat s;
            if (fstatat(dirfd(ordner), n, &s, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            art = S_ISDIR(s.st_mode) ? DT_DIR : S_ISREG(s.st_mode) ? DT_REG : DT_LNK;
        }
        if (art == DT_DIR) {
            const int unter =
                openat(dirfd(ordner), n, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (unter >= 0)
                Gehen(unter);
        } else if (art == DT_REG) {
            Lesen(dirfd(ordner), n);
        }
    }
    closedir(ordner);
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        struct stat s;
        if (lstat(argv[i], &s) != 0)
            continue;
        if (S_ISDIR(s.st_mode))
            Gehen(open(argv[i], O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        else if (S_ISREG(s.st_mode))
            Lesen(AT_FDCWD, argv[i]);
    }
    std::printf("%llu %llu\n", gelesen, stellen);
    return 0;
}
