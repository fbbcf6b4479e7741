#include "widevectors.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

namespace {

__attribute__((target("avx"))) void zero_Upper_Halves()
{
    _mm256_zeroupper();
}

} // namespace

void clear_Wide_Vector_Halves()
{
    // The program is built for any x86-64: the processor is asked once.
    static const bool wide = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    if (wide)
        zero_Upper_Halves();
}
#else
void clear_Wide_Vector_Halves() {}
#endif

bool WideVectorClearing::eventFilter(QObject *watched, QEvent *event)
{
    clear_Wide_Vector_Halves();
    return QObject::eventFilter(watched, event);
}
