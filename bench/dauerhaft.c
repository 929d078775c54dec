// The least a correction that survives a crash can do, for every ordinary file of the folders
// it is given (their names read before the first is changed, subfolders not entered): read the
// file, write a copy with two bytes changed to a new file, sync it, move the original to its
// backup name and the copy to the original's, each without replacing anything
// (renameat2 RENAME_NOREPLACE, as the companion does), and sync the folder. The yardstick of the
// companion's correct -r in bench/begleiter.sh.
// With --pruefend it also makes the checks the companion makes for its safety, with the same
// system calls: the file's identity, mode and times where it is read; no link at the name and
// no backup under its name before the copy is made; the mode and times on the copy; the name
// checked once more and the file read again and compared by content before the moves; the
// backup checked after the first move; the folder opened for its sync. What of the ratio those
// checks take, and what is left for the companion's own work.
//   dauerhaft [--pruefend] OFFSET FOLDER...   (OFFSET: where the two bytes are)
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#define PLATZ (16 * 1024 * 1024)
static unsigned char puffer[PLATZ];
static unsigned char wieder[PLATZ]; // the second read, to compare
static int pruefend;

// Reads the file at name to its end into ziel (PLATZ bytes); -1 where it cannot be opened. With
// info, it asks the open file for its identity, mode and times as well, and reads as far as the
// size that tells, with no read that only finds the end.
static long einlesen(int ordner, const char* name, unsigned char* ziel, struct stat* info) {
    const int fd = openat(ordner, name, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    if (info != NULL && fstat(fd, info) != 0) {
        close(fd);
        return -1;
    }
    const size_t bis =
        info != NULL && (size_t)info->st_size < PLATZ ? (size_t)info->st_size : PLATZ;
    size_t laenge = 0;
    ssize_t n;
    while (laenge < bis && (n = read(fd, ziel + laenge, bis - laenge)) > 0)
        laenge += (size_t)n;
    close(fd);
    return (long)laenge;
}

// Whether name is still the ordinary file met first, unchanged by its identity, size and time.
static int wie_gelesen(int ordner, const char* name, const struct stat* vorher) {
    struct stat jetzt;
    return fstatat(ordner, name, &jetzt, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(jetzt.st_mode) &&
           jetzt.st_dev == vorher->st_dev && jetzt.st_ino == vorher->st_ino &&
           jetzt.st_size == vorher->st_size && jetzt.st_mtim.tv_sec == vorher->st_mtim.tv_sec &&
           jetzt.st_mtim.tv_nsec == vorher->st_mtim.tv_nsec;
}

static int korrigieren(int ordner, const char* name, long stelle) {
    struct stat info;
    const long gelesen = einlesen(ordner, name, puffer, pruefend ? &info : NULL);
    if (gelesen < 0)
        return 1;
    const size_t laenge = (size_t)gelesen;
    unsigned char vorher[2] = {0, 0};
    if (stelle + 2 <= (long)laenge) {
        memcpy(vorher, puffer + stelle, 2);
        puffer[stelle] = 0xFF;
        puffer[stelle + 1] = 0xFF;
    }
    char neu[4096], sicherung[4096];
    snprintf(neu, sizeof neu, "%s.neu", name);
    const char* punkt = strrchr(name, '.');
    const int vor = punkt != NULL ? (int)(punkt - name) : (int)strlen(name);
    snprintf(sicherung, sizeof sicherung, "%.*s_%s", vor, name, punkt != NULL ? punkt : "");
    struct stat belegt;
    if (pruefend && (!wie_gelesen(ordner, name, &info) ||
                     fstatat(ordner, sicherung, &belegt, AT_SYMLINK_NOFOLLOW) == 0))
        return 1;
    const int fd = openat(ordner, neu, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return 1;
    size_t geschrieben = 0;
    ssize_t n;
    while (geschrieben < laenge && (n = write(fd, puffer + geschrieben, laenge - geschrieben)) > 0)
        geschrieben += (size_t)n;
    if (pruefend) {
        const struct timespec zeiten[2] = {info.st_atim, info.st_mtim};
        if (fchmod(fd, info.st_mode & 07777) != 0 || futimens(fd, zeiten) != 0)
            return 1;
    }
    if (geschrieben != laenge || fsync(fd) != 0 || close(fd) != 0)
        return 1;
    if (pruefend) {
        // The bytes on the disk as they were read: the copy's, but for the two changed.
        if (!wie_gelesen(ordner, name, &info) ||
            einlesen(ordner, name, wieder, NULL) != (long)laenge)
            return 1;
        if (stelle + 2 <= (long)laenge)
            memcpy(puffer + stelle, vorher, 2);
        if (memcmp(wieder, puffer, laenge) != 0)
            return 1;
    }
    if (renameat2(ordner, name, ordner, sicherung, RENAME_NOREPLACE) != 0 ||
        (pruefend && !wie_gelesen(ordner, sicherung, &info)) ||
        renameat2(ordner, neu, ordner, name, RENAME_NOREPLACE) != 0)
        return 1;
    if (!pruefend)
        return fsync(ordner) != 0;
    const int selbst = openat(ordner, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int ergebnis = selbst < 0 || fsync(selbst) != 0;
    if (selbst >= 0)
        close(selbst);
    return ergebnis;
}

int main(int argc, char** argv) {
    int erstes = 1;
    if (argc > 1 && strcmp(argv[1], "--pruefend") == 0) {
        pruefend = 1;
        erstes = 2;
    }
    if (argc < erstes + 2)
        return 2;
    const long stelle = atol(argv[erstes]);
    int fehler = 0;
    for (int i = erstes + 1; i < argc; ++i) {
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
