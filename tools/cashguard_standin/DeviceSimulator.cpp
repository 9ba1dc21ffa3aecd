/*
 * Answers the cash device endpoints from state machines held in memory, one per client id. There
 * is no timer: a payment that has run its time ends when the device is next looked at. handle()
 * gets its device through device(), which creates it if needed and calls advance(), so the
 * branches see a current state. Changes after creation go through enter(), which logs them and
 * restarts the clock that payments are measured by.
 */
#include "DeviceSimulator.h"

#include "kx_json/kx_json.h"

#include <algorithm>

namespace {
using kx::json::Json;

// The server's answer codes of the bare-text endpoints, the same numbers as "webStatus".
constexpr const char* codeOk = "0";
constexpr const char* codeWrongId = "1";
constexpr const char* codeInProgress = "2";
constexpr const char* codeWrongAmount = "3";
constexpr const char* codeNotSupported = "4";

// These numbers are the protocol's and don't follow the enum's order: loggedOut is 5, ready is 1.
// The switch has no default, so a compiler can warn when a state is added and not handled.
int externalStatus(DeviceSimulator::State state)
{
    switch (state) {
    case DeviceSimulator::State::loggedOut:
        return 5;
    case DeviceSimulator::State::ready:
        return 1;
    case DeviceSimulator::State::paymentOngoing:
        return 2;
    case DeviceSimulator::State::paymentSuccess:
        return 3;
    case DeviceSimulator::State::paymentFail:
        return 4;
    }
    return 0;
}

// Refusals travel as HTTP 200 too; the client has to read the body, such as "2" for a payment in
// progress, to see them.
DeviceSimulator::Answer text(const char* body)
{
    return DeviceSimulator::Answer{200, "text/plain; charset=utf-8", body};
}
} // namespace

DeviceSimulator::DeviceSimulator(Log log) : _log(std::move(log)) {}

const char* DeviceSimulator::stateName(State state)
{
    switch (state) {
    case State::loggedOut:
        return "loggedOut";
    case State::ready:
        return "ready";
    case State::paymentOngoing:
        return "paymentOngoing";
    case State::paymentSuccess:
        return "paymentSuccess";
    case State::paymentFail:
        return "paymentFail";
    }
    return "?";
}

std::optional<DeviceSimulator::State> DeviceSimulator::stateFromName(const std::string& name)
{
    // The names come from stateName(), so both directions agree. A new state must be added to this
    // list as well, or its name is not recognised.
    for (State state :
         {State::loggedOut, State::ready, State::paymentOngoing, State::paymentSuccess, State::paymentFail}) {
        if (name == stateName(state))
            return state;
    }
    return std::nullopt;
}

// The reference stays valid while other devices are added, as std::map doesn't move its entries;
// forgetAll() ends it. An empty id gets an entry too, because handle() calls this before it checks
// the id.
DeviceSimulator::Device& DeviceSimulator::device(const std::string& cId)
{
    auto it = _devices.find(cId);
    if (it == _devices.end()) {
        it = _devices.emplace(cId, Device{}).first;
        // The setting is read only at creation, so changing it leaves known devices as they are
        // until forgetAll().
        it->second.state = _startLoggedIn ? State::ready : State::loggedOut;
        it->second.since.start();
    }
    advance(cId, it->second);
    return it->second;
}

void DeviceSimulator::advance(const std::string& cId, Device& device)
{
    // With a duration of 4000 ms a look at 3999 ms still finds the payment ongoing and one at 4000
    // ms ends it. The new state's clock starts at that look, not at the moment the time ran out.
    if (device.state == State::paymentOngoing && device.since.elapsed() >= device.durationMs)
        enter(cId, device, device.succeeds ? State::paymentSuccess : State::paymentFail);
}

void DeviceSimulator::enter(const std::string& cId, Device& device, State state)
{
    if (device.state != state)
        _log("device " + QByteArray::fromStdString(cId) + ": " + stateName(device.state) + " -> " + stateName(state));
    device.state = state;
    // The clock restarts even when the state stays the same, so forcing paymentOngoing twice
    // begins the waiting time anew.
    device.since.start();
}

