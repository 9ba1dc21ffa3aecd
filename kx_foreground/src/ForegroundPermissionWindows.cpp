#include "kx_foreground/ForegroundPermission.h"

#include <windows.h>

namespace kx::foreground {

bool allowRunningInstanceToTakeForeground()
{
    // The running instance's process id is not known here; the right lasts only until the next input,
    // so granting it to any process is no wider in practice.
    return AllowSetForegroundWindow(ASFW_ANY) != FALSE;
}

} // namespace kx::foreground
