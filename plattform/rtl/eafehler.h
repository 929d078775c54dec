// Messages of failed file operations, and how the operating system's codes reach them.
#pragma once

#include <string>

// The message for a code of the table: 2, 3, 4, 5, 100, 101, 106; any other code gives
// "E/A-Fehler " with the code.
std::string EAFehlerMeldung(int code);

// Raises EInOutError for an error code of the operating system (GetLastError on Windows,
// errno elsewhere), with the message of the table row that the code stands for.
[[noreturn]] void EAFehlerAusloesen(int systemCode);

// The message that EAFehlerAusloesen would raise, for reports that go on.
std::string EAFehlerText(int systemCode);

// What a code of the system means, in a few words, where the message alone does not say it
// (POSIX numbers such as 28 for a full disk); "" where it does, and on Windows, whose codes
// the table already names.
std::string EAFehlerBedeutung(int systemCode);

// A message of the system with its meaning, where the number alone does not say it.
std::string Systemmeldung(int code, const std::string& meldung);
