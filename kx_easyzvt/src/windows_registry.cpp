// The typed reads, shared by the Win32 registry and the registry file; each provides getRegistryValue and
// the two writes.
#include "kx_easyzvt/windows_registry.h"

#include <charconv>

namespace kx::easyzvt {

namespace {
enum class ValueKind
{
    text,
    number,
};

// A value of exactly the expected kind, else the fallback: a number where a text is expected (or the
// reverse) is no value.
RegistryValue _getRegistryValueAs(ValueKind kind, RegistryHive hive, std::string_view keyPath,
                                  std::string_view valueName, std::size_t bufferSize, RegistryValue fallback)
{
    std::optional<RegistryValue> value = getRegistryValue(hive, keyPath, valueName, bufferSize);
    if (!value)
        return fallback;
    const bool isText = std::holds_alternative<std::string>(*value);
    if (isText != (kind == ValueKind::text))
        return fallback;
    return std::move(*value);
}
} // namespace

std::string getRegistryValueString(RegistryHive hive, std::string_view keyPath, std::string_view valueName,
                                   std::string fallback)
{
    return std::get<std::string>(
        _getRegistryValueAs(ValueKind::text, hive, keyPath, valueName, registryTextBufferSize, std::move(fallback)));
}

std::int64_t getRegistryValueInt(RegistryHive hive, std::string_view keyPath, std::string_view valueName)
{
    return std::get<std::int64_t>(
        _getRegistryValueAs(ValueKind::number, hive, keyPath, valueName, registryNumberBufferSize, std::int64_t{-1}));
}

bool getRegistryValueIntAsBool(RegistryHive hive, std::string_view keyPath, std::string_view valueName, bool fallback)
{
    const auto number = std::get<std::int64_t>(_getRegistryValueAs(
        ValueKind::number, hive, keyPath, valueName, registryNumberBufferSize, std::int64_t{fallback ? 1 : 0}));
    return number == 1;
}

std::int64_t windowsBuildNumber()
{
    // The trailing backslash is how this key path has always been spelt; both registries ignore it.
    const std::string text = getRegistryValueString(
        hkeyLocalMachine, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\", "CurrentBuildNumber");
    std::int64_t number = -1;
    if (text.empty() || text.front() == '-' || text.front() == '+')
        return -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        return -1;
    return number;
}

} // namespace kx::easyzvt
