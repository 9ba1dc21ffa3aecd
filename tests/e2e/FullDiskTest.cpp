#include "support/HttpWire.h"
#include "support/RunningApp.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>

// A disk that takes no more bytes: the stored transactions.json must stay as it was, and neither a new
// transaction nor a result may go on before it is stored. The disk is the application's own file-size
// limit (RLIMIT_FSIZE), set from here at the size of the stored list while it runs: the list stays
// readable, but every larger write of it fails. SIGXFSZ is ignored in the application, as a full disk
// sends no signal either, so such a write fails with EFBIG.
class FullDiskTest : public QObject
{
    Q_OBJECT
private slots:
    void listCannotGrow_oldListKeptAndResultHeld();

private:
    // The application with cash payments in simulation mode and one cash device, CG1; its standard output
    // and error both go to log().
    struct App : RunningApp
    {
        [[nodiscard]] bool prepareAndLaunch()
        {
            process().setProcessChannelMode(QProcess::MergedChannels);
            process().setChildProcessModifier([] { ::signal(SIGXFSZ, SIG_IGN); });
            return writePreferences(R"("cashguard_sim_mode": true)") &&
                   writeDocument(QStringLiteral("cg_devices.json"),
                                 R"({"all":[{"id":"CG1","name":"Kasse","cId":"C1"}]})") &&
                   launch();
        }
        QString listFile() const { return path("Documents/transactions.json"); }
        // No file of the application may grow beyond `bytes`; RLIM_INFINITY lifts the limit.
        bool limitFileSize(rlim_t bytes) const
        {
            rlimit limit = {};
            if (::prlimit(static_cast<pid_t>(pid()), RLIMIT_FSIZE, nullptr, &limit) != 0)
                return false;
            limit.rlim_cur = std::min(bytes, limit.rlim_max);
            return ::prlimit(static_cast<pid_t>(pid()), RLIMIT_FSIZE, &limit, nullptr) == 0;
        }
        // The end of the log, for a failure message (a long message is cut short).
        QByteArray logTail() { return log().right(900); }
        QJsonObject status(const QByteArray& id)
        {
            return post(port(), "/CG1/transaction_status", "{\"type\":\"payment\",\"id\":\"" + id + "\"}");
        }
        QString startPayment(const QByteArray& id)
        {
            return post(port(), "/CG1/transaction_start", "{\"type\":\"payment\",\"price\":500,\"id\":\"" + id + "\"}")
                .value(QStringLiteral("status"))
                .toString();
        }
        // The stored transaction started with the POS's `id`; empty when the list file has none.
        QJsonObject stored(const QString& id) const
        {
            const QJsonArray all =
                QJsonDocument::fromJson(readAllFrom(listFile())).object().value(QStringLiteral("all")).toArray();
            for (const QJsonValue& entry : all) {
                const QJsonObject transaction = entry.toObject();
                if (transaction.value(QStringLiteral("startRequest")).toObject().value(QStringLiteral("id")) == id)
                    return transaction;
            }
            return {};
        }
        // The list file and whatever else lies beside it under its name (a temporary file left behind).
        QStringList listFiles() const
        {
            return QDir(path("Documents")).entryList({QStringLiteral("transactions.json*")}, QDir::Files);
        }
    };
};

void FullDiskTest::listCannotGrow_oldListKeptAndResultHeld()
{
    App app;
    QVERIFY2(app.prepareAndLaunch(), qPrintable(app.lastError()));
    QVERIFY(!postWhenUp(app.port(), "/CG1/transaction_status", R"({"type":"payment","id":"none"})").isEmpty());
    QCOMPARE(app.startPayment("P1"), QStringLiteral("success"));
    const QJsonObject first =
        waitForFinalStatus(app.port(), "/CG1/transaction_status", R"({"type":"payment","id":"P1"})");
    QCOMPARE(first.value(QStringLiteral("status")).toString(), QStringLiteral("success"));
    app.runFor(500);
    const QByteArray withFirst = readAllFrom(app.listFile());
    QVERIFY2(app.stored(QStringLiteral("P1")).contains(QStringLiteral("finalStatusResponse")), withFirst.constData());

    // A new transaction that cannot be stored leaves the old list as it was and does not reach its device.
    QVERIFY(app.limitFileSize(withFirst.size()));
    qsizetype mark = app.log().size();
    QCOMPARE(app.startPayment("P2"), QStringLiteral("success"));
    app.runFor(3500);
    QVERIFY2(app.log().mid(mark).contains("save(): writing file transactions.json failed: "),
             app.logTail().constData());
    QVERIFY2(app.log().mid(mark).contains("transactions.json could not be written; retrying in a second"),
             app.logTail().constData());
    QVERIFY(!app.log().mid(mark).contains("_finalizePendingCashGuardTransaction()"));
    QCOMPARE(readAllFrom(app.listFile()), withFirst);
    QCOMPARE(app.listFiles(), QStringList{QStringLiteral("transactions.json")});
    QCOMPARE(app.status("P2").value(QStringLiteral("status")).toString(), QStringLiteral("pending"));

    // With room again, the retry stores it and its device starts; its result then waits for room in turn.
    QVERIFY(app.limitFileSize(RLIM_INFINITY));
    QElapsedTimer waiting;
    waiting.start();
    while (app.stored(QStringLiteral("P2")).isEmpty() && waiting.elapsed() < 5000)
        QTest::qWait(20);
    const QByteArray withSecond = readAllFrom(app.listFile());
    QVERIFY(app.limitFileSize(withSecond.size()));
    QVERIFY2(!app.stored(QStringLiteral("P2")).isEmpty(), withSecond.constData());
    QVERIFY(!app.stored(QStringLiteral("P2")).contains(QStringLiteral("finalStatusResponse")));
    mark = app.log().size();
    app.runFor(4000);
    QVERIFY2(app.log().mid(mark).contains("_finalizePendingCashGuardTransaction()"), app.logTail().constData());
    QVERIFY2(app.log().mid(mark).contains("transactions.json could not be written; retrying in a second"),
             app.logTail().constData());
    QCOMPARE(readAllFrom(app.listFile()), withSecond);
    QCOMPARE(app.status("P2").value(QStringLiteral("status")).toString(), QStringLiteral("pending"));

    // Once the disk takes it, the result is stored and answered.
    QVERIFY(app.limitFileSize(RLIM_INFINITY));
    const QJsonObject second =
        waitForFinalStatus(app.port(), "/CG1/transaction_status", R"({"type":"payment","id":"P2"})");
    QVERIFY2(second.value(QStringLiteral("status")).toString() != QLatin1String("pending"), app.logTail().constData());
    const QJsonObject result = app.stored(QStringLiteral("P2")).value(QStringLiteral("finalStatusResponse")).toObject();
    QCOMPARE(result.value(QStringLiteral("status")), second.value(QStringLiteral("status")));
    QVERIFY(!app.stored(QStringLiteral("P1")).isEmpty());
    QCOMPARE(app.listFiles(), QStringList{QStringLiteral("transactions.json")});
}

QTEST_GUILESS_MAIN(FullDiskTest)
#include "FullDiskTest.moc"
