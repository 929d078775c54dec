#include "win32/schreibschutz.h"

namespace {

// ntdll's declarations, which the Windows headers of MinGW keep apart.
struct TIoStatus {
    union {
        LONG Status;
        PVOID Zeiger;
    };
    ULONG_PTR Information;
};
struct TGrundangaben {
    LARGE_INTEGER Erstellt, Zugegriffen, Geschrieben, Geaendert; // 0: left as they are
    ULONG Attribute;
};
constexpr int GrundangabenKlasse = 4; // FileBasicInformation
using TSetzenAufruf = LONG(WINAPI*)(HANDLE, TIoStatus*, PVOID, ULONG, int);

TSetzenAufruf SetzenAufruf() {
    static const TSetzenAufruf aufruf = reinterpret_cast<TSetzenAufruf>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtSetInformationFile")));
    return aufruf;
}

} // namespace

DWORD AttributeVon(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info{};
    return ::GetFileInformationByHandle(h, &info) ? info.dwFileAttributes : INVALID_FILE_ATTRIBUTES;
}

bool AttributeSetzen(HANDLE h, DWORD attribute) {
    const TSetzenAufruf setzen = SetzenAufruf();
    if (setzen == nullptr)
        return false;
    TGrundangaben angaben{};
    angaben.Attribute = attribute;
    TIoStatus status{};
    return setzen(h, &status, &angaben, sizeof angaben, GrundangabenKlasse) >= 0;
}
