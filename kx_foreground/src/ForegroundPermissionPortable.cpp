/*
 * Needs no system call, so callers can skip any platform check.
 */
#include "kx_foreground/ForegroundPermission.h"

namespace kx::foreground {

bool allowRunningInstanceToTakeForeground()
{
    return true;
}

} // namespace kx::foreground
