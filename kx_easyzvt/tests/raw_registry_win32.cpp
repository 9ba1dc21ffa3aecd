// The sandbox over the Windows registry (Wine's, in the tests' own prefix), planted with the raw Win32 calls.
#include "raw_registry.h"

#include "utf16.h"

#include <doctest/doctest.h>

#include <windows.h>

namespace kx::easyzvt::test {

namespace {

// wchar_t has 16 bits on Windows, so the UTF-16 units carry over one for one, surrogate pairs
// included.
std::wstring wide(std::string_view utf8)
{
    const std::u16string units = detail::toUtf16(utf8);
    return std::wstring(units.begin(), units.end());
}

HKEY root(RegistryHive hive)
{
    return hive == hkeyLocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// Deletes under the current user only. A missing key fails the first call and ends the matter;
// otherwise the second call takes the key itself should it still stand, and its result does not
// matter.
void removeTree(std::string_view keyPath)
{
    const LSTATUS status = RegDeleteTreeW(HKEY_CURRENT_USER, wide(keyPath).c_str());
    if (status == ERROR_SUCCESS)
        RegDeleteKeyW(HKEY_CURRENT_USER, wide(keyPath).c_str());
}

} // namespace

// Removal has to come first: creating a key that exists merely opens it, so values left by an
// aborted run would survive.
RegistrySandbox::RegistrySandbox()
{
    removeTree(testKey);
    removeTree(easyZvtKey);
    createKey(testKey);
    createKey(easyZvtKey);
}

RegistrySandbox::~RegistrySandbox()
{
    removeTree(testKey);
    removeTree(easyZvtKey);
}

void RegistrySandbox::createKey(std::string_view keyPath, RegistryHive hive)
{
    HKEY key = nullptr;
    // Opens the key if it exists, keeping its values, and otherwise creates it with any missing
    // parents.
    REQUIRE(RegCreateKeyExW(root(hive), wide(keyPath).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
            ERROR_SUCCESS);
    RegCloseKey(key);
}

void RegistrySandbox::deleteKey(std::string_view keyPath)
{
    removeTree(keyPath);
}

bool RegistrySandbox::keyExists(std::string_view keyPath) const
{
    HKEY key = nullptr;
    // Any failure to open counts as absent, not just a missing key.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, wide(keyPath).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

void RegistrySandbox::plant(std::string_view keyPath, std::string_view valueName, const RawValue& value,
                            RegistryHive hive)
{
    HKEY key = nullptr;
    // The key must exist already, as this opens and never creates.
    REQUIRE(RegOpenKeyExW(root(hive), wide(keyPath).c_str(), 0, KEY_WRITE, &key) == ERROR_SUCCESS);
    // Type and bytes go in as given, so a test can plant a text without its terminator. The status
    // is checked only after the key is closed, because a failing REQUIRE throws and would leak the
    // handle.
    const LSTATUS status = RegSetValueExW(key, wide(valueName).c_str(), 0, value.type, value.bytes.data(),
                                          static_cast<DWORD>(value.bytes.size()));
    RegCloseKey(key);
    REQUIRE(status == ERROR_SUCCESS);
}

std::optional<RawValue> RegistrySandbox::raw(std::string_view keyPath, std::string_view valueName) const
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, wide(keyPath).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = 0;
    DWORD size = 0;
    const std::wstring name = wide(valueName);
    std::optional<RawValue> result;
    // The first query passes no buffer and only learns the size; the second fetches the data. If
    // either fails, the result stays empty.
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        RawValue value{type, std::vector<std::uint8_t>(size)};
        if (RegQueryValueExW(key, name.c_str(), nullptr, &type, value.bytes.data(), &size) == ERROR_SUCCESS) {
            // The second call sets size to the bytes it really delivered, so the vector is cut to
            // that.
            value.bytes.resize(size);
            result = value;
        }
    }
    RegCloseKey(key);
    return result;
}

std::size_t RegistrySandbox::valueCount(std::string_view keyPath) const
{
    HKEY key = nullptr;
    REQUIRE(RegOpenKeyExW(HKEY_CURRENT_USER, wide(keyPath).c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS);
    // Only the count of values is asked for; subkeys are not part of it.
    DWORD values = 0;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                     nullptr);
    RegCloseKey(key);
    return values;
}

std::optional<std::string> RegistrySandbox::fileBytes() const
{
    return std::nullopt;
}

void RegistrySandbox::removeFile() {}

} // namespace kx::easyzvt::test
