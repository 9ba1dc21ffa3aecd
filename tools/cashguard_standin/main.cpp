// cashguard_standin: plays the CashGuard server for development and tests. See README-section.md.

#include "StandinServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>

#include <cstdio>

namespace {
// Prints one prefixed line to standard error and returns; the caller picks the exit code, which is
// 2 for a bad argument.
void fail(const QString& message)
{
    std::fprintf(stderr, "cashguard_standin: %s\n", qPrintable(message));
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("cashguard_standin"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A stand-in for the CashGuard server."));
    parser.addHelpOption();
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Address to listen on."),
                                  QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("API port; 0 picks a free one."),
                                  QStringLiteral("port"), QStringLiteral("8081"));
    // The default of -1 stands for no control port. It passes the range check further down, which
    // refuses only values above 65535, and reaches start() as it is.
    const QCommandLineOption controlPort(
        QStringLiteral("control-port"),
        QStringLiteral("Extra port for the control endpoints only, reachable during every fault; 0 picks a free "
                       "one. Default: none."),
        QStringLiteral("port"), QStringLiteral("-1"));
    const QCommandLineOption path(QStringLiteral("path"), QStringLiteral("Path the endpoints live below."),
                                  QStringLiteral("path"), QStringLiteral("/CashGuardWebAPI"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("User name of the Basic authorisation."),
                                  QStringLiteral("name"), QStringLiteral("user"));
    const QCommandLineOption password(
        QStringLiteral("password"),
        QStringLiteral("Password of the Basic authorisation (default: the recycler's factory password)."),
        QStringLiteral("password"), QStringLiteral("9071"));
    const QCommandLineOption fault(QStringLiteral("fault"),
                                   QStringLiteral("none, refuse, blackhole, hang, unauthorized, garbage or reset."),
                                   QStringLiteral("fault"), QStringLiteral("none"));
    const QCommandLineOption faultEndpoint(QStringLiteral("fault-endpoint"),
                                           QStringLiteral("Only this endpoint (e.g. /askStatusCG) suffers the fault."),
                                           QStringLiteral("endpoint"));
    const QCommandLineOption outcome(QStringLiteral("payment-outcome"), QStringLiteral("success or fail."),
                                     QStringLiteral("outcome"), QStringLiteral("success"));
    const QCommandLineOption paymentMs(QStringLiteral("payment-ms"),
                                       QStringLiteral("How long a payment stays ongoing, in milliseconds."),
                                       QStringLiteral("ms"), QStringLiteral("4000"));
    const QCommandLineOption delayMs(QStringLiteral("delay-ms"),
                                     QStringLiteral("Every API answer waits this long, in milliseconds."),
                                     QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption loggedIn(QStringLiteral("logged-in"),
                                      QStringLiteral("Devices start ready instead of logged out."));
    parser.addOptions(
        {host, port, controlPort, path, user, password, fault, faultEndpoint, outcome, paymentMs, delayMs, loggedIn});
    // Handles --help and unknown options by ending the process itself, so the code below runs only
    // when every option was recognised. The values are still plain text and are checked one by one
    // before the server is built.
    parser.process(app);

    bool ok = false;
    // Takes a numeric address only. A host name such as localhost is not looked up and leaves the
    // address null, which the check below refuses.
    const QHostAddress address(parser.value(host));
    // toUInt clears ok for text that is no number and for negative ones. The upper limit matters
    // for the later cast to quint16, where 65537 would silently become port 1.
    const uint apiPort = parser.value(port).toUInt(&ok);
    if (address.isNull() || !ok || apiPort > 65535) {
        fail(QStringLiteral("bad address or port"));
        return 2;
    }
    // Read as a signed number, unlike the API port, because -1 is a meaningful value here.
    const int extraPort = parser.value(controlPort).toInt(&ok);
    if (!ok || extraPort > 65535) {
        fail(QStringLiteral("bad control port"));
        return 2;
    }
    // Empty when the name is not one of the known faults. The dereference further down relies on
    // this early return.
    const std::optional<StandinServer::Fault> initialFault = StandinServer::faultFromName(parser.value(fault));
    if (!initialFault) {
        fail(QStringLiteral("unknown fault ") + parser.value(fault));
        return 2;
    }
    // Zero is accepted; text that is no number and negative values are refused.
    const qint64 duration = parser.value(paymentMs).toLongLong(&ok);
    if (!ok || duration < 0) {
        fail(QStringLiteral("bad payment duration"));
        return 2;
    }

    const int delay = parser.value(delayMs).toInt(&ok);
    if (!ok || delay < 0) {
        fail(QStringLiteral("bad answer delay"));
        return 2;
    }

    StandinServer::Settings settings;
    settings.delayMs = delay;
    settings.path = parser.value(path);
    settings.user = parser.value(user);
    settings.password = parser.value(password);
    settings.fault = *initialFault;
    settings.faultEndpoint = parser.value(faultEndpoint);
    // The device settings below are made before start(), so that the first request already meets
    // the scripted behaviour.
    StandinServer server(settings);
    server.devices().setPaymentSucceeds(parser.value(outcome) != QStringLiteral("fail"));
    server.devices().setPaymentMs(duration);
    server.devices().setStartLoggedIn(parser.isSet(loggedIn));
    // Exit code 1 means the server could not start, which keeps it apart from the 2 for bad
    // arguments.
    if (!server.start(address, static_cast<quint16>(apiPort), extraPort))
        return 1;

    // Asks the server for its port instead of printing the requested one: with --port 0 the real
    // number is known only after start().
    QString line = QStringLiteral("cashguard_standin: listening on http://%1:%2%3")
                       .arg(address.toString())
                       .arg(server.port())
                       .arg(settings.path);
    // A control port of 0 after the start means there is none, so the line leaves it out.
    if (server.controlPort() != 0)
        line += QStringLiteral(", control port %1").arg(server.controlPort());
    std::printf("%s\n", qPrintable(line));
    // Standard output is usually buffered when it goes to a pipe. Without the flush a script
    // waiting for this line might not see it while exec() runs.
    std::fflush(stdout);
    return app.exec();
}
