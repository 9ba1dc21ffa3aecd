// One table of registry cases, run natively against the registry file and under Wine against Wine's registry.
#include "raw_registry.h"

#include "kx_easyzvt/easyzvt_registry.h"
#include "kx_easyzvt/windows_registry.h"

#include <doctest/doctest.h>

#include <functional>
#include <string>
#include <vector>

using namespace kx::easyzvt;
using namespace kx::easyzvt::test;

namespace {

// The count is in UTF-16 units, not characters, which is what the length rows below need to hit an
// exact limit.
std::u16string repeated(char16_t unit, std::size_t count)
{
    // Parentheses matter here: with braces the two arguments would be taken as a list of
    // characters instead of a count and a unit.
    return std::u16string(count, unit);
}

// UTF-8 of the same texts, for what the reads hand back.
std::string utf8Repeated(std::string_view piece, std::size_t count)
{
    // The count is in pieces, not bytes, because a piece may be several bytes long: the two-byte
    // "\xC3\xA4" taken 4095 times gives 8190 bytes.
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

const std::u16string smiley = u"\U0001F600"; // two UTF-16 units, four UTF-8 bytes

// Collects the lines of the easyZVT log while an object of this type lives. The list and the sink
// belong to the whole program, so two captures at the same time would share them, and the first to
// go would switch logging off for both.
struct Capture
{
    // The list is created on first use and outlives every Capture, so lines stay in it until the
    // next constructor clears them.
    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> all;
        return all;
    }
    // Static, so that its address is an ordinary function pointer. The text is copied into the
    // list because a view is good only as long as the caller's buffer.
    static void sink(std::string_view line) { lines().emplace_back(line); }

    Capture()
    {
        // Drops what an earlier row logged, before the sink can add new lines.
        lines().clear();
        setEasyZvtRegistryLogSink(&Capture::sink);
    }
    // Takes the sink out again without restoring an earlier one, so later test cases no longer
    // write into the list.
    ~Capture() { setEasyZvtRegistryLogSink(nullptr); }
};

} // namespace

TEST_CASE("reads take REG_SZ as text and REG_DWORD as number; everything else is the fallback")
{
    struct Row
    {
        const char* what;
        // Without a value nothing is planted, and the key stays present but empty.
        std::optional<RawValue> stored;
        std::string text;       // getRegistryValueString with the fallback "fallback"
        // 64 bits wide, so that a stored 0xFFFFFFFF reads as 4294967295 and stays distinct from
        // -1, the result when there is no REG_DWORD.
        std::int64_t number;    // getRegistryValueInt
        // Asking with both fallbacks shows who decided: false and true mean the fallback was
        // returned, two equal answers mean the stored number counted. A stored 2 gives false even
        // with fallback true, since only 1 is true.
        bool flagFalseFallback; // getRegistryValueIntAsBool with fallback false
        bool flagTrueFallback;  // … with fallback true
    };
    const std::string fallback = "fallback";
    // The limit for reading text is 4095 UTF-16 units before the terminator, whatever the UTF-8
    // length. 4093 letters and the smiley are 4093 + 2 = 4095 units and are read, though they make
    // 4093 + 4 = 4097 bytes; 4094 letters and the smiley are 4096 units and give the fallback. The
    // row with the inner NUL passes its length of 8 explicitly, as the literal would otherwise end
    // at "vor".
    const Row rows[] = {
        {"absent", std::nullopt, fallback, -1, false, true},
        {"text", rawText(u"Kassenbeleg"), "Kassenbeleg", -1, false, true},
        {"text beyond Latin-1", rawText(u"H\u00e4ndler \u20ac " + smiley),
         "H\xC3\xA4ndler \xE2\x82\xAC \xF0\x9F\x98\x80", -1, false, true},
        {"empty text", rawText(u""), "", -1, false, true},
        {"digits as text are no number", rawText(u"1"), "1", -1, false, true},
        {"text stops at its first NUL", rawText(std::u16string(u"vor\0nach", 8)), "vor", -1, false, true},
        {"REG_EXPAND_SZ", rawText(u"C:\\easyZVT\\easyZVT.exe", regExpandSz), fallback, -1, false, true},
        {"REG_MULTI_SZ", rawMultiText({u"a", u"b"}), fallback, -1, false, true},
        {"REG_BINARY", rawBinary({1, 0, 0, 0}), fallback, -1, false, true},
        {"REG_QWORD", rawQword(5), fallback, -1, false, true},
        {"REG_QWORD 1 is no flag", rawQword(1), fallback, -1, false, true},
        {"number 0", rawDword(0), fallback, 0, false, false},
        {"number 1", rawDword(1), fallback, 1, true, true},
        {"number 2", rawDword(2), fallback, 2, false, false},
        {"number 0xFFFFFFFF", rawDword(0xFFFFFFFF), fallback, 4294967295, false, false},
        {"4095 units fit", rawText(repeated(u'a', 4095)), std::string(4095, 'a'), -1, false, true},
        {"4096 units do not", rawText(repeated(u'a', 4096)), fallback, -1, false, true},
        {"4095 units, 4097 UTF-8 bytes", rawText(repeated(u'a', 4093) + smiley),
         std::string(4093, 'a') + "\xF0\x9F\x98\x80", -1, false, true},
        {"4096 units with a surrogate pair", rawText(repeated(u'a', 4094) + smiley), fallback, -1, false, true},
        {"4095 umlauts, 8190 UTF-8 bytes", rawText(repeated(u'\u00e4', 4095)), utf8Repeated("\xC3\xA4", 4095), -1,
         false, true},
    };
    for (const Row& row : rows) {
        INFO(std::string(row.what));
        // A new sandbox for each row, so that no value from the row before is still there when
        // "absent" or another type is tested.
        RegistrySandbox registry;
        if (row.stored)
            registry.plant(testKey, "Wert", *row.stored);
        CHECK(getRegistryValueString(hkeyCurrentUser, testKey, "Wert", fallback) == row.text);
        CHECK(getRegistryValueInt(hkeyCurrentUser, testKey, "Wert") == row.number);
        CHECK(getRegistryValueIntAsBool(hkeyCurrentUser, testKey, "Wert", false) == row.flagFalseFallback);
        CHECK(getRegistryValueIntAsBool(hkeyCurrentUser, testKey, "Wert", true) == row.flagTrueFallback);
    }
}

