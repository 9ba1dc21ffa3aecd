#pragma once
// The cash devices behind the stand-in, one per client id, each a small state machine:
// logged out → (login) → ready → (balance due) → payment ongoing for a while → success or fail.
// From success or fail the device takes the next payment; logout returns it to logged out.

#include "kx_json/kx_json_fwd.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

class DeviceSimulator
{
public:
    enum class State
    {
        loggedOut,
        ready,
        paymentOngoing,
        paymentSuccess,
        paymentFail
    };

    struct Answer
    {
        int status = 200;
        QByteArray contentType = "text/plain; charset=utf-8";
        QByteArray body;
    };

    using Log = std::function<void(const QByteArray&)>;

    explicit DeviceSimulator(Log log);

    // One of "/isAvailableCG", "/askStatusCG", "/balanceDueCG", "/loginCG", "/logoutCG" with the
    // decoded request body; nothing for any other endpoint.
    std::optional<Answer> handle(const QByteArray& endpoint, const kx::json::Json& body);

    void setPaymentSucceeds(bool succeeds) { _paymentSucceeds = succeeds; }
    bool paymentSucceeds() const { return _paymentSucceeds; }
    void setPaymentMs(std::int64_t ms) { _paymentMs = ms; }
    std::int64_t paymentMs() const { return _paymentMs; }
    // Devices seen for the first time start ready instead of logged out.
    void setStartLoggedIn(bool loggedIn) { _startLoggedIn = loggedIn; }
    bool startLoggedIn() const { return _startLoggedIn; }

    void force(const std::string& cId, State state);
    void forgetAll() { _devices.clear(); }
    kx::json::Json describe();

    static std::optional<State> stateFromName(const std::string& name);
    static const char* stateName(State state);

private:
    struct Device
    {
        State state = State::loggedOut;
        std::string tID;
        std::int64_t amount = 0;
        QElapsedTimer since;
        // Fixed when the payment starts, so a control change affects the next payment only.
        std::int64_t durationMs = 0;
        bool succeeds = true;
    };

    Device& device(const std::string& cId);
    void advance(const std::string& cId, Device& device);
    void enter(const std::string& cId, Device& device, State state);
    kx::json::Json statusBody(const std::string& cId, Device& device);

    Log _log;
    std::map<std::string, Device> _devices;
    bool _paymentSucceeds = true;
    std::int64_t _paymentMs = 4000;
    bool _startLoggedIn = false;
};
