#include "kx_easyzvt/easyzvt_constants.h"

#include <doctest/doctest.h>

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace kx::easyzvt;

namespace {

// One expected member, held as text throughout so that enumerations with numeric and with textual
// codes fit in one table. The views point to string literals, which live as long as the program.
struct MemberRow
{
    // Has to equal the className of the enumeration's traits, since the helpers select the type by
    // comparing this text.
    std::string_view enumeration;
    std::string_view identifier;
    // For textual codes every character counts: "07" is a code of EasyZvtAuthentifizierung, while
    // "7" is not. Numeric codes have to be plain decimal, or the parse in lookUpIn ends the test.
    std::string_view code;
    std::string_view name;
};

// easyZVT's members in declaration order, with codes in decimal or as text.
const MemberRow expectedMembers[] = {
    {"EasyZvtCom", "LAN", "LAN", "Netzwerk"},
    {"EasyZvtCom", "COM", "COM", "COM-Port, automaische Suche"},
    {"EasyZvtTyp", "Allgemein", "0", "Allgemein / automatische Erkennung"},
    {"EasyZvtTyp", "IcbBia", "1", "ICPBIA mit Shutter"},
    {"EasyZvtTyp", "IngenitoIct220", "2", "Ingenico iCT220 und iCT250 (Software älter als 2015)"},
    {"EasyZvtTyp", "IcpZelos", "3", "ICP Zelos"},
    {"EasyZvtTyp", "Clover", "4", "Clover"},
    {"EasyZvtTyp", "CcvBaseS800", "5", "CCV Base S800 seriell (über COM-Port) angeschlossen"},
    {"EasyZvtTyp", "PaxSlowReconnect", "6", "PAX Terminal mit langsamen Reconnect"},
    {"EasyZvtTyp", "SixTermTimApi", "10", "SIX-Terminal mit TIM-API-Protokoll (nur in EasyZVT-Version 1.x)"},
    {"EasyZvtTyp", "CcvSchweizOpiEp2", "11",
     "CCV (Schweiz)-Terminal mit OPI/EP2-Protokoll(nur in EasyZVT-Version 1.x)"},
    {"EasyZvtTyp", "MyPos", "12", "myPOS (nur in EasyZVT-Version 2.x)"},
    {"EasyZvtTyp", "TimServer", "13", "SIX-Terminal mit TIM Server"},
    {"EasyZvtTyp", "Ecr17", "14", "ECR17-Protokoll (nur Italien)"},
    {"EasyZvtFunktion", "Zahlung", "0", "Zahlung / Autorisierung"},
    {"EasyZvtFunktion", "Diagnose", "1", "Diagnose"},
    {"EasyZvtFunktion", "Kassenschnitt", "2", "Kassenschnitt"},
    {"EasyZvtFunktion", "StornoEC", "3", "Storno der letzten EC-Kartenzahlung"},
    {"EasyZvtFunktion", "GutschriftCC", "4", "Gutschrift auf Kreditkarte"},
    {"EasyZvtFunktion", "Druckwiederholung", "5", "Druckwiederholung letzter Beleg"},
    {"EasyZvtFunktion", "DruckwiederholungHaendlerbeleg", "51", "Druckwiederholung Händlerbeleg"},
    {"EasyZvtFunktion", "DruckwiederholungKundenbeleg", "52", "Druckwiederholung Kundenbeleg"},
    {"EasyZvtFunktion", "DruckwiederholungTagesabschluss", "53", "Druckwiederholung Tagesabschluss"},
    {"EasyZvtFunktion", "TaxFree", "6", "TaxFree"},
    {"EasyZvtFunktion", "KontostandsabfrageAVS", "7", "Kontostandsabfrage AVS Gutscheinkarte"},
    {"EasyZvtFunktion", "Reservierung", "8", "Reservierung"},
    {"EasyZvtFunktion", "ReservierungBuchen", "9", "Reservierung buchen"},
    {"EasyZvtFunktion", "ReservierungStorno", "10", "Reservierung stornieren"},
    {"EasyZvtFunktion", "Trinkgeld", "11", "Trinkgeld"},
    {"EasyZvtFunktion", "Sprachauswahl", "12", "Sprachauswahl"},
    {"EasyZvtFunktion", "ReadCard", "13", "ReadCard (Magnetstreifen von Kundenkarten auslesen)"},
    {"EasyZvtPin", "TerminalEinstellung", "0", "gemäß Terminal-Einstellung"},
    {"EasyZvtPin", "Geldkartenzahlung", "1", "Geldkartenzahlung"},
    {"EasyZvtPin", "UnterschriftszahlungOnline", "2", "Unterschriftszahlung Online"},
    {"EasyZvtPin", "PinZahlung", "3", "PIN-Zahlung"},
    {"EasyZvtPin", "OfflineLastschriftELV", "4", "offline Lastschrift ELV"},
    {"EasyZvtDialog", "StandardDialog", "0", "Standard-Dialog"},
    {"EasyZvtDialog", "NurStatusanzeige", "1", "Nur Statusanzeige"},
    {"EasyZvtDialog", "OhneLogo", "2", "Ohne Logo"},
    {"EasyZvtDialog", "OhneDialog", "3", "Ohne Dialog"},
    {"EasyZvtDiag", "KeineDiagnose", "0", ""},
    {"EasyZvtDiag", "NetzwerkDiagnose", "1", ""},
    {"EasyZvtDiag", "ErweiterteDiagnose", "2", ""},
    {"EasyZvtSprache", "DE", "DE", "DE"},
    {"EasyZvtSprache", "EN", "EN", "EN"},
    {"EasyZvtSprache", "FR", "FR", "FR"},
    {"EasyZvtSprache", "ES", "ES", "ES"},
    {"EasyZvtSprache", "NL", "NL", "NL"},
    {"EasyZvtSprache", "IT", "IT", "IT"},
    {"EasyZvtSprache", "PL", "PL", "PL"},
    {"EasyZvtWaehrung", "EUR", "EUR", "EUR"},
    {"EasyZvtWaehrung", "CHF", "CHF", "CHF"},
    {"EasyZvtWaehrung", "PLN", "PLN", "PLN"},
    {"EasyZvtWarenautomat", "KeinWarenautomat", "0", "Kein Warenautomat angeschlossen"},
    {"EasyZvtWarenautomat", "Warenautomat", "1", "Warenautomat angeschlossen"},
    {"EasyZvtWarenautomat", "WarenausgabeErfolgreich", "2", "Warenausgabe war erfolgreich"},
    {"EasyZvtWarenautomat", "WarenausgabeFehlgeschlagen", "3", "Warenausgabe ist fehlgeschlagen"},
    {"EasyZvtWarenautomat", "WarenausgabeTeilweise", "4", "Warenausgabe nur teilweise erfolgt"},
    {"EasyZvtVerfahren", "StandardKartenzahlung", "0", "Standard-Kartenzahlung"},
    {"EasyZvtVerfahren", "Barzahlung", "1", "Erfassung der Zahlung als Barzahlung"},
    {"EasyZvtVerfahren", "AliPay", "2", "AliPay Barcode anzeigen"},
    {"EasyZvtZahlart", "Offline", "40", "Offline"},
    {"EasyZvtZahlart", "KarteGeprueft", "50", "Karte im Terminal geprüft"},
    {"EasyZvtZahlart", "Online", "60", "Online"},
    {"EasyZvtZahlart", "PinZahlung", "70", "PIN-Zahlung"},
    {"EasyZvtAuthentifizierung", "Keine", "00", "keine"},
    {"EasyZvtAuthentifizierung", "Unterschrift", "01", "Unterschrift"},
    {"EasyZvtAuthentifizierung", "Online", "02", "Online"},
    {"EasyZvtAuthentifizierung", "Offline03", "03", "Offline 03"},
    {"EasyZvtAuthentifizierung", "Offline04", "04", "Offline 04"},
    {"EasyZvtAuthentifizierung", "Offline05", "05", "Offline 05"},
    {"EasyZvtAuthentifizierung", "Offline06", "06", "Offline 06"},
    {"EasyZvtAuthentifizierung", "Offline07", "07", "Offline 07"},
    {"EasyZvtAltersverifikation", "MinAlterErreicht", "0", "Mindestalter erreicht"},
    {"EasyZvtAltersverifikation", "MinAlterNichtErreicht", "1", "Mindestalter nicht erreicht"},
    {"EasyZvtAltersverifikation", "KarteUngeeignet", "2", "Karte ist nicht für Altersverifikation geeignet"},
    {"EasyZvtAltersverifikation", "TerminalUngeeignet", "3", "Terminal ist nicht für Altersverifikation geeignet"},
};

template <typename E> std::string codeText(E member)
{
    if constexpr (std::is_same_v<EasyZvtCode<E>, std::string_view>)
        return std::string(value(member));
    else
        return std::to_string(value(member));
}

// A member as the library reports it, copied into owned strings so that a row does not depend on
// the lifetime of the texts it was built from.
struct Listed
{
    std::string identifier;
    std::string code;
    std::string name;
};

// Runs the lookups of the enumeration named `className`, with codes given as text.
template <typename... E> struct Enumerations
{
    // The fold calls appendListed for each type in turn, and the types with another class name
    // return without adding rows. An unknown name therefore gives an empty list, which the size
    // check in the test catches.
    static std::vector<Listed> listed(std::string_view className)
    {
        std::vector<Listed> rows;
        (appendListed<E>(className, rows), ...);
        return rows;
    }

    // Gives the qualified name of the member that fromValue finds, such as
    // "EasyZvtFunktion.TaxFree" for code "6". The result stays empty when no type has the class
    // name; an empty optional equals no string, so a misspelt name fails the check instead of
    // passing unnoticed.
    static std::optional<std::string> lookUp(std::string_view className, std::string_view code)
    {
        std::optional<std::string> found;
        (lookUpIn<E>(className, code, found), ...);
        return found;
    }

private:
    template <typename One> static void appendListed(std::string_view className, std::vector<Listed>& rows)
    {
        if (EasyZvtEnumTraits<One>::className != className)
            return;
        for (const auto& entry : members<One>()) {
            rows.push_back(
                {std::string(identifier(entry.member)), codeText(entry.member), std::string(name(entry.member))});
        }
    }

    // Sets found only for the enumeration asked for; the calls for the other types must not touch
    // it, or a later one would overwrite the answer.
    template <typename One>
    static void lookUpIn(std::string_view className, std::string_view code, std::optional<std::string>& found)
    {
        if (EasyZvtEnumTraits<One>::className != className)
            return;
        // fromValue takes a text or a number depending on the enumeration, so only the matching
        // call is compiled for each type.
        if constexpr (std::is_same_v<EasyZvtCode<One>, std::string_view>) {
            found = qualifiedName(fromValue<One>(code));
        } else {
            // Wide enough for the row "4294967295", which a signed 32-bit number could not hold.
            std::int64_t number = 0;
            const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), number);
            REQUIRE(error == std::errc{});
            // from_chars stops quietly at the first character that is no digit: "7x" would read as
            // 7 without an error. Requiring the end of the text turns such a table typo into a
            // failure.
            REQUIRE(end == code.data() + code.size());
            found = qualifiedName(fromValue<One>(number));
        }
    }
};

