#include "packer.h"

#include <algorithm>
#include <cstring>

#include "lzexe.h"

// The 32-bit Windows program asks the processor: XP runs on processors without SSE2.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <immintrin.h>
#define XELQ_VEKTOREN 1
#endif

namespace {

// The first k < starts at which the bytes a, b stand, or starts; the byte after the last
// start is readable. Program code holds every byte of the marks often, so a search for one
// byte stops all the time: 16 or 32 positions are judged at once for both.
size_t PaarEinzeln(const uint8_t* p, size_t von, size_t starts, uint8_t a, uint8_t b) {
    for (size_t k = von; k < starts; ++k)
        if (p[k] == a && p[k + 1] == b)
            return k;
    return starts;
}

#ifdef XELQ_VEKTOREN
__attribute__((target("sse2"))) size_t PaarSse2(const uint8_t* p, size_t starts, uint8_t a,
                                                uint8_t b) {
    const __m128i erstes = _mm_set1_epi8(static_cast<char>(a));
    const __m128i zweites = _mm_set1_epi8(static_cast<char>(b));
    size_t k = 0;
    for (; k + 16 <= starts; k += 16) {
        const __m128i hier = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
        const __m128i weiter = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k + 1));
        const int treffer = _mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(hier, erstes), _mm_cmpeq_epi8(weiter, zweites)));
        if (treffer != 0)
            return k + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(treffer)));
    }
    return PaarEinzeln(p, k, starts, a, b);
}

// The same with 128 positions a round, where the processor has AVX2: the four parts of 32
// are joined before the one test.
__attribute__((target("avx2"))) size_t PaarAvx2(const uint8_t* p, size_t starts, uint8_t a,
                                                uint8_t b) {
    const __m256i erstes = _mm256_set1_epi8(static_cast<char>(a));
    const __m256i zweites = _mm256_set1_epi8(static_cast<char>(b));
    const auto teil = [&](size_t k) __attribute__((target("avx2"))) {
        const __m256i hier = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + k));
        const __m256i weiter = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + k + 1));
        return _mm256_and_si256(_mm256_cmpeq_epi8(hier, erstes),
                                _mm256_cmpeq_epi8(weiter, zweites));
    };
    size_t k = 0;
    for (; k + 128 <= starts; k += 128) {
        const __m256i runde = _mm256_or_si256(_mm256_or_si256(teil(k), teil(k + 32)),
                                              _mm256_or_si256(teil(k + 64), teil(k + 96)));
        if (!_mm256_testz_si256(runde, runde))
            break; // the part of 32 that let it through is found below
    }
    for (; k + 32 <= starts; k += 32) {
        const int treffer = _mm256_movemask_epi8(teil(k));
        if (treffer != 0)
            return k + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(treffer)));
    }
    return k + PaarSse2(p + k, starts - k, a, b);
}
#endif

using TPaarsuche = size_t (*)(const uint8_t*, size_t, uint8_t, uint8_t);

TPaarsuche PaarsucheGewaehlt() {
#ifdef XELQ_VEKTOREN
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return PaarAvx2;
    if (__builtin_cpu_supports("sse2"))
        return PaarSse2;
#endif
    return [](const uint8_t* p, size_t starts, uint8_t a, uint8_t b) {
        return PaarEinzeln(p, 0, starts, a, b);
    };
}

size_t Paar(const uint8_t* p, size_t starts, uint8_t a, uint8_t b) {
    static const TPaarsuche suche = PaarsucheGewaehlt();
    return suche(p, starts, a, b);
}

int Wort(const TQuelle& q, int64_t p) {
    const int lo = q.Byte(p);
    const int hi = q.Byte(p + 1);
    return lo < 0 || hi < 0 ? -1 : lo | hi << 8;
}

bool Steht(const TQuelle& q, int64_t p, const char* text) {
    for (size_t k = 0; text[k] != '\0'; ++k)
        if (q.Byte(p + static_cast<int64_t>(k)) != static_cast<unsigned char>(text[k]))
            return false;
    return true;
}

// Whether text begins anywhere in [von, bis); the windows asked for are a few KB. Where
// the bytes are held in one piece they are searched there; the starts beyond it, whose text
// would reach past the piece, one by one.
bool Irgendwo(const TQuelle& q, int64_t von, int64_t bis, const char* text) {
    const int64_t laenge = static_cast<int64_t>(std::strlen(text));
    const int64_t ende = std::min(bis, q.Laenge());
    int64_t p = std::max<int64_t>(von, 0);
    int64_t gehalten = 0;
    const uint8_t* stueck = p < ende ? q.Stueck(p, gehalten) : nullptr;
    if (stueck != nullptr && laenge >= 2) {
        const int64_t starts = std::min(ende - p, gehalten - laenge + 1);
        for (int64_t k = 0; k < starts; ++k) {
            k += static_cast<int64_t>(Paar(stueck + k, static_cast<size_t>(starts - k),
                                           static_cast<uint8_t>(text[0]),
                                           static_cast<uint8_t>(text[1])));
            if (k < starts && std::memcmp(stueck + k, text, static_cast<size_t>(laenge)) == 0)
                return true;
        }
        p += std::max<int64_t>(starts, 0);
    }
    for (; p < ende; ++p)
        if (q.Byte(p) == static_cast<unsigned char>(text[0]) && Steht(q, p, text))
            return true;
    return false;
}

} // namespace

int64_t StartDerAusfuehrung(const TQuelle& q) {
    if (!MzZeichen(q.Byte(0), q.Byte(1)))
        return -1;
    const int kopf = Wort(q, 0x08);
    const int ip = Wort(q, 0x14);
    const int cs = Wort(q, 0x16);
    if (kopf < 0 || ip < 0 || cs < 0)
        return -1;
    return int64_t{kopf} * 16 + int64_t{static_cast<int16_t>(cs)} * 16 + ip;
}

std::string Packer(const TQuelle& q) {
    if (!Steht(q, 0, "MZ") && !Steht(q, 0, "ZM"))
        return "";
    if (Steht(q, 0x1C, "LZ09") || Steht(q, 0x1C, "LZ91"))
        return "LZEXE";
    if (Steht(q, 0x1E, "PKLITE") || Steht(q, 0x1E, "PKlite"))
        return "PKLITE";
    if (Steht(q, 0x1C, "diet") || (Steht(q, 0x12, "\x9D\x89") && Irgendwo(q, 0x14, 126, "dlz")))
        return "DIET";
    const int64_t start = StartDerAusfuehrung(q);
    if (start >= 0) {
        uint8_t code[24];
        int64_t gehalten = 0;
        size_t n = 0;
        if (const uint8_t* stueck = q.Stueck(start, gehalten)) {
            n = static_cast<size_t>(std::min<int64_t>(gehalten, sizeof code));
            std::memcpy(code, stueck, n);
        }
        for (; n < sizeof code && q.Byte(start + static_cast<int64_t>(n)) >= 0; ++n)
            code[n] = static_cast<uint8_t>(q.Byte(start + static_cast<int64_t>(n)));
        if (Lzexe::LaderAmStart(code, n))
            return "LZEXE";
        if (Steht(q, start - 2, "RB") ||
            Irgendwo(q, start, start + StartDanach, "Packed file is corrupt"))
            return "EXEPACK";
    }
    // UPX near the start of execution or in the header: where the two overlap, once.
    if (Irgendwo(q, 0, KopfLaenge, "UPX!") ||
        (start >= 0 && Irgendwo(q, std::max(start, KopfLaenge), start + StartDanach, "UPX!")))
        return "UPX";
    return "";
}
