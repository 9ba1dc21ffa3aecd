#pragma once
// The transaction queue over real parts in a temporary folder: the preferences file, the list files,
// the registry file with the easyZVT stand-in installed as easyZVT (it inherits its script from this
// process's environment), CashGuard in simulation mode and an in-memory secret store. The queue's pauses
// are a few milliseconds and its clock moves a second per reading.

#include "support/EasyZvtKey.h"
#include "support/MemorySecureStore.h"

#include "kx_easyzvt/easyzvt.h"
#include "kx_easyzvt/easyzvt_registry.h"
#include "kx_json/kx_json.h"
#include "kx_storage_repository/KxStorageRepository.h"
#include "kx_storage_repository/PreferencesKeyValueStore.h"
#include "kx_uuid/KxUuid.h"
#include "services/cashguard/CashGuardService.h"
#include "services/terminal/EcTerminalService.h"
#include "services/transaction/TransactionService.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

struct QueueFixture
{
    // The cash device and the card terminal every test can use.
    static inline const std::string cashDevice = "CG1";
    static inline const std::string terminal = "T1";
    static inline const QDateTime firstReading = QDateTime(QDate(2025, 3, 14), QTime(9, 5, 7));

    QTemporaryDir dir;
    std::unique_ptr<PreferencesKeyValueStore> preferences;
    std::unique_ptr<KxStorageRepository> storage;
    MemorySecureStore secrets;
    std::unique_ptr<KxUuid> uuid;
    std::unique_ptr<KxEasyzvt> easyzvt;
    std::unique_ptr<EcTerminalService> terminals;
    std::unique_ptr<CashGuardService> cashGuard;
    std::unique_ptr<TransactionService> service;
    int clockReadings = 0;

    QueueFixture()
    {
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
        QDir().mkpath(documents());
        if (!emptyEasyZvtKey(dir.filePath(QStringLiteral("data"))))
            qFatal("cannot set up easyZVT's registry key");
        installStandin();
        qputenv("KX_STANDIN_WORK_MS", "100");
        qunsetenv("KX_STANDIN_START_DELAY_MS");
        writeFile(dir.filePath(QStringLiteral("preferences.json")), R"({"cashguard_sim_mode": true})");
        writeFile(listFile(QStringLiteral("ec_terminals.json")),
                  R"({"all":[{"terminalId":"T1","name":"Counter","ip":"192.0.2.10","kasseNr":1}]})");
        writeFile(listFile(QStringLiteral("cg_devices.json")), R"({"all":[{"id":"CG1","name":"Kasse","cId":"C1"}]})");
        setCardOutcome(0, 812);
    }

    // A write still running on its worker would find its folder gone.
    ~QueueFixture()
    {
        if (service)
            (void)QTest::qWaitFor([this] { return !service->storage().isWriting(); });
    }

    QString documents() const { return dir.filePath(QStringLiteral("Documents")); }
    QString listFile(const QString& name) const { return QDir(documents()).filePath(name); }

    static void writeFile(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }

    static void installStandin()
    {
        for (const char* value : {"START", "START_UPDATE"})
            kx::easyzvt::setEasyZvtRegValueString(value, KX_EASYZVT_STANDIN_BINARY);
    }

    // What the stand-in's next card jobs report.
    static void setCardOutcome(std::int64_t ergebnis, std::int64_t belegNr)
    {
        qputenv("KX_STANDIN_OUTCOME", ergebnis == 0 ? "approve" : "decline");
        qputenv("KX_STANDIN_RESULT_CODE", QByteArray::number(ergebnis));
        qputenv("KX_STANDIN_RECEIPT_NUMBER", QByteArray::number(belegNr));
    }

    // easyZVT "installed" as a program that does nothing and shown busy: a card job stays pending until
    // releaseCardJobs(). Call after start(), or the queue sees easyZVT running and waits.
    static void holdCardJobs()
    {
        for (const char* value : {"START", "START_UPDATE"})
            kx::easyzvt::setEasyZvtRegValueString(value, "/bin/true");
        kx::easyzvt::setEasyZvtRegValueInt("Aktiv", 1);
    }
    // Ends the held job as an approval with receipt 812.
    static void releaseCardJobs()
    {
        kx::easyzvt::setEasyZvtRegValueInt("Ergebnis", 0);
        kx::easyzvt::setEasyZvtRegValueInt("BelegNr", 812);
        kx::easyzvt::setEasyZvtRegValueInt("Aktiv", 0);
    }

    // Builds every part and waits until the lists are read; false when that does not happen.
    [[nodiscard]] bool start()
    {
        preferences = std::make_unique<PreferencesKeyValueStore>(dir.filePath(QStringLiteral("preferences.json")));
        storage = std::make_unique<KxStorageRepository>(*preferences);
        uuid = std::make_unique<KxUuid>(*storage);
        easyzvt = std::make_unique<KxEasyzvt>(std::chrono::milliseconds(5), nullptr);
        easyzvt->readRegInput();
        easyzvt->readRegOutput();
        terminals = std::make_unique<EcTerminalService>(*uuid, secrets, documents());
        cashGuard = std::make_unique<CashGuardService>(*storage, secrets, *uuid, documents());
        TransactionService::Timings fast;
        fast.queuePass = std::chrono::milliseconds(10);
        fast.cashFirstPoll = std::chrono::milliseconds(10);
        fast.cashPoll = std::chrono::milliseconds(5);
        fast.saveRetry = std::chrono::milliseconds(20);
        fast.writeMutexRetry = std::chrono::milliseconds(5);
        service = std::make_unique<TransactionService>(TransactionService::Collaborators{
            .easyzvt = *easyzvt,
            .terminals = *terminals,
            .cashGuard = *cashGuard,
            .uuid = *uuid,
            .storage = *storage,
            .texts = {},
            .documentsFolder = documents(),
            .timings = fast,
            .now = [this] { return firstReading.addSecs(clockReadings++); },
        });
        return QTest::qWaitFor(
            [this] { return service->isLoaded() && terminals->isLoaded() && cashGuard->devicesAreLoaded(); });
    }

    // Waits until nothing is queued, pending or being set up.
    [[nodiscard]] bool idle(int timeoutMs = 5000) const
    {
        return QTest::qWaitFor(
            [this] {
                return !service->hasQueuedRequests() && !service->hasPendingTransaction() &&
                       !service->processingMutex();
            },
            timeoutMs);
    }

    // Every transaction the queue holds for a request id, newest first.
    std::vector<Transaction> transactionsFor(const std::string& requestId) const
    {
        std::vector<Transaction> found;
        for (const TransactionService::TransactionList& list : {service->ezTransactions(), service->cgTransactions()})
            for (const TransactionService::SharedTransaction& transaction : list)
                if (transaction->startRequest.id == requestId)
                    found.push_back(*transaction);
        return found;
    }

    // What "transactions.json" holds now.
    std::vector<Transaction> storedTransactions() const
    {
        QFile file(listFile(QStringLiteral("transactions.json")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const kx::json::Json document = kx::json::Json::parse(file.readAll().toStdString(), nullptr, false);
        std::vector<Transaction> stored;
        if (document.is_object() && document.contains("all") && document["all"].is_array())
            for (const kx::json::Json& element : document["all"])
                stored.push_back(Transaction::fromJson(element));
        return stored;
    }
};
