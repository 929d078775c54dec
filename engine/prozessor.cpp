#include "prozessor.h"

namespace Prozessor {

namespace {

TVektoren Erfragt() {
#ifdef XELQ_VEKTOREN
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512bw"))
        return TVektoren::Avx512bw;
    if (__builtin_cpu_supports("avx2"))
        return TVektoren::Avx2;
    if (__builtin_cpu_supports("sse2"))
        return TVektoren::Sse2;
#endif
    return TVektoren::Keine;
}

} // namespace

TVektoren Vektoren() {
    static const TVektoren vektoren = Erfragt();
    return vektoren;
}

} // namespace Prozessor
