/*
 * Checks the file layer on real files in a temporary folder: how system errors become EInOutError
 * with a German message, and how files are opened, read, written, mapped, created and renamed. The
 * helper EAFehler runs an action and hands back code and message, so that a test can compare them
 * as values. Faults come from the injection settings, which the fixture resets around each test,
 * or from real limits and signals. Expectations differ by system where the error numbers or
 * abilities do.
 */
#include <cerrno>
#include <filesystem>

#include "dateinamen.h"
#include "dateischicht.h"
#include "eafehler.h"
#include "exceptions.h"
#include "fehlerinjektion.h"
#include "ordner.h"
#include "testhilfen.h"
#include "untypisierte_datei.h"

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

// The message and code of the EInOutError that f raises; "" when it raises none.
template <class F> std::pair<int, std::string> EAFehler(F&& f) {
    // Only EInOutError is caught; an exception of another type goes on to the test framework and
    // fails the test.
    try {
        f();
    } catch (const EInOutError& e) {
        return {e.ErrorCode(), e.Message()};
    }
    return {0, ""};
}

} // namespace

TEST(EAFehler, MeldungstabelleUndAndereCodes) {
    // The last rows have no text of their own and fall back to the general form with the number.
    const std::pair<int, const char*> tabelle[] = {
        {2, "Datei nicht gefunden"},
        {3, u8"Ungültiger Dateiname"},
        {4, u8"Zu viele geöffnete Dateien"},
        {5, "Dateizugriff verweigert"},
        {100, "Versuch hinter dem Dateiende zu lesen"},
        {101, "Zu wenig Speicherplatz"},
        {106, u8"Ungültige numerische Eingabe"},
        {32, "E/A-Fehler 32"},
        {112, "E/A-Fehler 112"},
        {1, "E/A-Fehler 1"},
    };
    for (const auto& [code, meldung] : tabelle)
        EXPECT_EQ(EAFehlerMeldung(code), meldung) << code;
}

// The code stays the system's own number while the text follows its meaning: on Linux ENOTDIR is
// 20 and still gets the text of 3, whereas ESRCH is 3 and must not.
TEST(EAFehler, SystemcodesLandenNachIhrerBedeutung) {
#ifdef _WIN32
    const std::pair<int, const char*> faelle[] = {
        {2, "Datei nicht gefunden"}, {3, u8"Ungültiger Dateiname"}, {5, "Dateizugriff verweigert"},
        {32, "E/A-Fehler 32"},       {112, "E/A-Fehler 112"},
    };
#else
    const std::pair<int, const char*> faelle[] = {
        {ENOENT, "Datei nicht gefunden"},
        {ENOTDIR, u8"Ungültiger Dateiname"},
        {EMFILE, u8"Zu viele geöffnete Dateien"},
        {ENFILE, u8"Zu viele geöffnete Dateien"},
        {EACCES, "Dateizugriff verweigert"},
        {EPERM, "Dateizugriff verweigert"},
        {EROFS, "Dateizugriff verweigert"},
        // errno numbers that happen to be 3 to 5 but mean something else
        {ESRCH, "E/A-Fehler 3"},
        {EINTR, "E/A-Fehler 4"},
        {EIO, "E/A-Fehler 5"},
        {ENOSPC, "E/A-Fehler 28"},
    };
#endif
    for (const auto& [code, meldung] : faelle) {
        // The copy c is needed because C++17 does not let a lambda capture a structured binding.
        const auto [gemeldet, text] = EAFehler([c = code] { EAFehlerAusloesen(c); });
        EXPECT_EQ(gemeldet, code);
        EXPECT_EQ(text, meldung) << code;
    }
}

using Dateien = TempOrdnerTest;

TEST_F(Dateien, OeffnenScheitertAnFehlenderDateiUndFehlendemOrdner) {
    TDatei datei;
    EXPECT_EQ(EAFehler([&] { datei.Oeffnen(Pfad("fehlt.exe")); }).second, "Datei nicht gefunden");
    // POSIX reports ENOENT both for a missing file and for a missing folder on the way, so the
    // layer itself has to tell the two apart.
    EXPECT_EQ(EAFehler([&] { datei.Oeffnen(Pfad("ordner/fehlt.exe")); }).second,
              u8"Ungültiger Dateiname");
    // A failed open leaves the object closed, ready for another attempt.
    EXPECT_FALSE(datei.Offen());
}

