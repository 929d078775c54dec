#include "systemschicht.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/mman.h>
#include <unistd.h>

// A page of a mapping that lies beyond the end of a file shortened meanwhile raises SIGBUS
// when it is read. The guard puts a page of zeros in its place and marks the mapping, so that
// a scan never ends in a crash because another program truncated a file.
namespace {

struct TWache {
    std::atomic<uintptr_t> Von{0};
    std::atomic<uintptr_t> Bis{0};
    volatile int Gekuerzt = 0;
};

constexpr int Wachen = 8;
TWache wachen[Wachen];
uintptr_t seite = 4096;
struct sigaction vorher {};

// Takes the fault where it lies in a mapping; the interrupted code finds errno as it left it.
bool Auffangen(const siginfo_t* info) {
    if (info->si_code <= 0) // sent by a program, not raised by a read
        return false;
    const auto adresse = reinterpret_cast<uintptr_t>(info->si_addr);
    for (TWache& w : wachen) {
        if (adresse < w.Von.load() || adresse >= w.Bis.load())
            continue;
        const int fehler = errno;
        void* ziel = reinterpret_cast<void*>(adresse & ~(seite - 1));
        const bool ersetzt = ::mmap(ziel, seite, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED,
                                    -1, 0) != MAP_FAILED;
        errno = fehler;
        if (!ersetzt)
            return false;
        w.Gekuerzt = 1;
        return true;
    }
    return false;
}

void Abfangen(int signal, siginfo_t* info, void* kontext) {
    if (Auffangen(info))
        return;
    // Not ours: whoever handled the signal before handles it now, or the system ends the
    // program. A fault comes again as the instruction runs again; a signal sent is sent again.
    if ((vorher.sa_flags & SA_SIGINFO) != 0 && vorher.sa_sigaction != nullptr) {
        vorher.sa_sigaction(signal, info, kontext);
        return;
    }
    if ((vorher.sa_flags & SA_SIGINFO) == 0 && vorher.sa_handler != SIG_DFL &&
        vorher.sa_handler != SIG_IGN) {
        vorher.sa_handler(signal);
        return;
    }
    ::sigaction(SIGBUS, &vorher, nullptr);
    if (info->si_code <= 0)
        ::raise(signal);
}

bool Einrichten() {
    seite = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction aktion {};
    aktion.sa_sigaction = Abfangen;
    aktion.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&aktion.sa_mask);
    return ::sigaction(SIGBUS, &aktion, &vorher) == 0;
}

void Freigeben(void* anfang, size_t laenge) noexcept {
    const auto von = reinterpret_cast<uintptr_t>(anfang);
    for (TWache& w : wachen) {
        if (w.Von.load() != von)
            continue;
        w.Bis.store(0);
        w.Von.store(0);
        break;
    }
    ::munmap(anfang, laenge);
}

} // namespace

int TSystemDateiOs::Abbilden(THandle handle, int64_t von, size_t laenge, TAbbild& abbild) {
    static const bool bereit = Einrichten();
    if (!bereit || laenge == 0 || von < 0)
        return EINVAL;
    const int64_t anfang = von - von % static_cast<int64_t>(seite);
    const size_t versatz = static_cast<size_t>(von - anfang);
    const size_t gesamt = versatz + laenge;
    void* p = ::mmap(nullptr, gesamt, PROT_READ, MAP_PRIVATE, static_cast<int>(handle),
                     static_cast<off_t>(anfang));
    if (p == MAP_FAILED)
        return errno;
    const auto adresse = reinterpret_cast<uintptr_t>(p);
    for (TWache& w : wachen) {
        uintptr_t frei = 0;
        if (!w.Von.compare_exchange_strong(frei, adresse))
            continue;
        w.Gekuerzt = 0;
        w.Bis.store(adresse + gesamt);
        abbild.Setzen(p, gesamt, versatz, &w.Gekuerzt, Freigeben);
        return 0;
    }
    ::munmap(p, gesamt);
    return EBUSY;
}
