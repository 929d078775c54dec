#include "suche.h"

#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define XELQ_VEKTOREN 1
#endif

namespace Suche {

namespace {

#ifndef XELQ_VEKTOREN

TSpanne MitMemchr(const uint8_t* anfang, size_t von, size_t anzahl) {
    const void* p = std::memchr(anfang + von, Muster[0], anzahl - von);
    if (p == nullptr)
        return {anzahl, anzahl};
    const size_t k = static_cast<size_t>(static_cast<const uint8_t*>(p) - anfang);
    return {k, k + 1};
}

#else

// 32 positions a round: only where some has its first and its fifth byte right. The loads
// reach 3 bytes past the last position, which the caller's seven cover.
TSpanne MitSse2(const uint8_t* anfang, size_t von, size_t anzahl) {
    const __m128i erstes = _mm_set1_epi8(static_cast<char>(Muster[0]));
    const __m128i fuenftes = _mm_set1_epi8(static_cast<char>(Muster[4]));
    size_t k = von;
    for (; k + 32 <= anzahl; k += 32) {
        const auto laden = [&](size_t i) {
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

// The same with 64 positions a round, where the processor has AVX2.
__attribute__((target("avx2"))) TSpanne MitAvx2(const uint8_t* anfang, size_t von, size_t anzahl) {
    const __m256i erstes = _mm256_set1_epi8(static_cast<char>(Muster[0]));
    const __m256i fuenftes = _mm256_set1_epi8(static_cast<char>(Muster[4]));
    size_t k = von;
    for (; k + 64 <= anzahl; k += 64) {
        const __m256i a0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(anfang + k));
        const __m256i a4 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(anfang + k + 4));
        const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(anfang + k + 32));
        const __m256i b4 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(anfang + k + 36));
        const __m256i treffer = _mm256_or_si256(
            _mm256_and_si256(_mm256_cmpeq_epi8(a0, erstes), _mm256_cmpeq_epi8(a4, fuenftes)),
            _mm256_and_si256(_mm256_cmpeq_epi8(b0, erstes), _mm256_cmpeq_epi8(b4, fuenftes)));
        if (_mm256_movemask_epi8(treffer) != 0)
            return {k, k + 64};
    }
    return MitSse2(anfang, k, anzahl);
}

#endif

using TVorfilter = TSpanne (*)(const uint8_t*, size_t, size_t);

TVorfilter Gewaehlt() {
#ifdef XELQ_VEKTOREN
    return __builtin_cpu_supports("avx2") ? MitAvx2 : MitSse2;
#else
    return MitMemchr;
#endif
}

} // namespace

TSpanne NaechsteSpanne(const uint8_t* anfang, size_t von, size_t anzahl) {
    static const TVorfilter vorfilter = Gewaehlt();
    return vorfilter(anfang, von, anzahl);
}

} // namespace Suche