TEST_F(Dateien, EintragDesGehaltenenOrdnersOeffnetSichBeimNamen) {
    std::filesystem::create_directory(Pfad("o"));
    DateiSchreiben(Pfad("o/p.exe"), {1, 2, 3});
    TOrdnerInhalt inhalt;
    std::string fehler;
    TOrdnerZugang zugang;
    ASSERT_TRUE(OrdnerLesen(Pfad("o"), inhalt, fehler, zugang));
    ASSERT_EQ(inhalt.Anzahl(), 1u);
    EXPECT_STREQ(inhalt.Name(0), "p.exe");
    TDatei datei;
    // The error must be that of the entry's name inside the held folder, just as with a full path.
    EXPECT_EQ(EAFehler([&] {
                  datei.OeffnenZumLesenIn(zugang.Handle(), "fehlt.exe", Pfad("o/fehlt.exe"));
              }).second,
              "Datei nicht gefunden");
    // The folder held open is the one read, wherever its path leads meanwhile; where the
    // system holds none, the path is opened.
    std::filesystem::rename(Pfad("o"), Pfad("o2"));
    // A second folder takes over the old path with a shorter file. The byte count and the first
    // byte then show which of the two was opened: 3 and 1 for the held folder, 1 and 9 for the
    // path.
    std::filesystem::create_directory(Pfad("o"));
    DateiSchreiben(Pfad("o/p.exe"), {9});
    datei.OeffnenZumLesenIn(zugang.Handle(), "p.exe", Pfad("o/p.exe"));
    uint8_t puffer[4] = {};
#ifdef _WIN32
    EXPECT_EQ(datei.BlockLesen(puffer, 4), 1);
    EXPECT_EQ(puffer[0], 9);
#else
    EXPECT_EQ(datei.BlockLesen(puffer, 4), 3);
    EXPECT_EQ(puffer[0], 1);
#endif
    datei.Schliessen();
}

TEST_F(Dateien, GesammeltSchreibenSchreibtDieStueckeNacheinander) {
    // The pieces below only point into these vectors, which must therefore live until the write is
    // done.
    const TBytes eins = Fuellbytes(70000, 1), zwei = {7}, drei = Fuellbytes(5000, 2);
    const TDateiOs::TStueck stuecke[] = {{eins.data(), static_cast<int32_t>(eins.size())},
                                         {zwei.data(), 1},
                                         {drei.data(), 0},
                                         {drei.data(), static_cast<int32_t>(drei.size())}};
    TDatei datei;
    datei.Erzeugen(Pfad("g.exe"));
    // 70000 + 1 + 0 + 5000 bytes; the empty piece in the middle must neither end the write nor
    // shift what follows.
    EXPECT_EQ(datei.GesammeltSchreiben(stuecke, 4), 75001);
    datei.Schliessen();
    TBytes erwartet = eins;
    erwartet.insert(erwartet.end(), zwei.begin(), zwei.end());
    erwartet.insert(erwartet.end(), drei.begin(), drei.end());
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("g.exe")), erwartet));
}

