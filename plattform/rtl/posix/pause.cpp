#include "pause.h"

#include <cerrno>
#include <ctime>

void Pause(int millisekunden) {
    timespec rest{millisekunden / 1000, (millisekunden % 1000) * 1000000L};
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
}
