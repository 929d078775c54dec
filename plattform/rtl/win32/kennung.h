// The Kennung of a file from what Windows tells of an open handle.
#pragma once

#include <windows.h>

#include "dateischicht.h"

inline TDateiKennung KennungAusInfo(const BY_HANDLE_FILE_INFORMATION& info) {
    const auto zahl = [](DWORD hoch, DWORD tief) {
        return static_cast<uint64_t>(hoch) << 32 | tief;
    };
    TDateiKennung kennung;
    kennung.Geraet = info.dwVolumeSerialNumber;
    kennung.Nummer = zahl(info.nFileIndexHigh, info.nFileIndexLow);
    kennung.Groesse = static_cast<int64_t>(zahl(info.nFileSizeHigh, info.nFileSizeLow));
    kennung.Geaendert = static_cast<int64_t>(
        zahl(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime));
    kennung.Zugegriffen = static_cast<int64_t>(
        zahl(info.ftLastAccessTime.dwHighDateTime, info.ftLastAccessTime.dwLowDateTime));
    kennung.Rechte = info.dwFileAttributes;
    kennung.Gewoehnlich = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    return kennung;
}
