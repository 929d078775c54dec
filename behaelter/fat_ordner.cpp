// The folders of a file system, from the root region down the subfolders' cluster chains.
#include <cstring>

#include "fat_intern.h"
#include "fat_langer_name.h"
#include "fat_texte.h"

namespace Fat {

namespace {

// A file or folder met so far; its number (index + 1) marks the clusters it claims.
struct TKnoten {
    std::string Pfad, LangerPfad;
    // Smaller than the node's own number, since a folder is entered into Knoten before its
    // contents.
    uint32_t Eltern = 0; // the folder's number, 0 for the root
};

// A folder still to be read.
struct TOffen {
    uint32_t Nummer = 0;
    std::vector<TBereich> Bereiche;
};

// The path goes last because the reasons used here end in a colon.
std::string Kaputt(const TText& grund, const std::string& pfad) {
    return Texte::Fat::Beschaedigt + grund + pfad;
}

// Reads one file system once. Lesen keeps the folders still to be read, Ordner goes through one
// folder's entries, and Datei and Kette claim clusters in the shared Belegung. Those claims
// remain, so a second Lesen on the same object would find its clusters taken.
class TOrdnerLeser {
public:
    TOrdnerLeser(const uint8_t* abbild, const TGeometrie& g) : A(abbild), G(g), Belegung(g) {}
    std::string Lesen(uint8_t partition, std::vector<TDateiImAbbild>& dateien);

private:
    std::string Ordner(const TOffen& ordner, uint8_t partition,
                       std::vector<TDateiImAbbild>& dateien, std::vector<TOffen>& unterordner);
    std::string Datei(uint32_t nummer, const uint8_t* e, uint8_t partition,
                      std::vector<TDateiImAbbild>& dateien);
    std::string Kette(uint32_t nummer, uint32_t erster, size_t hoechstens);
    bool Vorfahr(uint32_t vorfahr, uint32_t nummer) const;