void DeviceSimulator::force(const std::string& cId, State state)
{
    Device& forced = device(cId);
    // A forced payment takes over the current settings as a requested one does, but keeps the
    // device's last amount and tID. On a new device the amount is 0, so no money is reported.
    if (state == State::paymentOngoing) {
        forced.durationMs = _paymentMs;
        forced.succeeds = _paymentSucceeds;
    }
    enter(cId, forced, state);
}

// A positive amount is money to take in, a negative one is change to pay out: after success 500
// reports insertedAmount 500, and -500 reports changeDispensed 500.
Json DeviceSimulator::statusBody(const std::string& cId, Device& device)
{
    std::int64_t inserted = 0;
    std::int64_t change = 0;
    std::int64_t errorCode = 0;
    switch (device.state) {
    case State::paymentOngoing:
        // The inserted money grows evenly: for amount 1000 and 4000 ms, 1000 ms give 1000 * 1000 /
        // 4000 = 250. The minimum caps it at the amount if the clock passes the end after
        // advance() has looked, and the check for a positive duration keeps the division from
        // zero.
        if (device.amount > 0 && device.durationMs > 0)
            inserted =
                device.amount * std::min<std::int64_t>(device.since.elapsed(), device.durationMs) / device.durationMs;
        break;
    case State::paymentSuccess:
        if (device.amount > 0)
            inserted = device.amount;
        else
            change = -device.amount;
        break;
    case State::paymentFail:
        errorCode = 1;
        break;
    default:
        break;
    }
    Json body = Json::object();
    body["webStatus"] = cId.empty() ? 1 : 0;
    body["externalStatus"] = cId.empty() ? 0 : externalStatus(device.state);
    body["changeDispensed"] = change;
    body["insertedAmount"] = inserted;
    body["errorCode"] = errorCode;
    body["tID"] = device.tID;
    return body;
}

std::optional<DeviceSimulator::Answer> DeviceSimulator::handle(const QByteArray& endpoint, const Json& body)
{
    const std::string cId = kx::json::stringFromJson(body, "cID");
    Device& current = device(cId);
    const bool ongoing = current.state == State::paymentOngoing;
    const bool loggedIn = current.state != State::loggedOut;

    if (endpoint == "/isAvailableCG")
        return text(!cId.empty() && loggedIn && !ongoing ? "true" : "false");

    if (endpoint == "/askStatusCG") {
        const Json status = statusBody(cId, current);
        return Answer{200, "application/json; charset=utf-8", QByteArray::fromStdString(status.dump())};
    }

    if (endpoint == "/balanceDueCG") {
        // The first reason that applies decides the code: missing id, payment in progress, logged
        // out, then amount. States after a finished payment pass, so the next one needs no new
        // login.
        if (cId.empty())
            return text(codeWrongId);
        if (ongoing)
            return text(codeInProgress);
        if (!loggedIn)
            return text(codeNotSupported);
        const Json* amount = body.contains("amount") ? &body["amount"] : nullptr;
        if (!amount || !amount->is_number_integer() || amount->get<std::int64_t>() == 0)
            return text(codeWrongAmount);
        current.amount = amount->get<std::int64_t>();
        current.tID = kx::json::stringFromJson(body, "tID");
        current.durationMs = _paymentMs;
        current.succeeds = _paymentSucceeds;
        enter(cId, current, State::paymentOngoing);
        return text(codeOk);
    }

    if (endpoint == "/loginCG") {
        if (cId.empty())
            return text(codeWrongId);
        if (ongoing)
            return text(codeInProgress);
        // A second login keeps the state, so the result of a finished payment is not lost by it,
        // and still answers "0".
        if (!loggedIn)
            enter(cId, current, State::ready);
        return text(codeOk);
    }

    if (endpoint == "/logoutCG") {
        if (cId.empty())
            return text(codeWrongId);
        if (ongoing)
            return text(codeInProgress);
        enter(cId, current, State::loggedOut);
        return text(codeOk);
    }

    return std::nullopt;
}

Json DeviceSimulator::describe()
{
    Json devices = Json::object();
    // The binding is a reference on purpose: advance() must change the stored device, not a copy.
    for (auto& [cId, current] : _devices) {
        advance(cId, current);
        devices[cId] = stateName(current.state);
    }
    return devices;
}
