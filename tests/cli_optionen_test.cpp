// The help, the manual page and the completion name for each command exactly the options the
// command line takes (aufruf's one list), and they read as terminals and man show them.
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "aufruf.h"
#include "begleiter_texte.h"
#include "testhilfen.h"
#include "zeichen.h"

namespace {

namespace T = Texte::Cli;

// The options of a command, each by its long name.
std::set<std::string> Soll(TAufruf::TBefehl befehl) {
    std::set<std::string> namen;
    for (const TOption& o : OptionenVon(befehl))
        namen.insert(o.Name);
    return namen;
}

// The options a text names ("-r", "--json", ...), short ones by their long name.
std::set<std::string> Genannt(const std::string& text) {
    std::set<std::string> namen;
    const std::regex option("(^|[^a-z0-9-])(--?[a-z0-9][a-z0-9-]*)");
    for (auto i = std::sregex_iterator(text.begin(), text.end(), option);
         i != std::sregex_iterator(); ++i) {
        std::string name = (*i)[2];
        for (TAufruf::TBefehl b : AlleBefehle)
            for (const TOption& o : OptionenVon(b))
                if (o.Kurz != nullptr && name == o.Kurz)
                    name = o.Name;
        namen.insert(name);
    }
    return namen;
}

// The help's usage of a command: its line and the lines that go on with "[".
std::string HilfeAufruf(const std::string& hilfe, const std::string& befehl) {
    std::istringstream zeilen(hilfe);
    std::string zeile, aufruf;
    bool drin = false;
    while (std::getline(zeilen, zeile)) {
        if (zeile.rfind("  xelq-cli " + befehl + " ", 0) == 0) {
            drin = true;
            aufruf = zeile.substr(11 + befehl.size());
        } else if (drin && zeile.find_first_not_of(' ') != std::string::npos &&
                   zeile[zeile.find_first_not_of(' ')] == '[') {
            aufruf += zeile;
        } else if (drin) {
            break;
        }
    }
    return aufruf;
}

} // namespace

TEST(CliOptionen, DieHilfeNenntJedemBefehlSeineOptionen) {
    const std::string hilfe = T::Hilfe;
    for (TAufruf::TBefehl b : AlleBefehle) {
        SCOPED_TRACE(Befehlsname(b));
        const std::string aufruf = HilfeAufruf(hilfe, Befehlsname(b));
        ASSERT_FALSE(aufruf.empty());
        EXPECT_EQ(Genannt(aufruf), Soll(b)) << aufruf;
    }
}

TEST(CliOptionen, DieHilfePasstIn79Spalten) {
    std::istringstream zeilen(std::string(T::Hilfe));
    std::string zeile;
    int nummer = 0;
    while (std::getline(zeilen, zeile)) {
        ++nummer;
        size_t zeichen = 0;
        for (size_t i = 0; i < zeile.size();) {
            uint32_t z = 0;
            const size_t n = ZeichenLesen(zeile, i, z, false);
            i += n == 0 ? 1 : n;
            ++zeichen;
        }
        EXPECT_LE(zeichen, 79u) << "line " << nummer << ": " << zeile;
    }
    EXPECT_GT(nummer, 50);
}

#ifndef _WIN32
namespace {

std::string Quelltext(const std::string& name) {
    std::ifstream datei(std::string(XELQ_QUELLEN) + "/" + name, std::ios::binary);
    std::ostringstream inhalt;
    inhalt << datei.rdbuf();
    EXPECT_TRUE(datei.good() || datei.eof()) << name;
    return inhalt.str();
}

// roff's "\-" is a "-".
std::string OhneMaskierung(std::string text) {
    for (size_t i; (i = text.find("\\-")) != std::string::npos;)
        text.erase(i, 1);
    return text;
}

// The manual page's synopsis of a command: from ".B xelq-cli NAME" to ".br".
std::string SeitenAufruf(const std::string& seite, const std::string& befehl) {
    const size_t anfang = seite.find("\n.B xelq-cli " + befehl + "\n");
    if (anfang == std::string::npos)
        return "";
    const size_t ende = seite.find("\n.br\n", anfang);
    return OhneMaskierung(seite.substr(anfang + 13 + befehl.size(), ende - anfang));
}

// What the completion offers after "xelq-cli BEFEHL -", as bash runs it.
std::string Angebot(const std::string& befehl) {
    const std::string kommando =
        "bash -c 'source \"$1\"; COMP_WORDS=(xelq-cli \"$2\" -); COMP_CWORD=2; _xelq_cli; "
        "echo \"${COMPREPLY[*]}\"' - " XELQ_QUELLEN "/res/xelq-cli.bash-completion " +
        befehl;
    FILE* rohr = ::popen(kommando.c_str(), "r");
    std::string aus;
    if (rohr == nullptr)
        return aus;
    char puffer[512];
    while (std::fgets(puffer, sizeof puffer, rohr) != nullptr)
        aus += puffer;
    ::pclose(rohr);
    return aus;
}

} // namespace

