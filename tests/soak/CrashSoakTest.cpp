#include "support/HttpWire.h"
#include "support/RunningApp.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTest>

#include <map>

// Kills the application at random moments while a POS runs card payments (easyZVT stand-in) and cash
// payments (simulation), and restarts it. After every kill the list files must parse, and every final
// result the POS has been given must be stored with that result: a crash may interrupt a payment, but
// never lose one the till has already booked.
class CrashSoakTest : public QObject
{
    Q_OBJECT
private slots:
    void killedAtRandomMoments_keepsEveryAnsweredResult();
};

namespace {
struct Answered
{
    QString status;
    qint64 transactionId = 0;
};

QJsonObject parsedListFile(const QString& path, QString& problem)
{
    if (!QFile::exists(path))
        return QJsonObject{{QStringLiteral("all"), QJsonArray()}};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(readAllFrom(path), &error);
    // A list file is created as "{}" before its first save.
    const QJsonValue all = document.object().value(QStringLiteral("all"));
    if (error.error != QJsonParseError::NoError || !document.isObject() || !(all.isArray() || all.isUndefined()))
        problem = path + QStringLiteral(" does not parse: ") + error.errorString() + QStringLiteral(": ") +
                  QString::fromUtf8(readAllFrom(path).left(200));
    return document.object();
}

// What the POS has been told and is not found so in the stored list.
QStringList missingResults(const QJsonObject& list, const std::map<QString, Answered>& answered)
{
    std::map<QString, QJsonObject> storedById;
    for (const QJsonValue& transaction : list.value(QStringLiteral("all")).toArray())
        storedById[transaction[QStringLiteral("startRequest")][QStringLiteral("id")].toString()] =
            transaction[QStringLiteral("finalStatusResponse")].toObject();
    QStringList missing;
    for (const auto& [id, result] : answered) {
        const auto found = storedById.find(id);
        if (found == storedById.end() || found->second.value(QStringLiteral("status")).toString() != result.status ||
            found->second.value(QStringLiteral("transactionId")).toInteger() != result.transactionId)
            missing << QStringLiteral("%1 (answered %2 %3, stored %4)")
                           .arg(id, result.status)
                           .arg(result.transactionId)
                           .arg(found == storedById.end()
                                    ? QStringLiteral("nothing")
                                    : QString::fromUtf8(QJsonDocument(found->second).toJson(QJsonDocument::Compact)));
    }
    return missing;
}
} // namespace

