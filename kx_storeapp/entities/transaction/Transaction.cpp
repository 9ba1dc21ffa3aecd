/*
 * Turns transactions into their stored JSON form and back, and defines their validity, order and
 * identity. Decoding is lenient: nested objects are looked up through objectMember(), the time is
 * repaired by timeCreatedFromJson(), and members not known here are kept aside for toJson() to
 * append. Writing and reading are not fully symmetric, since the terminal loses its password on
 * the way out. Order comes from time and identifier, equality and hash from the identifier alone.
 */
#include "entities/transaction/Transaction.h"

#include "kx_json/kx_json.h"
#include "kx_json/kx_json_qt.h"

#include <QLocale>

namespace {

// Gives a pointer into json, not a copy, so it must not outlive that document. Null means that the
// member is missing, is not an object (a written null, for instance), or that json itself is no
// object.
const kx::json::Json* objectMember(const kx::json::Json& json, const char* key)
{
    if (!json.is_object())
        return nullptr;
    auto it = json.find(key);
    return it != json.end() && it->is_object() ? &*it : nullptr;
}

// Qt rounds a longer fraction to milliseconds; cutting it keeps the stored milliseconds as written
// (".250871" stays .250 rather than becoming .251).
std::string cutToMilliseconds(std::string text)
{
    const auto point = text.find('.');
    if (point == std::string::npos)
        return text;
    auto end = point + 1;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    // For ".250871" six digits follow the point, so the three from point + 4 on are erased and
    // ".250" remains. Whatever follows the digits, such as a zone, stays in place.
    if (end - point - 1 > 3)
        text.erase(point + 4, end - (point + 4));
    return text;
}

QDateTime timeCreatedFromJson(const kx::json::Json& json)
{
    const std::string text = kx::json::stringFromJson(json, "timeCreated");
    const QDateTime parsed = kx::json::parseIsoDateTime(cutToMilliseconds(text));
    // A zone can push a time past year 9999 (or before year 1), which the four-digit form could
    // not write back; such a time counts as unreadable like any other.
    const int year = parsed.date().year();
    return parsed.isValid() && year >= 1 && year <= 9999 ? parsed : QDateTime::currentDateTime();
}

} // namespace

Transaction::Transaction() : timeCreated(QDateTime::currentDateTime()) {}

// Leaves outputsBefore and unknownMembers empty; they are set on the finished object.
Transaction::Transaction(std::string transactionId, QDateTime timeCreated, std::optional<EcTerminal> terminal,
                         std::optional<CashGuardDevice> cashGuardDevice, TransactionStartRequest startRequest,
                         std::optional<TransactionStatusResponse> finalStatusResponse)
    : transactionId(std::move(transactionId)), timeCreated(std::move(timeCreated)), terminal(std::move(terminal)),
      cashGuardDevice(std::move(cashGuardDevice)), startRequest(std::move(startRequest)),
      finalStatusResponse(std::move(finalStatusResponse))
{
}

Transaction Transaction::fromJson(const kx::json::Json& json)
{
    Transaction transaction;
    transaction.transactionId = kx::json::stringFromJson(json, "transactionId");
    transaction.timeCreated = timeCreatedFromJson(json);
    if (const kx::json::Json* terminal = objectMember(json, "terminal"))
        transaction.terminal = EcTerminal::fromJson(*terminal);
    if (const kx::json::Json* device = objectMember(json, "cashGuardDevice"))
        transaction.cashGuardDevice = CashGuardDevice::fromJson(*device);
    if (const kx::json::Json* request = objectMember(json, "startRequest"))
        transaction.startRequest = TransactionStartRequest::fromJson(*request);
    if (const kx::json::Json* response = objectMember(json, "finalStatusResponse"))
        transaction.finalStatusResponse = TransactionStatusResponse::fromJson(*response);
    if (const kx::json::Json* outputs = objectMember(json, "outputsBefore"))
        transaction.outputsBefore = CardOutputs::fromJson(*outputs);
    // Must name every member read above. One left out would also be kept as unknown and handed to
    // appendUnknownMembers() on writing.
    transaction.unknownMembers =
        kx::json::unknownMembers(json, {"transactionId", "timeCreated", "startRequest", "terminal", "cashGuardDevice",
                                        "finalStatusResponse", "outputsBefore"});
    return transaction;
}

kx::json::Json Transaction::toJson() const
{
    kx::json::Json json = kx::json::Json::object();
    json["transactionId"] = transactionId;
    json["timeCreated"] = timeCreatedText(timeCreated);
    json["startRequest"] = startRequest.toJson();
    // An absent device is written as null, which objectMember() reads back as absent. The two
    // optional members further down are left out instead. After a reload the terminal's password
    // is empty.
    json["terminal"] = terminal ? terminal->toFileJson() : kx::json::Json(nullptr);
    json["cashGuardDevice"] = cashGuardDevice ? cashGuardDevice->toJson() : kx::json::Json(nullptr);
    if (finalStatusResponse)
        json["finalStatusResponse"] = finalStatusResponse->toJson();
    if (outputsBefore)
        json["outputsBefore"] = outputsBefore->toJson();
    kx::json::appendUnknownMembers(json, unknownMembers);
    return json;
}

std::string Transaction::deviceId() const
{
    if (terminal)
        return terminal->terminalId;
    if (cashGuardDevice)
        return cashGuardDevice->id;
    return {};
}

// When a terminal is present it alone decides: a valid cash device does not make up for an invalid
// terminal. With neither device the transaction is invalid.
bool Transaction::valid() const
{
    if (transactionId.empty() || !startRequest.valid())
        return false;
    if (terminal)
        return terminal->valid();
    return cashGuardDevice && cashGuardDevice->valid();
}

// The key holds the negated time, so the later one sorts first: times 1000 and 2000 give -1000 and
// -2000, and the second is the smaller. Equal times fall back to the identifier.
int Transaction::compareTo(const Transaction& other) const
{
    const OrderKey mine = orderKey();
    const OrderKey theirs = other.orderKey();
    return mine < theirs ? -1 : (theirs < mine ? 1 : 0);
}

bool Transaction::operator==(const Transaction& other) const
{
    return transactionId == other.transactionId;
}

// Built from the same single field as operator==, so equal transactions share a hash; adding the
// time here would break that.
std::size_t Transaction::hash() const
{
    return std::hash<std::string>{}(transactionId);
}

std::string Transaction::toString() const
{
    return "Transaction{transactionId: " + transactionId + ", timeCreated: " + timeCreatedText(timeCreated) +
           ", deviceId: " + deviceId() + ", startRequest: " + startRequest.toString() +
           ", finalStatusResponse: " + (finalStatusResponse ? finalStatusResponse->toString() : std::string("null")) +
           "}";
}

std::string Transaction::timeCreatedText(const QDateTime& time)
{
    // The C locale keeps the digits ASCII whatever the user's locale is.
    return QLocale::c().toString(time.toLocalTime(), QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")).toStdString();
}
