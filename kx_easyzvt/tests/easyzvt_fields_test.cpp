/*
 * Checks the field tables of the two registry records against hand-written expectations and
 * against an in-memory registry key. The expected rows are compared by position with
 * easyZvtFields, so order, names, kinds, initial values and fallbacks are pinned together. FakeKey
 * stands for the registry: writeChanges stores the fields in which two records differ, and
 * readRecord builds a record back from the key, using fallbacks for what is absent. The remaining
 * cases feed single values to a field's set and look at lookup, choices and sensitive names. Each
 * case builds its own key and records, so the cases do not depend on one another.
 */
#include "easyzvt_test_support.h"

#include "kx_easyzvt/easyzvt_fields.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using namespace kx::easyzvt;
using kx::easyzvt::test::otherValue;
using kx::easyzvt::test::textOf;

namespace {

// One expected line of a field table. The values are kept as text so that rows of different kinds
// fit one array; textOf turns the real value into the same form before the comparison. An empty
// enumeration marks a field without a fixed set of codes.
struct FieldRow
{
    std::string_view member;
    std::string_view valueName;
    EasyZvtKind kind;
    std::string_view enumeration;
    // The value a default-constructed record holds, which is not what an absent registry value
    // reads as: port starts at 22000 here but has the fallback -1.
    std::string_view initial;  // registry form as text
    std::string_view fallback; // registry form as text
};

// The order matters, because the table test compares row i with field i and the write test expects
// writes in this order. Number fields have the fallback -1, coded ones included, while texts and
// flags have the same initial value and fallback. A field inserted in the real table needs its row
// at the same position here.
const FieldRow expectedInputFields[] = {
    {"ausgabepfad", "Ausgabepfad", EasyZvtKind::text, "", "", ""},
    {"com", "COM", EasyZvtKind::text, "EasyZvtCom", "LAN", "LAN"},
    {"comSpeed", "ComSpeed", EasyZvtKind::number, "", "9600", "-1"},
    {"comStop", "ComStop", EasyZvtKind::number, "", "1", "-1"},
    {"ip", "IP", EasyZvtKind::text, "", "127.0.0.1", "127.0.0.1"},
    {"port", "Port", EasyZvtKind::number, "", "22000", "-1"},
    {"portKasse", "PortKasse", EasyZvtKind::number, "", "4102", "-1"},
    {"typ", "Typ", EasyZvtKind::number, "EasyZvtTyp", "0", "-1"},
    {"passwort", "Passwort", EasyZvtKind::text, "", "", ""},
    {"kasseNr", "KasseNr", EasyZvtKind::number, "", "0", "-1"},
    {"protokollpfad", "Protokollpfad", EasyZvtKind::text, "", "Dokumente\\GUB\\ZVTLOG", "Dokumente\\GUB\\ZVTLOG"},
    {"funktion", "Funktion", EasyZvtKind::number, "EasyZvtFunktion", "0", "-1"},
    {"betrag", "Betrag", EasyZvtKind::number, "", "0", "-1"},
    {"kassedruck", "Kassedruck", EasyZvtKind::flag, "", "false", "false"},
    {"test", "Test", EasyZvtKind::flag, "", "false", "false"},
    {"kartennummer", "Kartennummer", EasyZvtKind::text, "", "", ""},
    {"kartegueltig", "Kartegueltig", EasyZvtKind::text, "", "", ""},
    {"karteCvc", "KarteCVC", EasyZvtKind::text, "", "", ""},
    {"pin", "PIN", EasyZvtKind::number, "EasyZvtPin", "0", "-1"},
    {"dialog", "Dialog", EasyZvtKind::number, "EasyZvtDialog", "0", "-1"},
    {"stornoBelegNr", "StornoBelegNr", EasyZvtKind::number, "", "0", "-1"},
    {"stornoBetrag", "StornoBetrag", EasyZvtKind::number, "", "0", "-1"},
    {"abmelden", "Abmelden", EasyZvtKind::flag, "", "true", "true"},
    {"original", "Original", EasyZvtKind::flag, "", "true", "true"},
    {"diag", "Diag", EasyZvtKind::number, "EasyZvtDiag", "0", "-1"},
    {"eingabedatei", "Eingabedatei", EasyZvtKind::text, "", "", ""},
    {"reservierungBelegNr", "ReservierungBelegNr", EasyZvtKind::number, "", "0", "-1"},
    {"reservierungRefNr", "ReservierungRefNr", EasyZvtKind::text, "", "", ""},
    {"reservierungAid", "ReservierungAID", EasyZvtKind::text, "", "", ""},
    {"sprache", "Sprache", EasyZvtKind::text, "EasyZvtSprache", "DE", "DE"},
    {"waehrung", "Waehrung", EasyZvtKind::text, "EasyZvtWaehrung", "EUR", "EUR"},
    {"trinkgeldBelegNr", "TrinkgeldBelegNr", EasyZvtKind::number, "", "0", "-1"},
    {"alter", "Alter", EasyZvtKind::number, "", "0", "-1"},
    {"sperre", "Sperre", EasyZvtKind::flag, "", "false", "false"},
    {"wwRef", "WWRef", EasyZvtKind::text, "", "", ""},
    {"warenautomat", "Warenautomat", EasyZvtKind::number, "EasyZvtWarenautomat", "0", "-1"},
    {"breite", "Breite", EasyZvtKind::number, "", "24", "-1"},
    {"verfahren", "Verfahren", EasyZvtKind::number, "EasyZvtVerfahren", "0", "-1"},
};

// Codes held as text keep their leading zeros, so "00" is not the number 0. For altersverifikation
// the initial code is 1, yet the fallback -1 reads as code 0, so a new record and one read from an
// empty key differ in that field.
const FieldRow expectedOutputFields[] = {
    {"start", "START", EasyZvtKind::text, "", "", ""},
    {"startUpdate", "START_UPDATE", EasyZvtKind::text, "", "", ""},
    {"aktiv", "Aktiv", EasyZvtKind::flag, "", "false", "false"},
    {"ergebnis", "Ergebnis", EasyZvtKind::number, "", "0", "-1"},
    {"ergebnisText", "ErgebnisText", EasyZvtKind::text, "", "", ""},
    {"ergebnisLang", "ErgebnisLang", EasyZvtKind::text, "", "", ""},
    {"autorisierungsergebnis", "Autorisierungsergebnis", EasyZvtKind::text, "", "", ""},
    {"pan", "PAN", EasyZvtKind::text, "", "", ""},
    {"betrag", "Betrag", EasyZvtKind::number, "", "0", "-1"},
    {"kartentyp", "Kartentyp", EasyZvtKind::number, "", "0", "-1"},
    {"kartentypLang", "KartentypLang", EasyZvtKind::text, "", "", ""},
    {"blz", "BLZ", EasyZvtKind::text, "", "", ""},
    {"kontonummer", "Kontonummer", EasyZvtKind::text, "", "", ""},
    {"drucktext", "Drucktext", EasyZvtKind::text, "", "", ""},
    {"drucktext2", "Drucktext2", EasyZvtKind::text, "", "", ""},
    {"haendlerbeleg", "Haendlerbeleg", EasyZvtKind::text, "", "", ""},
    {"belegNr", "BelegNr", EasyZvtKind::number, "", "0", "-1"},
    {"zahlart", "Zahlart", EasyZvtKind::text, "EasyZvtZahlart", "40", "40"},
    {"authentifizierung", "Authentifizierung", EasyZvtKind::text, "EasyZvtAuthentifizierung", "00", "00"},
    {"tid", "TID", EasyZvtKind::text, "", "", ""},
    {"geraetetyp", "Geraetetyp", EasyZvtKind::text, "", "", ""},
    {"softwareversion", "Softwareversion", EasyZvtKind::text, "", "", ""},
    {"refNr", "RefNr", EasyZvtKind::text, "", "", ""},
    {"aid", "AID", EasyZvtKind::text, "", "", ""},
    {"altersverifikation", "Altersverifikation", EasyZvtKind::number, "EasyZvtAltersverifikation", "1", "-1"},
    {"bmp04", "bmp04", EasyZvtKind::text, "", "", ""},
    {"bmp0B", "bmp0B", EasyZvtKind::text, "", "", ""},
    {"bmp0C", "bmp0C", EasyZvtKind::text, "", "", ""},
    {"bmp0D", "bmp0D", EasyZvtKind::text, "", "", ""},
    {"bmp0E", "bmp0E", EasyZvtKind::text, "", "", ""},
    {"bmp17", "bmp17", EasyZvtKind::text, "", "", ""},
    {"bmp19", "bmp19", EasyZvtKind::text, "", "", ""},
    {"bmp22", "bmp22", EasyZvtKind::text, "", "", ""},
    {"bmp29", "bmp29", EasyZvtKind::text, "", "", ""},
    {"bmp3B", "bmp3B", EasyZvtKind::text, "", "", ""},
    {"bmp49", "bmp49", EasyZvtKind::text, "", "", ""},
    {"bmp87", "bmp87", EasyZvtKind::text, "", "", ""},
    {"bmp88", "bmp88", EasyZvtKind::text, "", "", ""},
    {"bmp8A", "bmp8A", EasyZvtKind::text, "", "", ""},
    {"bmp8B", "bmp8B", EasyZvtKind::text, "", "", ""},
    {"bmp8C", "bmp8C", EasyZvtKind::text, "", "", ""},
    {"bmp92", "bmp92", EasyZvtKind::text, "", "", ""},
    {"bmp9A", "bmp9A", EasyZvtKind::text, "", "", ""},
    {"bmpA0", "bmpA0", EasyZvtKind::text, "", "", ""},
    {"bmpAF", "bmpAF", EasyZvtKind::text, "", "", ""},
    {"bmpBA", "bmpBA", EasyZvtKind::text, "", "", ""},
    {"bmp2A", "bmp2A", EasyZvtKind::text, "", "", ""},
    {"bmp3C", "bmp3C", EasyZvtKind::text, "", "", ""},
};

// Declared without a body on purpose of selection: the record type alone picks the rows, and a
// record type without a specialisation below does not build.
template <typename Record> std::span<const FieldRow> expectedFields();
template <> std::span<const FieldRow> expectedFields<EasyZvtRegInput>()
{
    // The span refers to an array at namespace scope, so it stays valid after the return.
    return expectedInputFields;
}
template <> std::span<const FieldRow> expectedFields<EasyZvtRegOutput>()
{
    return expectedOutputFields;
}

std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char above 127 can be.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// One registry key as the registry layer presents it: REG_SZ texts and REG_DWORD numbers, with the reads
// and writes the controller makes. It records which values were written.
struct FakeKey
{
    // A name is in at most one of the two maps, since each write erases it from the other. The
    // comparator std::less<> lets find take a string_view without building a string first.
    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, std::uint32_t, std::less<>> numbers;
    // Names in the order of the writes, with repeats kept, so a test can check both the number of
    // writes and their order.
    std::vector<std::string> written;

