// The registry calls over the registry file, with the Win32 behaviour: the same types, the same buffer
// limits, keys opened but never created.
#include "kx_easyzvt/registry_file.h"
#include "kx_easyzvt/windows_registry.h"

#include "utf16.h"

#include <nlohmann/json.hpp>

namespace kx::easyzvt {

using kx::json::Json;

namespace {

constexpr std::int64_t maxDword = 0xFFFFFFFF;

bool setValue(RegistryHive hive, std::string_view keyPath, std::string_view valueName, const Json& entry)
{
    return updateRegistryFile([&](Json& registry) {
        Json* key = findRegistryKey(registry, hive, keyPath);
        if (!key)
            return false;
        // An existing value keeps the spelling of its name, as in the Windows registry.
        if (Json* existing = findRegistryMember(*key, valueName))
            *existing = entry;
        else
            (*key)[std::string(valueName)] = entry;
        return true;
    });
}

// The registry of the thread's running read batch; null outside one.
thread_local std::shared_ptr<const Json> batchRegistry;
thread_local int batchDepth = 0;

} // namespace

RegistryReadBatch::RegistryReadBatch()
{
    if (batchDepth++ == 0)
        batchRegistry = readRegistryFileShared();
}

RegistryReadBatch::~RegistryReadBatch()
{
    if (--batchDepth == 0)
        batchRegistry.reset();
}

std::optional<RegistryValue> getRegistryValue(RegistryHive hive, std::string_view keyPath, std::string_view valueName,
                                              std::size_t bufferSize)
{
    try {
        const std::shared_ptr<const Json> registry = batchRegistry ? batchRegistry : readRegistryFileShared();
        const Json* key = findRegistryKey(*registry, hive, keyPath);
        if (!key)
            return std::nullopt;
        const Json* entry = findRegistryMember(*key, valueName);
        if (!entry || !entry->is_object())
            return std::nullopt;
        const auto type = entry->find("type");
        const auto data = entry->find("data");
        if (type == entry->end() || !type->is_string() || data == entry->end())
            return std::nullopt;

        const std::string& typeName = type->get_ref<const std::string&>();
        if (typeName == "REG_DWORD") {
            if (!data->is_number_integer() || bufferSize < 4)
                return std::nullopt;
            const bool inRange = data->is_number_unsigned() ? data->get<std::uint64_t>() <= std::uint64_t(maxDword)
                                                            : data->get<std::int64_t>() >= 0;
            if (!inRange)
                return std::nullopt;
            return RegistryValue(std::in_place_type<std::int64_t>, data->get<std::int64_t>());
        }
        if (typeName == "REG_SZ") {
            if (!data->is_string())
                return std::nullopt;
            const std::string& text = data->get_ref<const std::string&>();
            // Windows stores the UTF-16 units and a two-byte terminator; what does not fit is no value.
            if ((detail::toUtf16(text).size() + 1) * sizeof(char16_t) > bufferSize)
                return std::nullopt;
            return RegistryValue(std::in_place_type<std::string>, text.substr(0, text.find('\0')));
        }
        return std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

bool setRegistryValueInt(RegistryHive hive, std::string_view keyPath, std::string_view valueName, std::int64_t number)
{
    try {
        const auto low = static_cast<std::uint32_t>(number);
        return setValue(hive, keyPath, valueName, Json{{"type", "REG_DWORD"}, {"data", low}});
    } catch (...) {
        return false;
    }
}

bool setRegistryValueString(RegistryHive hive, std::string_view keyPath, std::string_view valueName,
                            std::string_view text)
{
    try {
        // Through UTF-16 and back, as on Windows: ill-formed UTF-8 is stored with replacement characters.
        const std::string stored = detail::toUtf8(detail::toUtf16(text));
        return setValue(hive, keyPath, valueName, Json{{"type", "REG_SZ"}, {"data", stored}});
    } catch (...) {
        return false;
    }
}

} // namespace kx::easyzvt
