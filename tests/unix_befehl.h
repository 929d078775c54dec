// Commands of the build machine's shell, run from a test natively and under Wine: the tests
// make and check disk images with the system's tools.
#pragma once

#include <string>

// Runs befehl with /bin/sh, the system's sbin folders in its PATH, and waits for its end: its
// exit status, -1 when it could not be run or did not end.
int UnixBefehl(const std::string& befehl);

// pfad (UTF-8) as the shell names it: under Wine the Unix name of a Windows path, empty when
// it has none.
std::string UnixPfad(const std::string& pfad);
