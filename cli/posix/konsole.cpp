#include "konsole.h"

#include <iostream>
#include <sys/ioctl.h>
#include <unistd.h>

std::ostream& Standardausgabe() {
    return std::cout;
}

std::ostream& Fehlerausgabe() {
    return std::cerr;
}

int FehlerausgabeSpalten() {
    if (::isatty(STDERR_FILENO) == 0)
        return 0;
    winsize groesse{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &groesse) != 0 || groesse.ws_col == 0)
        return 80;
    return groesse.ws_col;
}

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    return XelqCliStarten(std::vector<std::string>(argv + 1, argv + argc));
}
