// The registry file's own rules: hand-written files, broken files, and writers that run at the same time.
#include "raw_registry.h"

#include "kx_easyzvt/registry_file.h"
#include "kx_easyzvt/windows_registry.h"

#include <doctest/doctest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "support/FileSizeLimit.h"

using namespace kx::easyzvt;
using kx::easyzvt::test::RegistrySandbox;

namespace {
// Writes in place, past the library's own update path. The folder must exist, so a RegistrySandbox
// has to be alive: its constructor creates the folder and points XDG_DATA_HOME at it.
void writeFile(const std::string& text)
{
    std::ofstream(registryFilePath(), std::ios::binary | std::ios::trunc) << text;
}
} // namespace

TEST_CASE("a hand-written file is read by its published rules")
{
    RegistrySandbox registry;
    // Most entries are wrong in one way each. 4294967296 is 2^32, one more than a REG_DWORD holds;
    // cut to 32 bits it would read as 0, so the -1 expected below shows that it is refused and not
    // truncated.
    writeFile(R"({
  "HKEY_CURRENT_USER": {
    "Software\\GUB\\ZVT\\": {
      "ip": {"type": "REG_SZ", "data": "10.0.0.5"},
      "Port": {"type": "REG_DWORD", "data": 22000},
      "ComSpeed": {"type": "REG_DWORD", "data": 4294967296},
      "ComStop": {"type": "REG_DWORD", "data": -1},
      "KasseNr": {"type": "REG_DWORD", "data": "7"},
      "Passwort": {"type": "REG_SZ", "data": 1234},
      "Breite": {"type": "REG_DWORD", "data": 24.0},
      "Ausgabepfad": {"type": "reg_sz", "data": "x"},
      "Kartennummer": "1234",
      "Alter": {"type": "REG_DWORD"}
    }
  },
  "HKEY_LOCAL_MACHINE": {"SOFTWARE\\Gub\\Zvt": {"Test": {"type": "REG_DWORD", "data": 1}}}
})");
    // Without a fallback argument, an integer read answers -1 for no value.
    const auto read = [](const char* name) { return getRegistryValueInt(hkeyCurrentUser, "SOFTWARE\\Gub\\Zvt", name); };
    CHECK(getRegistryValueString(hkeyCurrentUser, "SOFTWARE\\Gub\\Zvt", "IP") == "10.0.0.5");
    CHECK(read("Port") == 22000);
    // Out of range, mistyped or incomplete entries are no value.
    CHECK(read("ComSpeed") == -1);
    CHECK(read("ComStop") == -1);
    CHECK(read("KasseNr") == -1);
    // 24.0 is a floating-point number in JSON, so it is refused although its value is whole.
    CHECK(read("Breite") == -1);
    CHECK(read("Alter") == -1);
    // The fallback shows that these are refused: a number where REG_SZ needs a string, a type name
    // in lower case, and a bare string in place of an entry object.
    CHECK(getRegistryValueString(hkeyCurrentUser, "SOFTWARE\\Gub\\Zvt", "Passwort", "fb") == "fb");
    CHECK(getRegistryValueString(hkeyCurrentUser, "SOFTWARE\\Gub\\Zvt", "Ausgabepfad", "fb") == "fb");
    CHECK(getRegistryValueString(hkeyCurrentUser, "SOFTWARE\\Gub\\Zvt", "Kartennummer", "fb") == "fb");
    // Hives are apart.
    CHECK(read("Test") == -1);
    CHECK(getRegistryValueInt(hkeyLocalMachine, "SOFTWARE\\Gub\\Zvt", "Test") == 1);
    // An unsupported hive number must not fall through to local machine, where Test is 1.
    CHECK(getRegistryValueInt(0x80000003, "SOFTWARE\\Gub\\Zvt", "Test") == -1);
}

