#include "suche.h"

#include <cstring>

#include "prozessor.h"

namespace Suche {

namespace {

TSpanne MitMemchr(const uint8_t* anfang, size_t von, size_t anzahl) {
    const void* p = std::memchr(anfang + von, Muster[0], anzahl - von);
    if (p == nullptr)
        return {anzahl, anzahl};
    const size_t k = static_cast<size_t>(static_cast<const uint8_t*>(p) - anfang);
    return {k, k + 1};
}

#ifdef XELQ_VEKTOREN

// Where the pattern begins at i, the two-byte words that tile the bytes from von on hold
// F7 D0 at i (i at an even distance from von) or D0 F7 at i + 1 (at an odd one). One load and
// two word compares per 32 bytes, where the first and the fifth byte take two loads. A word
// D0 F7 at w lets w - 1 through, which may be the last position of the round before; the
// first position of a call, frei, has none before it left to judge.
TSpanne Spanne(size_t k, size_t frei, size_t bis) {
    return {k > frei ? k - 1 : k, bis};
}

constexpr uint16_t Gerade = Muster[0] | Muster[1] << 8;
constexpr uint16_t Ungerade = Muster[1] | Muster[2] << 8;

// 32 positions a round; of what is left, only where the pattern's first byte stands.
__attribute__((target("sse2"))) TSpanne MitSse2(const uint8_t* anfang, size_t k, size_t frei,
                                                size_t anzahl) {
    const __m128i gerade = _mm_set1_epi16(static_cast<short>(Gerade));
    const __m128i ungerade = _mm_set1_epi16(static_cast<short>(Ungerade));
    for (; k + 32 <= anzahl; k += 32) {
        const auto worte = [&](size_t i) __attribute__((target("sse2"))) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(anfang + k + i));
            return _mm_or_si128(_mm_cmpeq_epi16(x, gerade), _mm_cmpeq_epi16(x, ungerade));
        };
        if (_mm_movemask_epi8(_mm_or_si128(worte(0), worte(16))) != 0)
            return Spanne(k, frei, k + 32);
    }
    return MitMemchr(anfang, Spanne(k, frei, anzahl).Von, anzahl);
}

// The compilers fold a load into every compare that uses it, so each word would be loaded
// twice, once for each of its two compares; with two loads a cycle, the loads and not the
// compares would then set the pace. An empty statement that takes the register and gives it
// back keeps the one load.
#define XELQ_EINMAL_GELADEN(x) asm("" : "+x"(x))

// 256 positions a round, where the processor has AVX2: the eight parts are joined before the
// one test, so a round costs eight loads and hardly a branch.
__attribute__((target("avx2"))) TSpanne MitAvx2(const uint8_t* anfang, size_t von, size_t anzahl) {
    const __m256i gerade = _mm256_set1_epi16(static_cast<short>(Gerade));
    const __m256i ungerade = _mm256_set1_epi16(static_cast<short>(Ungerade));
    size_t k = von;
    for (; k + 256 <= anzahl; k += 256) {
        const auto worte = [&](size_t i) __attribute__((target("avx2"))) {
            __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(anfang + k + i));
            XELQ_EINMAL_GELADEN(x);
            return _mm256_or_si256(_mm256_cmpeq_epi16(x, gerade), _mm256_cmpeq_epi16(x, ungerade));
        };
        const __m256i treffer =
            _mm256_or_si256(_mm256_or_si256(_mm256_or_si256(worte(0), worte(32)),
                                            _mm256_or_si256(worte(64), worte(96))),
                            _mm256_or_si256(_mm256_or_si256(worte(128), worte(160)),
                                            _mm256_or_si256(worte(192), worte(224))));
        if (!_mm256_testz_si256(treffer, treffer))
            // Only the part of 32 that let something through is compared byte by byte.
            for (size_t i = 0;; i += 32) {
                const __m256i teil = worte(i);
                if (!_mm256_testz_si256(teil, teil))
                    return Spanne(k + i, von, k + i + 32);
            }
    }
    return MitSse2(anfang, k, von, anzahl);
}

// The same with 512 positions a round, where the processor has AVX-512 for words.
__attribute__((target("avx512bw"))) TSpanne MitAvx512(const uint8_t* anfang, size_t von,
                                                      size_t anzahl) {
    const __m512i gerade = _mm512_set1_epi16(static_cast<short>(Gerade));
    const __m512i ungerade = _mm512_set1_epi16(static_cast<short>(Ungerade));
    size_t k = von;
    for (; k + 512 <= anzahl; k += 512) {
        const auto worte = [&](size_t i) __attribute__((target("avx512bw"))) {
            __m512i x = _mm512_loadu_si512(anfang + k + i);
            XELQ_EINMAL_GELADEN(x);
            return _mm512_cmpeq_epi16_mask(x, gerade) | _mm512_cmpeq_epi16_mask(x, ungerade);
        };
        if ((worte(0) | worte(64) | worte(128) | worte(192) | worte(256) | worte(320) | worte(384) |
             worte(448)) != 0)
            for (size_t i = 0;; i += 64)
                if (worte(i) != 0)
                    return Spanne(k + i, von, k + i + 64);
    }
    return MitAvx2(anfang, k > von ? k - 1 : k, anzahl);
}

#endif

using TVorfilter = TSpanne (*)(const uint8_t*, size_t, size_t);

TVorfilter Gewaehlt() {
    switch (Prozessor::Vektoren()) {
#ifdef XELQ_VEKTOREN
    case Prozessor::TVektoren::Avx512bw:
        return MitAvx512;
    case Prozessor::TVektoren::Avx2:
        return MitAvx2;
    case Prozessor::TVektoren::Sse2:
        return [](const uint8_t* anfang, size_t von, size_t anzahl) {
            return MitSse2(anfang, von, von, anzahl);
        };
#endif
    default:
        return MitMemchr;
    }
}

} // namespace

TSpanne NaechsteSpanne(const uint8_t* anfang, size_t von, size_t anzahl) {
    static const TVorfilter vorfilter = Gewaehlt();
    return vorfilter(anfang, von, anzahl);
}

} // namespace Suche
