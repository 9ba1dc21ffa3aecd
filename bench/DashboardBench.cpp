// The dashboard over 1999 stored card payments: opening it until its transaction list is first drawn
// (offscreen), and taking in a change of one transaction's result as the page does when the queue tells it
// which transaction changed.

#include "BenchDocuments.h"

#include "gui/app/PageContext.h"
#include "gui/pages/dashboard/DashboardWidget.h"
#include "gui/pages/dashboard/TransactionListModel.h"
#include "gui/tests/support/ServicesFixture.h"
#include "l10n/AppLocalizations.h"
#include "services/transaction/TransactionService.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {
// Both the number of payments written and the number the checks expect, so the two cannot drift
// apart.
constexpr int storedCount = 1999;

// Returns the files as name and content, because the temporary folder is deleted on return. A
// failure is not reported here: the list just comes back empty or short, and Home::loaded()
// notices the missing payments.
QList<std::pair<QString, QByteArray>> benchDocuments()
{
    QTemporaryDir folder;
    QList<std::pair<QString, QByteArray>> documents;
    if (!writeBenchDocuments(folder.path(), storedCount))
        return documents;
    for (const QString& name : {QStringLiteral("ec_terminals.json"), QStringLiteral("transactions.json")}) {
        QFile file(QDir(folder.path()).filePath(name));
        if (file.open(QIODevice::ReadOnly))
            documents.append({name, file.readAll()});
    }
    return documents;
}

// The order of the members matters: `context` is built from `services` and `texts`, so both must
// be declared before it.
struct Home
{
    ServicesFixture services{{.documents = benchDocuments()}};
    std::shared_ptr<const AppLocalizations> texts{lookupAppLocalizations(u"de")};
    PageContext context{services.services(), *texts, [](const QString&, std::function<void()>) {}, [](AppRoute) {}};

    // Processes events until the stored list has arrived, for 30 seconds at most. Once it is
    // loaded, later calls return without waiting.
    bool loaded()
    {
        const QDeadlineTimer deadline(30'000);
        while (!services.transactions->isLoaded() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // The size is compared as well, since a list loaded from missing documents would otherwise
        // pass and the benchmark would time an empty page.
        return services.transactions->ezTransactions().size() == std::size_t(storedCount);
    }
};

// Built on the first call, which comes from a running benchmark and so after main() has made the
// QApplication. Both benchmarks share it, so the payments are loaded once.
Home& home()
{
    static Home instance;
    return instance;
}

// Notes the first paint of a widget.
class PaintWatch : public QObject
{
public:
    bool painted = false;
    // The filter sees the event before the widget does, and returning false lets the painting go
    // ahead. The waiting loops test the flag after processEvents() has returned, when that paint
    // has been handled.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Each iteration builds a new window and page over the same loaded services. Only the span from
// before the window to its first paint is reported; checks and teardown stay outside it.
void BM_OpenDashboard1999(benchmark::State& state)
{
    if (!home().loaded()) {
        state.SkipWithError("the stored transactions did not load");
        return;
    }
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        QWidget window;
        window.resize(1280, 800);
        auto* layout = new QVBoxLayout(&window);
        auto* page = new DashboardWidget(home().context);
        layout->addWidget(page);
        PaintWatch watch;
        auto* list = page->findChild<QListView*>(QStringLiteral("ezTransactionList"));
        // A scroll area draws its content on the viewport, so a filter on the list itself would
        // miss these paint events.
        list->viewport()->installEventFilter(&watch);
        window.show();
        const QDeadlineTimer deadline(10'000);
        while (!watch.painted && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const auto drawn = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(drawn - began).count());
        // Catches both a deadline that ran out and a list drawn before all its rows were there.
        if (!watch.painted || list->model()->rowCount() != storedCount)
            state.SkipWithError("the list was not drawn with every payment");
        // `watch` is declared after `window` and is therefore destroyed first, while the viewport
        // still exists.
        list->viewport()->removeEventFilter(&watch);
    }
}
BENCHMARK(BM_OpenDashboard1999)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_UpdateOneRow1999(benchmark::State& state)
{
    if (!home().loaded()) {
        state.SkipWithError("the stored transactions did not load");
        return;
    }
    // The page on screen, with the newest transaction in view at the top; its repaint is timed as well.
    QWidget window;
    window.resize(1280, 800);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new DashboardWidget(home().context));
    window.show();
    auto* list = window.findChild<QListView*>(QStringLiteral("ezTransactionList"));
    // The cast is unchecked: it holds only while the view is given the TransactionListModel
    // itself, not a proxy around it.
    auto* model = static_cast<TransactionListModel*>(list->model());
    // Lets the pending show and paint events run before the watch is installed, so that they are
    // not taken for the repaint of an updated row.
    QCoreApplication::processEvents();
    PaintWatch watch;
    list->viewport()->installEventFilter(&watch);
    // Row 0 is chosen because it is in view: a change to a row scrolled out of sight would cause
    // no repaint to wait for.
    const std::string changedId =
        model->data(model->index(0), TransactionListModel::TransactionIdRole).toString().toStdString();
    int changed = 0;
    int painted = 0;
    int round = 0;
    QObject::connect(model, &QAbstractItemModel::dataChanged, [&changed] { ++changed; });
    for (auto _ : state) {
        // What the page does when the queue tells it that this transaction's result changed: the one
        // transaction from the queue, into its row. Its message alternates, so every round is a change.
        const TransactionService::SharedTransaction stored = home().services.transactions->transaction(changedId);
        if (!stored || !stored->finalStatusResponse) {
            state.SkipWithError("the transaction is not listed");
            break;
        }
        // The change goes into a copy, so the queue's own record stays as it was loaded.
        auto one = std::make_shared<Transaction>(*stored);
        // Round 1 sets the text, round 2 empties it, round 3 sets it again.
        one->finalStatusResponse->message = (++round % 2) ? "Karte abgelehnt" : "";
        if (!model->updateTransaction(std::move(one)))
            state.SkipWithError("the transaction is not listed");
        // Until the row is drawn again, as the event loop does it.
        watch.painted = false;
        // A repaint that never comes costs one second and is then missing from `painted`, instead
        // of hanging the run.
        const QDeadlineTimer deadline(1000);
        while (!watch.painted && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        painted += watch.painted ? 1 : 0;
    }
    list->viewport()->removeEventFilter(&watch);
    // Compared with "less than" because one update may emit dataChanged more than once; what
    // matters is at least one signal for each iteration.
    if (changed < state.iterations() || painted < state.iterations())
        state.SkipWithError("the changed row was not reported or not repainted");
}
BENCHMARK(BM_UpdateOneRow1999)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    // Must be set before the QApplication is constructed, which picks its platform plug-in then.
    // It replaces a value set by the caller.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    // Comes after QApplication, which has by then taken its own options out of argc and argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