    // A value stored as a number is not found among the texts, so it gives the fallback just as an
    // absent one does.
    std::string readString(std::string_view name, const std::string& fallback) const
    {
        const auto found = texts.find(name);
        return found != texts.end() ? found->second : fallback;
    }
    std::int64_t readInt(std::string_view name) const
    {
        const auto found = numbers.find(name);
        // The widening to 64 bits keeps -1 free as the mark for an absent value: a stored
        // 4294967295 comes back as 4294967295 and not as -1.
        return found != numbers.end() ? std::int64_t{found->second} : -1;
    }
    bool readBool(std::string_view name, bool fallback) const
    {
        const auto found = numbers.find(name);
        // Exactly 1 counts as true, so a stored 2 is false whatever the fallback. The fallback
        // matters only when no number is stored under the name, and it goes through the same
        // comparison as 1 or 0.
        return (found != numbers.end() ? found->second : (fallback ? 1u : 0u)) == 1u;
    }
    void writeString(std::string_view name, const std::string& text)
    {
        // A registry value has one type at a time. Without the erase, a later readInt would still
        // find the old number under this name.
        numbers.erase(std::string(name));
        texts[std::string(name)] = text;
        written.emplace_back(name);
    }
    void writeInt(std::string_view name, std::int64_t number)
    {
        texts.erase(std::string(name));
        // The cast keeps the low 32 bits, as a REG_DWORD has no room for more. A -1 would be
        // stored as 4294967295, so callers must pass numbers from 0 to 4294967295 if these are to
        // read back unchanged.
        numbers[std::string(name)] = static_cast<std::uint32_t>(number);
        written.emplace_back(name);
    }
};

// Fills a record by asking the key for each field in the way its kind needs and handing the answer
// to set, which also turns codes into enumeration members.
template <typename Record> Record readRecord(const FakeKey& key)
{
    // The initial values set here are overwritten in the loop, so an absent value ends as its
    // fallback: with an empty key, port goes from 22000 to -1.
    Record record;
    for (const EasyZvtField<Record>& field : easyZvtFields<Record>()) {
        switch (field.kind()) {
        case EasyZvtKind::text:
            // std::get throws if the fallback is not of the field's kind, so this relies on the
            // agreement of kinds that the table test checks.
            field.set(record, key.readString(field.valueName(), std::get<std::string>(field.fallback())));
            break;
        case EasyZvtKind::number:
            // No fallback is passed, because readInt itself answers -1 for an absent value, the
            // same number the tables give as fallback. A coded field then gets -1, and set maps it
            // to a member.
            field.set(record, key.readInt(field.valueName()));
            break;
        case EasyZvtKind::flag:
            field.set(record, key.readBool(field.valueName(), std::get<bool>(field.fallback())));
            break;
        }
    }
    return record;
}

// Stores the fields of wanted that differ from current, walking the table, so the table decides
// the order of writes and not the order in which a caller changed the members. The key's own
// contents are not compared.
template <typename Record> void writeChanges(FakeKey& key, const Record& current, const Record& wanted)
{
    for (const EasyZvtField<Record>& field : easyZvtFields<Record>()) {
        const EasyZvtValue value = field.get(wanted);
        // Both sides are in registry form here, so enumeration members are compared by their
        // codes.
        if (value == field.get(current))
            continue;
        switch (field.kind()) {
        case EasyZvtKind::text:
            key.writeString(field.valueName(), std::get<std::string>(value));
            break;
        case EasyZvtKind::number:
            key.writeInt(field.valueName(), std::get<std::int64_t>(value));
            break;
        case EasyZvtKind::flag:
            // The registry has no flag type, so true and false become the numbers 1 and 0, which
            // readBool turns back.
            key.writeInt(field.valueName(), std::get<bool>(value) ? 1 : 0);
            break;
        }
    }
}

} // namespace

