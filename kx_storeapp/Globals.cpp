#include "Globals.h"

#include "entities/transaction/TransactionStartResponse.h"
#include "entities/transaction/TransactionStatusResponse.h"
#include "kx_easyzvt/easyzvt.h"
#include "kx_easyzvt_plugin/kx_easyzvt_plugin.h"
#include "kx_plugin/plugin_host.h"
#include "kx_storage_repository/KxStorageRepository.h"
#include "kx_uuid/KxUuid.h"
#include "kxstore_common/config/AppLanguage.h"
#include "platform/KeychainSecureStore.h"
#include "services/AutostartService.h"
#include "services/ContextService.h"
#include "services/cashguard/CashGuardService.h"
#include "services/display/CustomerDisplayService.h"
#include "services/http/HttpService.h"
#include "services/terminal/EcTerminalService.h"
#include "services/transaction/TransactionService.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcGlobals, "main")

// Never destroyed: there is no orderly shutdown, the process simply ends.
Globals* theInstance = nullptr;

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// A start or status call that came before the terminals, the cash devices and the stored transactions
// are read would be told "Terminal not found" or "Transaction not found" about things that exist. The
// loads take a few hundred milliseconds at most; until they are done such calls wait unanswered, while
// the liveness probe and the display are served at once. A load that never reports does not keep the
// POS waiting for longer than a few seconds.
void startHttpHoldingTransactionCallsUntilListsAreLoaded(Globals& g)
{
    auto released = std::make_shared<bool>(false);
    auto releaseIfLoaded = [&g, released](bool force) {
        const bool loaded = g.ecTerminalService().isLoaded() && g.cashGuardService().devicesAreLoaded() &&
                            g.transactionService().isLoaded();
        if (*released || (!loaded && !force))
            return;
        if (!loaded)
            qCWarning(lcGlobals) << "initialize(): lists still loading; start and status calls are answered anyway";
        *released = true;
        g.httpService().holdTransactionCalls(false);
    };
    g.httpService().holdTransactionCalls(true);
    g.httpService().startListening();
    // Terminals count as loaded once their passwords are read from the secret store as well.
    QObject::connect(&g.ecTerminalService(), &EcTerminalService::changed, &g.httpService(),
                     [releaseIfLoaded] { releaseIfLoaded(false); });
    QObject::connect(&g.cashGuardService(), &CashGuardService::devicesLoaded, &g.httpService(),
                     [releaseIfLoaded] { releaseIfLoaded(false); });
    QObject::connect(&g.transactionService(), &TransactionService::changed, &g.httpService(),
                     [releaseIfLoaded] { releaseIfLoaded(false); });
    QTimer::singleShot(3000, &g.httpService(), [releaseIfLoaded] { releaseIfLoaded(true); });
    releaseIfLoaded(false);
}
} // namespace

Globals::Globals() = default;
Globals::~Globals() = default;

AppLanguage Globals::language() const
{
    return languageIn(*_storage);
}

AppLanguage Globals::languageIn(KxStorageRepository& storage)
{
    const QString code = storage.initAndGet(settings::languageCode);
    const QString country = storage.initAndGet(settings::languageCountry);
    return AppLanguage::withCodeAndCountry(code.toStdString(), country.toStdString());
}

Globals& Globals::initialize(KeyValueStore& store)
{
    if (theInstance)
        return *theInstance;
    // Built completely before it is published, in one step of the event loop, so nothing can see a
    // half-built registry; the loads started here deliver on later events.
    auto globals = std::unique_ptr<Globals>(new Globals);
    Globals& g = *globals;
    g._secureStore = std::make_unique<KeychainSecureStore>();
    g._storage = std::make_unique<KxStorageRepository>(store);
    g._easyzvt = std::make_unique<KxEasyzvt>();
    g._autostartService = std::make_unique<AutostartService>(*g._storage);
    g._httpService = std::make_unique<HttpService>(
        *g._storage, HttpService::Handlers{[&g](const TransactionStartRequest& request) {
                                               return g.transactionService().queueNewTransaction(request);
                                           },
                                           [&g](const TransactionStatusRequest& request) {
                                               return g.transactionService().transactionStatusAnswer(request);
                                           },
                                           [&g](const CustomerDisplayMessage& message) {
                                               g.customerDisplayService().sendMessage(message);
                                           }});
    // The identifier generator and the CashGuard service are made a little earlier than their places in
    // the registry, because the services before them hold references to them; neither does anything
    // at construction that the order could show.
    g._uuid = std::make_unique<KxUuid>(*g._storage);
    g._ecTerminalService = std::make_unique<EcTerminalService>(*g._uuid, *g._secureStore, documentsFolder());
    g._cashGuardService = std::make_unique<CashGuardService>(*g._storage, *g._secureStore, *g._uuid, documentsFolder());
    g._contextService = std::make_unique<ContextService>();
    g._transactionService = std::make_unique<TransactionService>(
        TransactionService::Collaborators{*g._easyzvt, *g._ecTerminalService, *g._cashGuardService, *g._uuid,
                                          *g._storage, [&g] { return g.contextService().buildContext(); },
                                          documentsFolder(), TransactionService::Timings::fromEnvironment()});
    g._customerDisplayService = std::make_unique<CustomerDisplayService>(
        CustomerDisplayService::defaultPort, [&g] { return g.language(); },
        [&g] { return g.autostartService().isEnabled(); });

    g._pluginHost = std::make_unique<kx::plugin::KxPluginHost>();
    const QString plugin =
        QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kx::plugin::kxEasyzvtPluginFileName));
    std::string error;
    if (!g._pluginHost->registerPlugin(QDir::toNativeSeparators(plugin).toStdString(),
                                       kx::plugin::kxEasyzvtPluginRegisterFunction, &error))
        qCWarning(lcGlobals).noquote() << u"initialize(): the easyZVT plug-in is not available: "_s +
                                              QString::fromStdString(error);

    theInstance = globals.release();
    theInstance->_easyzvt->readRegInput();
    theInstance->_easyzvt->readRegOutput();
    startHttpHoldingTransactionCallsUntilListsAreLoaded(*theInstance);
    theInstance->_customerDisplayService->startServer();
    return *theInstance;
}
