/*
 * Writes UTF-8 text in another character set and remembers for a stream which set that is.
 * ZeichensatzSetzen stores a pointer in the stream itself; ImZeichensatz fetches it and either
 * copies the text unchanged or converts it through TZeichensatz::Text, which asks FZeichen for
 * each character beyond ASCII and falls back on Ersatz.
 */
#include "zeichensatz.h"

#include "zeichen.h"

namespace {

// Plain stand-ins for what a set lacks; umlauts as German writes them without.
const char* Ersatz(uint32_t zeichen) {
    switch (zeichen) {
    case 0x2013: // –
    case 0x2014: // —
    case 0x2212: // −
        return "-";
    case 0x2026: // …
        return "...";
    case 0x00D7: // ×
        return "x";
    case 0x00BB: // »
    case 0x00AB: // «
    case 0x201E: // „
    case 0x201C: // “
    case 0x201D: // ”
        return "\"";
    case 0x00A9: // ©
        return "(c)";
    case 0x00E4:
        return "ae";
    case 0x00F6:
        return "oe";
    case 0x00FC:
        return "ue";
    case 0x00C4:
        return "Ae";
    case 0x00D6:
        return "Oe";
    case 0x00DC:
        return "Ue";
    case 0x00DF:
        return "ss";
    case 0x00A0: // no-break space
        return " ";
    default:
        return "?";
    }
}

// The index is drawn once and shared by all streams; a fresh one per call would miss the pointer
// stored earlier.
int Platz() {
    static const int platz = std::ios_base::xalloc();
    return platz;
}

} // namespace

std::string TZeichensatz::Text(std::string_view utf8,
                               const std::vector<std::string_view>& namen) const {
    const std::string text(utf8);
    std::string aus;
    aus.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        // A name, at its first place and every other, goes through as its bytes.
        bool name = false;
        // The first match in the list wins, so order matters where one name begins with another.
        // Empty names are skipped because they would match without moving i, and the loop would
        // not end.
        for (std::string_view n : namen)
            if (!n.empty() && text.compare(i, n.size(), n) == 0) {
                aus.append(n);
                i += n.size();
                name = true;
                break;
            }
        if (name)
            continue;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            aus += static_cast<char>(c);
            ++i;
            continue;
        }
        uint32_t zeichen = 0;
        const size_t n = ZeichenLesen(text, i, zeichen);
        if (n == 0) { // not UTF-8: a byte of something the tool did not write
            aus += static_cast<char>(c);
            ++i;
            continue;
        }
        if (!FZeichen(zeichen, aus))
            aus += Ersatz(zeichen);
        i += n;
    }
    return aus;
}

void ZeichensatzSetzen(std::ios_base& strom, const TZeichensatz* satz) {
    // Only the pointer is kept, so the set must outlive its use by the stream. The const removed
    // for pword comes back in ZeichensatzVon.
    strom.pword(Platz()) = const_cast<TZeichensatz*>(satz);
}

const TZeichensatz* ZeichensatzVon(std::ios_base& strom) {
    return static_cast<const TZeichensatz*>(strom.pword(Platz()));
}

std::string ImZeichensatz(std::ios_base& strom, std::string_view utf8,
                          const std::vector<std::string_view>& namen) {
    const TZeichensatz* satz = ZeichensatzVon(strom);
    return satz == nullptr ? std::string(utf8) : satz->Text(utf8, namen);
}
