#include "dateisystem.h"

#include "dateien_os.h"
#include "ordner.h"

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

std::string GemeinterName(const std::string& name) {
    const std::string voll = SystemName(name);
    if (voll == name)
        return name;
    const bool absolut =
        !name.empty() && (name[0] == '/' || name[0] == Pfadtrenner ||
                          (Pfadtrenner == '\\' && name.size() > 1 && name[1] == ':'));
    std::string hier = SystemName(".");
    if (!hier.empty() && hier.back() != Pfadtrenner)
        hier += Pfadtrenner;
    if (!absolut && voll.size() > hier.size() && voll.compare(0, hier.size(), hier) == 0)
        return voll.substr(hier.size());
    return voll;
}
