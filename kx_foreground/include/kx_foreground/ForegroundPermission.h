#pragma once

namespace kx::foreground {

// Windows lets only the process the user is working with bring a window to the front. A second start of
// the program is that process; before it asks the running instance to show its window, it passes the
// right on, or Windows merely flashes the running window's taskbar button. Elsewhere nothing needs doing.
// False when the system refused.
bool allowRunningInstanceToTakeForeground();

} // namespace kx::foreground
