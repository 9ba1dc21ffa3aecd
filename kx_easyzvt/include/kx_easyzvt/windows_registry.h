#pragma once
// Typed access to one registry value under a hive and key path: read a text, a number or a number as a
// flag; write a number or a text. Every call opens the key, makes one read or write and closes it again;
// keys are opened, never created. Only REG_SZ (text) and REG_DWORD (number) are understood: any other
// registry type counts as no value. Nothing here throws: failures end as the fallback or false.
//
// On Windows this is the Win32 registry. Elsewhere it is the registry file (registry_file.h), which other
// programs edit to play the Windows side. Texts are UTF-8 here and UTF-16 in the registry.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace kx::easyzvt {

// A predefined root key as Windows numbers it.
using RegistryHive = std::uint32_t;
inline constexpr RegistryHive hkeyCurrentUser = 0x80000001;
inline constexpr RegistryHive hkeyLocalMachine = 0x80000002;

// Read buffers: a REG_DWORD needs 4 bytes; 8192 bytes hold 4095 UTF-16 units and the terminator.
inline constexpr std::size_t registryNumberBufferSize = 8;
inline constexpr std::size_t registryTextBufferSize = 8192;

// A REG_DWORD as its unsigned 32 bits (0 … 4294967295), or a REG_SZ up to its first NUL.
using RegistryValue = std::variant<std::int64_t, std::string>;

// The value, or nothing when the key or value is missing, the value is of another type, or it does not
// fit `bufferSize` bytes (a text with its two-byte terminator).
std::optional<RegistryValue> getRegistryValue(RegistryHive hive, std::string_view keyPath, std::string_view valueName,
                                              std::size_t bufferSize);

std::string getRegistryValueString(RegistryHive hive, std::string_view keyPath, std::string_view valueName,
                                   std::string fallback = {});
// -1 when there is no number.
std::int64_t getRegistryValueInt(RegistryHive hive, std::string_view keyPath, std::string_view valueName);
// True exactly when the number read is 1; a missing number reads as 1 for a true fallback and 0 otherwise.
bool getRegistryValueIntAsBool(RegistryHive hive, std::string_view keyPath, std::string_view valueName, bool fallback);

// Stores the low 32 bits as a REG_DWORD (-1 becomes 0xFFFFFFFF). False when the key is missing or may not
// be written.
bool setRegistryValueInt(RegistryHive hive, std::string_view keyPath, std::string_view valueName, std::int64_t number);
// Stores a REG_SZ of (length + 1) × 2 bytes, terminator included.
bool setRegistryValueString(RegistryHive hive, std::string_view keyPath, std::string_view valueName,
                            std::string_view text);

// While one lives on a thread, that thread's reads see the registry as it stood when it began, so a record
// read value by value is one state of it, not a mix of two. On Windows every read still asks the registry.
class RegistryReadBatch
{
public:
    RegistryReadBatch();
    ~RegistryReadBatch();
    RegistryReadBatch(const RegistryReadBatch&) = delete;
    RegistryReadBatch& operator=(const RegistryReadBatch&) = delete;
};

// CurrentBuildNumber under HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows NT\CurrentVersion; -1 when the value
// is missing or is not a plain decimal number.
std::int64_t windowsBuildNumber();

} // namespace kx::easyzvt
