#include "paarsuche.h"

#include "prozessor.h"

namespace Paarsuche {

namespace {

size_t Einzeln(const uint8_t* p, size_t von, size_t starts, uint8_t a, uint8_t b) {
    for (size_t k = von; k < starts; ++k)
        if (p[k] == a && p[k + 1] == b)
            return k;
    return starts;
}

#ifdef XELQ_VEKTOREN
// Sixteen positions a round.
__attribute__((target("sse2"))) size_t MitSse2(const uint8_t* p, size_t starts, uint8_t a,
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
    return Einzeln(p, k, starts, a, b);
}

// The same with 128 positions a round, where the processor has AVX2: the four parts of 32
// are joined before the one test.
__attribute__((target("avx2"))) size_t MitAvx2(const uint8_t* p, size_t starts, uint8_t a,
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
    return k + MitSse2(p + k, starts - k, a, b);
}
#endif

using TSuche = size_t (*)(const uint8_t*, size_t, uint8_t, uint8_t);

TSuche Gewaehlt() {
    switch (Prozessor::Vektoren()) {
#ifdef XELQ_VEKTOREN
    case Prozessor::TVektoren::Avx512bw:
    case Prozessor::TVektoren::Avx2:
        return MitAvx2;
    case Prozessor::TVektoren::Sse2:
        return MitSse2;
#endif
    default:
        return [](const uint8_t* p, size_t starts, uint8_t a, uint8_t b) {
            return Einzeln(p, 0, starts, a, b);
        };
    }
}

} // namespace

size_t Erstes(const uint8_t* p, size_t starts, uint8_t a, uint8_t b) {
    static const TSuche suche = Gewaehlt();
    return suche(p, starts, a, b);
}

} // namespace Paarsuche
