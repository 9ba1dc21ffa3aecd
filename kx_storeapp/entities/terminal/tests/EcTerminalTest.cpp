/*
 * Pins down how EcTerminal is decoded, written, validated, compared and hashed, with Qt Test
 * running each case. Two fixtures carry most of it: lanTerminal() builds a filled LAN terminal
 * field by field, and lanTerminalJson is the same terminal as text, so the two have to be changed
 * together. The table-driven tests get their rows from the slot of the same name ending in _data.
 * Decoding is checked through the written form, so those rows also depend on toJson() working.
 */
#include "entities/terminal/EcTerminal.h"

#include "kx_json/kx_json.h"
#include "support/QtTestPrinters.h"

#include <QtTest>

#include <functional>
#include <string>

using kx::easyzvt::EasyZvtCom;
using kx::easyzvt::EasyZvtTyp;
using kx::json::Json;

// Lets a std::function be stored in a test data column, whose cells are held by metatype. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::function<void(EcTerminal&)>)

namespace {

Json parse(const char* text)
{
    return Json::parse(text);
}

// The com, comSpeed and comStop fields keep the values a new EcTerminal has. The hash rows further
// down rely on comStop and kasseNr differing here (1 and 2), and on name and ip differing.
EcTerminal lanTerminal()
{
    EcTerminal terminal;
    terminal.terminalId = "6f1c2a40-0123-11f0-8000-0a1b2c3d4e5f";
    terminal.name = "Theke 1";
    terminal.ip = "192.168.1.40";
    terminal.port = 22000;
    terminal.typ = EasyZvtTyp::Clover;
    terminal.password = "000000";
    terminal.kasseNr = 2;
    terminal.kasseDruck = true;
    return terminal;
}

// Compared character by character, so member order and spacing count. The connection is written as
// text ("LAN") but the type as its number: Clover appears as 4.
const char* const lanTerminalJson =
    R"({"terminalId":"6f1c2a40-0123-11f0-8000-0a1b2c3d4e5f","name":"Theke 1","com":"LAN","comSpeed":9600,)"
    R"("comStop":1,"ip":"192.168.1.40","port":22000,"typ":4,"password":"000000","kasseNr":2,"kasseDruck":true})";

} // namespace

// Qt Test runs the private slots as tests, apart from the _data ones, which it calls first to fill
// the table for the slot they are named after.
class EcTerminalTest : public QObject
{
    Q_OBJECT

private slots:
    void fromEmptyObject_takesDefaultsAndIsInvalid();
    void fromJson_readsLeniently_data();
    void fromJson_readsLeniently();
    void valid_data();
    void valid();
    void toJson_writesAllMembersInOrder();
    void toFileJson_blanksPasswordOnly();
    void storedPassword_isReadBack();
    void toString_leavesPasswordOut();
    void equality_byTerminalIdAlone();
    void dataHashCode_seesEveryField_data();
    void dataHashCode_seesEveryField();
};

void EcTerminalTest::fromEmptyObject_takesDefaultsAndIsInvalid()
{
    const EcTerminal terminal = EcTerminal::fromJson(Json::object());
    QCOMPARE(terminal.terminalId, std::string());
    QCOMPARE(terminal.com, EasyZvtCom::LAN);
    QCOMPARE(terminal.comSpeed, 9600);
    QCOMPARE(terminal.comStop, 1);
    QCOMPARE(terminal.port, 22000);
    QCOMPARE(terminal.typ, EasyZvtTyp::Allgemein);
    QCOMPARE(terminal.kasseNr, 1);
    QCOMPARE(terminal.kasseDruck, false);
    // The port 22000 and kasseNr 1 taken by default would pass; it is the empty ip that makes a
    // LAN terminal invalid. The empty terminalId plays no part, as the rows of valid_data() leave
    // it out too.
    QVERIFY(!terminal.valid());
    QCOMPARE(terminal.toJson().dump(),
             std::string(R"({"terminalId":"","name":"","com":"LAN","comSpeed":9600,"comStop":1,"ip":"","port":22000,)"
                         R"("typ":0,"password":"","kasseNr":1,"kasseDruck":false})"));
}