#ifndef _WIN32
TEST_F(Dateien, AbgebildetLiestManDieBytesUndWasFehltAlsNullen) {
    // A file mapped from an offset inside a page; then shortened by another program: what
    // is gone reads as zeros, and the mapping says so, where reading it would end the program.
    Fehlerinjektion().AbbildenErlaubt = true;
    const TBytes inhalt = Fuellbytes(5 * 4096, 3);
    DateiSchreiben(Pfad("a.exe"), inhalt);
    TDatei datei;
    datei.OeffnenZumLesen(Pfad("a.exe"));
    TAbbild abbild;
    // The offset 100 is no page boundary, yet byte i of the mapping must be byte 100 + i of the
    // file.
    ASSERT_TRUE(datei.Abbilden(100, inhalt.size() - 100, abbild));
    ASSERT_EQ(abbild.Laenge(), inhalt.size() - 100);
    EXPECT_TRUE(GleicheBytes(TBytes(abbild.Daten(), abbild.Daten() + abbild.Laenge()),
                             TBytes(inhalt.begin() + 100, inhalt.end())));
    EXPECT_FALSE(abbild.Gekuerzt());
    std::filesystem::resize_file(Pfad("a.exe"), 4096);
    // Volatile makes each read really touch the memory; otherwise the compiler could drop or move
    // the access that is meant to fault.
    const volatile uint8_t* p = abbild.Daten();
    // Index 3995 is file byte 4095, the last one left after the cut, so reading it must not raise
    // the flag.
    EXPECT_EQ(p[4096 - 100 - 1], inhalt[4095]);
    EXPECT_FALSE(abbild.Gekuerzt());
    // Index 12288 is file byte 12388, in a page the file no longer has. Only this access makes the
    // loss known, so the flag is checked before and after it.
    EXPECT_EQ(p[3 * 4096], 0);
    EXPECT_TRUE(abbild.Gekuerzt());
    abbild.Freigeben();
    EXPECT_FALSE(abbild.Vorhanden());
    // A second mapping is watched afresh.
    ASSERT_TRUE(datei.Abbilden(0, 4096, abbild));
    EXPECT_FALSE(abbild.Gekuerzt());
    datei.Schliessen();
}

TEST_F(Dateien, EinFremderSigbusBeendetDasProgrammWeiterhin) {
    // The guard of the mappings takes only faults inside them; any other goes to the handler
    // there was before (AddressSanitizer's, which ends the program with 1) or kills.
    const auto beendet = [](int status) {
        // Either end counts: killed by SIGBUS itself, or exit code 1 from a handler that was there
        // before.
        return (WIFSIGNALED(status) && WTERMSIG(status) == SIGBUS) ||
               (WIFEXITED(status) && WEXITSTATUS(status) == 1);
    };
    Fehlerinjektion().AbbildenErlaubt = true;
    DateiSchreiben(Pfad("a.exe"), Fuellbytes(4096, 3));
    // The block runs in a child process, so the signal does not end the test program. Its own exit
    // codes, 3 for a failed mapping and 0 for surviving the signal, both fail the check.
    EXPECT_EXIT(
        {
            TDatei datei;
            datei.OeffnenZumLesen(Pfad("a.exe"));
            TAbbild abbild;
            if (!datei.Abbilden(0, 4096, abbild))
                std::_Exit(3);
            std::raise(SIGBUS);
            std::_Exit(0);
        },
        beendet, "");
}
#endif

TEST_F(Dateien, BlockweiseLesenMeldetDieGezaehltenBytes) {
    DateiSchreiben(Pfad("p.exe"), {1, 2, 3, 4, 5});
    TDatei datei;
    datei.Oeffnen(Pfad("p.exe"));
    EXPECT_EQ(datei.Kennung().Groesse, 5);
    uint8_t puffer[16] = {};
    // Fewer bytes than asked for is no error; the count tells how many arrived.
    EXPECT_EQ(datei.BlockLesen(puffer, 16), 5);
    EXPECT_EQ(puffer[4], 5);
    // At the end of the file the count is 0 and nothing is raised.
    EXPECT_EQ(datei.BlockLesen(puffer, 16), 0);
    datei.Schliessen();
    EXPECT_FALSE(datei.Offen());
}

TEST_F(Dateien, ErzeugenLegtNurNeueDateienAn) {
    DateiSchreiben(Pfad("p.exe"), {1, 2, 3});
    TDatei datei;
    // The system's code for an existing file has no text of its own: EEXIST is 17, its Windows
    // counterpart 80. The old bytes must survive the attempt.
    const auto [code, meldung] = EAFehler([&] { datei.Erzeugen(Pfad("p.exe")); });
#ifdef _WIN32
    EXPECT_EQ(meldung, "E/A-Fehler 80");
#else
    EXPECT_EQ(meldung, "E/A-Fehler 17");
#endif
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("p.exe")), (TBytes{1, 2, 3})));

    // The same object is used again after its failed attempt.
    datei.Erzeugen(Pfad("q.exe"));
    const uint8_t neu[2] = {9, 8};
    EXPECT_EQ(datei.BlockSchreiben(neu, 2), 2);
    datei.Schliessen();
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("q.exe")), (TBytes{9, 8})));
}