// Runs once for each record type. The expected rows are fetched by the same type, so an input
// table is not compared with output rows.
TEST_CASE_TEMPLATE("the field table describes every field with its registry value, kind, initial value and fallback",
                   Record, EasyZvtRegInput, EasyZvtRegOutput)
{
    const auto fields = easyZvtFields<Record>();
    const auto expected = expectedFields<Record>();
    // REQUIRE ends the case on a mismatch, which keeps expected[i] below inside its array.
    REQUIRE(fields.size() == expected.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const EasyZvtField<Record>& field = fields[i];
        const FieldRow& row = expected[i];
        // Adds the member name to a failure message; without it a failing check in the loop would
        // not show which row it belongs to.
        CAPTURE(row.member);
        CHECK(field.member() == row.member);
        CHECK(field.valueName() == row.valueName);
        CHECK(field.kind() == row.kind);
        CHECK(field.enumeration() == row.enumeration);
        // The kind is checked on the value itself as well as on the field, since textOf alone
        // would accept the text "0" where the number 0 belongs.
        CHECK(kindOf(field.initial()) == row.kind);
        CHECK(textOf(field.initial()) == row.initial);
        CHECK(kindOf(field.fallback()) == row.kind);
        CHECK(textOf(field.fallback()) == row.fallback);
        // Ties the table to the record type: the default of the C++ member and the initial value
        // in the table must change together.
        CHECK(field.get(Record{}) == field.initial());
    }
}