TEST(CliOptionen, DieHandbuchseiteNenntJedemBefehlSeineOptionen) {
    const std::string seite = Quelltext("res/xelq-cli.1");
    for (TAufruf::TBefehl b : AlleBefehle) {
        SCOPED_TRACE(Befehlsname(b));
        const std::string aufruf = SeitenAufruf(seite, Befehlsname(b));
        ASSERT_FALSE(aufruf.empty());
        EXPECT_EQ(Genannt(aufruf), Soll(b)) << aufruf;
    }
    // Each option's entry says which commands take it: "Für correct und divisor:".
    for (TAufruf::TBefehl b : AlleBefehle)
        for (const TOption& o : OptionenVon(b)) {
            SCOPED_TRACE(o.Name);
            std::string name; // as roff writes it: "\-\-files0\-from"
            for (const char* c = o.Name; *c != 0; ++c)
                name += *c == '-' ? std::string("\\-") : std::string(1, *c);
            size_t eintrag =
                seite.find("\n.TP\n.BR " + std::string(o.Kurz ? "\\-r" : "") + " \", \" " + name);
            if (eintrag == std::string::npos)
                eintrag = seite.find("\n.TP\n.BI " + name + " \"");
            if (eintrag == std::string::npos)
                eintrag = seite.find("\n.TP\n.B " + name + "\n");
            ASSERT_NE(eintrag, std::string::npos);
            const size_t fuer = seite.find("\nFür\n", eintrag);
            const size_t doppelpunkt = seite.find(":\n", fuer);
            ASSERT_NE(doppelpunkt, std::string::npos);
            const std::string befehle = seite.substr(fuer, doppelpunkt - fuer);
            std::set<std::string> genannt, soll;
            for (TAufruf::TBefehl c : AlleBefehle) {
                if (std::regex_search(befehle,
                                      std::regex(std::string("\\b") + Befehlsname(c) + "\\b")))
                    genannt.insert(Befehlsname(c));
                if (Soll(c).count(o.Name) != 0)
                    soll.insert(Befehlsname(c));
            }
            EXPECT_EQ(genannt, soll) << befehle;
        }
}

TEST(CliOptionen, DieVervollstaendigungBietetJedemBefehlSeineOptionen) {
    for (TAufruf::TBefehl b : AlleBefehle) {
        SCOPED_TRACE(Befehlsname(b));
        std::set<std::string> angebot = Genannt(Angebot(Befehlsname(b)));
        EXPECT_EQ(angebot.erase("--help"), 1u);
        EXPECT_EQ(angebot, Soll(b));
    }
}

TEST(CliOptionen, DieHandbuchseiteNenntFelderExitCodesUndIhrDatum) {
    const std::string seite = Quelltext("res/xelq-cli.1");
    // man and lintian read the date as ISO 8601.
    EXPECT_TRUE(std::regex_search(
        seite, std::regex("\n\\.TH XELQ-CLI 1 [0-9]{4}-[0-9]{2}-[0-9]{2} \"xelq-cli @VERSION@\"")));
    const std::string ausgabe = Quelltext("docs/ausgabe.md");
    for (const char* feld :
         {"schema",        "path",      "size",        "places",         "first_offset",
          "divisor",       "diagnosis", "packer",      "packer_version", "unpacked",
          "unpacked_size", "wait_form", "factor",      "program",        "action",
          "outcome",       "result",    "new_divisor", "new_wait_form",  "new_factor",
          "container",     "archive",   "member"}) {
        SCOPED_TRACE(feld);
        EXPECT_TRUE(
            std::regex_search(seite, std::regex(std::string("\n\\.BR? ") + feld + "( |\n)")));
        EXPECT_NE(ausgabe.find(std::string("`") + feld + "`"), std::string::npos);
        EXPECT_NE(std::string(T::Hilfe).find(feld), std::string::npos);
    }
    for (const char* resultat :
         {"scanned", "corrected", "would-correct", "corrected-copy", "unpacked", "restored",
          "cleaned-up", "unchanged", "skipped", "failed"}) {
        SCOPED_TRACE(resultat);
        EXPECT_NE(seite.find(resultat), std::string::npos);
        EXPECT_NE(ausgabe.find(std::string("`") + resultat + "`"), std::string::npos);
    }
    for (const char* code : {"\n.SH EXIT-STATUS\n.TP\n.B 0\n", "\n.TP\n.B 1\n", "\n.TP\n.B 2\n"})
        EXPECT_NE(seite.find(code), std::string::npos) << code;
    // The exact form and the options that choose it are described.
    for (const char* wort : {"\n.SH WARTEZEITEN\n", "55 × K", "zeitgenau"})
        EXPECT_NE(seite.find(wort), std::string::npos) << wort;
}
#endif
