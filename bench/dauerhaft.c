// The least a correction that survives a crash can do, for every ordinary file of the folders
// it is given (their names read before the first is changed, subfolders not entered): read the
// file, write a copy with two bytes changed to a new file, sync it, move the original to its
// backup name and the copy to the original's, each without replacing anything
// (renameat2 RENAME_NOREPLACE, as the companion does), and sync the folder. The yardstick of the
// companion's correct -r in bench/begleiter.sh.
//   dauerhaft OFFSET FOLDER...   (OFFSET: where the two bytes are)
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static unsigned char puffer[16 * 1024 * 1024];

static int korrigieren(int ordner, const char* name, long stelle) {
    const int alt = openat(ordner, name, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (alt < 0)
        return 1;
    size_t laenge = 0;
    ssize_t n;
    while (laenge < sizeof puffer && (n = read(alt, puffer + laenge, sizeof puffer - laenge)) > 0)
        laenge += (size_t)n;
    close(alt);
    if (stelle + 2 <= (long)laenge) {
        puffer[stelle] = 0xFF;
        puffer[stelle + 1] = 0xFF;
    }
    char neu[4096], sicherung[4096];
    snprintf(neu, sizeof neu, "%s.neu", name);
    const char* punkt = strrchr(name, '.');
    const int vor = punkt != NULL ? (int)(punkt - name) : (int)strlen(name);
    snprintf(sicherung, sizeof sicherung, "%.*s_%s", vor, name, punkt != NULL ? punkt : "");
    const int fd = openat(ordner, neu, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return 1;
    size_t geschrieben = 0;
    while (geschrieben < laenge && (n = write(fd, puffer + geschrieben, laenge - geschrieben)) > 0)
        geschrieben += (size_t)n;
    if (geschrieben != laenge || fsync(fd) != 0 || close(fd) != 0)
        return 1;
    if (renameat2(ordner, name, ordner, sicherung, RENAME_NOREPLACE) != 0 ||
        renameat2(ordner, neu, ordner, name, RENAME_NOREPLACE) != 0)
        return 1;
    return fsync(ordner) != 0;
}

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    const long stelle = atol(argv[1]);
    int fehler = 0;
    for (int i = 2; i < argc; ++i) {
        DIR* ordner = opendir(argv[i]);
        if (ordner == NULL)
            return 1;
        // The names first: the walk must not meet the files it makes.
        char* namen = NULL;
        size_t laenge = 0, platz = 0;
        const struct dirent* e;
        while ((e = readdir(ordner)) != NULL) {
            struct stat info;
            if (e->d_type != DT_REG &&
                (e->d_type != DT_UNKNOWN ||
                 fstatat(dirfd(ordner), e->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
                 !S_ISREG(info.st_mode)))
                continue;
            const size_t n = strlen(e->d_name) + 1;
            if (laenge + n > platz) {
                platz = 2 * (laenge + n);
                namen = realloc(namen, platz);
            }
            memcpy(namen + laenge, e->d_name, n);
            laenge += n;
        }
        for (size_t p = 0; p < laenge; p += strlen(namen + p) + 1)
            fehler |= korrigieren(dirfd(ordner), namen + p, stelle);
        free(namen);
        closedir(ordner);
    }
    return fehler;
}
