// The widest vector instructions of the processor the program runs on, asked once for every
// search that picks its loop by them.
#pragma once

// The 32-bit Windows program asks the processor as well: XP runs on processors without SSE2.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <immintrin.h>
#define XELQ_VEKTOREN 1
#endif

namespace Prozessor {

enum class TVektoren { Keine, Sse2, Avx2, Avx512bw };

TVektoren Vektoren();

} // namespace Prozessor