TEST_CASE("writes store REG_DWORD with the low 32 bits and REG_SZ with its terminator")
{
    struct Row
    {
        const char* what;
        std::optional<RawValue> before;
        // Held as a function because the table is built before any sandbox exists; the loop calls
        // it once the keys are in place.
        std::function<bool()> write;
        RawValue stored;
        std::string text;    // read back as text, fallback "fallback"
        std::int64_t number; // read back as number
    };
    // Returns the write instead of doing it. The number is captured by copy, since the parameter
    // is gone by the time the loop calls the inner lambda.
    auto writeInt = [](std::int64_t number) {
        return [number] { return setRegistryValueInt(hkeyCurrentUser, testKey, "Wert", number); };
    };
    auto writeText = [](std::string text) {
        return [text] { return setRegistryValueString(hkeyCurrentUser, testKey, "Wert", text); };
    };
    // Reading back need not return what was written: -1 is stored as 0xFFFFFFFF and read as
    // 4294967295, and 0x100000005 loses its upper bits and comes back as 5. The 4096-unit text is
    // stored whole, yet its read gives the fallback because it is one unit over the read limit.
    const Row rows[] = {
        {"a number", std::nullopt, writeInt(1250), rawDword(1250), "fallback", 1250},
        {"-1 becomes 0xFFFFFFFF", std::nullopt, writeInt(-1), rawDword(0xFFFFFFFF), "fallback", 4294967295},
        {"only the low 32 bits", std::nullopt, writeInt(0x100000005), rawDword(5), "fallback", 5},
        {"the empty text is two bytes", std::nullopt, writeText(""), rawText(u""), "", -1},
        {"UTF-8 becomes UTF-16", std::nullopt, writeText("H\xC3\xA4ndler"), rawText(u"H\u00e4ndler"), "H\xC3\xA4ndler",
         -1},
        {"a text replaces a number", rawDword(7), writeText("7"), rawText(u"7"), "7", -1},
        {"a number replaces REG_EXPAND_SZ", rawText(u"x", regExpandSz), writeInt(3), rawDword(3), "fallback", 3},
        {"writing is not limited to the read buffer", std::nullopt, writeText(std::string(4096, 'b')),
         rawText(repeated(u'b', 4096)), "fallback", -1},
    };
    for (const Row& row : rows) {
        INFO(std::string(row.what));
        RegistrySandbox registry;
        if (row.before)
            registry.plant(testKey, "Wert", *row.before);
        REQUIRE(row.write());
        const std::optional<RawValue> stored = registry.raw(testKey, "Wert");
        // Must hold before the value is dereferenced below.
        REQUIRE(stored);
        CAPTURE(describe(*stored));
        // Compares type and bytes, so a wrong type or a lost terminator fails even where the text
        // would read the same.
        CHECK(*stored == row.stored);
        CHECK(getRegistryValueString(hkeyCurrentUser, testKey, "Wert", "fallback") == row.text);
        CHECK(getRegistryValueInt(hkeyCurrentUser, testKey, "Wert") == row.number);
    }
}

