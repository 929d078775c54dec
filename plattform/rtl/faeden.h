// Threads for work that runs beside the program's own: a thread, a lock and a counting
// semaphore, on the system's own calls (the run-time of the win32 thread model, which loads on
// Windows XP, has no std::thread or std::mutex, and XP has no condition variables).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

// A thread that runs arbeit and is waited for when it goes. arbeit must not raise: whatever it
// may raise, it catches and hands over itself.
class TFaden {
public:
    explicit TFaden(std::function<void()> arbeit);
    ~TFaden(); // waits for the thread's end
    TFaden(const TFaden&) = delete;
    TFaden& operator=(const TFaden&) = delete;

    struct TSystem;

private:
    std::function<void()> FArbeit;
    std::unique_ptr<TSystem> FSystem;
};

// A lock that one thread holds at a time.
class TSperre {
public:
    TSperre();
    ~TSperre();
    TSperre(const TSperre&) = delete;
    TSperre& operator=(const TSperre&) = delete;
    void Sperren();
    void Freigeben();

    struct TSystem;

private:
    std::unique_ptr<TSystem> FSystem;
};

// Holds the lock while it lives.
class TGesperrt {
public:
    explicit TGesperrt(TSperre& sperre) : FSperre(sperre) { FSperre.Sperren(); }
    ~TGesperrt() { FSperre.Freigeben(); }
    TGesperrt(const TGesperrt&) = delete;
    TGesperrt& operator=(const TGesperrt&) = delete;

private:
    TSperre& FSperre;
};

// A counting semaphore: Warten takes one, waiting while there is none; Versuchen takes one only
// when there is one; Geben gives some.
class TZaehler {
public:
    explicit TZaehler(unsigned anfang = 0);
    ~TZaehler();
    TZaehler(const TZaehler&) = delete;
    TZaehler& operator=(const TZaehler&) = delete;
    void Warten();
    bool Versuchen();
    void Geben(unsigned anzahl = 1);

    struct TSystem;

private:
    std::unique_ptr<TSystem> FSystem;
};

// A moment's rest of the processor in a loop that waits for another thread: the loop then
// takes less from the thread that shares the core, and leaves it sooner when the wait ends.
inline void Verschnaufen() {
#if defined(__i386__) || defined(__x86_64__)
    __builtin_ia32_pause();
#endif
}

// The processors this process may run on (its affinity); at least 1.
unsigned Prozessoren();