TEST_CASE("a file that cannot be read is never overwritten")
{
    // In order: no content, an object cut short, two valid documents that are not objects, text
    // after a complete object, and a byte that cannot occur in UTF-8.
    const char* files[] = {
        "", "{", "[]", "\"text\"", "{\"HKEY_CURRENT_USER\": {\"SOFTWARE\\\\Gub\\\\Zvt\": {}}} x", "{\"a\": \xff}"};
    for (const char* text : files) {
        INFO(std::string(text));
        RegistrySandbox registry;
        writeFile(text);
        CHECK(getRegistryValueInt(hkeyCurrentUser, "SOFTWARE\\Gub\\Zvt", "Betrag") == -1);
        CHECK_FALSE(setRegistryValueInt(hkeyCurrentUser, "SOFTWARE\\Gub\\Zvt", "Betrag", 5));
        // The callback returns true to ask for a save, yet the update must fail, since saving
        // would replace content that could not be read.
        CHECK_FALSE(updateRegistryFile([](kx::json::Json&) { return true; }));
        CHECK(registry.fileBytes() == std::string(text));
    }
}

TEST_CASE("writers in several processes lose none of each other's values")
{
    RegistrySandbox registry;
    constexpr int writers = 4;
    constexpr int valuesEach = 25;
    pid_t children[writers];
    for (int w = 0; w < writers; ++w) {
        // Each child inherits XDG_DATA_HOME, so all of them write to the same registry file.
        children[w] = ::fork();
        REQUIRE(children[w] >= 0);
        if (children[w] == 0) {
            // The child gathers its result in a flag and leaves through _exit. A normal exit path
            // could run the copied sandbox's destructor and delete the folder under the other
            // writers.
            bool ok = true;
            for (int v = 0; v < valuesEach; ++v) {
                const std::string name = "W" + std::to_string(w) + "V" + std::to_string(v);
                // The write stands before && ok, so one failure does not skip the remaining
                // writes. Every value is distinct: writer 3's value 7 is W3V7 = 3007.
                ok = setRegistryValueInt(hkeyCurrentUser, "SOFTWARE\\Gub\\Zvt", name, w * 1000 + v) && ok;
            }
            ::_exit(ok ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        REQUIRE(::waitpid(child, &status, 0) == child);
        // The extra parentheses are needed because doctest cannot take apart an expression with
        // &&.
        CHECK((WIFEXITED(status) && WEXITSTATUS(status) == 0));
    }
    // The key started empty, so it must now hold 4 * 25 = 100 values. A writer that saved over a
    // stale copy would leave fewer.
    CHECK(registry.valueCount("SOFTWARE\\Gub\\Zvt") == writers * valuesEach);
    for (int w = 0; w < writers; ++w) {
        for (int v = 0; v < valuesEach; ++v) {
            const std::string name = "W" + std::to_string(w) + "V" + std::to_string(v);
            CHECK(getRegistryValueInt(hkeyCurrentUser, "SOFTWARE\\Gub\\Zvt", name) == w * 1000 + v);
        }
    }
}

TEST_CASE("tools create keys through the file's lock; the folder and file appear only when they do")
{
    RegistrySandbox registry;
    registry.removeFile();
    // A callback that returns false asks for no save; the update then reports false and must not
    // create the file.
    CHECK_FALSE(updateRegistryFile([](kx::json::Json&) { return false; }));
    CHECK_FALSE(registry.fileBytes().has_value());

    // Returning true saves the object, which brings the file back with the key in it for the write
    // that follows.
    CHECK(updateRegistryFile([](kx::json::Json& file) {
        file["HKEY_CURRENT_USER"]["SOFTWARE\\Gub\\Zvt"] = kx::json::Json::object();
        return true;
    }));
    CHECK(setRegistryValueString(hkeyCurrentUser, "SOFTWARE\\Gub\\Zvt", "START", "/opt/easyzvt"));
    CHECK(getRegistryValueString(hkeyCurrentUser, "SOFTWARE\\Gub\\Zvt", "START") == "/opt/easyzvt");
}

TEST_CASE("a write the disk refuses keeps the old file, fails, and goes through once there is room")
{
    struct Case
    {
        const char* name;
        std::size_t valueSize;
        std::optional<rlim_t> limit; // none: the old file's size
    };
    // The limits fail the write at different points: at the first byte, past the old size because
    // of 100 added characters, and midway, when 1024 bytes of a text over 4000 long have fitted.
    const Case cases[] = {{"nothing fits", 100, 0},
                          {"the file grows past its old size", 100, std::nullopt},
                          {"part of the file fits", 4000, 1024}};
    for (const Case& c : cases) {
        INFO(c.name);
        RegistrySandbox registry;
        registry.createKey("SOFTWARE\\Gub\\Zvt");
        // This older value is the witness: it must survive the refused write and also the later
        // one that succeeds.
        REQUIRE(setRegistryValueString(hkeyCurrentUser, "SOFTWARE\\Gub\\Zvt", "Alt", "old"));
        const std::optional<std::string> old = registry.fileBytes();
        REQUIRE(old.has_value());
        const std::string value(c.valueSize, 'v');

        // The lambda turns a refused write into 0, the outcome expected here.
        const int outcome = kx::test::runWithFileSizeLimit(c.limit.value_or(old->size()), [&] {
            return setRegistryValueString(hkeyCurrentUser, "SOFTWARE\\Gub\\Zvt", "Neu", value) ? 1 : 0;
        });
        CHECK(outcome == 0);
        // Compares whole contents, so a cut-off or partly replaced file would show.
        CHECK(registry.fileBytes() == old);
        // Nothing but the file and its lock is left in the folder.
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(registryFilePath()).parent_path())) {
            INFO(entry.path().string());
            CHECK((entry.path().filename() == "registry.json" || entry.path().filename() == "registry.json.lock"));
        }

        // The same write without the limit. It also shows that the failed attempt left nothing
        // behind that blocks the next one.
        CHECK(setRegistryValueString(hkeyCurrentUser, "SOFTWARE\\Gub\\Zvt", "Neu", value));
        // Compared outside CHECK, so a failure does not print a text of up to 4000 characters.
        const bool newValueRead = getRegistryValueString(hkeyCurrentUser, "SOFTWARE\\Gub\\Zvt", "Neu") == value;
        CHECK(newValueRead);
        CHECK(getRegistryValueString(hkeyCurrentUser, "SOFTWARE\\Gub\\Zvt", "Alt") == "old");
    }
}

