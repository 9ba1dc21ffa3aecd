// display_monitor: plays the customer display program for development and tests. It connects to the
// application's display link, prints each received JSON object as one line and reconnects when the
// application restarts. See README-section.md.

#include "DisplayMonitor.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("display_monitor"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Connects to the customer display link on 127.0.0.1 and prints every JSON object it "
                       "receives as one line on standard output. Notes go to standard error."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port of the display link."),
                                  QStringLiteral("port"), QStringLiteral("4567"));
    const QCommandLineOption retry(QStringLiteral("retry-ms"),
                                   QStringLiteral("Pause before connecting again, in milliseconds."),
                                   QStringLiteral("ms"), QStringLiteral("1000"));
    parser.addOptions({port, retry});
    // Ends the process itself for --help and for unknown options.
    parser.process(app);

    bool ok = false;
    // Port 0 is refused because there is nothing to connect to at that number. The upper limit
    // keeps the cast to quint16 below from wrapping, as 65537 would turn into 1.
    const uint portNumber = parser.value(port).toUInt(&ok);
    if (!ok || portNumber == 0 || portNumber > 65535) {
        std::fprintf(stderr, "display_monitor: bad port %s\n", qPrintable(parser.value(port)));
        return 2;
    }
    // At least 1 ms is required, since a pause of 0 would make the monitor try again without any
    // rest while the application is down.
    const int retryMs = parser.value(retry).toInt(&ok);
    if (!ok || retryMs < 1) {
        std::fprintf(stderr, "display_monitor: bad retry interval %s\n", qPrintable(parser.value(retry)));
        return 2;
    }

    // Objects go to standard output and notes to standard error, so the output can be redirected
    // and holds nothing but JSON lines.
    DisplayMonitor monitor(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(portNumber),
                           std::chrono::milliseconds(retryMs), stdout, stderr);
    // Only begins the attempt. Its result arrives through signals, which need the event loop
    // started on the next line.
    monitor.start();
    return QCoreApplication::exec();
}