// Each row holds a whole document, the member to look up in the rewritten terminal, and that
// member's JSON text. Expected texts therefore carry their quotes ("LAN" with them) while numbers
// and booleans stand bare.
void EcTerminalTest::fromJson_readsLeniently_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("member");
    QTest::addColumn<QByteArray>("expected");

    // LAN is also the fallback, so this row is the one that shows the member being read at all.
    // The match is case-sensitive: "com" in lower case falls back to LAN.
    QTest::newRow("COM kept") << QByteArray(R"({"com":"COM"})") << QByteArray("com") << QByteArray(R"("COM")");
    QTest::newRow("lower-case com") << QByteArray(R"({"com":"com"})") << QByteArray("com") << QByteArray(R"("LAN")");
    QTest::newRow("unknown com") << QByteArray(R"({"com":"USB"})") << QByteArray("com") << QByteArray(R"("LAN")");
    QTest::newRow("com not a text") << QByteArray(R"({"com":1})") << QByteArray("com") << QByteArray(R"("LAN")");
    // The known type numbers have gaps, so a check of lowest and highest alone would not do: 6 and
    // 10 are kept, while 7 and 9 between them become 0, which is Allgemein.
    QTest::newRow("typ 7 unused") << QByteArray(R"({"typ":7})") << QByteArray("typ") << QByteArray("0");
    QTest::newRow("typ 9 unused") << QByteArray(R"({"typ":9})") << QByteArray("typ") << QByteArray("0");
    QTest::newRow("typ 15 unknown") << QByteArray(R"({"typ":15})") << QByteArray("typ") << QByteArray("0");
    QTest::newRow("typ negative") << QByteArray(R"({"typ":-1})") << QByteArray("typ") << QByteArray("0");
    QTest::newRow("typ 6 known") << QByteArray(R"({"typ":6})") << QByteArray("typ") << QByteArray("6");
    QTest::newRow("typ 10 known") << QByteArray(R"({"typ":10})") << QByteArray("typ") << QByteArray("10");
    QTest::newRow("typ 14 known") << QByteArray(R"({"typ":14})") << QByteArray("typ") << QByteArray("14");
    QTest::newRow("typ as text") << QByteArray(R"({"typ":"12"})") << QByteArray("typ") << QByteArray("12");
    // Numbers given as text are accepted, even with a leading space. A fraction is not cut to
    // 20007 but replaced by the default 22000, as null is.
    QTest::newRow("port as text") << QByteArray(R"({"port":" 20007"})") << QByteArray("port") << QByteArray("20007");
    QTest::newRow("port fractional") << QByteArray(R"({"port":20007.5})") << QByteArray("port") << QByteArray("22000");
    QTest::newRow("port null") << QByteArray(R"({"port":null})") << QByteArray("port") << QByteArray("22000");
    QTest::newRow("comSpeed garbage") << QByteArray(R"({"comSpeed":"fast"})") << QByteArray("comSpeed")
                                      << QByteArray("9600");
    // Decoding keeps a number that reads cleanly even when it is unusable; refusing it is left to
    // valid(). Replacing 0 by the default 1 would hide the wrong setting.
    QTest::newRow("kasseNr 0 kept") << QByteArray(R"({"kasseNr":0})") << QByteArray("kasseNr") << QByteArray("0");
    // The integer 1 counts as true, but the text "true" does not and gives the default false.
    QTest::newRow("kasseDruck integer") << QByteArray(R"({"kasseDruck":1})") << QByteArray("kasseDruck")
                                        << QByteArray("true");
    QTest::newRow("kasseDruck text") << QByteArray(R"({"kasseDruck":"true"})") << QByteArray("kasseDruck")
                                     << QByteArray("false");
    QTest::newRow("name not a text") << QByteArray(R"({"name":42})") << QByteArray("name") << QByteArray(R"("")");
    // A document that is an array or null decodes like an empty object, with defaults throughout.
    QTest::newRow("not an object") << QByteArray(R"(["LAN"])") << QByteArray("port") << QByteArray("22000");
    QTest::newRow("null document") << QByteArray("null") << QByteArray("kasseNr") << QByteArray("1");
}

