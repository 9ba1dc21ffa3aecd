/*
 * Checks that guarded() hands a result, a plain completion or an exception to its caller while the
 * owner lives, and reports the owner gone otherwise. A test starts a wait on a WaitingOwner, may
 * destroy the owner, lets the operation end, and then waits for the returned task to be ready. The
 * list `taken` belongs to the test, not to the owner, so it can still be read afterwards.
 */
#include "Announcer.h"
#include "WaitingOwner.h"

#include "async/Guarded.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QPromise>
#include <QTest>

#include <chrono>
#include <memory>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {
// An operation the test finishes when it likes: by a word from `announcer`, or by filling `promise`.
QCoro::Task<QString> heard(Announcer* announcer)
{
    // A signal is not remembered, so one emitted before this wait begins is missed; finish() has
    // to follow startTaking().
    auto hearing = qCoro(announcer, &Announcer::said);
    const QString text = co_await hearing;
    co_return text;
}

// Completes without suspending, so the task is ready before anyone awaits it.
QCoro::Task<QString> alreadyThere()
{
    co_return QStringLiteral("ready");
}

QCoro::Task<> shortPause()
{
    QCoro::Task<> sleeping = QCoro::sleepFor(20ms);
    co_await sleeping;
}

// Throws after a pause, not at once, so the caller has its task back and can destroy the owner
// before the exception arises.
QCoro::Task<QString> failing()
{
    QCoro::Task<> sleeping = QCoro::sleepFor(20ms);
    co_await sleeping;
    throw std::runtime_error("failed");
}

// The kinds of operation the services await, started one way each and finished by finish().
struct Operation
{
    Announcer announcer;
    QPromise<QString> promise;

    // The returned task may wait on members of this object, so the Operation must outlive that
    // wait. A kind that matches none of the names tested is treated as a signal wait.
    QCoro::Task<> startTaking(QString kind, WaitingOwner* owner, QStringList* taken)
    {
        if (kind == QLatin1String("task"))
            return owner->take(heard(&announcer), taken);
        if (kind == QLatin1String("finished task"))
            return owner->take(alreadyThere(), taken);
        if (kind == QLatin1String("future")) {
            promise.start();
            return owner->take(promise.future(), taken);
        }
        return owner->take(qCoro(&announcer, &Announcer::said), taken);
    }

    // Serves both sources whatever the kind, so tests need not tell them apart; the result goes in
    // before the promise is finished, which ends the future.
    void finish(const QString& value)
    {
        emit announcer.said(value);
        promise.addResult(value);
        promise.finish();
    }
};
} // namespace

class GuardedTest : public QObject
{
    Q_OBJECT

private slots:
    void ownerLives_givesTheResult_data();
    void ownerLives_givesTheResult();
    void ownerDestroyedWhileWaiting_givesOwnerGone_data();
    void ownerDestroyedWhileWaiting_givesOwnerGone();
    void voidOperation_tellsWhetherOwnerLives_data();
    void voidOperation_tellsWhetherOwnerLives();
    void exception_reachesOnlyALivingOwner_data();
    void exception_reachesOnlyALivingOwner();

private:
    static void addKinds();
};

void GuardedTest::addKinds()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"task", "future", "signal"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void GuardedTest::ownerLives_givesTheResult_data()
{
    addKinds();
    // Added for this test alone: an operation that is already complete leaves no wait during which
    // the owner could be destroyed.
    QTest::newRow("finished task") << QStringLiteral("finished task");
}

void GuardedTest::ownerLives_givesTheResult()
{
    QFETCH(QString, kind);
    Operation operation;
    WaitingOwner owner;
    QStringList taken;
    QCoro::Task<> taking = operation.startTaking(kind, &owner, &taken);
    if (kind != QLatin1String("finished task")) {
        // Runs the event loop to show that nothing is delivered before finish().
        QTest::qWait(10);
        QVERIFY(taken.isEmpty());
        operation.finish(QStringLiteral("ready"));
    }

    QTRY_VERIFY(taking.isReady());
    QCOMPARE(taken, QStringList{QStringLiteral("ready #1")});
}

void GuardedTest::ownerDestroyedWhileWaiting_givesOwnerGone_data()
{
    addKinds();
}

void GuardedTest::ownerDestroyedWhileWaiting_givesOwnerGone()
{
    QFETCH(QString, kind);
    Operation operation;
    auto owner = std::make_unique<WaitingOwner>();
    QStringList taken;
    QCoro::Task<> taking = operation.startTaking(kind, owner.get(), &taken);
    QTest::qWait(10);
    // Must come before finish(): guarded() looks at its owner pointer when the operation ends,
    // finds it null and drops the value "late".
    owner.reset();
    operation.finish(QStringLiteral("late"));

    // The caller's frame finishes too (nothing is left suspended), without a word of its own.
    QTRY_VERIFY(taking.isReady());
    QVERIFY2(taken.isEmpty(), qPrintable(taken.join(QLatin1Char(','))));
}

void GuardedTest::voidOperation_tellsWhetherOwnerLives_data()
{
    QTest::addColumn<bool>("destroyOwner");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("owner lives") << false << QStringList{QStringLiteral("done")};
    QTest::newRow("owner destroyed") << true << QStringList{};
}

void GuardedTest::voidOperation_tellsWhetherOwnerLives()
{
    QFETCH(bool, destroyOwner);
    QFETCH(QStringList, expected);
    auto owner = std::make_unique<WaitingOwner>();
    QStringList taken;
    // The 20 ms pause suspends the call, so the owner can be destroyed below before the operation
    // ends.
    QCoro::Task<> taking = owner->take(shortPause(), &taken);
    if (destroyOwner)
        owner.reset();

    QTRY_VERIFY(taking.isReady());
    QCOMPARE(taken, expected);
}

void GuardedTest::exception_reachesOnlyALivingOwner_data()
{
    QTest::addColumn<bool>("destroyOwner");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("owner lives") << false << QStringList{QStringLiteral("thrown")};
    QTest::newRow("owner destroyed") << true << QStringList{};
}

void GuardedTest::exception_reachesOnlyALivingOwner()
{
    QFETCH(bool, destroyOwner);
    QFETCH(QStringList, expected);
    auto owner = std::make_unique<WaitingOwner>();
    QStringList taken;
    // With the owner gone, guarded() catches the exception and returns an empty optional, so
    // "thrown" is not expected in the list.
    QCoro::Task<> taking = owner->takeOrCatch(failing(), &taken);
    if (destroyOwner)
        owner.reset();

    QTRY_VERIFY(taking.isReady());
    QCOMPARE(taken, expected);
}

QTEST_GUILESS_MAIN(GuardedTest)
#include "GuardedTest.moc"
