#include "dateisystem.h"

#include <windows.h>

bool DateiVorhanden(const std::string& name) {
    const DWORD attribute = ::GetFileAttributesA(name.c_str());
    return !name.empty() && attribute != INVALID_FILE_ATTRIBUTES &&
           (attribute & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool EintragVorhanden(const std::string& name) {
    return !name.empty() && ::GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// MoveFileA never replaces an existing file.
bool DateiUmbenennen(const std::string& alt, const std::string& neu) {
    return ::MoveFileA(alt.c_str(), neu.c_str()) != 0;
}

bool DateiLoeschen(const std::string& name) {
    return ::DeleteFileA(name.c_str()) != 0;
}
