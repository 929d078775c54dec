// Commands of the build machine's shell, run from a test natively and under Wine: the tests
// make and check disk images with the system's tools.
#pragma once

#include <cstdint>
#include <string>

// Runs befehl with /bin/sh, the system's sbin folders in its PATH, and waits for its end: its
// exit status, -1 when it could not be run or did not end.
int UnixBefehl(const std::string& befehl);

// pfad (UTF-8) as the shell names it: under Wine the Unix name of a Windows path, empty when
// it has none.
std::string UnixPfad(const std::string& pfad);

// A path quoted for the shell, as its Unix name.
inline std::string Q(const std::string& pfad) {
    return "'" + UnixPfad(pfad) + "'";
}

// An mtools command on an image file, from the byte offset where a partition starts.
inline std::string Mtools(const std::string& befehl, const std::string& abbild,
                          uint64_t versatz = 0) {
    std::string bild = UnixPfad(abbild);
    if (versatz != 0)
        bild += "@@" + std::to_string(versatz);
    return "MTOOLS_SKIP_CHECK=1 " + befehl + " -i '" + bild + "' ";
}
