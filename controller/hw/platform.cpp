#include "hw/platform.h"

#include <QtGlobal>

bool on_board()
{
#if defined(Q_PROCESSOR_ARM)
    return qEnvironmentVariableIsEmpty("TESSARON_ROOT")
        && qgetenv("TESSARON_PLATFORM") != "pc";
#else
    return false;
#endif
}
