// xelq-cli: the command-line companion of XELQ for whole collections of DOS programs.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/befehle.h"
#include "cli/konsole.h"

int main(int argc, char** argv) {
    KonsoleEinrichten();
    const std::vector<std::string> argumente(argv + 1, argv + argc);
    return XelqCli(argumente, std::cout, std::cerr, FehlerausgabeIstTerminal());
}
