#include "faeden.h"

#include <windows.h>

#include <cstdlib>

struct TFaden::TSystem {
    HANDLE Faden = nullptr;
};

namespace {

DWORD WINAPI Laufen(LPVOID arbeit) {
    (*static_cast<std::function<void()>*>(arbeit))();
    return 0;
}

} // namespace

TFaden::TFaden(std::function<void()> arbeit)
    : FArbeit(std::move(arbeit)), FSystem(std::make_unique<TSystem>()) {
    // Without its thread the program cannot go on as asked: no half of it runs.
    FSystem->Faden = ::CreateThread(nullptr, 0, Laufen, &FArbeit, 0, nullptr);
    if (FSystem->Faden == nullptr)
        std::abort();
}

TFaden::~TFaden() {
    ::WaitForSingleObject(FSystem->Faden, INFINITE);
    ::CloseHandle(FSystem->Faden);
}

struct TSperre::TSystem {
    CRITICAL_SECTION Sperre;
};

TSperre::TSperre() : FSystem(std::make_unique<TSystem>()) {
    ::InitializeCriticalSection(&FSystem->Sperre);
}

TSperre::~TSperre() {
    ::DeleteCriticalSection(&FSystem->Sperre);
}

void TSperre::Sperren() {
    ::EnterCriticalSection(&FSystem->Sperre);
}

void TSperre::Freigeben() {
    ::LeaveCriticalSection(&FSystem->Sperre);
}

struct TZaehler::TSystem {
    HANDLE Zaehler = nullptr;
};

TZaehler::TZaehler(unsigned anfang) : FSystem(std::make_unique<TSystem>()) {
    FSystem->Zaehler = ::CreateSemaphoreW(nullptr, static_cast<LONG>(anfang), 0x7FFFFFFF, nullptr);
    if (FSystem->Zaehler == nullptr)
        std::abort();
}

TZaehler::~TZaehler() {
    ::CloseHandle(FSystem->Zaehler);
}

void TZaehler::Warten() {
    ::WaitForSingleObject(FSystem->Zaehler, INFINITE);
}

bool TZaehler::Versuchen() {
    return ::WaitForSingleObject(FSystem->Zaehler, 0) == WAIT_OBJECT_0;
}

void TZaehler::Geben(unsigned anzahl) {
    if (anzahl > 0)
        ::ReleaseSemaphore(FSystem->Zaehler, static_cast<LONG>(anzahl), nullptr);
}

unsigned Prozessoren() {
    DWORD_PTR prozess = 0, system = 0;
    if (!::GetProcessAffinityMask(::GetCurrentProcess(), &prozess, &system))
        return 1;
    unsigned anzahl = 0;
    for (; prozess != 0; prozess &= prozess - 1)
        ++anzahl;
    return anzahl > 0 ? anzahl : 1;
}
