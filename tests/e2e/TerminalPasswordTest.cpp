#include "support/HttpWire.h"
#include "support/RunningApp.h"
#include "support/TestFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#include <wincred.h>
#endif

// A terminal password found in the user's own "ec_terminals.json" (an older file, a hand edit). Every start
// of the real binary must come up and hand easyZVT that password. Without a secret service the password
// stays in the file, so that the next start still has it; a start with a secret service (a real
// gnome-keyring: this test also runs under scripts/with-keyring.sh) moves it there and out of the file.
// Under Windows the secret service is the Credential Manager, there at every start.
class TerminalPasswordTest : public QObject
{
    Q_OBJECT
private slots:
    void plainTextPassword_reachesEasyZvtOnEveryStart_data();
    void plainTextPassword_reachesEasyZvtOnEveryStart();

private:
    static constexpr char password[] = "Pw-4711-q9";
    static QJsonValue filePassword(const RunningApp& app, const QString& terminalId);
    [[nodiscard]] static bool setRegistryPassword(const RunningApp& app, const QString& value);
};

using namespace Qt::Literals::StringLiterals;

namespace {
const QString zvtKey = QStringLiteral("SOFTWARE\\Gub\\Zvt");
const QByteArray stayInFileLog = "EcTerminalService: restorePasswords(): no secret store keeps passwords across a "
                                 "restart; 1 terminal password(s) stay in ec_terminals.json until one is available";
} // namespace

QJsonValue TerminalPasswordTest::filePassword(const RunningApp& app, const QString& terminalId)
{
    const QJsonArray all = QJsonDocument::fromJson(readAllFrom(app.path(u"Documents/ec_terminals.json"_s)))
                               .object()
                               .value(u"all")
                               .toArray();
    for (const QJsonValue& terminal : all)
        if (terminal.toObject().value(QStringLiteral("terminalId")) == terminalId)
            return terminal.toObject().value(QStringLiteral("password"));
    return {};
}

// Sets easyZVT's "Passwort" while nothing runs, so that each payment shows what it handed over itself.
bool TerminalPasswordTest::setRegistryPassword(const RunningApp& app, const QString& value)
{
#ifdef Q_OS_WIN
    Q_UNUSED(app);
    QSettings key(u"HKEY_CURRENT_USER\\"_s + zvtKey, QSettings::NativeFormat);
    key.setValue(QStringLiteral("Passwort"), value);
    key.sync();
    return key.status() == QSettings::NoError;
#endif
    const QString path = app.path("data/kx_registry/registry.json");
    QJsonObject root = QJsonDocument::fromJson(readAllFrom(path)).object();
    QJsonObject hive = root.value(QStringLiteral("HKEY_CURRENT_USER")).toObject();
    if (!hive.contains(zvtKey))
        return false;
    QJsonObject values = hive.value(zvtKey).toObject();
    values.insert(QStringLiteral("Passwort"), QJsonObject{{u"type"_s, u"REG_SZ"_s}, {u"data"_s, value}});
    hive.insert(zvtKey, values);
    root.insert(QStringLiteral("HKEY_CURRENT_USER"), hive);
    return writeFile(path, QJsonDocument(root).toJson());
}

void TerminalPasswordTest::plainTextPassword_reachesEasyZvtOnEveryStart_data()
{
    QTest::addColumn<QList<bool>>("secretServiceAtStart");
#ifdef Q_OS_WIN
    QTest::newRow("Credential Manager") << QList<bool>{true, true, true};
    return;
#endif
    if (qEnvironmentVariableIntValue("KX_SECRET_SERVICE") == 1)
        QTest::newRow("keyring from the second start") << QList<bool>{false, true, true};
    else
        QTest::newRow("no secret service") << QList<bool>{false, false, false};
}

void TerminalPasswordTest::plainTextPassword_reachesEasyZvtOnEveryStart()
{
    QFETCH(QList<bool>, secretServiceAtStart);
    RunningApp app;
    QVERIFY2(app.installEasyZvtStandin(), qPrintable(app.lastError()));
    const quint16 port = app.port();
    QVERIFY(app.writePreferences());
    QVERIFY(app.writeDocument(QStringLiteral("ec_terminals.json"),
                              R"({"all":[{"terminalId":"T1","name":"Counter","ip":"192.0.2.10","password":")" +
                                  QByteArray(password) + R"("},{"terminalId":"T2","name":"Bar","ip":"192.0.2.11"}]})"));
    app.setEnvironmentVariable(QStringLiteral("KX_STANDIN_WORK_MS"), QStringLiteral("800"));

    bool keptBySecretService = false;
    for (qsizetype start = 0; start < secretServiceAtStart.size(); ++start) {
        const bool secretService = secretServiceAtStart.at(start);
        keptBySecretService = keptBySecretService || secretService;
        const QByteArray paymentId = "P" + QByteArray::number(start + 1);
        QVERIFY(setRegistryPassword(app, QStringLiteral("not handed over")));

        if (secretService)
            app.setEnvironmentVariable(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                                       qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
        else
            app.removeEnvironmentVariable(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        QVERIFY2(app.start(), qPrintable(QStringLiteral("start %1: ").arg(start + 1) + app.lastError()));
        QCOMPARE(post(port, "/T1/transaction_start",
                      R"({"id":")" + paymentId + R"(","price":990,"type":"payment","cashPoint":1})")
                     .value(QStringLiteral("status"))
                     .toString(),
                 QStringLiteral("success"));
        const QJsonObject status =
            waitForFinalStatus(port, "/T1/transaction_status", R"({"id":")" + paymentId + R"(","type":"payment"})");
        QCOMPARE(status.value(QStringLiteral("status")).toString(), QStringLiteral("success"));
        QCOMPARE(app.registryValue(zvtKey, QStringLiteral("Passwort")).toString(), QString::fromLatin1(password));

        // Only a secret service takes the password out of the file; the other terminal has none to write.
        const QJsonValue inFile = keptBySecretService ? QJsonValue(QString()) : QJsonValue(QLatin1String(password));
        QTRY_COMPARE_WITH_TIMEOUT(filePassword(app, QStringLiteral("T1")), inFile, 5000);
        QVERIFY(filePassword(app, QStringLiteral("T2")).toString().isEmpty());
#ifdef Q_OS_WIN
        // The Credential Manager holds it, under the program's name and the terminal's identifier: an entry
        // "T1" alone could be any program's.
        PCREDENTIALW credential = nullptr;
        QVERIFY(!CredReadW(L"T1", CRED_TYPE_GENERIC, 0, &credential));
        QVERIFY(CredReadW(L"kx_storeapp/T1", CRED_TYPE_GENERIC, 0, &credential));
        const QByteArray blob(reinterpret_cast<const char*>(credential->CredentialBlob),
                              qsizetype(credential->CredentialBlobSize));
        CredFree(credential);
        QCOMPARE(blob, QByteArray(password));
#endif

        QCOMPARE(app.process().state(), QProcess::Running);
        app.process().kill();
        QVERIFY(app.process().waitForFinished());
        const QByteArray log = app.log();
        QCOMPARE(log.count(stayInFileLog), secretService ? 0 : 1);
        QVERIFY2(!log.contains(password), "a password reached the log");
    }
}

QTEST_GUILESS_MAIN(TerminalPasswordTest)
#include "TerminalPasswordTest.moc"
