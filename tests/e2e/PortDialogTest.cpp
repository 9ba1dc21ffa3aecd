// Moving the POS interface with the port dialog of the window, as staff do: the program's registry of
// services and its window run in this process (the binary without its entry point), the dialog is driven
// by keyboard and mouse, and the POS talks to the result over real sockets.

#include "Globals.h"
#include "gui/app/AppWidget.h"
#include "gui/app/Services.h"
#include "gui/widgets/ButtonWidget.h"
#include "gui/widgets/EditableTextField.h"
#include "gui/widgets/SnackBar.h"
#include "kx_storage_repository/PreferencesKeyValueStore.h"
#include "services/http/HttpService.h"
#include "support/HttpWire.h"
#include "support/RunningApp.h"
#include "support/TestFiles.h"

#include <QDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTest>
#include <QtConcurrent>

namespace {
// The application answers on this thread's event loop, so the POS's blocking calls run on a worker
// while this thread keeps serving.
HttpAnswer probeFromPos(quint16 port)
{
    QFuture<HttpAnswer> call =
        QtConcurrent::run([port] { return exchange(port, postRequest("/x/server_status", "{}")); });
    while (!call.isFinished()) // the call bounds its own wait
        QTest::qWait(5);
    return call.result();
}

QDialog* openPortDialog(AppWidget& window)
{
    auto* setPort = window.findChild<ButtonWidget*>(QStringLiteral("setPortButton"));
    if (!setPort)
        return nullptr;
    QTest::mouseClick(setPort, Qt::LeftButton);
    QDialog* dialog = nullptr;
    (void)QTest::qWaitFor([&] {
        dialog = window.findChild<QDialog*>(QStringLiteral("portDialog"));
        return dialog && dialog->isVisible();
    });
    return dialog;
}

// Types the port as staff do and applies it.
void applyPort(QDialog* dialog, quint16 port)
{
    auto* field = dialog->findChild<EditableTextField*>(QStringLiteral("portField"));
    QVERIFY(field);
    field->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(field->hasFocus());
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, QString::number(port));
    QTest::keyClick(field, Qt::Key_Return);
    auto* apply = dialog->findChild<ButtonWidget*>(QStringLiteral("applyButton"));
    QVERIFY(apply);
    QTRY_VERIFY(apply->isEnabled());
    QTest::mouseClick(apply, Qt::LeftButton);
}

int storedPort(const RunningApp& app)
{
    return QJsonDocument::fromJson(readAllFrom(app.path("config/kx_storeapp/preferences.json")))
        .object()
        .value(QStringLiteral("http_port"))
        .toInt();
}
} // namespace

class PortDialogTest : public QObject
{
    Q_OBJECT
private slots:
    void portDialog_movesThePos_andATakenPortKeepsTheOldOne();
};

void PortDialogTest::portDialog_movesThePos_andATakenPortKeepsTheOldOne()
{
    RunningApp app;
    const quint16 firstPort = app.port();
    quint16 secondPort = freePort();
    while (secondPort == firstPort)
        secondPort = freePort();
    QVERIFY(app.writePreferences(RunningApp::englishTexts));
    const QProcessEnvironment environment = app.environment();
    for (const QString& name : environment.keys())
        qputenv(name.toLocal8Bit().constData(), environment.value(name).toLocal8Bit());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");

    // As the program entry builds them; both live as long as the process.
    auto* preferences = new PreferencesKeyValueStore(app.path("config/kx_storeapp/preferences.json"));
    Globals& globals = Globals::initialize(*preferences);
    HttpService& http = globals.httpService();
    QTRY_VERIFY_WITH_TIMEOUT(http.isRunning(), 5000);
    auto* window = new AppWidget(AppWidget::Fields{.services = Services::fromGlobals(globals), .quit = [] {}});
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->navigate(AppRoute::terminals);

    // A free port: the POS is answered there, and only there, and the port is kept.
    QDialog* dialog = openPortDialog(*window);
    QVERIFY(dialog);
    applyPort(dialog, secondPort);
    QTRY_COMPARE(window->snackBar().message(), QStringLiteral("Network port set: %1").arg(secondPort));
    QTRY_COMPARE_WITH_TIMEOUT(probeFromPos(secondPort).body, QByteArray("server ok"), 5000);
    QCOMPARE(probeFromPos(firstPort).status, 0);
    QTRY_COMPARE(storedPort(app), int(secondPort));

    // A port another program holds: refused, and the POS keeps its port.
    QTcpServer other;
    QVERIFY(other.listen(QHostAddress::AnyIPv4, 0));
    dialog = openPortDialog(*window);
    QVERIFY(dialog);
    applyPort(dialog, other.serverPort());
    QTRY_VERIFY(window->snackBar().message().startsWith(
        QStringLiteral("Network port %1 could not be set").arg(other.serverPort())));
    QCOMPARE(probeFromPos(secondPort).body, QByteArray("server ok"));
    QCOMPARE(http.port(), int(secondPort));
    QCOMPARE(storedPort(app), int(secondPort));
}

QTEST_MAIN(PortDialogTest)
#include "PortDialogTest.moc"
