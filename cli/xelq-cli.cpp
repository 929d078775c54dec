// xelq-cli: the command-line companion of XELQ for whole collections of DOS programs. The
// system's own entry (cli/posix, cli/win32) hands over the arguments.
#include "befehle.h"
#include "konsole.h"

int XelqCliStarten(const std::vector<std::string>& argumente) {
    const TKonsole konsole{Standardausgabe(), Fehlerausgabe(), FehlerausgabeSpalten(),
                           StandardausgabeAmTerminal(), StandardeingabeLesen};
    const int code = XelqCli(argumente, konsole);
    Standardausgabe().flush();
    return code;
}
