#include "dateinamen.h"

#include "dateischicht.h"
#include "ordner.h"
#include "zeichen.h"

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

size_t NamensgrenzeInBytes() {
    return Namensgrenze.Utf16 ? 3 * Namensgrenze.Hoechstens : Namensgrenze.Hoechstens;
}

bool NameZuLang(const std::string& name) {
    // A unit of UTF-16 takes at least one byte of UTF-8.
    if (name.size() <= Namensgrenze.Hoechstens)
        return false;
    std::u16string breit;
    if (!Namensgrenze.Utf16 || !Utf16AusUtf8(name, breit))
        return true;
    return breit.size() > Namensgrenze.Hoechstens;
}