    const uint8_t* A;
    const TGeometrie& G;
    TBelegung Belegung;
    // Grows but does not shrink during the run, so numbers stay valid, while references into it
    // last until the next push_back.
    std::vector<TKnoten> Knoten{{"", "", 0}}; // number 1 is the root
    std::vector<uint32_t> Cluster;            // the last chain followed
};

// Counts nummer as its own ancestor. The walk ends because parents have smaller numbers and the
// root's parent is 0.
bool TOrdnerLeser::Vorfahr(uint32_t vorfahr, uint32_t nummer) const {
    for (uint32_t n = nummer; n != 0; n = Knoten[n - 1].Eltern)
        if (n == vorfahr)
            return true;
    return false;
}

// The chain of the file or folder nummer into Cluster; empty, or why the image is refused.
std::string TOrdnerLeser::Kette(uint32_t nummer, uint32_t erster, size_t hoechstens) {
    uint32_t anderer = 0;
    const std::string& pfad = Knoten[nummer - 1].Pfad;
    switch (KetteFolgen(A, G, erster, nummer, hoechstens, Belegung, Cluster, anderer)) {
    case TKettenfehler::Keiner:
        return "";
    case TKettenfehler::Frei:
        return Kaputt(Texte::Fat::ClusterFrei, pfad);
    case TKettenfehler::Defekt:
        return Kaputt(Texte::Fat::ClusterDefekt, pfad);
    case TKettenfehler::Ausserhalb:
        return Kaputt(Texte::Fat::ClusterAusserhalb, pfad);
    case TKettenfehler::Belegt:
        break;
    }
    // This must come before the Vorfahr test, which is also true for nummer itself.
    if (anderer == nummer)
        return Kaputt(Texte::Fat::KetteImKreis, pfad);
    // Folders are followed with hoechstens 0, files with at least 1. If folder 3 lies in folder 2
    // and its chain reaches a cluster of 2, Vorfahr(2, 3) holds and the folder contains itself; a
    // file doing the same is a plain double claim.
    if (hoechstens == 0 && Vorfahr(anderer, nummer))
        return Kaputt(Texte::Fat::OrdnerImKreis, pfad);
    return Kaputt(Texte::Fat::ClusterDoppelt, pfad);
}

// The file nummer of entry e with the clusters its size needs, into dateien.
std::string TOrdnerLeser::Datei(uint32_t nummer, const uint8_t* e, uint8_t partition,
                                std::vector<TDateiImAbbild>& dateien) {
    const std::string& pfad = Knoten[nummer - 1].Pfad;
    const uint32_t erster = Wort(e + 26);
    const uint32_t groesse = Doppelwort(e + 28);
    if (groesse > uint64_t{G.Cluster} * G.ClusterGroesse)
        return Kaputt(Texte::Fat::DateiZuGross, pfad);
    // Rounds up: with clusters of 1024 bytes, 1025 bytes need 2 clusters and 0 bytes need none.
    const size_t noetig = (uint64_t{groesse} + G.ClusterGroesse - 1) / G.ClusterGroesse;
    Cluster.clear();
    // An empty file owns no cluster, so its entry must hold 0 as first cluster.
    if (noetig == 0 && erster != 0)
        return Kaputt(Texte::Fat::KetteZuLang, pfad);
    if (noetig > 0 && erster == 0)
        return Kaputt(Texte::Fat::KetteZuKurz, pfad);
    if (noetig > 0) {
        // KetteFolgen stops one cluster past noetig, which is enough to tell a chain that is too
        // long: with noetig 2, a size of 3 is too long and 1 too short.
        const std::string warum = Kette(nummer, erster, noetig);
        if (!warum.empty())
            return warum;
        if (Cluster.size() != noetig)
            return Kaputt(
                Cluster.size() < noetig ? Texte::Fat::KetteZuKurz : Texte::Fat::KetteZuLang, pfad);
    }
    // Bereiche cuts the last cluster to the file's size, so the ranges add up to groesse, as
    // reading and writing back require.
    dateien.push_back(
        {pfad, Knoten[nummer - 1].LangerPfad, partition, groesse, Bereiche(G, Cluster, groesse)});
    return "";
}

std::string TOrdnerLeser::Lesen(uint8_t partition, std::vector<TDateiImAbbild>& dateien) {
    // The root has number 1 and one fixed region of 32 bytes an entry: 224 entries make 7168
    // bytes.
    std::vector<TOffen> offen{{1, {{G.WurzelAnfang, G.WurzelEintraege * 32ull}}}};
    while (!offen.empty()) {
        // Moved out before pop_back destroys the element; pushing the subfolders then cannot
        // affect it.
        const TOffen ordner = std::move(offen.back());
        offen.pop_back();
        std::vector<TOffen> unterordner;
        const std::string warum = Ordner(ordner, partition, dateien, unterordner);
        if (!warum.empty())
            return warum;
        // Depth first, each folder's subfolders in their order.
        for (auto u = unterordner.rbegin(); u != unterordner.rend(); ++u)
            offen.push_back(std::move(*u));
    }
    return "";
}

// The entries of one folder: its files into dateien, its subfolders into unterordner.
std::string TOrdnerLeser::Ordner(const TOffen& ordner, uint8_t partition,
                                 std::vector<TDateiImAbbild>& dateien,
                                 std::vector<TOffen>& unterordner) {
    // Lives across the ranges, so a long name may begin in one and end in the next.
    TLangerName lang;
    for (const TBereich& bereich : ordner.Bereiche) {
        for (uint64_t p = bereich.Anfang; p + 32 <= bereich.Anfang + bereich.Laenge; p += 32) {
            const uint8_t* e = A + p;
            if (e[0] == 0x00) // the end of the folder: no entry follows
                return "";
            const uint8_t attribute = e[11];
            // Tested before the long-name attribute: a deleted long-name entry starts with E5 too,
            // and Eintrag would take that byte as the last part, number 5, of a new name.
            if (e[0] == 0xE5) {
                lang.Vergessen();
                continue;
            }
            // 0F contains the volume label bit 08, so this test must precede the one for labels.
            if ((attribute & 0x3F) == 0x0F) {
                lang.Eintrag(e);
                continue;
            }
            // Called even for entries skipped next, so that a gathered name cannot pass to a later
            // entry.
            const std::string langer = lang.Fuer(e);
            if ((attribute & 0x08) != 0 || std::memcmp(e, ".          ", 11) == 0 ||
                std::memcmp(e, "..         ", 11) == 0)
                continue; // a volume label, the folder itself or its parent
            const TKnoten eltern = Knoten[ordner.Nummer - 1];
            const std::string name = KurzerName(e);
            // The entry has no printable name, so the reason names its folder, with a backslash
            // for the root.
            if (name.empty())
                return Kaputt(Texte::Fat::NameUngueltig,
                              eltern.Pfad.empty() ? std::string("\\") : eltern.Pfad);
            // Paths have no leading backslash: SPIELE in the root, then SPIELE\PROG.EXE.
            const std::string vor = eltern.Pfad.empty() ? "" : "\\";
            Knoten.push_back({eltern.Pfad + vor + name,
                              eltern.LangerPfad + vor + (langer.empty() ? name : langer),
                              ordner.Nummer});
            const uint32_t nummer = static_cast<uint32_t>(Knoten.size());
            // Stays valid below, as neither Kette nor Datei adds a node.
            const TKnoten& knoten = Knoten.back();
            const uint32_t erster = Wort(e + 26);
            if ((attribute & 0x10) != 0) {
                if (erster == 0)
                    return Kaputt(Texte::Fat::OrdnerOhneCluster, knoten.Pfad);
                // No size is taken from a folder's entry, so its chain is followed to the end
                // without a limit.
                const std::string warum = Kette(nummer, erster, 0);
                if (!warum.empty())
                    return warum;
                // The subfolder is handed back to Lesen rather than read here, so deep nesting
                // does not deepen the call stack. Its ranges cover whole clusters.
                unterordner.push_back(
                    {nummer, Bereiche(G, Cluster, uint64_t{G.ClusterGroesse} * Cluster.size())});
                continue;
            }
            const std::string warum = Datei(nummer, e, partition, dateien);
            if (!warum.empty())
                return warum;
        }
    }
    return "";
}

} // namespace

// A new reader for each file system, because cluster numbers start again at 2 in each and claims
// must not carry over.
std::string OrdnerLesen(const uint8_t* abbild, const TGeometrie& g, uint8_t partition,
                        std::vector<TDateiImAbbild>& dateien) {
    return TOrdnerLeser(abbild, g).Lesen(partition, dateien);
}

} // namespace Fat