void EcTerminalTest::fromJson_readsLeniently()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, member);
    QFETCH(QByteArray, expected);

    // Going through toJson() lets one text comparison serve enums, numbers, booleans and strings
    // alike.
    const Json written = EcTerminal::fromJson(Json::parse(input.toStdString())).toJson();
    QCOMPARE(QByteArray::fromStdString(written.at(member.toStdString()).dump()), expected);
}

// Members a row leaves out take their defaults, so each refused row has a single cause. In "lan
// kasseNr 0", for example, the connection is LAN and the port 22000 without being named.
void EcTerminalTest::valid_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("expected");

    QTest::newRow("lan complete") << QByteArray(R"({"com":"LAN","ip":"10.0.0.5","port":22000})") << true;
    QTest::newRow("lan without ip") << QByteArray(R"({"com":"LAN","ip":"","port":22000})") << false;
    QTest::newRow("lan port 0") << QByteArray(R"({"com":"LAN","ip":"10.0.0.5","port":0})") << false;
    QTest::newRow("lan port negative") << QByteArray(R"({"com":"LAN","ip":"10.0.0.5","port":-1})") << false;
    // Each connection kind is judged by its own fields: a LAN terminal may have comSpeed 0 and a
    // serial one port 0 or no ip. The kasseNr must be positive for both.
    QTest::newRow("lan ignores comSpeed 0") << QByteArray(R"({"ip":"10.0.0.5","comSpeed":0})") << true;
    QTest::newRow("serial without ip") << QByteArray(R"({"com":"COM","comSpeed":9600,"kasseNr":1})") << true;
    QTest::newRow("serial ignores port 0") << QByteArray(R"({"com":"COM","port":0})") << true;
    QTest::newRow("serial comSpeed 0") << QByteArray(R"({"com":"COM","comSpeed":0})") << false;
    QTest::newRow("lan kasseNr 0") << QByteArray(R"({"ip":"10.0.0.5","kasseNr":0})") << false;
    QTest::newRow("serial kasseNr 0") << QByteArray(R"({"com":"COM","kasseNr":0})") << false;
    QTest::newRow("serial kasseNr negative") << QByteArray(R"({"com":"COM","kasseNr":-3})") << false;
}

void EcTerminalTest::valid()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, expected);
    QCOMPARE(EcTerminal::fromJson(Json::parse(input.toStdString())).valid(), expected);
}

void EcTerminalTest::toJson_writesAllMembersInOrder()
{
    const EcTerminal terminal = lanTerminal();
    QCOMPARE(terminal.toJson().dump(), std::string(lanTerminalJson));

    // The way back: decoding the text and writing it again must reproduce it, and the equal data
    // hash shows that the fields survived in memory too.
    const EcTerminal reread = EcTerminal::fromJson(parse(lanTerminalJson));
    QCOMPARE(reread.toJson().dump(), std::string(lanTerminalJson));
    QCOMPARE(reread.dataHashCode(), terminal.dataHashCode());
}

// The "password" key stays in the file form with an empty text, so both written forms have the
// same members.
void EcTerminalTest::toFileJson_blanksPasswordOnly()
{
    const EcTerminal terminal = lanTerminal();
    QCOMPARE(terminal.toFileJson().dump(),
             std::string(R"({"terminalId":"6f1c2a40-0123-11f0-8000-0a1b2c3d4e5f","name":"Theke 1","com":"LAN",)"
                         R"("comSpeed":9600,"comStop":1,"ip":"192.168.1.40","port":22000,"typ":4,"password":"",)"
                         R"("kasseNr":2,"kasseDruck":true})"));
    // Writing the file form must not cost the terminal its password in memory.
    QCOMPARE(terminal.password, std::string("000000"));
}

// Blanking happens on writing only. A password that does stand in the document is taken over,
// which dataHashCode_seesEveryField() also needs for its copy.
void EcTerminalTest::storedPassword_isReadBack()
{
    const EcTerminal terminal = EcTerminal::fromJson(parse(R"({"terminalId":"t1","password":"4711"})"));
    QCOMPARE(terminal.password, std::string("4711"));
}