using All = Enumerations<EasyZvtCom, EasyZvtTyp, EasyZvtFunktion, EasyZvtPin, EasyZvtDialog, EasyZvtDiag,
                         EasyZvtSprache, EasyZvtWaehrung, EasyZvtWarenautomat, EasyZvtVerfahren, EasyZvtZahlart,
                         EasyZvtAuthentifizierung, EasyZvtAltersverifikation>;

// The lookups are constexpr, so code that switches on codes can use them in constant expressions.
static_assert(value(EasyZvtFunktion::DruckwiederholungTagesabschluss) == 53);
static_assert(fromValue<EasyZvtFunktion>(6) == EasyZvtFunktion::TaxFree);
// The codes of this enumeration are texts although they look like numbers, hence the quotes,
// unlike the 6 above.
static_assert(fromValue<EasyZvtZahlart>("70") == EasyZvtZahlart::PinZahlung);

} // namespace

TEST_CASE("every enumeration lists easyZVT's members, codes and display texts in declaration order")
{
    std::vector<std::string_view> classNames;
    for (const MemberRow& row : expectedMembers) {
        // Compares with the previous name only, so the rows of one enumeration have to stand
        // together. If they were split, the name would be collected twice and the count below
        // would no longer be 13.
        if (classNames.empty() || classNames.back() != row.enumeration)
            classNames.push_back(row.enumeration);
    }
    REQUIRE(classNames.size() == 13);

    for (std::string_view className : classNames) {
        CAPTURE(className);
        std::vector<MemberRow> expected;
        for (const MemberRow& row : expectedMembers) {
            if (row.enumeration == className)
                expected.push_back(row);
        }
        const std::vector<Listed> listed = All::listed(className);
        // Has to stop the test rather than just report: the loop below uses the index of listed
        // for expected too, and would read past its end if the library listed more members.
        REQUIRE(listed.size() == expected.size());
        for (std::size_t i = 0; i < listed.size(); ++i) {
            CAPTURE(expected[i].identifier);
            CHECK(listed[i].identifier == expected[i].identifier);
            CHECK(listed[i].code == expected[i].code);
            CHECK(listed[i].name == expected[i].name);
        }
    }
}