TEST_CASE("names and key paths compare without regard to case; a trailing backslash is ignored")
{
    RegistrySandbox registry;
    registry.plant(easyZvtKey, "Betrag", rawDword(5));
    CHECK(getRegistryValueInt(hkeyCurrentUser, "software\\GUB\\zvt\\", "BETRAG") == 5);

    // Written in another case than the planted name: it must overwrite that value, not add a
    // second one beside it, hence the count of 1.
    REQUIRE(setRegistryValueInt(hkeyCurrentUser, easyZvtKey, "betrag", 7));
    CHECK(registry.valueCount(easyZvtKey) == 1);
    CHECK(registry.raw(easyZvtKey, "Betrag") == rawDword(7));
    // The same value read through the easyZVT function, which takes no key path and so must use
    // the same key.
    CHECK(getEasyZvtRegValueInt("Betrag") == 7);
}

TEST_CASE("without easyZVT's key every read is its fallback and every write fails without creating the key")
{
    RegistrySandbox registry;
    // The sandbox starts with this key, so it has to be removed to get a machine without easyZVT.
    registry.deleteKey(easyZvtKey);
    // Taken after the deletion, so that the comparison below shows changes by the failed writes
    // alone. Under Windows both sides are empty, and the check on the key carries the test.
    const std::optional<std::string> fileBefore = registry.fileBytes();

    CHECK(getEasyZvtRegValueString("IP", "127.0.0.1") == "127.0.0.1");
    CHECK(getEasyZvtRegValueString("Passwort") == "");
    CHECK(getEasyZvtRegValueInt("Betrag") == -1);
    CHECK(getEasyZvtRegValueBool("Abmelden", true));
    CHECK_FALSE(getEasyZvtRegValueBool("Kassedruck", false));

    CHECK_FALSE(setEasyZvtRegValueString("IP", "10.0.0.5"));
    CHECK_FALSE(setEasyZvtRegValueInt("Betrag", 1250));
    CHECK_FALSE(setEasyZvtRegValueBoolAsInt("Kassedruck", true));
    // A key one level deeper, whose parent is missing too: the write may create neither.
    CHECK_FALSE(setRegistryValueString(hkeyCurrentUser, "SOFTWARE\\Gub\\Zvt\\Neu", "IP", "x"));
    CHECK_FALSE(registry.keyExists(easyZvtKey));
    CHECK(registry.fileBytes() == fileBefore);

#ifndef _WIN32
    // No registry file at all: reads are fallbacks, and writes create no file.
    registry.removeFile();
    CHECK(getEasyZvtRegValueInt("Betrag") == -1);
    CHECK_FALSE(setEasyZvtRegValueInt("Betrag", 1250));
    // A failed write must not leave even an empty registry file behind.
    CHECK_FALSE(registry.fileBytes().has_value());
#endif
}

