/*
 * Checks how a message bar inside a host widget replaces, times out and places its messages.
 * Showing a message while another is up closes the old one first and runs its onClosed callback,
 * and the tests count those runs to prove that each message closes once. Tests about replacement
 * or layout use a very long duration so that the timer cannot interfere; the timeout test uses a
 * very short one.
 */
#include "gui/widgets/SnackBar.h"

#include <QLabel>
#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

namespace {
// Long enough that no message times out during a test that does not wait for it.
constexpr auto neverDuringTheTest = 1h;
} // namespace

class SnackBarTest : public QObject
{
    Q_OBJECT
private slots:
    void twoMessagesInARow_firstClosesOnceSecondStays();
    void timeout_hidesAndRunsOnClosedOnce();
    void defaultDuration_isFourSeconds();
    void onClosedShowingTheNext_showsIt();
    void hostResize_keepsTheBarAtTheBottom_data();
    void hostResize_keepsTheBarAtTheBottom();
};

void SnackBarTest::twoMessagesInARow_firstClosesOnceSecondStays()
{
    QWidget host;
    host.resize(400, 300);
    auto* bar = new SnackBar({.host = &host, .duration = neverDuringTheTest});
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    int firstClosed = 0;
    int secondClosed = 0;
    QString shownWhenFirstClosed;

    bar->showSnackbarMessage(QStringLiteral("Saved"), [&] {
        ++firstClosed;
        shownWhenFirstClosed = bar->isShowing() ? bar->message() : QString();
    });
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->findChild<QLabel*>()->text(), QStringLiteral("Saved"));
    bar->showSnackbarMessage(QStringLiteral("Copied"), [&] { ++secondClosed; });

    // This count matters for the next comparison: the recorded text starts out empty, so it says
    // something only once the callback is known to have run. Nothing is waited for, so closing the
    // first message belongs to the call that shows the second.
    QCOMPARE(firstClosed, 1);
    // The first was hidden before its onClosed ran.
    QCOMPARE(shownWhenFirstClosed, QString());
    QCOMPARE(secondClosed, 0);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->message(), QStringLiteral("Copied"));
    QCOMPARE(bar->findChild<QLabel*>()->text(), QStringLiteral("Copied"));
    // Lets events run for a while, so that a delayed second close would show up in the counts.
    QTest::qWait(50);
    QCOMPARE(firstClosed, 1);
    QCOMPARE(secondClosed, 0);
}

void SnackBarTest::timeout_hidesAndRunsOnClosedOnce()
{
    QWidget host;
    host.resize(400, 300);
    auto* bar = new SnackBar({.host = &host, .duration = 20ms});
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    int closed = 0;

    bar->showSnackbarMessage(QStringLiteral("Deleted"), [&closed] { ++closed; });
    QVERIFY(bar->isShowing());

    QTRY_COMPARE(closed, 1);
    QVERIFY(!bar->isShowing());
    QVERIFY(!bar->isVisible());
    // A closed message is not closed again by the next one.
    QTest::qWait(60);
    // The callback may be left out.
    bar->showSnackbarMessage(QStringLiteral("Created"));
    QCOMPARE(closed, 1);
    // No events are processed after the call, so the 20 ms timer cannot have hidden the message
    // yet.
    QVERIFY(bar->isShowing());
}

void SnackBarTest::defaultDuration_isFourSeconds()
{
    QWidget host;
    // Declared after the host, so it is destroyed before it.
    SnackBar bar({.host = &host});

    QCOMPARE(bar.duration(), std::chrono::milliseconds(4000));
}

void SnackBarTest::onClosedShowingTheNext_showsIt()
{
    QWidget host;
    host.resize(400, 300);
    auto* bar = new SnackBar({.host = &host, .duration = neverDuringTheTest});
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    int followUpClosed = 0;

    bar->showSnackbarMessage(QStringLiteral("Saved"), [&] {
        // Runs inside the later call for "Copied", so showSnackbarMessage is entered again before
        // that outer call has finished.
        bar->showSnackbarMessage(QStringLiteral("Follow-up"), [&followUpClosed] { ++followUpClosed; });
    });
    bar->showSnackbarMessage(QStringLiteral("Copied"));

    // The follow-up shown from the first onClosed is itself replaced by "Copied", and closes once.
    QCOMPARE(followUpClosed, 1);
    QVERIFY(bar->isShowing());
    QCOMPARE(bar->message(), QStringLiteral("Copied"));
}

void SnackBarTest::hostResize_keepsTheBarAtTheBottom_data()
{
    QTest::addColumn<QSize>("newSize");
    QTest::newRow("taller and wider") << QSize(600, 500);
    QTest::newRow("smaller") << QSize(250, 180);
}

void SnackBarTest::hostResize_keepsTheBarAtTheBottom()
{
    QFETCH(QSize, newSize);
    QWidget host;
    host.resize(400, 300);
    auto* bar = new SnackBar({.host = &host, .duration = neverDuringTheTest});
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    bar->showSnackbarMessage(QStringLiteral("Saved"));
    // QRect::bottom() is the last row inside the bar, hence the -1: in a host 300 high, a bar
    // ending at row 299 has a gap of 0.
    const int gapBelow = host.height() - 1 - bar->geometry().bottom();
    const int gapBeside = host.width() - bar->width();
    QVERIFY(gapBelow >= 0);
    QVERIFY(bar->height() > 0);

    host.resize(newSize);

    // Only the first comparison polls, as the bar may follow the host's new size a little later;
    // once it has, the rest must hold at once.
    QTRY_COMPARE(host.height() - 1 - bar->geometry().bottom(), gapBelow);
    QCOMPARE(host.width() - bar->width(), gapBeside);
    // The gap beside the bar covers both sides together, so a centred bar starts at half of it: a
    // gap of 32 puts x at 16.
    QCOMPARE(bar->x() * 2, gapBeside);
    QVERIFY(bar->isVisible());
}

QTEST_MAIN(SnackBarTest)
#include "SnackBarTest.moc"