TEST_CASE("fromValue finds every member by its code")
{
    // No two rows of an enumeration share a code, so each lookup has exactly one right answer.
    for (const MemberRow& row : expectedMembers) {
        CAPTURE(row.enumeration);
        CAPTURE(row.code);
        const std::string expected = std::string(row.enumeration) + "." + std::string(row.identifier);
        CHECK(All::lookUp(row.enumeration, row.code) == expected);
    }
}

// In these rows the expected member is the first one the table lists for its enumeration, and each
// of the 13 enumerations appears at least once.
TEST_CASE("fromValue gives the fallback member for codes without member")
{
    struct Row
    {
        std::string_view enumeration;
        std::string_view code;
        std::string_view expected;
    };
    // The numeric rows probe gaps as well as the ends: 7 and 9 lie between the EasyZvtTyp codes 6
    // and 10, 50 lies just below 51, and 14 is one past 13. The textual rows show that matching is
    // exact: "lan" differs in case, "COM " has a trailing space and "7" lacks its zero.
    const Row rows[] = {
        {"EasyZvtCom", "lan", "EasyZvtCom.LAN"},
        {"EasyZvtCom", "", "EasyZvtCom.LAN"},
        {"EasyZvtCom", "COM ", "EasyZvtCom.LAN"},
        {"EasyZvtTyp", "7", "EasyZvtTyp.Allgemein"},
        {"EasyZvtTyp", "9", "EasyZvtTyp.Allgemein"},
        {"EasyZvtTyp", "-1", "EasyZvtTyp.Allgemein"},
        {"EasyZvtTyp", "4294967295", "EasyZvtTyp.Allgemein"},
        {"EasyZvtFunktion", "14", "EasyZvtFunktion.Zahlung"},
        {"EasyZvtFunktion", "50", "EasyZvtFunktion.Zahlung"},
        {"EasyZvtFunktion", "-1", "EasyZvtFunktion.Zahlung"},
        {"EasyZvtPin", "5", "EasyZvtPin.TerminalEinstellung"},
        {"EasyZvtDialog", "-1", "EasyZvtDialog.StandardDialog"},
        {"EasyZvtDiag", "3", "EasyZvtDiag.KeineDiagnose"},
        {"EasyZvtSprache", "de", "EasyZvtSprache.DE"},
        {"EasyZvtSprache", "", "EasyZvtSprache.DE"},
        {"EasyZvtWaehrung", "USD", "EasyZvtWaehrung.EUR"},
        {"EasyZvtWarenautomat", "5", "EasyZvtWarenautomat.KeinWarenautomat"},
        {"EasyZvtVerfahren", "-1", "EasyZvtVerfahren.StandardKartenzahlung"},
        {"EasyZvtZahlart", "55", "EasyZvtZahlart.Offline"},
        {"EasyZvtZahlart", "", "EasyZvtZahlart.Offline"},
        {"EasyZvtAuthentifizierung", "7", "EasyZvtAuthentifizierung.Keine"},
        {"EasyZvtAuthentifizierung", "08", "EasyZvtAuthentifizierung.Keine"},
        {"EasyZvtAltersverifikation", "-1", "EasyZvtAltersverifikation.MinAlterErreicht"},
        {"EasyZvtAltersverifikation", "4", "EasyZvtAltersverifikation.MinAlterErreicht"},
    };
    for (const Row& row : rows) {
        CAPTURE(row.enumeration);
        CAPTURE(row.code);
        CHECK(All::lookUp(row.enumeration, row.code) == std::string(row.expected));
    }
}

TEST_CASE("a value cast in from outside the declared members reads as the fallback member")
{
    // No member of EasyZvtFunktion has the code 99, so this can only come from a cast.
    const auto stray = static_cast<EasyZvtFunktion>(99);
    // The stray number is not passed through: value gives the fallback's 0, not 99, in agreement
    // with name and qualifiedName below.
    CHECK(value(stray) == 0);
    CHECK(name(stray) == "Zahlung / Autorisierung");
    CHECK(qualifiedName(stray) == "EasyZvtFunktion.Zahlung");
    // The same rule for an enumeration with textual codes, where the number behind the enum is not
    // the code.
    CHECK(value(static_cast<EasyZvtCom>(-1)) == "LAN");
}
