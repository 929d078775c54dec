#include "dateisystem.h"

#include "dateien_os.h"

bool DateiUmbenennen(const std::string& alt, const std::string& neu) {
    return DateiOs().Umbenennen(alt, neu) == 0;
}

int DateiUmbenennenCode(const std::string& alt, const std::string& neu) {
    return DateiOs().Umbenennen(alt, neu);
}

int DateiVorabUmbenennenCode(const std::string& alt, const std::string& neu) {
    return DateiOs().UmbenennenVorab(alt, neu);
}

bool DateiLoeschen(const std::string& name) {
    return DateiOs().Loeschen(name) == 0;
}
