// A job for the easyZVT stand-in, written and watched through the registry layer and opened through the shell
// layer: natively with the registry file and a detached start, under Wine with Wine's registry and
// ShellExecuteW. The stand-in is scripted through its environment, which it inherits.
#include "raw_registry.h"

#include "kx_easyzvt/easyzvt_registry.h"
#include "kx_easyzvt/program_processes.h"
#include "kx_easyzvt/windows_registry.h"
#include "kx_easyzvt/windows_shell.h"

#include <doctest/doctest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#endif

using namespace kx::easyzvt;
using namespace kx::easyzvt::test;

namespace {

constexpr std::string_view standinKey = "SOFTWARE\\kx_storeapp\\easyzvt_standin";

// A variable used in a row's script must be listed here as well, or it would stay set for the rows
// and cases that follow.
const char* const scriptVariables[] = {
    "KX_STANDIN_OUTCOME",
    "KX_STANDIN_RECEIPT_NUMBER",
    "KX_STANDIN_RESULT_CODE",
    "KX_STANDIN_RESULT_TEXT",
    "KX_STANDIN_RECEIPT_TEXT",
    "KX_STANDIN_RECEIPT_TEXT2",
    "KX_STANDIN_MERCHANT_RECEIPT_TEXT",
    "KX_STANDIN_START_DELAY_MS",
    "KX_STANDIN_WORK_MS",
};

#ifdef _WIN32
std::wstring wide(const std::string& utf8)
{
    // With length -1 the input is read up to its NUL and the result counts the terminator: "812"
    // gives 4.
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, text.data(), size);
    // Drops the terminator that the conversion wrote into the text, so "812" ends up with 3 units
    // and not 4.
    text.resize(text.size() - 1);
    return text;
}

// The process environment that CreateProcess hands on, not only the C runtime's copy.
void setVariable(const char* name, const std::string* value)
{
    // A null value deletes the variable, which differs from setting it to an empty text.
    SetEnvironmentVariableW(wide(name).c_str(), value ? wide(*value).c_str() : nullptr);
}

