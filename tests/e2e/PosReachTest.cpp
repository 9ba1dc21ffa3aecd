// Who can call the POS interface: a guest device on the shop's network is played by a network namespace
// of its own, joined to the test's namespace by a virtual cable. The test moves itself, and with it the
// application it starts, into a private network namespace first, so nothing outside the test sees the
// cable or its addresses (192.0.2.0/24 is reserved for documentation and reaches nothing real).

#include "support/HttpWire.h"
#include "support/RunningApp.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>

#ifdef Q_OS_LINUX
#include <sched.h>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {
const QString tillAddress = QStringLiteral("192.0.2.1");
const QString guestAddress = QStringLiteral("192.0.2.2");

// Runs a command to its end; its output (both channels) when it succeeded, nothing otherwise.
std::optional<QByteArray> run(const QString& program, const QStringList& arguments, int timeoutMs = 10000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning().noquote() << program + u' ' + arguments.join(u' ') + QStringLiteral(" failed: ") +
                                    QString::fromLocal8Bit(process.readAll());
        return std::nullopt;
    }
    return process.readAll();
}
} // namespace

class PosReachTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void guestDevice_reachesThePosInterfaceOnlyOnceAllowed();

private:
    // What the guest device gets back from a liveness probe of the till's address at `port`.
    QByteArray _probeFromGuest(quint16 port) const;

    QString _ip;
    QString _guest;
    bool _guestMade = false;
};

void PosReachTest::initTestCase()
{
#ifndef Q_OS_LINUX
    QSKIP("network namespaces are Linux's");
#else
    if (::geteuid() != 0)
        QSKIP("making network namespaces needs root");
    _ip = QStandardPaths::findExecutable(QStringLiteral("ip"));
    if (_ip.isEmpty())
        _ip = QStandardPaths::findExecutable(QStringLiteral("ip"),
                                             {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (_ip.isEmpty())
        QSKIP("the ip command (iproute2) is not installed");
    if (QStandardPaths::findExecutable(QStringLiteral("bash")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("timeout")).isEmpty())
        QSKIP("the guest's probe needs bash and timeout");
    // Only this thread moves; the test does everything on it, and the processes it starts inherit it.
    QVERIFY2(::unshare(CLONE_NEWNET) == 0, "unshare(CLONE_NEWNET) failed");
    QVERIFY(run(_ip, {QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("lo"), QStringLiteral("up")}));

    const QString id = QString::number(::getpid());
    _guest = QStringLiteral("kxguest-") + id;
    const QString tillEnd = QStringLiteral("kxt") + id;
    const QString guestEnd = QStringLiteral("kxg") + id;
    QVERIFY(run(_ip, {QStringLiteral("netns"), QStringLiteral("add"), _guest}));
    _guestMade = true;
    const QList<QStringList> steps{
        {u"link"_s, u"add"_s, tillEnd, u"type"_s, u"veth"_s, u"peer"_s, u"name"_s, guestEnd},
        {u"link"_s, u"set"_s, guestEnd, u"netns"_s, _guest},
        {u"addr"_s, u"add"_s, tillAddress + u"/24"_s, u"dev"_s, tillEnd},
        {u"link"_s, u"set"_s, tillEnd, u"up"_s},
        {u"-n"_s, _guest, u"addr"_s, u"add"_s, guestAddress + u"/24"_s, u"dev"_s, guestEnd},
        {u"-n"_s, _guest, u"link"_s, u"set"_s, guestEnd, u"up"_s},
        {u"-n"_s, _guest, u"link"_s, u"set"_s, u"lo"_s, u"up"_s},
    };
    for (const QStringList& step : steps)
        QVERIFY(run(_ip, step));
#endif
}

void PosReachTest::cleanupTestCase()
{
    // The cable goes with the guest's namespace; the test's own one ends with the process.
    if (_guestMade)
        (void)run(_ip, {QStringLiteral("netns"), QStringLiteral("del"), _guest});
}

QByteArray PosReachTest::_probeFromGuest(quint16 port) const
{
    const QString script = QStringLiteral("exec 3<>/dev/tcp/%1/%2 || exit 1; "
                                          "printf 'POST /x/server_status HTTP/1.1\\r\\nHost: till\\r\\nContent-Length: "
                                          "0\\r\\nConnection: close\\r\\n\\r\\n' >&3; "
                                          "cat <&3")
                               .arg(tillAddress)
                               .arg(port);
    QProcess guest;
    guest.setProcessChannelMode(QProcess::MergedChannels);
    guest.start(_ip, {QStringLiteral("netns"), QStringLiteral("exec"), _guest, QStringLiteral("timeout"),
                      QStringLiteral("5"), QStringLiteral("bash"), QStringLiteral("-c"), script});
    // The application runs in another process, so waiting blocks nothing of it.
    if (!guest.waitForFinished(10000))
        return "no answer";
    const QByteArray output = guest.readAll();
    return output.endsWith("server ok") ? QByteArray("server ok") : output;
}

void PosReachTest::guestDevice_reachesThePosInterfaceOnlyOnceAllowed()
{
    // The cable works: the guest reaches a server that listens on the till's address.
    {
        QTcpServer witness;
        QVERIFY(witness.listen(QHostAddress(tillAddress), 0));
        QProcess guest;
        guest.start(_ip, {QStringLiteral("netns"), QStringLiteral("exec"), _guest, QStringLiteral("timeout"),
                          QStringLiteral("5"), QStringLiteral("bash"), QStringLiteral("-c"),
                          QStringLiteral("exec 3<>/dev/tcp/%1/%2").arg(tillAddress).arg(witness.serverPort())});
        QTRY_VERIFY_WITH_TIMEOUT(witness.hasPendingConnections(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(guest.state(), QProcess::NotRunning, 5000);
    }

    // By default only this computer is served.
    RunningApp app;
    QVERIFY(app.writePreferences());
    QVERIFY2(app.start(), qPrintable(app.lastError()));
    QCOMPARE(exchange(app.port(), postRequest("/x/server_status", "")).body, QByteArray("server ok"));
    const QByteArray refused = _probeFromGuest(app.port());
    QVERIFY2(refused.contains("Connection refused"), refused.constData());
    QVERIFY(app.log().contains("Fired up HTTP server on 127.0.0.1 port " + QByteArray::number(app.port())));
    app.stop();

    // Allowed: the guest is answered, and so is this computer.
    QVERIFY(app.writePreferences(R"("http_accept_other_computers": true)"));
    QVERIFY2(app.start(), qPrintable(app.lastError()));
    QCOMPARE(_probeFromGuest(app.port()), QByteArray("server ok"));
    QCOMPARE(exchange(app.port(), postRequest("/x/server_status", "")).body, QByteArray("server ok"));
    QVERIFY(app.log().contains("Fired up HTTP server on 0.0.0.0 port " + QByteArray::number(app.port())));
}

QTEST_GUILESS_MAIN(PosReachTest)
#include "PosReachTest.moc"
