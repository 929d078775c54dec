#include "pause.h"

#include <windows.h>

// The system's own wait: the run-time of the win32 thread model, which loads on Windows XP,
// has no std::this_thread.
void Pause(int millisekunden) {
    Sleep(static_cast<DWORD>(millisekunden));
}
