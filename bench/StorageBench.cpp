// Save and load of 1999 transaction-sized elements through the list-file manager, each including the
// durable write (flush to disk and rename) or the read and parse on a worker thread.

#include "managers/ElementStorageManager.h"
#include "managers/tests/StorageTestItem.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
// The manager's callbacks capture `this` and work on `items`, so the fixture has to stay at one
// address and `items` is declared before `manager`.
struct Fixture
{
    QTemporaryDir dir;
    std::vector<StorageTestItem> items;
    ElementStorageManager<StorageTestItem> manager{
        QStringLiteral("transactions.json"),
        dir.path(),
        {.supplier =
             [this] { return std::vector<std::reference_wrapper<const StorageTestItem>>(items.begin(), items.end()); },
         .reader = [this](const kx::json::Json& object) { items.push_back(StorageTestItem::fromJson(object)); },
         .cleared = [this] { items.clear(); },
         .loaded = [] {}}};

    Fixture()
    {
        // The offset keeps the last group at twelve digits for every i, so all ids have 36
        // characters.
        for (int i = 0; i < 1999; ++i)
            items.push_back({"8c1f0e2a-0000-11ef-8000-" + std::to_string(100000000000 + i), i});
    }

    // Connects before starting so that the signal finds the loop. It must arrive after start() has
    // returned, because a quit() before exec() does not end the loop.
    template <typename Signal> void runUntil(Signal signal, const std::function<void()>& start)
    {
        QEventLoop loop;
        QObject::connect(&manager, signal, &loop, &QEventLoop::quit);
        start();
        loop.exec();
    }
};

void BM_Save1999(benchmark::State& state)
{
    Fixture fixture;
    for (auto _ : state)
        fixture.runUntil(&ElementStorageManagerBase::saveFinished, [&] { fixture.manager.save(); });
}
// Real time, because work on a worker thread does not show in the main thread's CPU time.
BENCHMARK(BM_Save1999)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Load1999(benchmark::State& state)
{
    Fixture fixture;
    // Untimed: puts the file in place that the loads read.
    fixture.runUntil(&ElementStorageManagerBase::saveFinished, [&] { fixture.manager.save(); });
    for (auto _ : state)
        fixture.runUntil(&ElementStorageManagerBase::loadFinished, [&] { fixture.manager.load(); });
    // The reader only appends, so this also proves that `cleared` ran before each load: without
    // it, two loads would leave 5997 items.
    if (fixture.items.size() != 1999)
        state.SkipWithError("load lost elements");
}
BENCHMARK(BM_Load1999)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    // The event loops in runUntil() need an application object.
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("ElementStorageManager.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
