#include "faeden.h"

#include <pthread.h>
#include <sched.h>
#include <semaphore.h>

#include <cerrno>
#include <cstdlib>

struct TFaden::TSystem {
    pthread_t Faden{};
};

namespace {

void* Laufen(void* arbeit) {
    (*static_cast<std::function<void()>*>(arbeit))();
    return nullptr;
}

} // namespace

TFaden::TFaden(std::function<void()> arbeit)
    : FArbeit(std::move(arbeit)), FSystem(std::make_unique<TSystem>()) {
    // Without its thread the program cannot go on as asked: no half of it runs.
    if (::pthread_create(&FSystem->Faden, nullptr, Laufen, &FArbeit) != 0)
        std::abort();
}

TFaden::~TFaden() {
    ::pthread_join(FSystem->Faden, nullptr);
}

struct TSperre::TSystem {
    pthread_mutex_t Sperre = PTHREAD_MUTEX_INITIALIZER;
};

TSperre::TSperre() : FSystem(std::make_unique<TSystem>()) {}

TSperre::~TSperre() {
    ::pthread_mutex_destroy(&FSystem->Sperre);
}

void TSperre::Sperren() {
    ::pthread_mutex_lock(&FSystem->Sperre);
}

void TSperre::Freigeben() {
    ::pthread_mutex_unlock(&FSystem->Sperre);
}

struct TZaehler::TSystem {
    sem_t Zaehler{};
};

TZaehler::TZaehler(unsigned anfang) : FSystem(std::make_unique<TSystem>()) {
    if (::sem_init(&FSystem->Zaehler, 0, anfang) != 0)
        std::abort();
}

TZaehler::~TZaehler() {
    ::sem_destroy(&FSystem->Zaehler);
}

void TZaehler::Warten() {
    while (::sem_wait(&FSystem->Zaehler) != 0 && errno == EINTR) {
    }
}

bool TZaehler::Versuchen() {
    return ::sem_trywait(&FSystem->Zaehler) == 0;
}

void TZaehler::Geben(unsigned anzahl) {
    for (unsigned i = 0; i < anzahl; ++i)
        ::sem_post(&FSystem->Zaehler);
}

unsigned Prozessoren() {
    cpu_set_t menge;
    CPU_ZERO(&menge);
    if (::sched_getaffinity(0, sizeof menge, &menge) != 0)
        return 1;
    const int anzahl = CPU_COUNT(&menge);
    return anzahl > 0 ? static_cast<unsigned>(anzahl) : 1;
}