TEST_CASE("the tables hold 38 input and 48 output fields with unique names")
{
    CHECK(easyZvtFields<EasyZvtRegInput>().size() == 38);
    CHECK(easyZvtFields<EasyZvtRegOutput>().size() == 48);

    // A generic lambda, because the fields of the two records are different types. The sets are
    // local to each call, so betrag may stand in both tables without counting as a duplicate.
    const auto check = [](const auto& fields) {
        std::set<std::string> members;
        std::set<std::string> valueNames;
        for (const auto& field : fields) {
            CAPTURE(field.member());
            // insert reports false in second when the name is already in the set, so the check
            // fails at the second field that uses it.
            CHECK(members.insert(std::string(field.member())).second);
            // Registry value names compare without regard to case.
            CHECK(valueNames.insert(lowerCase(field.valueName())).second);
        }
    };
    check(easyZvtFields<EasyZvtRegInput>());
    check(easyZvtFields<EasyZvtRegOutput>());
}

TEST_CASE_TEMPLATE("writing every field to a registry key and reading it back gives the same record", Record,
                   EasyZvtRegInput, EasyZvtRegOutput)
{
    Record wanted;
    // Moves each field away from its initial value: a plain number goes up by one, as port from
    // 22000 to 22001, a flag is inverted, and a coded field takes another member's code so that
    // set accepts it.
    for (const EasyZvtField<Record>& field : easyZvtFields<Record>())
        field.set(wanted, otherValue(field, field.get(wanted)));

    FakeKey key;
    writeChanges(key, Record{}, wanted);
    // A field whose get or set does not reach its member would look unchanged and be skipped by
    // writeChanges, which makes this count too small.
    CHECK(key.written.size() == easyZvtFields<Record>().size());
    // Since no value is absent now, fallbacks play no part and equality depends on the stored
    // values alone.
    CHECK(readRecord<Record>(key) == wanted);
}

