// The companion's texts in a character set other than UTF-8 (natively the locale's): each
// character the set has in its bytes, the others by plain stand-ins ("–" as "-", "…" as
// "...", "×" as "x"). Names pass through as their bytes, and --json stays UTF-8.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class TZeichensatz {
public:
    // zeichen appends one character in the set's bytes; false where the set lacks it.
    explicit TZeichensatz(std::function<bool(uint32_t zeichen, std::string& aus)> zeichen)
        : FZeichen(std::move(zeichen)) {}

    // A text in the set; every occurrence of one of namen (a name of a file) stays as it is.
    std::string Text(std::string_view utf8, const std::vector<std::string_view>& namen = {}) const;

private:
    std::function<bool(uint32_t, std::string&)> FZeichen;
};

// The set a stream's texts are written in; null (the default) for UTF-8.
void ZeichensatzSetzen(std::ios_base& strom, const TZeichensatz* satz);
const TZeichensatz* ZeichensatzVon(std::ios_base& strom);

// The text as the stream's set has it: unchanged for UTF-8.
std::string ImZeichensatz(std::ios_base& strom, std::string_view utf8,
                          const std::vector<std::string_view>& namen = {});