void CrashSoakTest::killedAtRandomMoments_keepsEveryAnsweredResult()
{
    const int kills =
        qEnvironmentVariableIsSet("KX_CRASH_SOAK_KILLS") ? qEnvironmentVariableIntValue("KX_CRASH_SOAK_KILLS") : 50;
    const quint32 seed = qEnvironmentVariableIsSet("KX_CRASH_SOAK_SEED")
                             ? qEnvironmentVariableIntValue("KX_CRASH_SOAK_SEED")
                             : QRandomGenerator::system()->generate();
    qInfo("%d kills, seed %u (KX_CRASH_SOAK_SEED repeats a run)", kills, seed);
    QRandomGenerator random(seed);

    RunningApp app;
    const quint16 port = app.port();
    QVERIFY2(app.installEasyZvtStandin(), qPrintable(app.lastError()));
    QVERIFY(app.writePreferences(R"("cashguard_sim_mode": true, )" + QByteArray(RunningApp::englishTexts)));
    QVERIFY(app.writeDocument(QStringLiteral("ec_terminals.json"),
                              R"({"all":[{"terminalId":"T1","name":"Counter","ip":"192.0.2.10"}]})"));
    QVERIFY(
        app.writeDocument(QStringLiteral("cg_devices.json"), R"({"all":[{"id":"CG1","name":"Drawer","cId":"C1"}]})"));
    app.setEnvironmentVariable(QStringLiteral("KX_STANDIN_WORK_MS"), QStringLiteral("300"));
    app.setEnvironmentVariable(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false"));
    app.process().setProcessChannelMode(QProcess::ForwardedErrorChannel);

    std::map<QString, Answered> answered;
    int cardResults = 0;
    int cashResults = 0;
    int nextId = 0;
    int lostFromQueue = 0;
    std::map<QString, int> startRefusals;
    QString current; // the payment the POS waits for; it keeps asking across restarts
    QByteArray currentDevice;
    for (int kill = 0; kill < kills; ++kill) {
        // What is kept is the services' work; without a window each of the many starts is lighter.
        QVERIFY2(app.launch({QStringLiteral("--headless")}), qPrintable(app.lastError()));
        QElapsedTimer alive;
        alive.start();
        const qint64 killAfterMs = 50 + random.bounded(4000);

        bool up = false;
        while (alive.elapsed() < killAfterMs) {
            if (current.isEmpty()) {
                currentDevice = (nextId % 2 == 0) ? "T1" : "CG1";
                const QString id = QStringLiteral("S%1").arg(nextId++);
                const QJsonObject started =
                    post(port, "/" + currentDevice + "/transaction_start",
                         "{\"price\":500,\"type\":\"payment\",\"cashPoint\":1,\"id\":\"" + id.toUtf8() + "\"}");
                if (started.value(QStringLiteral("status")).toString() == QLatin1String("success"))
                    current = id;
                else if (!started.isEmpty())
                    ++startRefusals[started.value(QStringLiteral("message")).toString()];
                up = up || !started.isEmpty();
            } else {
                const QJsonObject status = post(port, "/" + currentDevice + "/transaction_status",
                                                "{\"type\":\"payment\",\"id\":\"" + current.toUtf8() + "\"}");
                up = up || !status.isEmpty();
                const QString state = status.value(QStringLiteral("status")).toString();
                if (state == QLatin1String("error") && status.value(QStringLiteral("transactionId")).toInteger() == 0 &&
                    status.value(QStringLiteral("message")).toString() == QLatin1String("Transaction not found")) {
                    // Killed while the request still waited in the queue: nothing was started or charged.
                    ++lostFromQueue;
                    current.clear();
                } else if (state == QLatin1String("success") || state == QLatin1String("error")) {
                    answered[current] = {state, status.value(QStringLiteral("transactionId")).toInteger()};
                    ++(currentDevice == "T1" ? cardResults : cashResults);
                    current.clear();
                }
            }
            QTest::qWait(up ? 50 : 10);
        }
        app.process().kill();
        // A killed process is gone at once, but under AddressSanitizer on a busy machine the system takes its
        // time to tear down the mappings.
        QVERIFY(app.process().waitForFinished(30000));

        QString problem;
        const QJsonObject transactions = parsedListFile(app.path("Documents/transactions.json"), problem);
        parsedListFile(app.path("Documents/ec_terminals.json"), problem);
        parsedListFile(app.path("Documents/cg_devices.json"), problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QStringList missing = missingResults(transactions, answered);
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("after kill %1, answered but not stored: %2")
                                                   .arg(kill + 1)
                                                   .arg(missing.join(QLatin1Char(' ')))));
        const QStringList asideFiles = QDir(app.path("Documents")).entryList({QStringLiteral("*.unreadable-*")});
        QVERIFY2(asideFiles.isEmpty(), qPrintable(asideFiles.join(QLatin1Char(' '))));
    }
    qInfo("%d kills: %zu results answered and kept (%d card, %d cash); %d requests still queued at a kill", kills,
          answered.size(), cardResults, cashResults, lostFromQueue);
    for (const auto& [message, count] : startRefusals)
        qInfo("start refused %d times: %s", count, qPrintable(message));
    // A soak whose payments never finished would prove nothing.
    if (kills >= 20) {
        QVERIFY(cardResults > 0);
        QVERIFY(cashResults > 0);
    }
}

QTEST_GUILESS_MAIN(CrashSoakTest)
#include "CrashSoakTest.moc"
