#pragma once
// The registry as the tests see it, behind the registry layer's back: a sandbox with the keys a test needs,
// and values planted and inspected in their raw Windows form (type and bytes). Under Windows (Wine) this is
// the real registry; elsewhere the registry file in a temporary XDG_DATA_HOME.

#include "kx_easyzvt/windows_registry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx::easyzvt::test {

enum RawType : std::uint32_t
{
    regSz = 1,
    regExpandSz = 2,
    regBinary = 3,
    regDword = 4,
    regMultiSz = 7,
    regQword = 11,
};

struct RawValue
{
    std::uint32_t type = 0;
    std::vector<std::uint8_t> bytes;

    bool operator==(const RawValue&) const = default;
};

// Texts as Windows stores them: UTF-16LE units and a two-byte terminator.
RawValue rawText(std::u16string_view text, std::uint32_t type = regSz);
RawValue rawMultiText(const std::vector<std::u16string>& texts);
RawValue rawDword(std::uint32_t number);
RawValue rawQword(std::uint64_t number);
RawValue rawBinary(std::vector<std::uint8_t> bytes);
std::string describe(const RawValue& value);

// A key for the general registry cases, and easyZVT's own.
inline constexpr std::string_view testKey = "SOFTWARE\\kx_storeapp_tests\\registry";
inline constexpr std::string_view easyZvtKey = "SOFTWARE\\Gub\\Zvt";

// Starts with both keys present and empty, and removes what it made when it goes.
class RegistrySandbox
{
public:
    RegistrySandbox();
    ~RegistrySandbox();
    RegistrySandbox(const RegistrySandbox&) = delete;
    RegistrySandbox& operator=(const RegistrySandbox&) = delete;

    void createKey(std::string_view keyPath, RegistryHive hive = hkeyCurrentUser);
    void deleteKey(std::string_view keyPath);
    bool keyExists(std::string_view keyPath) const;
    void plant(std::string_view keyPath, std::string_view valueName, const RawValue& value,
               RegistryHive hive = hkeyCurrentUser);
    std::optional<RawValue> raw(std::string_view keyPath, std::string_view valueName) const;
    // The number of values under the key.
    std::size_t valueCount(std::string_view keyPath) const;

    // The registry file's bytes, or nothing where there is no file (Windows).
    std::optional<std::string> fileBytes() const;
    void removeFile();

private:
    std::string _folder; // the temporary XDG_DATA_HOME (not under Windows)
};

} // namespace kx::easyzvt::test
