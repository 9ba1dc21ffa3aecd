#include "services/cashguard/CashGuardService.h"

#include "async/Guarded.h"
#include "kx_json/kx_json.h"
#include "kx_json/kx_json_qt.h"
#include "kx_storage_repository/KxStorageRepository.h"
#include "kx_uuid/KxUuid.h"
#include "managers/ElementStorageManager.h"
#include "platform/SecureStore.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lc, "CashGuardService")

using kx::async::guarded;
using kx::json::Json;
using kx::json::toQString;
using std::chrono::milliseconds;

// Never throws: a text that is not valid UTF-8 is written with replacement characters.
QByteArray encode(const Json& json)
{
    return QByteArray::fromStdString(json.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Only a payment under way is watched closely. A device keeps reporting the result of its last payment
// until the next one starts: that is an ended payment, polled at the normal rate.
bool isPaymentUnderWay(CashGuardDeviceStatus status)
{
    return status == CashGuardDeviceStatus::paymentOngoing;
}

// How a bare-text answer went, for the log. The server's own refusal code is not shown.
QString outcome(const CashGuardServerResponse& response, bool accepted)
{
    if (accepted)
        return QStringLiteral("accepted");
    // Asked before the status code: an offline result carries status 0 and would otherwise be
    // logged as "HTTP status 0".
    if (response.offline)
        return QStringLiteral("refused, server offline");
    if (response.statusCode != 200)
        return QStringLiteral("refused, HTTP status %1").arg(response.statusCode);
    return QStringLiteral("refused by the server");
}
} // namespace

CashGuardService::CashGuardService(KxStorageRepository& storage, SecureStore& secureStore, KxUuid& uuid,
                                   QString devicesFolder, QObject* parent)
    : QObject(parent), _storage(storage), _secureStore(secureStore), _uuid(uuid)
{
    // Single shot, because the end of a pass sets the next time. A slow server thus stretches the
    // interval instead of piling up passes.
    _statusTimer.setSingleShot(true);
    _statusTimer.setTimerType(Qt::PreciseTimer);
    connect(&_statusTimer, &QTimer::timeout, this, &CashGuardService::_onStatusTimer);

    const QByteArray stored = _storage.initAndGet(settings::cashGuardConfig).toUtf8();
    // The view points into stored, which therefore has to be a named variable that outlives the
    // parsing.
    const std::optional<Json> json = kx::json::parseLimited(std::string_view(stored.constData(), stored.size()));
    if (json && json->is_object()) {
        _config = CashGuardConfig::fromJson(*json);
    } else {
        // Left as it is in the store: the next persistConfig replaces it.
        qCWarning(lc).noquote() << "CashGuardService(): the stored configuration is not a JSON object; "
                                   "using the default configuration";
    }

    _deviceStorage = std::make_unique<ElementStorageManager<CashGuardDevice>>(
        devicesFileName, std::move(devicesFolder),
        ElementStorageManager<CashGuardDevice>::Callbacks{
            .supplier =
                [this] {
                    // References into _devices, not copies: the list holds good only while those
                    // entries stay in place.
                    std::vector<std::reference_wrapper<const CashGuardDevice>> list;
                    list.reserve(_devices.size());
                    for (const auto& entry : _devices)
                        list.emplace_back(entry.second);
                    return list;
                },
            .reader = [this](const Json& element) { _onDeviceRead(element); },
            .cleared = [this] { _onDevicesCleared(); },
            .loaded = [this] { _onDevicesLoaded(); },
        });
    _deviceStorage->load(); // not waited for: the list stays empty until it has been read
}

// A QPointer turns null by itself only in ~QObject, when the members of this class are already
// destroyed. Clearing it here keeps a listener from reaching _removeListener in between.
CashGuardService::~CashGuardService()
{
    // Listeners that outlive the service must not call back into it.
    for (CashGuardDeviceStatusSubscription* listener : _listeners)
        listener->_service.clear();
}

// ---- Configuration and password ----

void CashGuardService::persistConfig(const CashGuardConfig& config)
{
    if (config == _config)
        return;
    (void)_storage.set(settings::cashGuardConfig, QString::fromUtf8(encode(config.toJson())));
    _config = config;
    qCDebug(lc).noquote() << u"persistConfig(): "_s + toQString(_config.toString());
    emit changed();
    provokeDeviceStatusUpdate();
}

QCoro::Task<QString> CashGuardService::getPassword()
{
    // The store is asked only while nothing is cached; from then on the cached value answers until
    // persistPassword replaces it.
    if (!_password) {
        std::optional<QString> stored;
        try {
            auto reading = guarded(this, _secureStore.read(passwordKey));
            // Two layers of optional: the outer one is empty when the service went away during the
            // read, the inner one when the store holds no password.
            const std::optional<std::optional<QString>> read = co_await reading;
            if (!read)
                co_return QString();
            stored = *read;
        } catch (...) {
            // stored stays empty, so the default goes into the cache below and the store is not
            // asked again.
            qCWarning(lc).noquote() << "getPassword(): reading the secure store failed; using the default";
        }
        // A password set while the store was being read is newer than what the store held.
        if (!_password)
            _password = stored.value_or(passwordDefault);
    }
    // QCoro moves from a non-const lvalue given to co_return: hand it a copy, never the cache itself.
    QString password = *_password;
    co_return password;
}

QCoro::Task<SecureStore::WriteResult> CashGuardService::persistPassword(QString password)
{
    // In use at once, whatever the store makes of it.
    _password = password;
    // Can come before the write, since the next pass takes the password from the cache and not
    // from the store.
    provokeDeviceStatusUpdate();
    SecureStore::WriteResult result = SecureStore::WriteResult::failed;
    try {
        auto writing = guarded(this, _secureStore.write(passwordKey, password));
        const std::optional<SecureStore::WriteResult> written = co_await writing;
        // The service is gone and the outcome of the write unknown, so it is not reported as kept.
        if (!written)
            co_return SecureStore::WriteResult::failed;
        result = *written;
    } catch (...) {
        result = SecureStore::WriteResult::failed;
    }
    switch (result) {
    case SecureStore::WriteResult::stored:
        qCDebug(lc).noquote() << "persistPassword(): password changed and stored";
        break;
    case SecureStore::WriteResult::inMemoryOnly:
        qCWarning(lc).noquote() << "persistPassword(): password changed; no secret store, kept until the end";
        break;
    case SecureStore::WriteResult::failed:
        qCWarning(lc).noquote() << "persistPassword(): password changed; the secret store failed to keep it";
        break;
    }
    co_return result;
}

// ---- Devices ----

std::vector<CashGuardDevice> CashGuardService::allDevices() const
{
    std::vector<CashGuardDevice> devices;
    devices.reserve(_devices.size());
    for (const auto& entry : _devices)
        devices.push_back(entry.second);
    return devices;
}

std::optional<CashGuardDevice> CashGuardService::getDevice(const std::string& id) const
{
    const auto it = _devices.find(id);
    if (it == _devices.end())
        return std::nullopt;
    return it->second;
}

// Only builds the object, with id and cId empty. It joins the list, and gets its id, through
// saveDevice.
CashGuardDevice CashGuardService::createNewDevice(const std::string& name) const
{
    return CashGuardDevice({}, name, {});
}

void CashGuardService::saveDevice(CashGuardDevice& device)
{
    if (device.id.empty())
        device.id = _uuid.v1().toStdString();
    if (!device.valid()) {
        qCDebug(lc).noquote() << u"saveDevice(): not saved, name or cId missing: "_s + toQString(device.toString());
        return;
    }
    _devices[device.id] = device;
    if (!_devicesLoaded)
        _editsBeforeLoad[device.id] = device;
    qCDebug(lc).noquote() << u"saveDevice(): "_s + toQString(device.toString());
    emit changed();
    _deviceStorage->save(); // not waited for
    provokeDeviceStatusUpdate();
}

void CashGuardService::deleteDevice(const CashGuardDevice& device)
{
    if (_devices.erase(device.id) == 0)
        return;
    if (!_devicesLoaded)
        _editsBeforeLoad[device.id] = std::nullopt;
    qCDebug(lc).noquote() << u"deleteDevice(): "_s + toQString(device.toString());
    emit changed();
    _deviceStorage->save(); // not waited for
}

// This also drops devices saved before the load, which come back from _editsBeforeLoad once
// reading ends.
void CashGuardService::_onDevicesCleared()
{
    _devices.clear();
}

void CashGuardService::_onDeviceRead(const Json& element)
{
    CashGuardDevice device = CashGuardDevice::fromJson(element);
    std::string id = device.id;
    // Elements sharing an id collapse into one entry, and the one read last wins.
    _devices[std::move(id)] = std::move(device);
}

void CashGuardService::_onDevicesLoaded()
{
    for (auto& [id, edit] : _editsBeforeLoad) {
        if (edit)
            _devices[id] = *edit;
        else
            _devices.erase(id);
    }
    _editsBeforeLoad.clear();
    _devicesLoaded = true;
    qCDebug(lc).noquote() << u"_onDevicesLoaded(): "_s + QString::number(_devices.size()) + u" devices"_s;
    provokeDeviceStatusUpdate();
    emit changed();
    emit devicesLoaded();
}

// ---- Requests to the server ----

QCoro::Task<CashGuardServerResponse> CashGuardService::_performServerRequest(CashGuardDevice device, QString endpoint,
                                                                             QString password)
{
    QCoro::Task<CashGuardServerResponse> request =
        _performServerRequest(std::move(device), std::move(endpoint), std::move(password), Json::object());
    co_return co_await request;
}

QCoro::Task<CashGuardServerResponse> CashGuardService::_performServerRequest(CashGuardDevice device, QString endpoint,
                                                                             QString password, Json params)
{
    // Read once: a configuration saved while this request runs applies to the next one.
    const CashGuardConfig config = _config;
    QUrl url = config.endpoint();
    if (url.isEmpty()) {
        // Kept as stored (it may predate the check), but nothing, least of all the password, goes to it.
        qCWarning(lc).noquote() << u"performServerRequest(): "_s + endpoint +
                                       u" not sent, the configuration is not valid: "_s + toQString(config.toString());
        co_return CashGuardServerResponse::offlineResult();
    }
    url.setPath(url.path() + endpoint);
    const QByteArray authorization =
        "Basic " + (toQString(config.username) + QLatin1Char(':') + password).toUtf8().toBase64();

    Json body = Json::object();
    body["cID"] = device.cId;
    for (auto& [key, value] : params.items())
        body[key] = std::move(value);

    QCoro::Task<CashGuardServerResponse> posting = _client.post(url, authorization, encode(body));
    co_return co_await posting;
}

QCoro::Task<CashGuardAvailability> CashGuardService::requestDeviceAvailability(CashGuardDevice device, QString password)
{
    QCoro::Task<CashGuardServerResponse> request =
        _performServerRequest(std::move(device), QStringLiteral("/isAvailableCG"), std::move(password));
    const CashGuardServerResponse response = co_await request;
    if (response.offline)
        co_return CashGuardAvailability::serverOffline;
    if (response.statusCode == 401)
        co_return CashGuardAvailability::unauthorized;
    if (response.statusCode != 200)
        co_return CashGuardAvailability::unknown;
    if (response.body == QLatin1String("true"))
        co_return CashGuardAvailability::available;
    co_return CashGuardAvailability::unavailable;
}

QCoro::Task<CashGuardDeviceStatusData> CashGuardService::requestDeviceStatus(CashGuardDevice device, QString password)
{
    QCoro::Task<CashGuardAvailability> asking = requestDeviceAvailability(device, password);
    const CashGuardAvailability availability = co_await asking;
    if (availability == CashGuardAvailability::serverOffline || availability == CashGuardAvailability::unknown ||
        availability == CashGuardAvailability::unauthorized)
        co_return CashGuardDeviceStatusData{std::move(device), availability, std::nullopt};

    QCoro::Task<CashGuardServerResponse> request =
        _performServerRequest(device, QStringLiteral("/askStatusCG"), std::move(password));
    const CashGuardServerResponse response = co_await request;
    if (!response.isOk())
        co_return CashGuardDeviceStatusData{std::move(device), availability, std::nullopt};

    const QByteArray body = response.body.toUtf8();
    const std::optional<Json> json = kx::json::parseLimited(std::string_view(body.constData(), body.size()));
    if (!json || !json->is_object()) {
        qCDebug(lc).noquote() << u"requestDeviceStatus(): the status answer for cID "_s + toQString(device.cId) +
                                     u" is not a JSON object ("_s + QString::number(body.size()) + u" bytes)"_s;
        co_return CashGuardDeviceStatusData{std::move(device), availability, std::nullopt};
    }
    co_return CashGuardDeviceStatusData{std::move(device), availability,
                                        CashGuardDeviceStatusResponse::fromJson(*json)};
}

QCoro::Task<bool> CashGuardService::requestBalanceDueCG(CashGuardDevice device, QString password, std::string tID,
                                                        std::int64_t amount)
{
    Json params = Json::object();
    params["tID"] = tID;
    params["amount"] = amount;
    const std::string cId = device.cId;
    auto request = guarded(this, _performServerRequest(std::move(device), QStringLiteral("/balanceDueCG"),
                                                       std::move(password), std::move(params)));
    const std::optional<CashGuardServerResponse> answered = co_await request;
    if (!answered)
        co_return false;
    const CashGuardServerResponse& response = *answered;
    provokeDeviceStatusUpdate(balanceDueUpdateDelay);
    const bool accepted = response.isOk() && response.body == QLatin1String("0");
    qCDebug(lc).noquote() << u"requestBalanceDueCG(): cID "_s + toQString(cId) + u", tID "_s + toQString(tID) +
                                 u", amount "_s + QString::number(amount) + u": "_s + outcome(response, accepted);
    co_return accepted;
}

QCoro::Task<bool> CashGuardService::_requestAccepted(QString operation, CashGuardDevice device, QString endpoint,
                                                     QString password)
{
    const std::string cId = device.cId;
    auto request = guarded(this, _performServerRequest(std::move(device), std::move(endpoint), std::move(password)));
    const std::optional<CashGuardServerResponse> answered = co_await request;
    if (!answered)
        co_return false;
    const CashGuardServerResponse& response = *answered;
    provokeDeviceStatusUpdate();
    const bool accepted = response.isOk() && response.body == QLatin1String("0");
    qCDebug(lc).noquote() << operation + u"(): cID "_s + toQString(cId) + u": "_s + outcome(response, accepted);
    co_return accepted;
}

QCoro::Task<bool> CashGuardService::requestLoginCG(CashGuardDevice device, QString password)
{
    // Not a coroutine itself: it hands on the task of _requestAccepted, which owns the moved
    // arguments.
    return _requestAccepted(QStringLiteral("requestLoginCG"), std::move(device), QStringLiteral("/loginCG"),
                            std::move(password));
}

QCoro::Task<bool> CashGuardService::requestLogoutCG(CashGuardDevice device, QString password)
{
    return _requestAccepted(QStringLiteral("requestLogoutCG"), std::move(device), QStringLiteral("/logoutCG"),
                            std::move(password));
}

// ---- Status monitoring ----

std::unique_ptr<CashGuardDeviceStatusSubscription> CashGuardService::monitorAllDeviceStatus()
{
    // The constructor is private and open to this class as a friend; std::make_unique could not
    // call it.
    std::unique_ptr<CashGuardDeviceStatusSubscription> listener(new CashGuardDeviceStatusSubscription(*this));
    // Noted before the push, after which the list is never empty. A later listener joins the
    // running schedule, and even a pass under way from its next device on.
    const bool first = _listeners.empty();
    _listeners.push_back(listener.get());
    if (first) {
        qCDebug(lc).noquote() << "monitorAllDeviceStatus(): first listener, polling starts";
        _startStatusTimer(firstPollDelay);
    }
    return listener;
}

std::unique_ptr<CashGuardServiceStatusSubscription> CashGuardService::monitorServiceStatus()
{
    // The number of devices at this moment; monitorAllDeviceStatus may start the timer but leaves
    // the list as it is.
    const auto numDevices = static_cast<std::int64_t>(_devices.size());
    return std::unique_ptr<CashGuardServiceStatusSubscription>(
        new CashGuardServiceStatusSubscription(monitorAllDeviceStatus(), numDevices));
}

void CashGuardService::_removeListener(CashGuardDeviceStatusSubscription* listener)
{
    const auto it = std::find(_listeners.begin(), _listeners.end(), listener);
    if (it == _listeners.end())
        return;
    _listeners.erase(it);
    if (!_listeners.empty())
        return;
    _statusTimer.stop();
    _passPending = false;
    // Marks a pass still waiting for an answer as belonging to an ended watch, even if a new
    // listener arrives before it resumes.
    ++_watchGeneration;
    qCDebug(lc).noquote() << "monitorAllDeviceStatus(): last listener left, polling stops";
}

void CashGuardService::provokeDeviceStatusUpdate(milliseconds after)
{
    // Without listeners there is no polling to bring forward, so callers need not check first.
    if (_listeners.empty())
        return;
    _startStatusTimer(after);
}

void CashGuardService::_startStatusTimer(milliseconds delay)
{
    // Restarting replaces a running countdown: the latest call decides, even if its time is later
    // than the one before. Negative delays are raised to 0, which fires as soon as the event loop
    // runs.
    _statusTimer.start(std::max(delay, milliseconds{0}));
}

bool CashGuardService::_stillWatched(std::uint64_t generation) const
{
    // An occupied list is not enough. Say a pass began in generation 4, the last listener left,
    // making it 5, and a new one came: the list is filled again, but 4 differs from 5 and the old
    // pass stops.
    return !_listeners.empty() && generation == _watchGeneration;
}

void CashGuardService::_onStatusTimer()
{
    if (_listeners.empty())
        return;
    // Passes do not overlap. The request is remembered, and the running pass starts the next one
    // without delay when it ends.
    if (_passRunning) {
        _passPending = true;
        return;
    }
    // The returned task is dropped on purpose: a QCoro task starts at once and runs to its end
    // without its handle.
    _deviceStatusTimerTick();
}

QCoro::Task<> CashGuardService::_deviceStatusTimerTick()
{
    _passRunning = true;
    const std::uint64_t generation = _watchGeneration;

    auto gettingPassword = guarded(this, getPassword());
    const std::optional<QString> gotPassword = co_await gettingPassword;
    if (!gotPassword)
        co_return;
    const QString password = *gotPassword;
    const std::vector<CashGuardDevice> devices = allDevices();
    milliseconds nextDelay = pollInterval;

    for (const CashGuardDevice& device : devices) {
        // Checked before each request too: nobody is left to tell, so nothing more is asked.
        if (!_stillWatched(generation))
            break;
        auto asking = guarded(this, requestDeviceStatus(device, password));
        const std::optional<CashGuardDeviceStatusData> answered = co_await asking;
        if (!answered)
            co_return;
        const CashGuardDeviceStatusData& data = *answered;
        if (!_stillWatched(generation))
            break;
        if (isPaymentUnderWay(data.status()))
            nextDelay = paymentPollInterval;
        // A listener may leave, and so destroy itself, while the observation is being handed out.
        const std::vector<QPointer<CashGuardDeviceStatusSubscription>> listeners(_listeners.begin(), _listeners.end());
        for (const QPointer<CashGuardDeviceStatusSubscription>& listener : listeners) {
            if (listener)
                emit listener->observed(data);
        }
    }

    _passRunning = false;
    if (_stillWatched(generation)) {
        milliseconds delay = nextDelay;
        if (_passPending)
            delay = milliseconds{0};
        else if (_statusTimer.isActive()) // brought forward while this pass ran: keep the sooner time
            delay = std::min(nextDelay, milliseconds{_statusTimer.remainingTime()});
        _passPending = false;
        _startStatusTimer(delay);
    } else if (!_listeners.empty() && _passPending) {
        // A new watch began while this pass of the previous one was finishing, and its first pass waited.
        _passPending = false;
        _startStatusTimer(milliseconds{0});
    }
}
