/*
 * Builds a complete set of services in a temporary home and waits for running list writes before
 * taking it down. The order in the constructor matters: environment and files first, then the
 * preferences and storage over them, then each service after those it is given by reference, and
 * the servers last. HttpService is made before two of the services its handlers call, so it may
 * listen only once everything exists.
 */
#include "gui/tests/support/ServicesFixture.h"

#include "Globals.h"
#include "entities/transaction/TransactionStartResponse.h"
#include "entities/transaction/TransactionStatusResponse.h"
#include "kx_easyzvt/easyzvt.h"
#include "kx_plugin/plugin_host.h"
#include "kx_storage_repository/KxStorageRepository.h"
#include "kx_storage_repository/PreferencesKeyValueStore.h"
#include "kx_uuid/KxUuid.h"
#include "services/AutostartService.h"
#include "services/ContextService.h"
#include "services/cashguard/CashGuardService.h"
#include "services/display/CustomerDisplayService.h"
#include "services/http/HttpService.h"
#include "services/terminal/EcTerminalService.h"
#include "services/transaction/TransactionService.h"
#include "support/EasyZvtKey.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTest>

namespace {
// Port 0 makes the system choose a free port. The probe closes on return, which leaves the number
// for HttpService to bind.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, 0);
    return probe.serverPort();
}
} // namespace

ServicesFixture::ServicesFixture(Options options)
{
    const QDir home(_home.path());
    // Set before any service is built: a path worked out earlier would still lead to the user's
    // own home.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    QDir().mkpath(documents());
    if (!emptyEasyZvtKey(home.filePath(QStringLiteral("data"))))
        qFatal("cannot set up easyZVT's registry key");
    for (const auto& [name, content] : options.documents)
        writeFile(QDir(documents()).filePath(name), content);
    // The extra preferences are pasted in as raw JSON members, so they carry neither braces nor a
    // leading comma: `"lang_code": "en"` gives `{"http_port": 50123, "lang_code": "en"}` if the
    // free port is 50123.
    QByteArray members = "\"http_port\": " + QByteArray::number(freePort());
    if (!options.preferences.isEmpty())
        members += ", " + options.preferences;
    writeFile(home.filePath(QStringLiteral("preferences.json")), "{" + members + "}");

    // Set before terminals and cashGuard are given the store, so that a read started while they
    // are built is already delayed.
    secrets.readDelay = options.secretReadDelay;
    secrets.writeResult = options.secretWrites;
    preferences = std::make_unique<PreferencesKeyValueStore>(home.filePath(QStringLiteral("preferences.json")));
    storage = std::make_unique<KxStorageRepository>(*preferences);
    context = std::make_unique<ContextService>();
    autostart = std::make_unique<AutostartService>(*storage);
    easyzvt = std::make_unique<KxEasyzvt>(options.easyZvtPoll, nullptr);
    // The handlers capture `this` and look up transactions and customerDisplay when called; both
    // pointers are still null at this point.
    http = std::make_unique<HttpService>(
        *storage,
        HttpService::Handlers{
            [this](const TransactionStartRequest& request) { return transactions->queueNewTransaction(request); },
            [this](const TransactionStatusRequest& request) { return transactions->transactionStatusAnswer(request); },
            [this](const CustomerDisplayMessage& message) { customerDisplay->sendMessage(message); }});
    uuid = std::make_unique<KxUuid>(*storage);
    terminals = std::make_unique<EcTerminalService>(*uuid, secrets, documents());
    cashGuard = std::make_unique<CashGuardService>(*storage, secrets, *uuid, documents());
    transactions = std::make_unique<TransactionService>(TransactionService::Collaborators{
        *easyzvt, *terminals, *cashGuard, *uuid, *storage, [this] { return context->buildContext(); }, documents()});
    // Port 0 again leaves the choice to the system. Language and autostart are passed as
    // functions, so each call sees the setting of that moment.
    customerDisplay = std::make_unique<CustomerDisplayService>(
        quint16(0), [this] { return Globals::languageIn(*storage); }, [this] { return autostart->isEnabled(); });
    pluginHost = std::make_unique<kx::plugin::KxPluginHost>();
    easyzvt->readRegInput();
    easyzvt->readRegOutput();
    if (options.startHttp)
        http->startListening();
    customerDisplay->startServer();
}

// qWaitFor() keeps the event loop running and gives up after its default of five seconds; the
// result is dropped, so the teardown goes on either way. The members then go in reverse order of
// declaration, transactions before the services it was given.
ServicesFixture::~ServicesFixture()
{
    // A list write still running on its worker would find its folder gone.
    (void)QTest::qWaitFor([this] { return !transactions->storage().isWriting(); });
}

Services ServicesFixture::services()
{
    return Services{*storage,   *context,      *autostart,       *easyzvt,   *http,
                    *terminals, *transactions, *customerDisplay, *cashGuard, *pluginHost};
}

QString ServicesFixture::documents() const
{
    return QDir(_home.path()).filePath(QStringLiteral("Documents"));
}

// Replaces an existing file but does not create its folder: in a missing one open() fails and the
// answer is false, as it is after a short write.
bool ServicesFixture::writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}
