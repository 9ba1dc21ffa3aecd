#pragma once
// Whether some process of the machine runs the program at a path, whoever started it: on Windows the
// process images of a CreateToolhelp32Snapshot, elsewhere the links /proc/<pid>/exe.

#include <string_view>

namespace kx::easyzvt {

// The path is UTF-8. An empty path runs nowhere.
bool programRunning(std::string_view path);

} // namespace kx::easyzvt
