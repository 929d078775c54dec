// One of the program's own texts, as the sources compile it: Windows-1252 bytes in the
// Windows build, UTF-8 elsewhere. Where it is used it becomes a text of the run time, which is
// UTF-8 everywhere, so that it can stand beside any name.
#pragma once

#include <ostream>
#include <string>

class TText {
public:
    constexpr TText(const char* bytes) : FBytes(bytes) {}
    // The bytes as compiled.
    constexpr const char* Bytes() const { return FBytes; }
    std::string Utf8() const;
    // Utf8() at the end of ziel, with no string between.
    void AnhaengenAn(std::string& ziel) const;
    operator std::string() const { return Utf8(); }

private:
    const char* FBytes;
};

inline std::string operator+(const TText& a, const std::string& b) {
    return a.Utf8() + b;
}
inline std::string operator+(const std::string& a, const TText& b) {
    return a + b.Utf8();
}
inline std::string operator+(const TText& a, const TText& b) {
    return a.Utf8() + b.Utf8();
}
inline std::string& operator+=(std::string& a, const TText& b) {
    b.AnhaengenAn(a);
    return a;
}
inline bool operator==(const std::string& a, const TText& b) {
    return a == b.Utf8();
}
inline bool operator==(const TText& a, const std::string& b) {
    return a.Utf8() == b;
}
inline std::ostream& operator<<(std::ostream& aus, const TText& text) {
    return aus << text.Utf8();
}
