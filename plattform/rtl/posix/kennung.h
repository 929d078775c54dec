// The Kennung of a file from what stat tells, for the POSIX backend.
#pragma once

#include <sys/stat.h>

#include "dateischicht.h"

inline void KennungAusStat(const struct stat& info, TDateiKennung& kennung) {
    kennung.Geraet = static_cast<uint64_t>(info.st_dev);
    kennung.Nummer = static_cast<uint64_t>(info.st_ino);
    kennung.Groesse = info.st_size;
    kennung.Geaendert = int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec;
    kennung.Zugegriffen = int64_t{info.st_atim.tv_sec} * 1000000000 + info.st_atim.tv_nsec;
    kennung.Rechte = static_cast<uint32_t>(info.st_mode & 07777);
    kennung.Gewoehnlich = S_ISREG(info.st_mode);
}