TEST_CASE("only the values that differ are written, in table order")
{
    FakeKey key;
    // The starting point is what an empty key reads as, so betrag is -1 here and not its initial
    // 0.
    const EasyZvtRegInput current = readRecord<EasyZvtRegInput>(key);

    // A copy made without any changes must have no differing field, otherwise an untouched job
    // would cause writes.
    writeChanges(key, current, EasyZvtRegInput::copyWith(current));
    CHECK(key.written.empty());

    EasyZvtRegInput job = EasyZvtRegInput::copyWith(current);
    job.betrag = 1250;
    // Only betrag differs, -1 against 1250, so one name is recorded.
    writeChanges(key, current, job);
    CHECK(key.written == std::vector<std::string>{"Betrag"});
    CHECK(key.numbers.at("Betrag") == 1250u);

    // Clears the record of writes but not the stored values. As current still has -1 for betrag,
    // the next call writes Betrag again.
    key.written.clear();
    job.kassedruck = true;
    job.typ = EasyZvtTyp::Clover;
    job.sprache = EasyZvtSprache::NL;
    writeChanges(key, current, job);
    // The members were set as kassedruck, typ, sprache, but the names appear as the table lists
    // them.
    CHECK(key.written == std::vector<std::string>{"Typ", "Betrag", "Kassedruck", "Sprache"});
    // An enumeration member is stored by its code, and by the type of its field: Clover as the
    // number 4, NL as the text "NL".
    CHECK(key.numbers.at("Typ") == 4u);
    CHECK(key.texts.at("Sprache") == "NL");
}

