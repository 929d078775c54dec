#include "suche.h"

#include <cstring>

// The 32-bit Windows program asks the processor as well: XP runs on processors without SSE2.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <immintrin.h>
#define XELQ_VEKTOREN 1
#endif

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

// 32 positions a round: only where some has its first and its fifth byte right. The loads
// reach 3 bytes past the last position, which the caller's seven cover.
__attribute__((target("sse2"))) TSpanne MitSse2(const uint8_t* anfang, size_t von, size_t anzahl) {
    const __m128i erstes = _mm_set1_epi8(static_cast<char>(Muster[0]));
    const __m128i fuenftes = _mm_set1_epi8(static_cast<char>(Muster[4]));
    size_t k = von;
    for (; k + 32 <= anzahl; k += 32) {
        const auto laden = [&](size_t i) __attribute__((target("sse2"))) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(anfang + k + i));
        };
        const __m128i treffer = _mm_or_si128(
            _mm_and_si128(_mm_cmpeq_epi8(laden(0), erstes), _mm_cmpeq_epi8(laden(4), fuenftes)),
            _mm_and_si128(_mm_cmpeq_epi8(laden(16), erstes), _mm_cmpeq_epi8(laden(20), fuenftes)));
        if (_mm_movemask_epi8(treffer) != 0)
            return {k, k + 32};
    }
    return k < anzahl ? TSpanne{k, anzahl} : TSpanne{anzahl, anzahl};
}

// The same with 128 positions a round, where the processor has AVX2: the four halves are
// joined before the one test, so a round costs eight loads and hardly a branch.
__attribute__((target("avx2"))) TSpanne MitAvx2(const uint8_t* anfang, size_t von, size_t anzahl) {
    const __m256i erstes = _mm256_set1_epi8(static_cast<char>(Muster[0]));
    const __m256i fuenftes = _mm256_set1_epi8(static_cast<char>(Muster[4]));
    size_t k = von;
    for (; k + 128 <= anzahl; k += 128) {
        const auto viertel = [&](size_t i) __attribute__((target("avx2"))) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(anfang + k + i));
            const __m256i e =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(anfang + k + i + 4));
            return _mm256_and_si256(_mm256_cmpeq_epi8(a, erstes), _mm256_cmpeq_epi8(e, fuenftes));
        };
        const __m256i treffer = _mm256_or_si256(_mm256_or_si256(viertel(0), viertel(32)),
                                                _mm256_or_si256(viertel(64), viertel(96)));
        if (!_mm256_testz_si256(treffer, treffer))
            return {k, k + 128};
    }
    return MitSse2(anfang, k, anzahl);
}

// The same with 256 positions a round, where the processor has AVX-512 for bytes.
__attribute__((target("avx512bw"))) TSpanne MitAvx512(const uint8_t* anfang, size_t von,
                                                      size_t anzahl) {
    const __m512i erstes = _mm512_set1_epi8(static_cast<char>(Muster[0]));
    const __m512i fuenftes = _mm512_set1_epi8(static_cast<char>(Muster[4]));
    size_t k = von;
    for (; k + 256 <= anzahl; k += 256) {
        const auto viertel = [&](size_t i) __attribute__((target("avx512bw"))) {
            return _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(anfang + k + i), erstes) &
                   _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(anfang + k + i + 4), fuenftes);
        };
        if ((viertel(0) | viertel(64) | viertel(128) | viertel(192)) != 0)
            return {k, k + 256};
    }
    return MitAvx2(anfang, k, anzahl);
}

#endif

using TVorfilter = TSpanne (*)(const uint8_t*, size_t, size_t);

TVorfilter Gewaehlt() {
#ifdef XELQ_VEKTOREN
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512bw"))
        return MitAvx512;
    if (__builtin_cpu_supports("avx2"))
        return MitAvx2;
    if (__builtin_cpu_supports("sse2"))
        return MitSse2;
#endif
    return MitMemchr;
}

} // namespace

TSpanne NaechsteSpanne(const uint8_t* anfang, size_t von, size_t anzahl) {
    static const TVorfilter vorfilter = Gewaehlt();
    return vorfilter(anfang, von, anzahl);
}

} // namespace Suche
