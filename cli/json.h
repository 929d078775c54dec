// A JSON string of a text of the tool.
#pragma once

#include <cstddef>
#include <string>

// Quoted and escaped; always valid UTF-8. A name that is no valid UTF-8 keeps every odd byte
// as the escape \udcXX of its value (the escapes U+DC80 to U+DCFF that Python's os.fsencode
// turns back into the bytes), and on Windows an unpaired surrogate of a name is escaped as
// itself, so that every name can be read back exactly.
std::string JsonText(const std::string& text);
// The same, appended to ziel: a text with nothing to escape goes in in one piece.
void JsonAnhaengen(std::string& ziel, const char* text, size_t laenge);
inline void JsonAnhaengen(std::string& ziel, const std::string& text) {
    JsonAnhaengen(ziel, text.data(), text.size());
}
