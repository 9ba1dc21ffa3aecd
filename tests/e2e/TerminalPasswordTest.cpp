#include "AppProcess.h"

#include <QRegularExpression>

// A terminal password found in the user's own "ec_terminals.json" (an older file, a hand edit). Every start
// of the real binary must come up and hand easyZVT that password. Without a secret service the password
// stays in the file, so that the next start still has it; a start with a secret service (a real
// gnome-keyring: this test also runs under scripts/with-keyring.sh) moves it there and out of the file.
class TerminalPasswordTest : public QObject
{
    Q_OBJECT
private slots:
    void plainTextPassword_reachesEasyZvtOnEveryStart_data();
    void plainTextPassword_reachesEasyZvtOnEveryStart();

private:
    static constexpr char password[] = "Pw-4711-q9";
    static QJsonValue filePassword(const AppHome& home, const QString& terminalId);
    static void setRegistryPassword(const AppHome& home, const QString& value);
};

namespace {
const QString zvtKey = QStringLiteral("SOFTWARE\\Gub\\Zvt");
const QByteArray stayInFileLog = "EcTerminalService: restorePasswords(): no secret store keeps passwords across a "
                                 "restart; 1 terminal password(s) stay in ec_terminals.json until one is available";
} // namespace

QJsonValue TerminalPasswordTest::filePassword(const AppHome& home, const QString& terminalId)
{
    const QJsonArray all =
        QJsonDocument::fromJson(readAllFrom(home.path("Documents/ec_terminals.json"))).object().value("all").toArray();
    for (const QJsonValue& terminal : all)
        if (terminal.toObject().value(QStringLiteral("terminalId")) == terminalId)
            return terminal.toObject().value(QStringLiteral("password"));
    return {};
}

// Sets easyZVT's "Passwort" while nothing runs, so that each payment shows what it handed over itself.
void TerminalPasswordTest::setRegistryPassword(const AppHome& home, const QString& value)
{
    const QString path = home.path("data/kx_registry/registry.json");
    QJsonObject root = QJsonDocument::fromJson(readAllFrom(path)).object();
    QJsonObject hive = root.value(QStringLiteral("HKEY_CURRENT_USER")).toObject();
    QVERIFY(hive.contains(zvtKey));
    QJsonObject values = hive.value(zvtKey).toObject();
    values.insert(QStringLiteral("Passwort"), QJsonObject{{"type", "REG_SZ"}, {"data", value}});
    hive.insert(zvtKey, values);
    root.insert(QStringLiteral("HKEY_CURRENT_USER"), hive);
    writeFile(path, QJsonDocument(root).toJson());
}

void TerminalPasswordTest::plainTextPassword_reachesEasyZvtOnEveryStart_data()
{
    QTest::addColumn<QList<bool>>("secretServiceAtStart");
    if (qEnvironmentVariableIntValue("KX_SECRET_SERVICE") == 1)
        QTest::newRow("keyring from the second start") << QList<bool>{false, true, true};
    else
        QTest::newRow("no secret service") << QList<bool>{false, false, false};
}

void TerminalPasswordTest::plainTextPassword_reachesEasyZvtOnEveryStart()
{
    QFETCH(QList<bool>, secretServiceAtStart);
    AppHome home;
    QVERIFY(installEasyZvtStandin(home));
    const quint16 port = freePort();
    QDir().mkpath(home.path("config/kx_storeapp"));
    writeFile(home.path("config/kx_storeapp/preferences.json"), "{\"http_port\": " + QByteArray::number(port) + "}");
    writeFile(home.path("Documents/ec_terminals.json"),
              R"({"all":[{"terminalId":"T1","name":"Counter","ip":"192.0.2.10","password":")" + QByteArray(password) +
                  R"("},{"terminalId":"T2","name":"Bar","ip":"192.0.2.11"}]})");

    bool keptBySecretService = false;
    for (qsizetype start = 0; start < secretServiceAtStart.size(); ++start) {
        const bool secretService = secretServiceAtStart.at(start);
        keptBySecretService = keptBySecretService || secretService;
        const QByteArray paymentId = "P" + QByteArray::number(start + 1);
        setRegistryPassword(home, QStringLiteral("not handed over"));

        QProcessEnvironment environment = home.environment();
        environment.insert(QStringLiteral("KX_STANDIN_WORK_MS"), QStringLiteral("800"));
        if (secretService)
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                               qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
        QProcess app;
        QByteArray log;
        QVERIFY2(startServing(app, environment, port, &log), qPrintable("start " + QString::number(start + 1)));
        QCOMPARE(post(port, "/T1/transaction_start",
                      R"({"id":")" + paymentId + R"(","price":990,"type":"payment","cashPoint":1})")
                     .value(QStringLiteral("status"))
                     .toString(),
                 QStringLiteral("success"));
        const QJsonObject status =
            waitForFinalStatus(port, "/T1/transaction_status", R"({"id":")" + paymentId + R"(","type":"payment"})");
        QCOMPARE(status.value(QStringLiteral("status")).toString(), QStringLiteral("success"));
        QCOMPARE(registryValue(home, zvtKey, QStringLiteral("Passwort")).toString(), QString::fromLatin1(password));

        // Only a secret service takes the password out of the file; the other terminal has none to write.
        const QJsonValue inFile = keptBySecretService ? QJsonValue(QString()) : QJsonValue(QLatin1String(password));
        QTRY_COMPARE_WITH_TIMEOUT(filePassword(home, QStringLiteral("T1")), inFile, 5000);
        QVERIFY(filePassword(home, QStringLiteral("T2")).toString().isEmpty());

        QCOMPARE(app.state(), QProcess::Running);
        app.kill();
        QVERIFY(app.waitForFinished());
        log += app.readAllStandardError();
        QCOMPARE(log.count(stayInFileLog), secretService ? 0 : 1);
        QVERIFY2(!log.contains(password), "a password reached the log");
    }
}

QTEST_GUILESS_MAIN(TerminalPasswordTest)
#include "TerminalPasswordTest.moc"
