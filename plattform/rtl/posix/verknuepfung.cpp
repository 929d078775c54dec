#include "dateinamen.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

bool IstVerknuepfung(const std::string& name, std::string& ziel) {
    struct stat info {};
    if (name.empty() || ::lstat(name.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return false;
    ziel.clear();
    if (char* echt = ::realpath(name.c_str(), nullptr)) {
        ziel = echt;
        std::free(echt);
    } else {
        // Dangling or in a circle: what the link itself says.
        char text[PATH_MAX];
        const ssize_t n = ::readlink(name.c_str(), text, sizeof text);
        if (n > 0)
            ziel.assign(text, static_cast<size_t>(n));
    }
    return true;
}

std::string SystemName(const std::string& name) {
    return name;
}

bool NameWieGehalten(const std::string&) {
    return true; // the name is the file system's own bytes
}