TEST_CASE("an empty registry key reads as the fallbacks, not the initial values")
{
    const FakeKey empty;
    const EasyZvtRegInput input = readRecord<EasyZvtRegInput>(empty);
    CHECK(input.com == EasyZvtCom::LAN);
    CHECK(input.ip == "127.0.0.1");
    CHECK(input.protokollpfad == "Dokumente\\GUB\\ZVTLOG");
    CHECK(input.sprache == EasyZvtSprache::DE);
    CHECK(input.waehrung == EasyZvtWaehrung::EUR);
    // Both flags are true on an empty key. Reading an absent flag as plain false would turn them
    // off without anyone having chosen that.
    CHECK(input.abmelden);
    CHECK(input.original);
    CHECK_FALSE(input.kassedruck);
    CHECK(input.passwort.empty());
    // The coded numbers from here on were read as -1. No such code exists in their enumerations,
    // so set chose the fallback member.
    CHECK(input.typ == EasyZvtTyp::Allgemein);
    CHECK(input.funktion == EasyZvtFunktion::Zahlung);
    CHECK(input.pin == EasyZvtPin::TerminalEinstellung);
    CHECK(input.dialog == EasyZvtDialog::StandardDialog);
    CHECK(input.diag == EasyZvtDiag::KeineDiagnose);
    CHECK(input.warenautomat == EasyZvtWarenautomat::KeinWarenautomat);
    CHECK(input.verfahren == EasyZvtVerfahren::StandardKartenzahlung);
    for (const auto& field : easyZvtFields<EasyZvtRegInput>()) {
        CAPTURE(field.member());
        // Fields without an enumeration keep the -1, which lets a reader tell an absent amount
        // from an amount of 0.
        if (field.kind() == EasyZvtKind::number && field.enumeration().empty())
            CHECK(field.get(input) == EasyZvtValue{std::int64_t{-1}});
    }

    const EasyZvtRegOutput output = readRecord<EasyZvtRegOutput>(empty);
    CHECK(output.zahlart == EasyZvtZahlart::Offline);
    CHECK(output.authentifizierung == EasyZvtAuthentifizierung::Keine);
    // A new record starts with code 1 in this field; the member expected here comes from the
    // absent value's -1.
    CHECK(output.altersverifikation == EasyZvtAltersverifikation::MinAlterErreicht);
    CHECK(output.ergebnis == -1);
    CHECK(output.belegNr == -1);
    CHECK_FALSE(output.aktiv);
    CHECK(output.startUpdate.empty());
}

TEST_CASE("set maps codes to members and takes the fallback for a value of another kind")
{
    struct Row
    {
        std::string_view member;
        // The value as a read might deliver it; its kind may deliberately differ from that of the
        // field.
        EasyZvtValue stored;
        std::string_view expected; // registry form as text after the read
    };
    // Three rules are mixed here. A code without a member gives the fallback, as 7 does for typ,
    // and text codes are compared with case, so "com" gives LAN. A value of another kind is not
    // converted: the text "100" gives -1, and the number 0 gives abmelden its fallback true. A
    // valid value is kept even when it is empty or large, as with the empty ip and 4294967295.
    const Row inputRows[] = {
        {"typ", std::int64_t{7}, "0"},
        {"typ", std::int64_t{4294967295}, "0"},
        {"funktion", std::int64_t{52}, "52"},
        {"com", std::string("COM"), "COM"},
        {"com", std::string("com"), "LAN"},
        {"com", std::int64_t{1}, "LAN"},
        {"ip", std::int64_t{5}, "127.0.0.1"},
        {"ip", std::string(""), ""},
        {"betrag", std::string("100"), "-1"},
        {"betrag", std::int64_t{4294967295}, "4294967295"},
        {"abmelden", std::int64_t{0}, "true"},
        {"abmelden", false, "false"},
        {"kassedruck", std::string("1"), "false"},
        {"sprache", std::string("PL"), "PL"},
        {"sprache", std::int64_t{0}, "DE"},
    };
    for (const Row& row : inputRows) {
        CAPTURE(row.member);
        CAPTURE(row.stored);
        const auto* field = findEasyZvtField<EasyZvtRegInput>(row.member);
        REQUIRE(field != nullptr);
        // A new record for each row, so a result cannot come from the row before.
        EasyZvtRegInput input;
        field->set(input, row.stored);
        CHECK(textOf(field->get(input)) == row.expected);
    }

    // The number 70 is refused for zahlart although the text "70" is one of its codes, because the
    // kind is compared first. "7" does not match "07", so text codes are compared as written and
    // not as numbers. The line break in drucktext must pass through unchanged.
    const Row outputRows[] = {
        {"zahlart", std::string("55"), "40"},
        {"zahlart", std::int64_t{70}, "40"},
        {"zahlart", std::string("70"), "70"},
        {"authentifizierung", std::string("07"), "07"},
        {"authentifizierung", std::string("7"), "00"},
        {"altersverifikation", std::int64_t{-1}, "0"},
        {"altersverifikation", std::int64_t{3}, "3"},
        {"drucktext", std::string("Kundenbeleg\r\nBetrag 12,50 EUR"), "Kundenbeleg\r\nBetrag 12,50 EUR"},
    };
    for (const Row& row : outputRows) {
        CAPTURE(row.member);
        CAPTURE(row.stored);
        const auto* field = findEasyZvtField<EasyZvtRegOutput>(row.member);
        REQUIRE(field != nullptr);
        EasyZvtRegOutput output;
        field->set(output, row.stored);
        CHECK(textOf(field->get(output)) == row.expected);
    }
}

