// The easyZVT page writes the password and card data into the registry; the application's log file, as
// support reads it, shows that each was written and never what.
#include "app/PageContext.h"
#include "kx_easyzvt/easyzvt.h"
#include "kx_easyzvt/easyzvt_registry.h"
#include "l10n/AppLocalizations.h"
#include "logging/Logging.h"
#include "pages/easyzvt/EasyZvtConfig.h"
#include "services/ContextService.h"
#include "support/ServicesFixture.h"
#include "widgets/EditableTextField.h"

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

    ServicesFixture fixture;
    const std::shared_ptr<const AppLocalizations> texts = lookupAppLocalizations(u"en");
    fixture.context->registerContext(texts);
    PageContext context{fixture.services(), *texts, [](const QString&, std::function<void()>) {}, [](AppRoute) {}};
    QWidget window;
    window.resize(1100, 800);
    auto* page = new EasyZvtConfig(context, &window);
    page->resize(window.size());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    auto* field = page->findChild<EditableTextField*>(u"input_"_s + valueName);
    QVERIFY(field);
    field->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Return);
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
