#include "korrektur.h"

#include "engine_texte.h"
#include "konvertierung.h"

std::string Sicherungsname(const std::string& name) {
    std::string sicherung = name;
    int p = Pos(".EXE", name);
    if (p == 0)
        p = Pos(".exe", name);
    if (p >= 1 && static_cast<size_t>(p) + 3 == name.size())
        Insert("_", sicherung, p);
    else
        sicherung += "_";
    return sicherung;
}

std::string Verknuepfungstext(const std::string& ziel) {
    return (ziel.empty() ? std::string(Texte::VerknuepfungOhneZiel) : Texte::Verknuepfung + ziel) +
           Texte::VerknuepfungEnde;
}

std::string NamenstextVerfaelscht(const std::string& name) {
    return Texte::NameVerfaelscht + name + Texte::NameVerfaelschtEnde;
}
