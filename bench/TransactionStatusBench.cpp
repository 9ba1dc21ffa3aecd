// Status queries on the transaction queue itself (no HTTP) with 1999 finished payments loaded: the
// oldest payment (found last by a newest-first lookup) and the newest one. What the HTTP benchmark's
// transaction_status row costs inside the queue. And what each change costs the list file: a save of
// the 1999 once their texts are known, as after every payment but the first since the start.

#include "BenchDocuments.h"

#include "entities/transaction/TransactionStatusResponse.h"
#include "kx_easyzvt/easyzvt.h"
#include "kx_json/kx_json.h"
#include "kx_storage_repository/KxStorageRepository.h"
#include "kx_storage_repository/PreferencesKeyValueStore.h"
#include "kx_uuid/KxUuid.h"
#include "services/cashguard/CashGuardService.h"
#include "services/terminal/EcTerminalService.h"
#include "services/transaction/TransactionService.h"
#include "support/MemorySecureStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
constexpr int storedCount = 1999;

struct Queue
{
    QTemporaryDir dir;
    QString documents = dir.filePath(QStringLiteral("Documents"));
    bool written = writeBenchDocuments(documents, storedCount);
    PreferencesKeyValueStore preferences{dir.filePath(QStringLiteral("preferences.json"))};
    KxStorageRepository storage{preferences};
    KxEasyzvt easyzvt;
    KxUuid uuid{storage};
    MemorySecureStore secrets;
    EcTerminalService terminals{uuid, secrets, documents};
    CashGuardService cashGuard{storage, secrets, uuid, documents};
    TransactionService service{
        TransactionService::Collaborators{easyzvt, terminals, cashGuard, uuid, storage, {}, documents}};

    bool loaded()
    {
        const QDeadlineTimer deadline(30'000);
        while (!(service.isLoaded() && terminals.isLoaded()) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return written && service.isLoaded();
    }
};

Queue& queue()
{
    static Queue instance;
    return instance;
}

void query(benchmark::State& state, int index)
{
    if (!queue().loaded()) {
        state.SkipWithError("the stored transactions did not load");
        return;
    }
    const std::string id = benchPosId(index);
    const TransactionStatusRequest request(id, "T1", TransactionType::payment);
    // The text the POS receives, as the HTTP service asks for it.
    std::string answer;
    for (auto _ : state) {
        answer = queue().service.transactionStatusAnswer(request);
        benchmark::DoNotOptimize(answer);
    }
    const TransactionStatusResponse decoded = TransactionStatusResponse::fromJson(kx::json::Json::parse(answer));
    if (decoded.id != id || decoded.status != TransactionStatus::success)
        state.SkipWithError("the status answer is not the stored payment's");
}

void BM_StatusOfOldest1999(benchmark::State& state)
{
    query(state, 0);
}
BENCHMARK(BM_StatusOfOldest1999)->Unit(benchmark::kMicrosecond);

void BM_StatusOfNewest1999(benchmark::State& state)
{
    query(state, storedCount - 1);
}
BENCHMARK(BM_StatusOfNewest1999)->Unit(benchmark::kMicrosecond);

void BM_SaveTransactionList1999(benchmark::State& state)
{
    if (!queue().loaded()) {
        state.SkipWithError("the stored transactions did not load");
        return;
    }
    ElementStorageManagerBase& storage = queue().service.storage();
    bool written = true;
    const auto save = [&] {
        QEventLoop loop;
        QObject::connect(&storage, &ElementStorageManagerBase::saveFinished, &loop, [&](bool ok) {
            written = written && ok;
            loop.quit();
        });
        storage.save();
        loop.exec();
    };
    save(); // the first save after a start encodes every transaction
    for (auto _ : state)
        save();
    if (!written)
        state.SkipWithError("the list file was not written");
}
BENCHMARK(BM_SaveTransactionList1999)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Its own registry file and folders: the easyZVT controller reads the registry file at start.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
