// The sandbox over the registry file: a temporary XDG_DATA_HOME whose file the test writes and reads itself,
// following the file's published form rather than the library's code.
#include "raw_registry.h"

#include "utf16.h"

#include <doctest/doctest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kx::easyzvt::test {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

fs::path filePath(const std::string& folder)
{
    return fs::path(folder) / "kx_registry" / "registry.json";
}

// A missing file counts as an empty registry, so a key can be created or a value planted after
// removeFile(). Broken JSON makes parse throw, which ends the test.
Json load(const std::string& folder)
{
    std::ifstream in(filePath(folder));
    if (!in)
        return Json::object();
    return Json::parse(in);
}

// The folder must exist first, as an ofstream creates files but no directories. The stream is a
// temporary, so the file is flushed and closed before save() returns and the library can read it
// at once.
void save(const std::string& folder, const Json& registry)
{
    fs::create_directories(filePath(folder).parent_path());
    std::ofstream(filePath(folder)) << registry.dump(2);
}

// Joins byte pairs, low byte first; a last odd byte has no partner and is dropped.
std::u16string units(const std::vector<std::uint8_t>& bytes)
{
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    return text;
}

// Takes at most eight bytes, since a further shift would leave the 64-bit number. F0 55 00 00
// gives 22000, and no bytes give 0.
std::uint64_t littleEndian(const std::vector<std::uint8_t>& bytes)
{
    std::uint64_t number = 0;
    for (std::size_t i = 0; i < bytes.size() && i < 8; ++i)
        number |= std::uint64_t{bytes[i]} << (8 * i);
    return number;
}

Json entryOf(const RawValue& value)
{
    switch (value.type) {
    case regSz:
    case regExpandSz: {
        std::u16string text = units(value.bytes);
        // Takes off one terminator only: a text planted without one stays whole, and further zeros
        // remain part of the data.
        if (!text.empty() && text.back() == u'\0')
            text.pop_back();
        // Both inner lists are pairs that start with a string, so nlohmann builds an object here
        // and not an array.
        return {{"type", value.type == regSz ? "REG_SZ" : "REG_EXPAND_SZ"}, {"data", detail::toUtf8(text)}};
    }
    case regMultiSz: {
        Json list = Json::array();
        std::u16string all = units(value.bytes);
        std::size_t start = 0;
        // Stops at the first empty text, which is the list's closing terminator. For a 0 b 0 0 it
        // takes a (0 to 1) and b (2 to 3), then finds the next zero at 4, where start already is.
        for (std::size_t end; (end = all.find(u'\0', start)) != std::u16string::npos && end > start; start = end + 1)
            list.push_back(detail::toUtf8(all.substr(start, end - start)));
        return {{"type", "REG_MULTI_SZ"}, {"data", list}};
    }
    case regDword:
        return {{"type", "REG_DWORD"}, {"data", littleEndian(value.bytes)}};
    case regQword:
        return {{"type", "REG_QWORD"}, {"data", littleEndian(value.bytes)}};
    // Any type without a case above is written as REG_BINARY, so its number is not kept; the data
    // is two hex digits a byte, high half first.
    default: {
        std::string hex;
        for (std::uint8_t byte : value.bytes) {
            hex += "0123456789abcdef"[byte >> 4];
            hex += "0123456789abcdef"[byte & 0xF];
        }
        return {{"type", "REG_BINARY"}, {"data", hex}};
    }
    }
}

// Turns an entry back into bytes for comparison with a planted or expected value. It handles
// single texts and numbers; another type name ends the test in FAIL, which throws, so the empty
// return only completes the function.
RawValue rawOf(const Json& entry)
{
    const std::string type = entry.at("type").get<std::string>();
    const Json& data = entry.at("data");
    if (type == "REG_SZ" || type == "REG_EXPAND_SZ")
        return rawText(detail::toUtf16(data.get<std::string>()), type == "REG_SZ" ? regSz : regExpandSz);
    if (type == "REG_DWORD")
        return rawDword(data.get<std::uint32_t>());
    if (type == "REG_QWORD")
        return rawQword(data.get<std::uint64_t>());
    FAIL("unexpected type " << type);
    return {};
}

// Hive → key path → values, in exact spellings.
Json& hive(Json& registry, RegistryHive which = hkeyCurrentUser)
{
    // The non-const operator[] adds the hive when it is absent, so callers can assign below it at
    // once. Any hive but local machine lands in the current user's.
    return registry[which == hkeyLocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER"];
}

} // namespace

RegistrySandbox::RegistrySandbox()
{
    char pattern[] = "/tmp/kx_registry_test_XXXXXX";
    // mkdtemp writes the folder's name over the X's, so the pattern has to be a writable array and
    // not a literal.
    REQUIRE(::mkdtemp(pattern) != nullptr);
    _folder = pattern;
    ::setenv("XDG_DATA_HOME", _folder.c_str(), 1);
    Json registry = Json::object();
    hive(registry)[std::string(testKey)] = Json::object();
    hive(registry)[std::string(easyZvtKey)] = Json::object();
    save(_folder, registry);
}

RegistrySandbox::~RegistrySandbox()
{
    std::error_code ignored;
    // The error_code overload reports a failure instead of throwing, which a destructor must not
    // do.
    fs::remove_all(_folder, ignored);
}

void RegistrySandbox::createKey(std::string_view keyPath, RegistryHive which)
{
    Json registry = load(_folder);
    // Assigning an empty object also clears a key that was already there.
    hive(registry, which)[std::string(keyPath)] = Json::object();
    save(_folder, registry);
}

void RegistrySandbox::deleteKey(std::string_view keyPath)
{
    Json registry = load(_folder);
    // Key paths are flat strings in the file, so only this exact path goes; longer paths below it
    // stay.
    hive(registry).erase(std::string(keyPath));
    save(_folder, registry);
}

bool RegistrySandbox::keyExists(std::string_view keyPath) const
{
    const Json registry = load(_folder);
    // The hive is checked first because operator[] on a const object must not be given a missing
    // name.
    return registry.contains("HKEY_CURRENT_USER") && registry["HKEY_CURRENT_USER"].contains(std::string(keyPath));
}

void RegistrySandbox::plant(std::string_view keyPath, std::string_view valueName, const RawValue& value,
                            RegistryHive which)
{
    Json registry = load(_folder);
    // Creates the hive and the key as needed and replaces a value of the same name.
    hive(registry, which)[std::string(keyPath)][std::string(valueName)] = entryOf(value);
    save(_folder, registry);
}

std::optional<RawValue> RegistrySandbox::raw(std::string_view keyPath, std::string_view valueName) const
{
    const Json registry = load(_folder);
    const auto user = registry.find("HKEY_CURRENT_USER");
    if (user == registry.end())
        return std::nullopt;
    const auto key = user->find(std::string(keyPath));
    if (key == user->end())
        return std::nullopt;
    const auto entry = key->find(std::string(valueName));
    if (entry == key->end())
        return std::nullopt;
    return rawOf(*entry);
}

std::size_t RegistrySandbox::valueCount(std::string_view keyPath) const
{
    const Json registry = load(_folder);
    // at() throws for a missing key, so an absent key is not mistaken for an empty one.
    return registry.at("HKEY_CURRENT_USER").at(std::string(keyPath)).size();
}

std::optional<std::string> RegistrySandbox::fileBytes() const
{
    std::ifstream in(filePath(_folder), std::ios::binary);
    // Only a failed open gives nothing. An empty file gives an empty string, which lets a test
    // tell the two apart.
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void RegistrySandbox::removeFile()
{
    fs::remove(filePath(_folder));
}

} // namespace kx::easyzvt::test
