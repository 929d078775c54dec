// Unix programs run from a test (zip, unzip, python3), natively and from a Windows program
// under Wine, where Wine starts them but does not wait for them.
#pragma once

#include <string>

// A path of the test as the Unix shell names it (under Wine the file's Unix name); empty when
// there is none.
std::string UnixPfad(const std::string& pfad);

// Runs befehl with /bin/sh and gives its exit status; -1 when it could not be run.
int UnixBefehl(const std::string& befehl);
