/*
 * Builds the JSON texts and environment variables that the gallery feeds to the application in
 * place of real data. Constant objects for two terminals and one cash device are spliced unchanged
 * into the device lists and into the transactions that used them, so both places agree. The two
 * helpers assemble records by plain concatenation, with no JSON library to check or escape
 * anything.
 */
#include "SampleData.h"

namespace sample_data {
namespace {
// The terminalId has to equal payingTerminal in the header: the gallery finds this terminal's list
// entry by that id and queues its test payment on it.
const QByteArray counterTerminal =
    R"({"terminalId":"5a0e6c80-0123-11f0-8000-0a1b2c3d4e5f","name":"Theke 1","com":"LAN","comSpeed":9600,)"
    R"("comStop":1,"ip":"192.168.1.40","port":22000,"typ":0,"password":"","kasseNr":1,"kasseDruck":true})";
const QByteArray terraceTerminal =
    R"({"terminalId":"6f1c2a40-0123-11f0-8000-0a1b2c3d4e5f","name":"Terrasse","com":"COM","comSpeed":9600,)"
    R"("comStop":1,"ip":"","port":22000,"typ":3,"password":"","kasseNr":2,"kasseDruck":false})";
const QByteArray cashDevice = R"({"id":"CG-7","name":"Kasse vorne","cId":"C1"})";

// The text arguments land between quotes unescaped, so they must hold no quote or backslash.
// terminal, device and final are inserted as raw JSON: a complete object, or the word null.
QByteArray transaction(const char* id, const char* created, const char* order, int price, const char* type,
                       const QByteArray& terminal, const QByteArray& device, const QByteArray& final)
{
    // Wrapping id in a QByteArray makes the first + a Qt concatenation; two plain C strings cannot
    // be added.
    return R"({"transactionId":")" + QByteArray(id) + R"(","timeCreated":")" + created + R"(","startRequest":{"id":")" +
           order + R"(","terminalId":"x","price":)" + QByteArray::number(price) + R"(,"type":")" + type +
           R"(","cashPoint":1,"transactionId":0},"terminal":)" + terminal + R"(,"cashGuardDevice":)" + device +
           R"(,"finalStatusResponse":)" + final + "}";
}

// The receipt number is written as the result's transactionId, unquoted; message follows the same
// no-escaping rule as the texts above.
QByteArray result(const char* status, int receipt, const char* message)
{
    return R"({"id":"","status":")" + QByteArray(status) + R"(","transactionId":)" + QByteArray::number(receipt) +
           R"(,"message":")" + message +
           R"(","kasseDruck":true,"canPrint":false,"drucktext":"","drucktext2":"",)"
           R"("haendlerbeleg":""})";
}
} // namespace

QList<std::pair<QByteArray, QByteArray>> environment()
{
    // The gallery clears its process environment before setting these pairs, so nothing of the
    // host's variables remains beside them.
    return {
        {"ALLUSERSPROFILE", "C:\\ProgramData"},
        {"APPDATA", "C:\\Users\\kasse\\AppData\\Roaming"},
        {"COMPUTERNAME", "KASSE-01"},
        {"HOMEDRIVE", "C:"},
        {"LOCALAPPDATA", "C:\\Users\\kasse\\AppData\\Local"},
        {"NUMBER_OF_PROCESSORS", "4"},
        {"OS", "Windows_NT"},
        {"Path", "C:\\Windows\\system32;C:\\Windows;C:\\Windows\\System32\\Wbem;"
                 "C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\;C:\\Program Files\\easyZVT"},
        {"PROCESSOR_ARCHITECTURE", "AMD64"},
        {"SystemRoot", "C:\\Windows"},
        {"TEMP", "C:\\Users\\kasse\\AppData\\Local\\Temp"},
        {"USERNAME", "kasse"},
        {"VOUCHER_API_TOKEN", "sample-token-not-shown"},
    };
}

QList<std::pair<QString, QByteArray>> documents()
{
    // Each record's id is its creation time without separators and milliseconds: 11:15:02.120
    // gives an id ending in 111502. Card records carry a terminal and a null device, cash records
    // the reverse. Commas are joined by hand, with none after the last record.
    const QByteArray transactions = "{\"all\":[" +
                                    transaction("20261215111502", "2026-12-15T11:15:02.120", "B-1043", 1250, "payment",
                                                counterTerminal, "null", result("success", 42, "")) +
                                    "," +
                                    transaction("20261215112040", "2026-12-15T11:20:40.010", "B-1044", 3890, "payment",
                                                counterTerminal, "null", result("error", 0, "Karte abgelehnt")) +
                                    "," +
                                    transaction("20261215113311", "2026-12-15T11:33:11.500", "B-1045", 990, "refund",
                                                terraceTerminal, "null", result("error", -1, "")) +
                                    "," +
                                    transaction("20261215114405", "2026-12-15T11:44:05.700", "", 0, "reprint",
                                                counterTerminal, "null", result("success", 43, "")) +
                                    "," +
                                    transaction("20261215115012", "2026-12-15T11:50:12.300", "B-1046", 2450, "payment",
                                                "null", cashDevice, result("success", 0, "")) +
                                    "," +
                                    transaction("20261215115530", "2026-12-15T11:55:30.900", "B-1047", 1800, "payment",
                                                "null", cashDevice, result("error", 0, "CashGuard processing error")) +
                                    "]}";
    return {
        {QStringLiteral("ec_terminals.json"), "{\"all\":[" + counterTerminal + "," + terraceTerminal + "]}"},
        {QStringLiteral("cg_devices.json"), "{\"all\":[" + cashDevice + "]}"},
        {QStringLiteral("transactions.json"), transactions},
    };
}
} // namespace sample_data