TEST_CASE("easyZVT writes are logged first, and no password or card data ever is")
{
    struct Row
    {
        const char* what;
        std::function<bool()> write;
        // The complete log line; *** stands where the value is masked.
        std::string line;
        const char* valueName;
        RawValue stored;
    };
    // The flag rows expect the name of the number function, with true as 1 and false as 0. Masking
    // goes by value name without regard to case, and for numbers as well as texts. It affects the
    // log alone: the stored value is the real one, for the last row the low 32 bits of
    // 4111111111111111, which are 0xA568F1C7.
    const Row rows[] = {
        {"text", [] { return setEasyZvtRegValueString("IP", "10.0.0.5"); }, "setEasyZvtRegValueString(IP, 10.0.0.5)",
         "IP", rawText(u"10.0.0.5")},
        {"number", [] { return setEasyZvtRegValueInt("Betrag", -1); }, "setEasyZvtRegValueInt(Betrag, -1)", "Betrag",
         rawDword(0xFFFFFFFF)},
        {"flag true", [] { return setEasyZvtRegValueBoolAsInt("Kassedruck", true); },
         "setEasyZvtRegValueInt(Kassedruck, 1)", "Kassedruck", rawDword(1)},
        {"flag false", [] { return setEasyZvtRegValueBoolAsInt("Test", false); }, "setEasyZvtRegValueInt(Test, 0)",
         "Test", rawDword(0)},
        {"password", [] { return setEasyZvtRegValueString("Passwort", "geheim-4711"); },
         "setEasyZvtRegValueString(Passwort, ***)", "Passwort", rawText(u"geheim-4711")},
        {"password in another case", [] { return setEasyZvtRegValueString("PASSWORT", "geheim-4711"); },
         "setEasyZvtRegValueString(PASSWORT, ***)", "PASSWORT", rawText(u"geheim-4711")},
        {"card number", [] { return setEasyZvtRegValueString("Kartennummer", "4111111111111111"); },
         "setEasyZvtRegValueString(Kartennummer, ***)", "Kartennummer", rawText(u"4111111111111111")},
        {"card number in another case", [] { return setEasyZvtRegValueString("kartennummer", "4111111111111111"); },
         "setEasyZvtRegValueString(kartennummer, ***)", "kartennummer", rawText(u"4111111111111111")},
        {"card check code", [] { return setEasyZvtRegValueString("KarteCVC", "737"); },
         "setEasyZvtRegValueString(KarteCVC, ***)", "KarteCVC", rawText(u"737")},
        {"card expiry", [] { return setEasyZvtRegValueString("Kartegueltig", "1229"); },
         "setEasyZvtRegValueString(Kartegueltig, ***)", "Kartegueltig", rawText(u"1229")},
        {"card number written as a number", [] { return setEasyZvtRegValueInt("Kartennummer", 4111111111111111); },
         "setEasyZvtRegValueInt(Kartennummer, ***)", "Kartennummer", rawDword(0xA568F1C7)},
    };
    for (const Row& row : rows) {
        INFO(std::string(row.what));
        RegistrySandbox registry;
        // Declared after the sandbox, so it is destroyed first and the sink is gone before the
        // sandbox cleans up.
        const Capture capture;
        REQUIRE(row.write());
        // Comparing the whole list demands exactly one line, so a flag logged twice or a masked
        // value repeated in a further line would fail.
        CHECK(Capture::lines() == std::vector<std::string>{row.line});
        CHECK(registry.raw(easyZvtKey, row.valueName) == row.stored);
    }
}

TEST_CASE("the Windows build number")
{
#ifdef _WIN32
    // Wine's own value for the emulated Windows.
    CHECK(windowsBuildNumber() > 0);
#else
    struct Row
    {
        const char* what;
        std::optional<RawValue> stored;
        std::int64_t expected;
    };
    // The whole text must be a non-negative number. "22H2" and "19045.3803" begin with digits but
    // give -1, not 22 or 19045, and "-5" gives -1, not -5. The right number stored as REG_DWORD is
    // refused too, because the value is expected as text.
    const Row rows[] = {
        {"a build number", rawText(u"19045"), 19045},
        {"missing", std::nullopt, -1},
        {"empty", rawText(u""), -1},
        {"not a number", rawText(u"22H2"), -1},
        {"digits followed by more", rawText(u"19045.3803"), -1},
        {"negative", rawText(u"-5"), -1},
        {"stored as a number", rawDword(19045), -1},
    };
    for (const Row& row : rows) {
        INFO(std::string(row.what));
        RegistrySandbox registry;
        // Stored without the trailing backslash with which the key is read.
        const std::string_view key = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
        // This key lies in the local machine hive and is not among those the sandbox starts with.
        // As it is created for every row, "missing" tests an absent value, not an absent key.
        registry.createKey(key, hkeyLocalMachine);
        if (row.stored)
            registry.plant(key, "CurrentBuildNumber", *row.stored, hkeyLocalMachine);
        CHECK(windowsBuildNumber() == row.expected);
    }
#endif
}
