// A JSON string of a text of the tool.
#pragma once

#include <string>

// Quoted and escaped, in UTF-8: the tool's texts are Windows-1252 in the Windows build; a
// name that is no valid UTF-8 keeps each odd byte as the character of that number.
std::string JsonText(const std::string& text);