TEST_CASE("every read sees the file as it stands, however quickly it was rewritten")
{
    RegistrySandbox registry;
    // Both values used have one digit, so the file's length never changes. A cache that trusted
    // size and timestamp could return the previous value.
    const auto write = [](int aktiv) {
        writeFile(R"({"HKEY_CURRENT_USER": {"SOFTWARE\\Gub\\Zvt": {"Aktiv": {"type": "REG_DWORD", "data": )" +
                  std::to_string(aktiv) + "}}}}");
    };
    // The same length, in place, within one tick of the file system's clock.
    for (int round = 0; round < 20; ++round) {
        write(1);
        CHECK(getRegistryValueInt(hkeyCurrentUser, "SOFTWARE\\Gub\\Zvt", "Aktiv") == 1);
        write(0);
        CHECK(getRegistryValueInt(hkeyCurrentUser, "SOFTWARE\\Gub\\Zvt", "Aktiv") == 0);
    }
    std::filesystem::remove(registryFilePath());
    // With the file gone the answer must be -1 and not the 0 read last.
    CHECK(getRegistryValueInt(hkeyCurrentUser, "SOFTWARE\\Gub\\Zvt", "Aktiv") == -1);
}

TEST_CASE("reads in one batch see one state of the file, however it changes meanwhile")
{
    RegistrySandbox registry;
    const auto write = [](int belegNr) {
        writeFile(R"({"HKEY_CURRENT_USER": {"SOFTWARE\\Gub\\Zvt": {"BelegNr": {"type": "REG_DWORD", "data": )" +
                  std::to_string(belegNr) + "}}}}");
    };
    const auto read = [] { return getRegistryValueInt(hkeyCurrentUser, "SOFTWARE\\Gub\\Zvt", "BelegNr"); };
    write(41);
    {
        const RegistryReadBatch batch;
        CHECK(read() == 41);
        // The file now holds 42, but the open batch must go on answering 41.
        write(42);
        CHECK(read() == 41);
        {
            // A nested batch shares the outer one's state: neither its start nor its end may bring
            // in the 42.
            const RegistryReadBatch inner;
            CHECK(read() == 41);
        }
        CHECK(read() == 41);
    }
    // The outer batch ended with its scope, so this read sees the file again.
    CHECK(read() == 42);
}
