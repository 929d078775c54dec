/*
 * Judges whether a disk image and its backup differ only by corrections of the programs inside,
 * and puts the backup back on that judgement. Files are read whole into memory and judged there;
 * the identities taken while reading are compared again just before a file is moved, so that what
 * moves is what was judged. AbbildWiederherstellen takes one of three ways: image and backup both
 * present, the backup alone, or the image alone with new files beside it. An empty optional hands
 * the case back to the caller, while a filled result settles it here.
 */
#include "abbild_wiederherstellung.h"

#include <algorithm>

#include "abbild_neue_datei.h"
#include "abbild_texte.h"
#include "begleiter_texte.h"
#include "beziehung.h"
#include "dateinamen.h"
#include "eafehler.h"
#include "exceptions.h"
#include "fat.h"
#include "fund.h"
#include "korrektur.h"
#include "meldungen.h"
#include "sicherungsurteil.h"
#include "speicherbild.h"
#include "strom.h"

namespace T = Texte::Cli;
namespace A = Texte::Abbild;

namespace {

using TBytes = std::vector<uint8_t>;

// Compares position by position, so the same files in another order count as different. Equal
// ranges mean that a file's bytes lie at the same offsets in both images, which lets Beurteilen
// write a file of one over the other.
bool GleicheDateien(const std::vector<Fat::TDateiImAbbild>& a,
                    const std::vector<Fat::TDateiImAbbild>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const Fat::TDateiImAbbild &x = a[i], &y = b[i];
        if (x.Pfad != y.Pfad || x.LangerPfad != y.LangerPfad || x.Partition != y.Partition ||
            x.Groesse != y.Groesse || x.Bereiche.size() != y.Bereiche.size())
            return false;
        for (size_t k = 0; k < x.Bereiche.size(); ++k)
            if (x.Bereiche[k].Anfang != y.Bereiche[k].Anfang ||
                x.Bereiche[k].Laenge != y.Bereiche[k].Laenge)
                return false;
    }
    return true;
}

// The judgement on the bytes of both.
TZweiAbbilder Beurteilen(const TBytes& p, const TBytes& s) {
    TZweiAbbilder v;
    const auto ap = Fat::Lesen(p.data(), p.size());
    const auto as = Fat::Lesen(s.data(), s.size());
    // One image among the two is enough to go on: the pair is then refused with a reason below
    // instead of passing as KeinAbbild.
    if (ap.Art == Fat::TArt::KeinAbbild && as.Art == Fat::TArt::KeinAbbild)
        return v;
    if (p == s) {
        v.Art = TZweiAbbilder::TArt::Gleich;
        return v;
    }
    // Refusal is the default from here on. The early returns only add the reason, and Unsere is
    // set once every check has passed.
    v.Art = TZweiAbbilder::TArt::Abgelehnt;
    if (p.size() != s.size()) {
        v.Grund = A::AndereGroesse;
        return v;
    }
    if (!ap.Ok() || !as.Ok()) {
        v.Grund = !as.Ok() ? std::string(A::SicherungKeinAbbild) : ap.Fehler;
        return v;
    }
    if (!GleicheDateien(ap.Dateien, as.Dateien)) {
        v.Grund = A::AndereDateien;
        return v;
    }
    // The backup with the programs' bytes of the image put in must be the image: nothing else
    // differs.
    TBytes probe = s;
    // The image's list serves for both sides, since the ranges were found equal above.
    for (const Fat::TDateiImAbbild& datei : ap.Dateien) {
        std::string warum;
        const TBytes dp = Fat::DateiLesen(p.data(), p.size(), datei, warum);
        const TBytes ds = Fat::DateiLesen(s.data(), s.size(), datei, warum);
        if (!warum.empty()) {
            v.Grund = warum;
            return v;
        }
        // Equal files need no judgement, so documents and data pass whatever they hold.
        if (dp == ds)
            continue;
        std::string grund;
        // The order of the arguments matters: image first, backup second. A pair whose backup is
        // the corrected one is refused too.
        if (PaarImSpeicher(dp, ds, grund) != TPaar::SicherungIstOriginal) {
            v.Grund = A::NichtUnsere + datei.Pfad;
            return v;
        }
        ++v.Programme;
        // Only accepted programs are copied into probe. With two corrected programs both are
        // copied and Programme is 2; a byte that differs outside the files stays the backup's in
        // probe and makes the comparison after the loop fail.
        Fat::DateiSchreiben(probe, datei, dp.data(), dp.size());
    }
    if (probe != p) {
        v.Grund = A::Ausserhalb;
        return v;
    }
    v.Art = TZweiAbbilder::TArt::Unsere;
    return v;
}

