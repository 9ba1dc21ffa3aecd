// The easyZVT page writes the password and card data into the registry; the application's log file, as
// support reads it, shows that each was written and never what.
#include "gui/pages/easyzvt/EasyZvtConfig.h"
#include "gui/tests/support/PageUnderTest.h"
#include "gui/widgets/EditableTextField.h"
#include "kx_easyzvt/easyzvt.h"
#include "kx_easyzvt/easyzvt_registry.h"
#include "logging/Logging.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class EasyZvtPageLogTest : public QObject
{
    Q_OBJECT
private slots:
    void sensitiveValue_writtenButNeverInTheLog_data();
    void sensitiveValue_writtenButNeverInTheLog();
};

void EasyZvtPageLogTest::sensitiveValue_writtenButNeverInTheLog_data()
{
    QTest::addColumn<QString>("valueName");
    QTest::addColumn<QString>("typed");
    QTest::newRow("password") << u"Passwort"_s << u"geheim-4711"_s;
    QTest::newRow("card number") << u"Kartennummer"_s << u"4111111111111111"_s;
    QTest::newRow("check code") << u"KarteCVC"_s << u"737"_s;
    QTest::newRow("expiry") << u"Kartegueltig"_s << u"1229"_s;
}

void EasyZvtPageLogTest::sensitiveValue_writtenButNeverInTheLog()
{
    QFETCH(QString, valueName);
    QFETCH(QString, typed);
    QTemporaryDir logs;
    const QString logPath = logs.filePath(u"kx_storeapp.log"_s);
    kx::logging::install(logPath);

    PageUnderTest<EasyZvtConfig> test({}, {.size = {1100, 800}});
    QVERIFY(test.open());
    QVERIFY(QTest::qWaitForWindowActive(&test.window));
    type(test.find<EditableTextField>(u"input_"_s + valueName), typed);
    QCOMPARE(QString::fromStdString(kx::easyzvt::getEasyZvtRegValueString(valueName.toStdString())), typed);
    kx::logging::flush();

    QFile file(logPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(file.readAll());
    // Back to standard error only, before anything can fail and leave the file open.
    kx::logging::install(QString());
    QVERIFY2(log.contains(u"setEasyZvtRegValueString(%1, ***)"_s.arg(valueName)), qPrintable(log));
    // As a token of its own: the log's random port numbers may hold the digits of a short check code.
    const auto asToken = [](const QString& text) {
        return QRegularExpression(u"(?<![0-9A-Za-z])"_s + QRegularExpression::escape(text) + u"(?![0-9A-Za-z])"_s);
    };
    QVERIFY2(!log.contains(asToken(typed)), qPrintable(log));
    // Not in pieces either, as a log line of the record or of the edit would hold it.
    QVERIFY(!log.contains(asToken(typed.left(typed.size() - 1))));
}

QTEST_MAIN(EasyZvtPageLogTest)
#include "EasyZvtPageLogTest.moc"
