/*
 * Checks the value behaviour of the two registry records: equality, hash, copying, use as a key in
 * hashed containers, and text form. The equality test goes through the field tables, so a field
 * added to a table is covered without a new test here. The text form matters because it can reach
 * the log, and so it must leave out sensitive fields.
 */
#include "easyzvt_test_support.h"

#include "kx_easyzvt/easyzvt_fields.h"

#include <doctest/doctest.h>

#include <functional>
#include <string>
#include <unordered_set>

using namespace kx::easyzvt;
using kx::easyzvt::test::otherValue;

// Equality and hash must take in the same fields, or equal records could land in different buckets
// of a hashed container.
TEST_CASE_TEMPLATE("records that differ in any one field are unequal and hash differently", Record, EasyZvtRegInput,
                   EasyZvtRegOutput)
{
    const Record base;
    CHECK(base == Record{});
    CHECK(base.hashCode() == Record{}.hashCode());

    for (const EasyZvtField<Record>& field : easyZvtFields<Record>()) {
        CAPTURE(field.member());
        Record changed = base;
        field.set(changed, otherValue(field, field.get(base)));
        CHECK(changed != base);
        // Hashes of unequal records may collide in general. This holds for the values chosen here,
        // and fails for a field that hashCode leaves out.
        CHECK(changed.hashCode() != base.hashCode());

        // Going back to the first value must restore the first hash, so the hash depends on
        // content and not on the history of edits.
        field.set(changed, field.get(base));
        CHECK(changed == base);
        CHECK(changed.hashCode() == base.hashCode());
    }
}

TEST_CASE("input records that differ only in test are unequal")
{
    EasyZvtRegInput a;
    EasyZvtRegInput b;
    b.test = true;
    CHECK(a != b);
    a.test = true;
    CHECK(a == b);
}

// The record holds strings as well as numbers, and both are changed in the copy to show that
// neither is shared.
TEST_CASE("copyWith gives an equal copy that changes independently")
{
    EasyZvtRegInput original;
    original.com = EasyZvtCom::COM;
    original.passwort = "000000";
    original.betrag = 1250;
    original.funktion = EasyZvtFunktion::GutschriftCC;

    EasyZvtRegInput copy = EasyZvtRegInput::copyWith(original);
    CHECK(copy == original);
    CHECK(copy.hashCode() == original.hashCode());

    copy.betrag = 990;
    copy.passwort = "123456";
    CHECK(original.betrag == 1250);
    CHECK(original.passwort == "000000");
    CHECK(copy != original);
}

TEST_CASE("records work as keys of hashed containers")
{
    std::unordered_set<EasyZvtRegInput> inputs;
    EasyZvtRegInput input;
    inputs.insert(input);
    inputs.insert(EasyZvtRegInput::copyWith(input));
    CHECK(inputs.size() == 1);
    // The set holds its own copy, so changing input leaves the stored key alone and the insert
    // adds a second entry.
    input.kasseNr = 3;
    inputs.insert(input);
    CHECK(inputs.size() == 2);
    CHECK(inputs.count(input) == 1);

    std::unordered_set<EasyZvtRegOutput> outputs{EasyZvtRegOutput{}, EasyZvtRegOutput{}};
    CHECK(outputs.size() == 1);
}

TEST_CASE("the input record's text form names the job, the amount and the test mode")
{
    struct Row
    {
        std::function<void(EasyZvtRegInput&)> change;
        const char* expected;
    };
    // Amounts print as plain decimals, from -1 for an absent value up to 4294967295, the largest
    // REG_DWORD. The enumeration prints by member name, not by code.
    const Row rows[] = {
        {[](EasyZvtRegInput&) {}, "EasyZvtRegInput{funktion: EasyZvtFunktion.Zahlung, betrag: 0, test: false}"},
        {[](EasyZvtRegInput& in) {
             in.funktion = EasyZvtFunktion::DruckwiederholungKundenbeleg;
             in.betrag = 1250;
             in.test = true;
         },
         "EasyZvtRegInput{funktion: EasyZvtFunktion.DruckwiederholungKundenbeleg, betrag: 1250, test: true}"},
        {[](EasyZvtRegInput& in) {
             in.funktion = EasyZvtFunktion::StornoEC;
             in.betrag = -1;
         },
         "EasyZvtRegInput{funktion: EasyZvtFunktion.StornoEC, betrag: -1, test: false}"},
        // Other fields, the password among them, stay out of log lines.
        {[](EasyZvtRegInput& in) {
             in.passwort = "geheim";
             in.ip = "10.0.0.7";
             in.betrag = 4294967295;
         },
         "EasyZvtRegInput{funktion: EasyZvtFunktion.Zahlung, betrag: 4294967295, test: false}"},
    };
    for (const Row& row : rows) {
        EasyZvtRegInput input;
        row.change(input);
        CHECK(input.toString() == row.expected);
    }
}

TEST_CASE("the output record's text form names the result, the amount and the receipt number")
{
    EasyZvtRegOutput output;
    CHECK(output.toString() == "EasyZvtRegOutput{ergebnis: 0, betrag: 0, belegNr: 0}");

    output.ergebnis = 108;
    output.betrag = -1;
    output.belegNr = 4711;
    // Set to show that the result text does not appear in the output.
    output.ergebnisText = "abgelehnt";
    CHECK(output.toString() == "EasyZvtRegOutput{ergebnis: 108, betrag: -1, belegNr: 4711}");
}