void EcTerminalTest::toString_leavesPasswordOut()
{
    EcTerminal terminal = lanTerminal();
    // A distinctive value, so that finding it in the text could only mean the password was
    // printed. The type shows up by name here (Clover), not as the 4 of the JSON form.
    terminal.password = "s3cr3t-PIN";
    const std::string text = terminal.toString();
    QCOMPARE(text, std::string("EcTerminal{terminalId: 6f1c2a40-0123-11f0-8000-0a1b2c3d4e5f, name: Theke 1, com: LAN, "
                               "comSpeed: 9600, comStop: 1, ip: 192.168.1.40, port: 22000, typ: Clover, kasseNr: 2, "
                               "kasseDruck: true}"));
    QVERIFY(text.find("s3cr3t-PIN") == std::string::npos);
}

void EcTerminalTest::equality_byTerminalIdAlone()
{
    const EcTerminal first = lanTerminal();
    EcTerminal edited = first;
    edited.name = "Theke 2";
    edited.ip = "192.168.1.41";
    QVERIFY(first == edited);
    // Equal objects must have equal hashes, or unordered containers would miss them; name and ip
    // therefore must not enter std::hash. Noticing such edits is the task of dataHashCode().
    QCOMPARE(std::hash<EcTerminal>{}(first), std::hash<EcTerminal>{}(edited));

    EcTerminal other = first;
    other.terminalId = "another";
    QVERIFY(!(first == other));
}

// Every edit must set something other than what lanTerminal() holds, or its row fails: kasseDruck
// is true there, so it is set to false. A new field in EcTerminal needs a row here.
void EcTerminalTest::dataHashCode_seesEveryField_data()
{
    using Edit = std::function<void(EcTerminal&)>;
    QTest::addColumn<Edit>("edit");

    QTest::newRow("terminalId") << Edit([](EcTerminal& t) { t.terminalId = "x"; });
    QTest::newRow("name") << Edit([](EcTerminal& t) { t.name = "Theke 9"; });
    QTest::newRow("com") << Edit([](EcTerminal& t) { t.com = EasyZvtCom::COM; });
    QTest::newRow("comSpeed") << Edit([](EcTerminal& t) { t.comSpeed = 19200; });
    QTest::newRow("comStop") << Edit([](EcTerminal& t) { t.comStop = 2; });
    QTest::newRow("ip") << Edit([](EcTerminal& t) { t.ip = "192.168.1.41"; });
    QTest::newRow("port") << Edit([](EcTerminal& t) { t.port = 22001; });
    QTest::newRow("typ") << Edit([](EcTerminal& t) { t.typ = EasyZvtTyp::CcvBaseS800; });
    QTest::newRow("password") << Edit([](EcTerminal& t) { t.password = "123456"; });
    QTest::newRow("kasseNr") << Edit([](EcTerminal& t) { t.kasseNr = 3; });
    QTest::newRow("kasseDruck") << Edit([](EcTerminal& t) { t.kasseDruck = false; });
    // Equal values moved between two fields must still count as an edit.
    QTest::newRow("name and ip swapped") << Edit([](EcTerminal& t) { std::swap(t.name, t.ip); });
    // Turns 1 and 2 into 2 and 1. A hash that merely added or xored the field values would come
    // out the same.
    QTest::newRow("comStop and kasseNr swapped") << Edit([](EcTerminal& t) { std::swap(t.comStop, t.kasseNr); });
}

void EcTerminalTest::dataHashCode_seesEveryField()
{
    using Edit = std::function<void(EcTerminal&)>;
    QFETCH(Edit, edit);

    const EcTerminal original = lanTerminal();
    // The copy goes through toJson() because toFileJson() would blank the password and change the
    // hash before any edit.
    EcTerminal copy = EcTerminal::fromJson(original.toJson());
    // Must hold first, so that the difference found below can only come from the edit.
    QCOMPARE(copy.dataHashCode(), original.dataHashCode());
    edit(copy);
    QVERIFY(copy.dataHashCode() != original.dataHashCode());
}

// Runs without a GUI application, so no display is needed. The .moc include below supplies the
// meta-object code for a Q_OBJECT class defined in a .cpp file.
QTEST_GUILESS_MAIN(EcTerminalTest)
#include "EcTerminalTest.moc"
