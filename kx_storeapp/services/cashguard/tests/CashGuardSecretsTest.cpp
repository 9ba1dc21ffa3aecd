// The CashGuard password goes to the secret store only: after a whole session against the stand-in,
// with successes and failures, it is in no log line, not in the preferences file and not in the
// device list file.

#include "ServiceFixture.h"
#include "support/LogRecorder.h"

#include "kx_json/kx_json.h"

#include <QCoroTask>
#include <QLoggingCategory>
#include <QTest>

namespace {
using kx::json::Json;
} // namespace

// One long session is used on purpose, since the searches at the end are only worth something if
// saving, requests, failures and a restart have all had the chance to leave traces.
class CashGuardSecretsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Debug output is switched on so that the most detailed lines are searched too. The later
        // rule wins for categories under qt, which keeps their debug output out of the recording.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true\nqt.*.debug=false"));
        _log = std::make_unique<LogRecorder>();
    }
    void cleanupTestCase() { _log.reset(); }

    void password_neverInLogPreferencesOrDeviceFile();

private:
    std::unique_ptr<LogRecorder> _log;
};

void CashGuardSecretsTest::password_neverInLogPreferencesOrDeviceFile()
{
    const QString password = QStringLiteral("Geheim-4711!");
    StandinProcess standin({QStringLiteral("--user"), QStringLiteral("kasse"), QStringLiteral("--password"), password,
                            QStringLiteral("--payment-ms"), QStringLiteral("700")});
    QVERIFY(standin.isRunning());
    ServiceFixture fixture;
    QVERIFY(fixture.start());

    // The session: configure, add devices, watch, log in, pay, log out, meet the faults.
    fixture.useStandin(standin, "kasse");
    QCOMPARE(QCoro::waitFor(fixture.service->persistPassword(password)), SecureStore::WriteResult::stored);
    const CashGuardDevice device = fixture.addDevice("Kasse 1", "CG1");
    fixture.service->deleteDevice(fixture.addDevice("Kasse 2", "CG2"));
    std::vector<CashGuardDeviceStatus> seen;
    auto subscription = fixture.service->monitorAllDeviceStatus();
    QObject::connect(subscription.get(), &CashGuardDeviceStatusSubscription::observed, subscription.get(),
                     [&seen](const CashGuardDeviceStatusData& data) { seen.push_back(data.status()); });

    CashGuardService& service = *fixture.service;
    const QString current = QCoro::waitFor(service.getPassword());
    QVERIFY(QCoro::waitFor(service.requestLoginCG(device, current)));
    QVERIFY(QCoro::waitFor(service.requestBalanceDueCG(device, current, "T-77", 1250)));
    QTRY_VERIFY_WITH_TIMEOUT(std::count(seen.begin(), seen.end(), CashGuardDeviceStatus::paymentSuccess) > 0, 8000);
    QVERIFY(QCoro::waitFor(service.requestLogoutCG(device, current)));
    // The password is right in each round, so the failure comes from the fault alone and exercises
    // another error path and its log lines.
    for (const char* fault : {"unauthorized", "reset", "garbage"}) {
        QVERIFY(!standin.control(Json{{"fault", fault}}).is_null());
        QVERIFY(!QCoro::waitFor(service.requestLoginCG(device, current)));
    }
    // The fault has to be cleared first, or the next login would fail for that reason and not for
    // its wrong password.
    QVERIFY(!standin.control(Json{{"fault", "none"}}).is_null());
    QVERIFY(!QCoro::waitFor(service.requestLoginCG(device, QStringLiteral("wrong"))));
    subscription.reset();

    // A restart reads the password back from the secret store.
    QTRY_VERIFY(ServiceFixture::readFile(fixture.devicesPath()).contains("CG1"));
    // Only the service is replaced; the secret store of the fixture keeps its entry. The wait
    // before this makes sure that the device list is on disk.
    fixture.service.reset();
    QVERIFY(fixture.start());
    QCOMPARE(QCoro::waitFor(fixture.service->getPassword()), password);
    QVERIFY(QCoro::waitFor(fixture.service->requestLoginCG(device, password)));
    QCOMPARE(fixture.secrets.entries.value(CashGuardService::passwordKey), password);

    // Waiting for the user name proves that the preferences were written; a search in an empty
    // file would find nothing and prove nothing.
    QTRY_VERIFY(ServiceFixture::readFile(fixture.preferencesPath()).contains("kasse"));
    const QByteArray preferences = ServiceFixture::readFile(fixture.preferencesPath());
    const QByteArray devices = ServiceFixture::readFile(fixture.devicesPath());
    const QString log = _log->text();
    QVERIFY(log.count(QStringLiteral("CashGuardService: ")) >= 5); // the session was logged
    QVERIFY(log.contains(QStringLiteral("failed")));               // failures included

    // This is the form that HTTP Basic authentication sends. The six bytes of the user name and
    // colon fill whole Base64 groups, so here the encoded password appears unchanged at the end;
    // with another name length it would not, so both forms are searched.
    const QByteArray credentials = (QStringLiteral("kasse:") + password).toUtf8().toBase64();
    for (const QByteArray& secret : {password.toUtf8(), password.toUtf8().toBase64(), credentials}) {
        QVERIFY2(!log.contains(QString::fromUtf8(secret)), secret.constData());
        QVERIFY2(!preferences.contains(secret), secret.constData());
        QVERIFY2(!devices.contains(secret), secret.constData());
    }
}

QTEST_GUILESS_MAIN(CashGuardSecretsTest)
#include "CashGuardSecretsTest.moc"
