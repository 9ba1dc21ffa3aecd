#include "support/CashGuardStandin.h"
#include "support/HttpWire.h"
#include "support/RunningApp.h"
#include "support/TestFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTest>

// A card payment through the easyZVT stand-in and a cash payment through the CashGuard server stand-in,
// then the program is ended as its user ends it and started again: the POS still gets both results, the
// refunds find their payments, and the list file is the one that was written before.
class RestartTest : public QObject
{
    Q_OBJECT
private slots:
    void closeAndStartAgain_keepsTheStoredTransactions();

private:
    static HttpAnswer status(quint16 port, const QByteArray& path, const QByteArray& id, const QByteArray& type)
    {
        return exchange(port, postRequest(path, "{\"id\":\"" + id + "\",\"type\":\"" + type + "\"}"));
    }
    // Each transaction of the list file as "id type: final status", sorted.
    static QStringList storedResults(const QByteArray& file)
    {
        QStringList results;
        const QJsonArray all = QJsonDocument::fromJson(file).object().value(QStringLiteral("all")).toArray();
        for (const QJsonValue& transaction : all) {
            const QJsonValue request = transaction[QStringLiteral("startRequest")];
            results << request[QStringLiteral("id")].toString() + QLatin1Char(' ') +
                           request[QStringLiteral("type")].toString() + QStringLiteral(": ") +
                           transaction[QStringLiteral("finalStatusResponse")][QStringLiteral("status")].toString();
        }
        results.sort();
        return results;
    }
};

void RestartTest::closeAndStartAgain_keepsTheStoredTransactions()
{
    CashGuardStandin cashGuard;
    QVERIFY2(cashGuard.port != 0, "the CashGuard stand-in did not start");
    RunningApp app;
    const quint16 port = app.port();
    QVERIFY2(app.installEasyZvtStandin(), qPrintable(app.lastError()));
    // The CashGuard settings are stored as a JSON text inside the preferences' JSON.
    const QByteArray cashGuardConfig = R"({\"server\":\"127.0.0.1\",\"port\":)" + QByteArray::number(cashGuard.port) +
                                       R"(,\"path\":\"/CashGuardWebAPI\",\"username\":\"user\"})";
    QVERIFY(app.writePreferences("\"cashguard_config\": \"" + cashGuardConfig + "\", " + RunningApp::englishTexts));
    QVERIFY(app.writeDocument(QStringLiteral("ec_terminals.json"),
                              R"({"all":[{"terminalId":"T1","name":"Counter","ip":"192.0.2.10","kasseDruck":true}]})"));
    QVERIFY(
        app.writeDocument(QStringLiteral("cg_devices.json"), R"({"all":[{"id":"CG1","name":"Kasse","cId":"C1"}]})"));
    app.setEnvironmentVariables(
        {QStringLiteral("KX_STANDIN_RECEIPT_NUMBER=812"), QStringLiteral("KX_STANDIN_WORK_MS=800")});
#ifdef Q_OS_WIN
    // Closed through its window, as by its close button: that needs Qt's Windows platform (an X display
    // under Wine) rather than the offscreen one, which has no window to close.
    app.setEnvironmentVariable(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("windows"));
#endif
    QVERIFY2(app.start(), qPrintable(app.lastError()));

    QCOMPARE(post(port, "/T1/transaction_start", R"({"id":"P1","price":1250,"type":"payment","cashPoint":1})")
                 .value(QStringLiteral("status"))
                 .toString(),
             QStringLiteral("success"));
    QCOMPARE(waitForFinalStatus(port, "/T1/transaction_status", R"({"id":"P1","type":"payment"})")
                 .value(QStringLiteral("transactionId"))
                 .toInt(),
             812);
    QCOMPARE(post(port, "/CG1/transaction_start", R"({"id":"K1","price":500,"type":"payment","cashPoint":1})")
                 .value(QStringLiteral("status"))
                 .toString(),
             QStringLiteral("success"));
    QCOMPARE(waitForFinalStatus(port, "/CG1/transaction_status", R"({"id":"K1","type":"payment"})")
                 .value(QStringLiteral("status"))
                 .toString(),
             QStringLiteral("success"));
    const QByteArray cardAnswer = status(port, "/T1/transaction_status", "P1", "payment").body;
    const QByteArray cashAnswer = status(port, "/CG1/transaction_status", "K1", "payment").body;
    const QString listFile = app.path("Documents/transactions.json");

#ifdef Q_OS_WIN
    // QProcess posts WM_CLOSE to the program's windows, which is what their close button sends.
    app.process().terminate();
    QVERIFY2(app.process().waitForFinished(15000), "the program did not end when its window was closed");
    QCOMPARE(app.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.process().exitCode(), 0);
    QVERIFY2(app.log().contains("AppWidget: _quit(): ending the program"), app.log().right(2000).constData());
#else
    // SIGTERM, as at the end of the session.
    app.process().terminate();
    QVERIFY(app.process().waitForFinished(15000));
#endif
    // What the program left behind when it ended.
    const QByteArray written = readAllFrom(listFile);
    QCOMPARE(storedResults(written),
             QStringList({QStringLiteral("K1 payment: success"), QStringLiteral("P1 payment: success")}));

    QVERIFY2(app.start(), qPrintable(app.lastError()));
    QCOMPARE(status(port, "/T1/transaction_status", "P1", "payment").body, cardAnswer);
    QCOMPARE(status(port, "/CG1/transaction_status", "K1", "payment").body, cashAnswer);
    // Read, not rewritten.
    QCOMPARE(readAllFrom(listFile), written);

    // Both payments are still there to be refunded, and the refunds join the same list.
    QCOMPARE(post(port, "/T1/transaction_start", R"({"id":"P1","price":1250,"type":"refund","cashPoint":1})")
                 .value(QStringLiteral("status"))
                 .toString(),
             QStringLiteral("success"));
    QCOMPARE(waitForFinalStatus(port, "/T1/transaction_status", R"({"id":"P1","type":"refund"})")
                 .value(QStringLiteral("status"))
                 .toString(),
             QStringLiteral("success"));
    QCOMPARE(app.registryValue(QStringLiteral("SOFTWARE\\Gub\\Zvt"), QStringLiteral("StornoBelegNr")).toInt(), 812);
    QCOMPARE(post(port, "/CG1/transaction_start", R"({"id":"K1","price":500,"type":"refund","cashPoint":1})")
                 .value(QStringLiteral("status"))
                 .toString(),
             QStringLiteral("success"));
    QCOMPARE(waitForFinalStatus(port, "/CG1/transaction_status", R"({"id":"K1","type":"refund"})")
                 .value(QStringLiteral("status"))
                 .toString(),
             QStringLiteral("success"));
    QCOMPARE(storedResults(readAllFrom(listFile)),
             QStringList({QStringLiteral("K1 payment: success"), QStringLiteral("K1 refund: success"),
                          QStringLiteral("P1 payment: success"), QStringLiteral("P1 refund: success")}));
    QCOMPARE(status(port, "/T1/transaction_status", "P1", "payment").body, cardAnswer);
}

QTEST_GUILESS_MAIN(RestartTest)
#include "RestartTest.moc"
