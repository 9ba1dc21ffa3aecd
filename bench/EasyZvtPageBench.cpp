// The easyZVT page's reload, as the update button runs it: read the 86 registry values and show them in both
// tables. The registry file is the one the easyZVT stand-in leaves after a payment, in turn after two
// payments with different settings, so that every reload has new values to show. Layout and painting of the
// shown page count too.

#include "gui/app/PageContext.h"
#include "gui/app/Theme.h"
#include "gui/pages/easyzvt/EasyZvtConfig.h"
#include "gui/tests/support/ServicesFixture.h"
#include "kx_easyzvt/easyzvt.h"
#include "l10n/AppLocalizations.h"
#include "services/ContextService.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLoggingCategory>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <memory>

namespace {
struct Page
{
    ServicesFixture fixture;
    std::shared_ptr<const AppLocalizations> texts = lookupAppLocalizations(u"de");
    PageContext context{fixture.services(), *texts, [](const QString&, std::function<void()>) {}, [](AppRoute) {}};
    QWidget window;
    EasyZvtConfig* page = nullptr;
    QString error;
    const QString registry = QDir(fixture.home()).filePath(QStringLiteral("data/kx_registry/registry.json"));
    const QString registries[2] = {registry + QStringLiteral(".first"), registry + QStringLiteral(".second")};

    // One payment by the stand-in; the registry file it leaves is kept as `copy`.
    bool pay(const QString& standin, const QString& copy)
    {
        if (QProcess::execute(standin, {}) != 0 || !QFile::copy(registry, copy)) {
            error = QStringLiteral("the stand-in's payment failed");
            return false;
        }
        return true;
    }

    bool useRegistry(int index)
    {
        QFile::remove(registry);
        return QFile::copy(registries[index], registry);
    }

    Page()
    {
        // The fixture points XDG_DATA_HOME at its registry file, which the stand-in inherits.
        const QString standin = QStringLiteral(KX_EASYZVT_STANDIN);
        if (QProcess::execute(standin, {QStringLiteral("--install")}) != 0) {
            error = QStringLiteral("the stand-in did not install");
            return;
        }
        qputenv("KX_STANDIN_WORK_MS", "0");
        qputenv("KX_STANDIN_START_DELAY_MS", "0");
        auto job = fixture.easyzvt->regInputCopy();
        job.betrag = 1250;
        fixture.easyzvt->updateRegInput(job);
        if (!pay(standin, registries[0]))
            return;
        // Another amount, language and terminal, a flag and a text: rows of every kind change.
        job.betrag = 990;
        job.sprache = kx::easyzvt::EasyZvtSprache::EN;
        job.typ = kx::easyzvt::EasyZvtTyp::MyPos;
        job.kassedruck = true;
        job.ip = "192.0.2.44";
        fixture.easyzvt->updateRegInput(job);
        if (!pay(standin, registries[1]))
            return;
        fixture.context->registerContext(texts);
        window.resize(1280, 800);
        page = new EasyZvtConfig(context, &window);
        page->resize(window.size());
        window.show();
        QApplication::processEvents();
        // The payment's receipt must be among what the page shows.
        auto* receipt = page->findChild<QLabel*>(QStringLiteral("output_Drucktext"));
        if (!receipt || receipt->text() == QStringLiteral("leer"))
            error = QStringLiteral("the stand-in's outputs are not on the page");
    }
};

// Made at the first run, gone before the application object: its widgets need the application.
std::unique_ptr<Page> shownPage;

Page& page()
{
    if (!shownPage)
        shownPage = std::make_unique<Page>();
    return *shownPage;
}

// Times `work` once per iteration, each on the other of the two registry files, so every read meets a
// changed file; the switch itself is not timed. Returns which file the last iteration read, or -1.
template <typename Work> int alternatingRegistries(benchmark::State& state, Page& shown, Work work)
{
    if (!shown.error.isEmpty()) {
        state.SkipWithError(qPrintable(shown.error));
        return -1;
    }
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        turn = 1 - turn;
        if (!shown.useRegistry(turn)) {
            state.SkipWithError("the registry file could not be replaced");
            return -1;
        }
        state.ResumeTiming();
        work();
    }
    return turn;
}

void BM_EasyZvtPageReload(benchmark::State& state)
{
    Page& shown = page();
    const int turn = alternatingRegistries(state, shown, [&shown] {
        shown.page->reload();
        // Laid out and drawn, as the user would see it.
        QApplication::processEvents();
    });
    if (turn < 0)
        return;
    // The last reload showed the payment of the file it read.
    auto* amount = shown.page->findChild<QLabel*>(QStringLiteral("output_Betrag"));
    if (!amount || amount->text() != (turn == 0 ? QStringLiteral("1250") : QStringLiteral("990")))
        state.SkipWithError("the page does not show the registry file it read");
}
BENCHMARK(BM_EasyZvtPageReload)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

// The reads alone: the part of a reload the page cannot make cheaper.
void BM_EasyZvtRegistryRead(benchmark::State& state)
{
    Page& shown = page();
    alternatingRegistries(state, shown, [&shown] {
        shown.fixture.easyzvt->readRegInput();
        shown.fixture.easyzvt->readRegOutput();
    });
}
BENCHMARK(BM_EasyZvtRegistryRead)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

// What the shown page costs every second when nothing changed outside it: the same reads and the activity
// flag, on a registry file that stays as it is.
void BM_EasyZvtPageCheckUnchanged(benchmark::State& state)
{
    Page& shown = page();
    if (!shown.error.isEmpty() || !shown.useRegistry(0)) {
        state.SkipWithError("no registry file to read");
        return;
    }
    KxEasyzvt& easyzvt = *shown.fixture.easyzvt;
    easyzvt.readRegInput();
    easyzvt.readRegOutput();
    for (auto _ : state) {
        easyzvt.readRegInput();
        easyzvt.readRegOutput();
        benchmark::DoNotOptimize(easyzvt.active());
    }
}
BENCHMARK(BM_EasyZvtPageCheckUnchanged)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Theme::apply(app);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shownPage.reset();
    return 0;
}