TEST_F(Dateien, EingespeisteFehlerKommenAlsSystemfehler) {
    DateiSchreiben(Pfad("p.exe"), TBytes(100, 7));
#ifdef _WIN32
    const int code = 23; // ERROR_CRC: a bad medium
#else
    // EIO is 5 on Linux, the number that the message table gives to denied access, so this also
    // checks that the two are not mixed up.
    const int code = EIO;
#endif
    // The first read passes and the second one fails, which shows that the fault strikes at the
    // chosen call.
    Fehlerinjektion().Lesen.Bei = 2;
    Fehlerinjektion().Code = code;
    TDatei datei;
    datei.Oeffnen(Pfad("p.exe"));
    uint8_t puffer[10];
    EXPECT_EQ(datei.BlockLesen(puffer, 10), 10);
    EXPECT_EQ(EAFehler([&] { datei.BlockLesen(puffer, 10); }),
              std::make_pair(code, "E/A-Fehler " + std::to_string(code)));
}

#ifndef _WIN32
TEST_F(Dateien, ZuVieleOffeneDateien) {
    DateiSchreiben(Pfad("p.exe"), {1});
    rlimit alt{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &alt), 0);
    rlimit eng = alt;
    // Only the soft limit is lowered; the hard one stays, so the old value can be set again
    // without special rights.
    eng.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &eng), 0);
    // Raw calls while no descriptor is left: the sanitizers' run-time needs one to report.
    std::vector<TDateiOs::THandle> offen;
    int code = 0;
    // Descriptors that are already open count too, so the limit of 64 is met before 80 tries. The
    // loop stops at the first error and keeps its code.
    for (int k = 0; k < 80 && code == 0; ++k) {
        TDateiOs::THandle handle = TDateiOs::Ungueltig;
        code = SystemDateiOs().Oeffnen(Pfad("p.exe"), handle);
        if (code == 0)
            offen.push_back(handle);
    }
    // Handles are closed and the limit is restored before the check, which may itself need
    // descriptors to report.
    for (TDateiOs::THandle handle : offen)
        SystemDateiOs().Schliessen(handle);
    setrlimit(RLIMIT_NOFILE, &alt);
    EXPECT_EQ(EAFehler([&] { EAFehlerAusloesen(code); }).second, u8"Zu viele geöffnete Dateien");
}
#endif

TEST_F(Dateien, VorhandenIstNurEineDateiKeinOrdner) {
    DateiSchreiben(Pfad("p.exe"), {1});
    std::filesystem::create_directory(Pfad("ordner"));
    EXPECT_TRUE(DateiVorhanden(Pfad("p.exe")));
    EXPECT_FALSE(DateiVorhanden(Pfad("ordner")));
    // A missing folder on the way is simply a no, not an error.
    EXPECT_FALSE(DateiVorhanden(Pfad("fehlt/p.exe")));
    EXPECT_FALSE(DateiVorhanden(Pfad("fehlt.exe")));
    EXPECT_FALSE(DateiVorhanden(""));
    EXPECT_TRUE(EintragVorhanden(Pfad("ordner")));
}

TEST_F(Dateien, UmbenennenErsetztNieEineVorhandeneDatei) {
    DateiSchreiben(Pfad("a.exe"), {1});
    DateiSchreiben(Pfad("b.exe"), {2});
    // A plain POSIX rename would silently replace the target, so both files are compared
    // afterwards to see that neither changed.
    EXPECT_FALSE(DateiUmbenennen(Pfad("a.exe"), Pfad("b.exe")));
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("a.exe")), TBytes{1}));
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("b.exe")), TBytes{2}));

    EXPECT_TRUE(DateiUmbenennen(Pfad("a.exe"), Pfad("c.exe")));
    EXPECT_FALSE(EintragVorhanden(Pfad("a.exe")));
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("c.exe")), TBytes{1}));
    // A missing source is reported by the result as well, without an exception.
    EXPECT_FALSE(DateiUmbenennen(Pfad("fehlt.exe"), Pfad("d.exe")));
}