// Under Wine the build tree is reached through drive Z:, which maps the Unix root.
std::string standinPath()
{
    std::string path = KX_EASYZVT_STANDIN_PATH;
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    // Only a path that starts at the root gets the drive: "/build/x" becomes "Z:\build\x", while a
    // path with a drive letter just has its slashes turned.
    return path.front() == '\\' ? "Z:" + path : path;
}
#else
void setVariable(const char* name, const std::string* value)
{
    // The last argument 1 replaces a value that is already set; a null pointer removes the
    // variable.
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

std::string standinPath()
{
    return KX_EASYZVT_STANDIN_PATH;
}
#endif

// Waits for a condition that a separate program brings about; the limit only keeps a broken run from hanging.
bool waitFor(const std::function<bool()>& condition)
{
    // The steady clock keeps the limit right even if the system time is changed during the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The condition is tested before the deadline, so one that already holds returns true without
    // sleeping.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string standinStatus()
{
    return getRegistryValueString(hkeyCurrentUser, standinKey, "Status");
}

struct Expected
{
    std::int64_t ergebnis;
    std::string ergebnisText;
    std::int64_t belegNr;
    std::int64_t betrag;
    std::string drucktext;
    std::string haendlerbeleg;
};

} // namespace

TEST_CASE("the stand-in runs the job it finds, raising and lowering Aktiv, and leaves its scripted results")
{
    struct Row
    {
        const char* what;
        std::vector<std::pair<const char*, std::string>> script;
        std::function<void()> job;
        Expected expected;
    };
    const Row rows[] = {
        {"approved payment",
         {{"KX_STANDIN_RECEIPT_NUMBER", "812"},
          {"KX_STANDIN_RECEIPT_TEXT", "Kundenbeleg\\nDanke"},
          {"KX_STANDIN_MERCHANT_RECEIPT_TEXT", "H\xC3\xA4ndlerbeleg\\nKopie"}},
         [] {
             setEasyZvtRegValueInt("Funktion", 0);
             setEasyZvtRegValueInt("Betrag", 1250);
         },
         {0, "Zahlung erfolgt", 812, 1250, "Kundenbeleg\r\nDanke", "H\xC3\xA4ndlerbeleg\r\nKopie"}},
        {"declined payment",
         {{"KX_STANDIN_OUTCOME", "decline"},
          {"KX_STANDIN_RESULT_CODE", "100"},
          {"KX_STANDIN_RESULT_TEXT", "Karte gesperrt \xE2\x80\x93 bitte andere Karte"},
          {"KX_STANDIN_RECEIPT_NUMBER", "55"}},
         [] {
             setEasyZvtRegValueInt("Funktion", 0);
             setEasyZvtRegValueInt("Betrag", 400);
         },
         {100, "Karte gesperrt \xE2\x80\x93 bitte andere Karte", 55, 400, "", ""}},
        {"refund with the next receipt number",
         {},
         [] {
             setEasyZvtRegValueInt("BelegNr", 41);
             setEasyZvtRegValueInt("Funktion", 3);
             setEasyZvtRegValueInt("Betrag", 990);
             setEasyZvtRegValueInt("StornoBetrag", 990);
             setEasyZvtRegValueInt("StornoBelegNr", 812);
         },
         {0, "Storno erfolgt", 42, 990,
          "Kundenbeleg\r\nStornoEC\r\nBetrag: 9,90 EUR\r\nBeleg-Nr.: 42\r\nTerminal-ID: 52500001\r\nStorno erfolgt",
          "Haendlerbeleg\r\nStornoEC\r\nBetrag: 9,90 EUR\r\nBeleg-Nr.: 42\r\nTerminal-ID: 52500001\r\nStorno erfolgt"}},
        {"reprint",
         {},
         [] {
             setEasyZvtRegValueString("Drucktext", "Alt");
             setEasyZvtRegValueString("Haendlerbeleg", "H-Alt");
             setEasyZvtRegValueInt("Betrag", 1250);
             setEasyZvtRegValueInt("Funktion", 5);
         },
         {0, "Druckwiederholung erfolgt", 0, 1250, "*** DUPLIKAT ***\r\nAlt", "*** DUPLIKAT ***\r\nH-Alt"}},
        {"slow start",
         {{"KX_STANDIN_START_DELAY_MS", "600"}, {"KX_STANDIN_RECEIPT_NUMBER", "7"}},
         [] {
             setEasyZvtRegValueInt("Funktion", 0);
             setEasyZvtRegValueInt("Betrag", 100);
         },
         {0, "Zahlung erfolgt", 7, 100, "", ""}},
    };
    for (const Row& row : rows) {
        INFO(std::string(row.what));
        RegistrySandbox registry;
        registry.createKey(standinKey);
        // Everything is cleared first, then the work time is set, then the row's script, so a row
        // starts from the defaults and could override the work time.
        for (const char* name : scriptVariables)
            setVariable(name, nullptr);
        // Keeps Aktiv raised for some 300 ms, long enough for a poll every 20 ms to see it.
        const std::string workTime = "300";
        setVariable("KX_STANDIN_WORK_MS", &workTime);
        for (const auto& [name, value] : row.script)
            setVariable(name, &value);
        row.job();

        REQUIRE(runWindowsExecutable(standinPath()));
        REQUIRE(waitFor([] { return getEasyZvtRegValueBool("Aktiv", false); }));
        REQUIRE(waitFor([] { return !getEasyZvtRegValueBool("Aktiv", true); }));
        // The stand-in notes its end just after lowering the flag.
        CHECK(waitFor([] { return standinStatus() == "finished"; }));

        // Read only after the flag has fallen and the end is noted, when the results are complete.
        CHECK(getEasyZvtRegValueInt("Ergebnis") == row.expected.ergebnis);
        CHECK(getEasyZvtRegValueString("ErgebnisText") == row.expected.ergebnisText);
        CHECK(getEasyZvtRegValueInt("BelegNr") == row.expected.belegNr);
        CHECK(getEasyZvtRegValueInt("Betrag") == row.expected.betrag);
        // The slow start row is about timing and scripts no receipt texts, so the receipts are not
        // compared there.
        if (std::string_view(row.what) != "slow start") {
            CHECK(getEasyZvtRegValueString("Drucktext") == row.expected.drucktext);
            CHECK(getEasyZvtRegValueString("Haendlerbeleg") == row.expected.haendlerbeleg);
        }
        // A "finished" left behind would satisfy the next row's wait for the status at once.
        registry.deleteKey(standinKey);
    }
    // Programs started by later cases inherit this environment too.
    for (const char* name : scriptVariables)
        setVariable(name, nullptr);
}

TEST_CASE("a crashing stand-in leaves Aktiv at 1")
{
    RegistrySandbox registry;
    registry.createKey(standinKey);
    const std::string crash = "crash";
    setVariable("KX_STANDIN_OUTCOME", &crash);
    setEasyZvtRegValueInt("Funktion", 0);

    REQUIRE(runWindowsExecutable(standinPath()));
    // The wait is for the status and not for the flag, because after a crash nothing lowers Aktiv.
    REQUIRE(waitFor([] { return standinStatus() == "crashed"; }));
    // With the fallback false, true can only come from a stored 1.
    CHECK(getEasyZvtRegValueBool("Aktiv", false));
    // -1 is also what a missing number reads as, so a caller finds no result after a crash.
    CHECK(getEasyZvtRegValueInt("Ergebnis") == -1);

    setVariable("KX_STANDIN_OUTCOME", nullptr);
    registry.deleteKey(standinKey);
}

TEST_CASE("opening a program that is not there fails")
{
    // The suffix is added to a path that does start in the cases above, so only the missing file
    // can make this one fail.
    CHECK_FALSE(runWindowsExecutable(standinPath() + ".missing"));
    CHECK_FALSE(runWindowsExecutable(""));
}

TEST_CASE("a program that is not there is reported, with no process")
{
    const LaunchResult missing = launchProgram(standinPath() + ".missing");
    CHECK_FALSE(missing.started);
    CHECK(missing.program == nullptr);
    CHECK(missing.error != 0);
    CHECK_FALSE(missing.errorText.empty());
    CHECK_FALSE(launchProgram("").started);
    CHECK_FALSE(programRunning(standinPath() + ".missing"));
}

TEST_CASE("the launched program is followed until it ends")
{
    RegistrySandbox registry;
    registry.createKey(standinKey);
    for (const char* name : scriptVariables)
        setVariable(name, nullptr);
    // Running for a while without taking up any job, then gone.
    const std::string idle = "idle";
    const std::string workTime = "1500";
    setVariable("KX_STANDIN_OUTCOME", &idle);
    setVariable("KX_STANDIN_WORK_MS", &workTime);

    const LaunchResult launched = launchProgram(standinPath());
    REQUIRE(launched.started);
    REQUIRE(launched.program != nullptr);
    CHECK(launched.program->running());
    REQUIRE(waitFor([] { return standinStatus() == "idle"; }));
    CHECK(launched.program->running());
    CHECK(programRunning(standinPath()));

    REQUIRE(waitFor([&launched] { return !launched.program->running(); }));
    CHECK(standinStatus() == "exited");
    CHECK_FALSE(getEasyZvtRegValueBool("Aktiv", false));
    CHECK(waitFor([] { return !programRunning(standinPath()); }));

    for (const char* name : scriptVariables)
        setVariable(name, nullptr);
    registry.deleteKey(standinKey);
}