TEST_CASE_TEMPLATE("coded fields offer their enumeration's members as choices", Record, EasyZvtRegInput,
                   EasyZvtRegOutput)
{
    for (const EasyZvtField<Record>& field : easyZvtFields<Record>()) {
        CAPTURE(field.member());
        // A field without an enumeration accepts free values, so it must offer no choices, and the
        // checks below do not apply to it.
        if (field.enumeration().empty()) {
            CHECK(field.choices().empty());
            continue;
        }
        REQUIRE(field.choices().size() >= 2);
        for (const EasyZvtChoice& choice : field.choices()) {
            CAPTURE(choice.identifier);
            CHECK(kindOf(choice.value) == field.kind());
            Record record;
            // Setting a choice and getting it back must give the same code. A choice unknown to
            // the enumeration would come back as the fallback's code instead.
            field.set(record, choice.value);
            CHECK(field.get(record) == choice.value);
        }
    }

    const auto* typ = findEasyZvtField<EasyZvtRegInput>("typ");
    REQUIRE(typ != nullptr);
    REQUIRE(typ->choices().size() == 12);
    // The position in the list is not the code: position 7 holds code 10, as the codes have gaps.
    // Code that needs a code must take it from value.
    CHECK(typ->choices()[7].value == EasyZvtValue{std::int64_t{10}});
    CHECK(typ->choices()[7].identifier == "SixTermTimApi");
    CHECK(typ->choices()[7].name == "SIX-Terminal mit TIM-API-Protokoll (nur in EasyZVT-Version 1.x)");
}

TEST_CASE("fields are found by member identifier")
{
    const auto* aktiv = findEasyZvtField<EasyZvtRegOutput>("aktiv");
    REQUIRE(aktiv != nullptr);
    CHECK(aktiv->valueName() == "Aktiv");
    CHECK(aktiv->kind() == EasyZvtKind::flag);
    // The lookup compares case and uses the member name; "Aktiv" is the registry value name of the
    // same field, so it finds nothing.
    CHECK(findEasyZvtField<EasyZvtRegOutput>("Aktiv") == nullptr);
    // Each record type has its own table, and aktiv belongs to the outputs.
    CHECK(findEasyZvtField<EasyZvtRegInput>("aktiv") == nullptr);
    CHECK(easyZvtRegKeyPath == "SOFTWARE\\Gub\\Zvt");
}

TEST_CASE("the password and the card data are the sensitive values, found in any case")
{
    // Filled from the input table first and then the output table, so the comparison below also
    // fixes the order.
    std::vector<std::string_view> sensitive;
    for (const auto& field : easyZvtFields<EasyZvtRegInput>())
        if (field.sensitive())
            sensitive.push_back(field.valueName());
    for (const auto& field : easyZvtFields<EasyZvtRegOutput>())
        if (field.sensitive())
            sensitive.push_back(field.valueName());
    CHECK(sensitive == std::vector<std::string_view>{"Passwort", "Kartennummer", "Kartegueltig", "KarteCVC", "PAN"});

    // The check by name takes names from both tables, PAN being an output, and ignores case.
    for (const char* name : {"Passwort", "PASSWORT", "kartennummer", "KarteCVC", "kartecvc", "Kartegueltig", "PAN"}) {
        INFO(name);
        CHECK(isSensitiveEasyZvtValue(name));
    }
    // The whole name has to match: "Passwort2" and "Kartentyp" begin like sensitive names but are
    // ordinary values, and so is the empty name.
    for (const char* name : {"IP", "Betrag", "Kartentyp", "Passwort2", "", "BelegNr"}) {
        INFO(name);
        CHECK_FALSE(isSensitiveEasyZvtValue(name));
    }
}