// Deletes the new files a killed correction of the image left, where they are ours.
std::string Aufraeumen(const std::string& programm, const TBytes& original, TLeser& leser,
                       bool& ok) {
    // The check for a link comes first, so a link is not read, let alone taken for ours. The
    // original comes as bytes in memory because its file may have been moved by now.
    return NeueDateienAufraeumen(programm, leser, ok, [&](const std::string& neu) {
        std::string ziel;
        TBytes bytes;
        TDateiKennung kennung;
        return !IstVerknuepfung(neu, ziel) && AbbildGanzLesen(neu, leser.Partner, bytes, kennung) &&
               UnsereNeueAbbilddatei(original, bytes);
    });
}

// A backup that may go back where the image is missing: an image whose files are read, with a
// vulnerable program in it and none corrected, as the original of a correction is.
bool OriginalesAbbild(const TBytes& bytes) {
    const auto a = Fat::Lesen(bytes.data(), bytes.size());
    if (!a.Ok())
        return false;
    bool anfaellig = false;
    for (const Fat::TDateiImAbbild& datei : a.Dateien) {
        std::string warum;
        const TFund f = FundImSpeicher(Fat::DateiLesen(bytes.data(), bytes.size(), datei, warum));
        // A single corrected program rules the backup out, even after a vulnerable one was found.
        // An image without programs ends with false as well.
        if (f.Form() == TFundart::Korrigiert)
            return false;
        anfaellig = anfaellig || f.Anfaellig();
    }
    return anfaellig;
}

// Weaker than Ok(): an image that is recognised but cannot be read counts too, so that it is
// refused as an image and not handed on as a program.
bool IstAbbild(const TBytes& bytes) {
    return Fat::Lesen(bytes.data(), bytes.size()).Art != Fat::TArt::KeinAbbild;
}

} // namespace

TZweiAbbilder AbbildpaarVergleichen(const std::string& programm, const std::string& sicherung,
                                    TStromleser& leser) {
    TBytes p, s;
    TDateiKennung kp, ks;
    // If either file cannot be taken whole, the result is the default one, which reads as
    // KeinAbbild.
    if (!AbbildGanzLesen(programm, leser, p, kp) || !AbbildGanzLesen(sicherung, leser, s, ks))
        return TZweiAbbilder();
    TZweiAbbilder v = Beurteilen(p, s);
    v.Programm = kp;
    v.Sicherung = ks;
    return v;
}

