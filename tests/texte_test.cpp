#include <cstring>

#include "engine_texte.h"
#include "meldungen.h"
#include "testhilfen.h"
#include "texte.h"

// The Windows program speaks Windows-1252; the native build keeps the sources' UTF-8.
#ifdef _WIN32
#define UE "\xFC"
#define AE "\xE4"
#define OE_GROSS "\xD6"
#define SZ "\xDF"
#else
#define UE "\xC3\xBC"
#define AE "\xC3\xA4"
#define OE_GROSS "\xC3\x96"
#define SZ "\xC3\x9F"
#endif

TEST(Texte, UmlauteHabenDieBytesDerZielplattform) {
    EXPECT_STREQ(Meldungen::UngueltigerDateiname.Bytes(), "Ung" UE "ltiger Dateiname");
    EXPECT_STREQ(Texte::UnzulaessigerDivisor.Bytes(), "Unzul" AE "ssiger Divisor");
    EXPECT_STREQ(Texte::Oeffnen.Bytes(), OE_GROSS "ffnen");
    EXPECT_STREQ(Texte::ZuGross.Bytes(), "Programm-Datei zu gro" SZ);
    EXPECT_STREQ(Texte::DialogTitel.Bytes(), "Programm-Datei w" AE "hlen");
    EXPECT_STREQ(Texte::Zulaessig.Bytes(), "zul" AE "ssig.:      55 - 500");
#ifdef _WIN32
    EXPECT_EQ(std::strlen(Texte::Oeffnen.Bytes()), 6u); // one byte per character
#endif
}
