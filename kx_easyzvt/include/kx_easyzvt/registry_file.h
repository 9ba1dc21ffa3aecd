#pragma once
// The registry file that stands in for the Windows registry on other systems:
// $XDG_DATA_HOME/kx_registry/registry.json (default ~/.local/share/kx_registry/registry.json).
//
// One JSON object: hive name ("HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE") → key path → value name →
// {"type": T, "data": D}, with REG_SZ / REG_EXPAND_SZ strings, REG_MULTI_SZ arrays of strings, REG_DWORD
// integers 0 … 4294967295, REG_QWORD integers and REG_BINARY lowercase hex. Hive names, key paths and value
// names compare without regard to (ASCII) case; a trailing backslash on a key path is ignored. A key that is
// not in the file does not exist. Writers hold an exclusive flock on registry.json.lock beside the file and
// replace the file atomically; readers read it as it stands. Other programs (the easyZVT stand-in, test
// scripts) edit the file through the same contract to play easyZVT's side.

#ifndef _WIN32

#include "kx_easyzvt/windows_registry.h"

#include "kx_json/kx_json_fwd.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kx::easyzvt {

std::string registryFilePath();

// The file's JSON object; an empty object when the file is missing, unreadable or not an object.
kx::json::Json readRegistryFile();
// The same, shared: the file is parsed again only when it was replaced or written since the last read.
std::shared_ptr<const kx::json::Json> readRegistryFileShared();

// Changes the file under its lock: the current object is handed to `change`, and when that returns true it
// is written back atomically. A missing file is handed over as the empty object and is only created (with its
// folder) when `change` returns true. False when `change` declined, when an existing file cannot be read as
// an object (it is then left as it is), or when the new file could not be written.
bool updateRegistryFile(const std::function<bool(kx::json::Json& registry)>& change);

// The hive member name for a predefined key ("HKEY_CURRENT_USER"), or empty for one the file does not hold.
std::string_view registryHiveName(RegistryHive hive);

// The key object in `registry`, matched as the file's rules say; null when the key does not exist.
kx::json::Json* findRegistryKey(kx::json::Json& registry, RegistryHive hive, std::string_view keyPath);
const kx::json::Json* findRegistryKey(const kx::json::Json& registry, RegistryHive hive, std::string_view keyPath);

// The member of `object` whose name matches without regard to ASCII case (the first one in file order).
kx::json::Json* findRegistryMember(kx::json::Json& object, std::string_view name);
const kx::json::Json* findRegistryMember(const kx::json::Json& object, std::string_view name);

} // namespace kx::easyzvt

#endif
