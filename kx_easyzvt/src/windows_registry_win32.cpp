#include "kx_easyzvt/windows_registry.h"

#include "utf16.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace kx::easyzvt {

namespace {

std::wstring wide(std::string_view utf8)
{
    const std::u16string units = detail::toUtf16(utf8);
    return std::wstring(units.begin(), units.end());
}

// The predefined keys are sign-extended 32-bit numbers, so 0x80000001 must become 0xFFFFFFFF80000001 on
// 64-bit Windows; a zero-extended handle names no key at all.
HKEY predefinedKey(RegistryHive hive)
{
    return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG_PTR>(static_cast<LONG>(hive))));
}

// Closes the key on every way out, also when an exception passes.
class OpenKey
{
public:
    OpenKey(RegistryHive hive, std::string_view keyPath, REGSAM access)
    {
        const std::wstring path = wide(keyPath);
        if (RegOpenKeyExW(predefinedKey(hive), path.c_str(), 0, access, &_handle) != ERROR_SUCCESS)
            _handle = nullptr;
    }
    ~OpenKey()
    {
        if (_handle)
            RegCloseKey(_handle);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    HKEY handle() const { return _handle; }

private:
    HKEY _handle = nullptr;
};

bool setValue(RegistryHive hive, std::string_view keyPath, std::string_view valueName, DWORD type, const BYTE* data,
              DWORD size)
{
    const OpenKey key(hive, keyPath, KEY_WRITE);
    if (!key.handle())
        return false;
    const std::wstring name = wide(valueName);
    return RegSetValueExW(key.handle(), name.c_str(), 0, type, data, size) == ERROR_SUCCESS;
}

} // namespace

RegistryReadBatch::RegistryReadBatch() = default;
RegistryReadBatch::~RegistryReadBatch() = default;

std::optional<RegistryValue> getRegistryValue(RegistryHive hive, std::string_view keyPath, std::string_view valueName,
                                              std::size_t bufferSize)
{
    try {
        if (bufferSize == 0 || bufferSize > MAXDWORD)
            return std::nullopt;
        const OpenKey key(hive, keyPath, KEY_READ);
        if (!key.handle())
            return std::nullopt;

        const std::wstring name = wide(valueName);
        DWORD type = 0;
        std::vector<BYTE> data(bufferSize, 0);
        auto size = static_cast<DWORD>(bufferSize);
        // A value larger than the buffer answers ERROR_MORE_DATA, which is no value like any other failure.
        if (RegQueryValueExW(key.handle(), name.c_str(), nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
            return std::nullopt;

        if (type == REG_DWORD) {
            std::uint32_t number = 0;
            std::memcpy(&number, data.data(), sizeof number); // the buffer is zero-filled, so short data is safe
            return RegistryValue(std::in_place_type<std::int64_t>, number);
        }
        if (type == REG_SZ) {
            // A text stored without its terminator may fill the buffer to the last byte: stop at the data.
            const std::size_t units = std::min<std::size_t>(size, bufferSize) / sizeof(char16_t);
            std::u16string text(units, u'\0');
            std::memcpy(text.data(), data.data(), units * sizeof(char16_t));
            text.resize(std::u16string_view(text.c_str()).size());
            return RegistryValue(std::in_place_type<std::string>, detail::toUtf8(text));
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
        BYTE data[4] = {};
        std::memcpy(data, &low, sizeof low);
        return setValue(hive, keyPath, valueName, REG_DWORD, data, sizeof data);
    } catch (...) {
        return false;
    }
}

bool setRegistryValueString(RegistryHive hive, std::string_view keyPath, std::string_view valueName,
                            std::string_view text)
{
    try {
        const std::wstring units = wide(text);
        if ((units.size() + 1) * sizeof(wchar_t) > MAXDWORD)
            return false;
        return setValue(hive, keyPath, valueName, REG_SZ, reinterpret_cast<const BYTE*>(units.c_str()),
                        static_cast<DWORD>((units.size() + 1) * sizeof(wchar_t)));
    } catch (...) {
        return false;
    }
}

} // namespace kx::easyzvt