std::optional<TErgebnis> AbbildWiederherstellen(const std::string& programm, const TUrteil& urteil,
                                                TLeser& l) {
    // The entry's first sector tells an image; where the image is missing, its backup is
    // read to tell it.
    if (!urteil.Bootzeichen && EintragVorhanden(programm))
        return std::nullopt;
    const std::string sicherung = Sicherungsname(programm);
    // Links and names the system shows otherwise are refused by the restore of a program.
    std::string ziel;
    if (IstVerknuepfung(programm, ziel) || IstVerknuepfung(sicherung, ziel) ||
        !NameWieGehalten(programm) || !NameWieGehalten(sicherung))
        return std::nullopt;
    // The result starts as failed, so a return that only fills Ausgang reports a failure; the flag
    // is set anew at the very end.
    TErgebnis e{urteil, "restore", "", true};
    // The finding may be that of the backup or of a new file, but the result speaks of the image.
    e.Urteil.Pfad = programm;
    // The line and the summary name the image as such, as a scan does, not as bytes.
    const auto alsAbbild = [&](const TBytes& bytes) {
        const auto abbild = Fat::Lesen(bytes.data(), bytes.size());
        if (abbild.Art == Fat::TArt::KeinAbbild)
            return;
        e.Urteil.Diagnose = TDiagnose::Archiv;
        e.Urteil.Behaelter =
            abbild.Art == Fat::TArt::Diskette ? TBehaelter::Diskette : TBehaelter::Festplatte;
        e.Urteil.Mitgliederzahl = abbild.Dateien.size();
        e.Urteil.Meldung.clear();
    };
    const bool programmDa = EintragVorhanden(programm);
    const bool sicherungDa = EintragVorhanden(sicherung);
    bool sauber = true;
    try {
        if (programmDa && sicherungDa) {
            TBytes p, s;
            TDateiKennung kp, ks;
            if (!AbbildGanzLesen(programm, l.Partner, p, kp) ||
                !AbbildGanzLesen(sicherung, l.Partner, s, ks))
                return std::nullopt;
            const TZweiAbbilder v = Beurteilen(p, s);
            if (v.Art == TZweiAbbilder::TArt::KeinAbbild || v.Art == TZweiAbbilder::TArt::Gleich)
                return std::nullopt;
            // Described from the backup, since its bytes are what will stand under the image's
            // name.
            alsAbbild(s);
            if (v.Art == TZweiAbbilder::TArt::Abgelehnt) {
                e.Ausgang = A::NichtNurUnsere + v.Grund + A::NichtNurUnsereEnde;
                return e;
            }
            // Only the very files compared, and no swap in between.
            if (!Unveraendert(programm, kp) || !Unveraendert(sicherung, ks)) {
                e.Ausgang = T::AbgelehntGeaendert;
                return e;
            }
            if (!DateiErsetzen(sicherung, programm)) {
                e.Ausgang = T::NichtErsetzt;
                return e;
            }
            // Cleaning up comes after the replacement has succeeded, so a failed one leaves the
            // new files where they are.
            e.Ausgang = T::Wiederhergestellt + sicherung + Aufraeumen(programm, s, l, sauber);
        } else if (sicherungDa) {
            // Killed after the image had been moved away: only an original goes back.
            TBytes s;
            TDateiKennung ks;
            if (!AbbildGanzLesen(sicherung, l.Partner, s, ks) || !IstAbbild(s))
                return std::nullopt;
            alsAbbild(s);
            if (!OriginalesAbbild(s)) {
                e.Ausgang = T::KeinOriginal + sicherung + T::KeinOriginalEnde;
                return e;
            }
            if (!Unveraendert(sicherung, ks)) {
                e.Ausgang = T::AbgelehntGeaendert;
                return e;
            }
            // A rename is enough here, as nothing was found under the image's name.
            if (!DateiUmbenennen(sicherung, programm)) {
                e.Ausgang = T::NichtErsetzt;
                return e;
            }
            e.Ausgang = T::Wiederhergestellt + sicherung + T::NachAbbruch +
                        Aufraeumen(programm, s, l, sauber);
        } else if (programmDa && !NeueDateienVon(programm, l.Nachbarn).empty()) {
            // Nothing is moved on this way: the image in place is itself the original against
            // which the new files are measured.
            TBytes p;
            TDateiKennung kp;
            if (!AbbildGanzLesen(programm, l.Partner, p, kp) || !IstAbbild(p))
                return std::nullopt;
            alsAbbild(p);
            e.Ausgang = T::Aufgeraeumt + Aufraeumen(programm, p, l, sauber);
            e.Besonders = "cleaned-up";
        } else {
            return std::nullopt;
        }
    } catch (const EInOutError& fehler) {
        // Only errors of the system become a result; other exceptions pass through to the caller.
        e.Ausgang = T::NichtLesbar + Systemmeldung(fehler.ErrorCode(), fehler.Message());
        return e;
    }
    // The main work is done by now, so only the cleaning up can still mark the result as failed.
    e.Fehlgeschlagen = !sauber;
    return e;
}
