#pragma once

#include "entities/cashguard/CashGuardAvailability.h"
#include "entities/cashguard/CashGuardConfig.h"
#include "entities/cashguard/CashGuardDevice.h"
#include "entities/cashguard/CashGuardDeviceStatusData.h"
#include "kx_json/kx_json_fwd.h"
#include "platform/SecureStore.h"
#include "services/cashguard/CashGuardDeviceStatusSubscription.h"
#include "services/cashguard/CashGuardHttpClient.h"
#include "services/cashguard/CashGuardServerResponse.h"
#include "services/cashguard/CashGuardServiceStatusSubscription.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ElementStorageManagerBase;
class KxStorageRepository;
class KxUuid;

// The single owner of everything CashGuard: the server configuration (setting "cashguard_config"),
// the server password (secure store), the cash devices ("cg_devices.json"), the requests to the
// server and the live status of the devices. changed() tells of a new configuration or device list.
//
// Status monitoring polls the server only while somebody listens. The first pass runs 333 ms after
// the first listener subscribes; each pass ends by starting the next one after 2500 ms, or after
// 333 ms while a payment is ongoing on a device (not for the result of an ended one, which a device keeps
// reporting until its next payment). A pass that is brought forward while another is still
// running does not run beside it: it starts as soon as the running pass has ended.
class CashGuardService : public QObject
{
    Q_OBJECT
public:
    static inline const QString passwordKey = QStringLiteral("cashguard_password");
    // The recycler's factory password, used while the secure store holds none; never written there.
    static inline const QString passwordDefault = QStringLiteral("9071");
    static inline const QString devicesFileName = QStringLiteral("cg_devices.json");

    static constexpr std::chrono::milliseconds firstPollDelay{333};
    static constexpr std::chrono::milliseconds pollInterval{2500};
    static constexpr std::chrono::milliseconds paymentPollInterval{333};
    static constexpr std::chrono::milliseconds balanceDueUpdateDelay{500};

    // devicesFolder holds "cg_devices.json" (the documents folder in the application).
    CashGuardService(KxStorageRepository& storage, SecureStore& secureStore, KxUuid& uuid, QString devicesFolder,
                     QObject* parent = nullptr);
    ~CashGuardService() override;

    // Configuration and password.
    // A copy: changing it does not change the service's configuration.
    CashGuardConfig config() const { return _config; }
    void persistConfig(const CashGuardConfig& config);
    QCoro::Task<QString> getPassword();
    // The password is used from now on; the result tells whether it will still be there after a restart.
    QCoro::Task<SecureStore::WriteResult> persistPassword(QString password);

    // Devices.
    std::vector<CashGuardDevice> allDevices() const;
    bool hasDevices() const { return !_devices.empty(); }
    bool hasDevice(const std::string& id) const { return _devices.count(id) > 0; }
    std::optional<CashGuardDevice> getDevice(const std::string& id) const;
    CashGuardDevice createNewDevice(const std::string& name) const;
    // Gives a device without id a new one (also when it is then not stored, being invalid).
    void saveDevice(CashGuardDevice& device);
    void deleteDevice(const CashGuardDevice& device);
    // The list file has been read (or found missing) at least once.
    bool devicesAreLoaded() const { return _devicesLoaded; }

    // Requests to the server. None of them throws or waits for ever; failures are results.
    QCoro::Task<CashGuardAvailability> requestDeviceAvailability(CashGuardDevice device, QString password);
    QCoro::Task<CashGuardDeviceStatusData> requestDeviceStatus(CashGuardDevice device, QString password);
    QCoro::Task<bool> requestBalanceDueCG(CashGuardDevice device, QString password, std::string tID,
                                          std::int64_t amount);
    QCoro::Task<bool> requestLoginCG(CashGuardDevice device, QString password);
    QCoro::Task<bool> requestLogoutCG(CashGuardDevice device, QString password);

    // Status.
    std::unique_ptr<CashGuardDeviceStatusSubscription> monitorAllDeviceStatus();
    std::unique_ptr<CashGuardServiceStatusSubscription> monitorServiceStatus();
    // Brings the next polling pass forward to `after` from now; does nothing while nobody listens.
    void provokeDeviceStatusUpdate(std::chrono::milliseconds after = std::chrono::milliseconds{0});
    bool isMonitoring() const { return !_listeners.empty(); }

signals:
    void changed();
    // The device list file has been loaded.
    void devicesLoaded();

private:
    friend class CashGuardDeviceStatusSubscription;

    QCoro::Task<CashGuardServerResponse> _performServerRequest(CashGuardDevice device, QString endpoint,
                                                               QString password);
    QCoro::Task<CashGuardServerResponse> _performServerRequest(CashGuardDevice device, QString endpoint,
                                                               QString password, kx::json::Json params);
    QCoro::Task<bool> _requestAccepted(QString operation, CashGuardDevice device, QString endpoint, QString password);

    void _removeListener(CashGuardDeviceStatusSubscription* listener);
    void _onStatusTimer();
    QCoro::Task<> _deviceStatusTimerTick();
    bool _stillWatched(std::uint64_t generation) const;
    void _startStatusTimer(std::chrono::milliseconds delay);

    void _onDevicesCleared();
    void _onDeviceRead(const kx::json::Json& element);
    void _onDevicesLoaded();

    KxStorageRepository& _storage;
    SecureStore& _secureStore;
    KxUuid& _uuid;
    CashGuardHttpClient _client;
    CashGuardConfig _config;
    std::optional<QString> _password;

    std::map<std::string, CashGuardDevice> _devices;
    // Saves and deletes made before the list file was first read; they are newer than its content.
    std::map<std::string, std::optional<CashGuardDevice>> _editsBeforeLoad;
    bool _devicesLoaded = false;
    std::unique_ptr<ElementStorageManagerBase> _deviceStorage;

    std::vector<CashGuardDeviceStatusSubscription*> _listeners;
    // Counts the times the last listener left, so a pass of an earlier watch knows it is over.
    std::uint64_t _watchGeneration = 0;
    QTimer _statusTimer;
    bool _passRunning = false;
    // The timer fired while a pass was running: the next pass starts when it ends.
    bool _passPending = false;
};
