// The least a program can do that reads every file it is given: folders walked with readdir
// (the kind from the entry, fstatat only where the folder does not tell; links not followed),
// each ordinary file opened, read to its end in 128 KB blocks and closed. The yardstick of the
// companion's scan in bench/begleiter.sh.
//   lesen PATH...
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static unsigned char block[128 * 1024] __attribute__((aligned(4096)));
static unsigned long long gelesen;

// What is done with each block read: nothing here; bench/lesen_suchen.cpp builds this walk
// with the engine's search of each block.
#ifndef BLOCK_GELESEN
#define BLOCK_GELESEN(daten, anzahl)
#endif

static void lesen(int ordner, const char* name) {
    const int fd = openat(ordner, name, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return;
    ssize_t n;
    while ((n = read(fd, block, sizeof block)) > 0) {
        gelesen += (unsigned long long)n;
        BLOCK_GELESEN(block, (size_t)n);
    }
    close(fd);
}

static void gehen(int fd) {
    DIR* ordner = fdopendir(fd);
    if (ordner == NULL) {
        close(fd);
        return;
    }
    const struct dirent* e;
    while ((e = readdir(ordner)) != NULL) {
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
                gehen(unter);
        } else if (art == DT_REG) {
            lesen(dirfd(ordner), n);
        }
    }
    closedir(ordner);
}

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        struct stat s;
        if (lstat(argv[i], &s) != 0)
            continue;
        if (S_ISDIR(s.st_mode))
            gehen(open(argv[i], O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        else if (S_ISREG(s.st_mode))
            lesen(AT_FDCWD, argv[i]);
    }
    printf("%llu\n", gelesen);
    return 0;
}
