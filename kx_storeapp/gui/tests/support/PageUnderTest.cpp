/*
 * Stands in for the window around a page and types and clicks like a user. PageWindow hands the
 * page a context whose callbacks record messages and routes, and it holds at most one pending
 * close handler. The input helpers check with QVERIFY, which on failure returns from the helper
 * only, so the calling test runs on after it.
 */
#include "gui/tests/support/PageUnderTest.h"

#include "gui/tests/support/UserInput.h"
#include "gui/widgets/EditableTextField.h"
#include "l10n/AppLocalizations.h"
#include "services/ContextService.h"

PageWindow::PageWindow(ServicesFixture::Options options, Setup setup)
    : fixture(std::move(options)),
      texts(lookupAppLocalizations(setup.language)), context{fixture.services(), *texts,
                                                             [this](const QString& message,
                                                                    std::function<void()> onClosed) {
                                                                 // A new message replaces the one still showing, so
                                                                 // the older handler runs before the new one is
                                                                 // stored.
                                                                 closeSnackBar();
                                                                 messages << message;
                                                                 _onClosed = std::move(onClosed);
                                                                 if (!_keepSnackBarsOpen)
                                                                     closeSnackBar();
                                                             },
                                                             [this](AppRoute route) { routes << route; }},
      _keepSnackBarsOpen(setup.keepSnackBarsOpen)
{
    // As the window does: the services speak the window's language.
    fixture.context->registerContext(texts);
    window.resize(setup.size);
}

void PageWindow::closeSnackBar()
{
    // Emptied before the call, so a handler runs once, and one that shows another message does not
    // have its successor wiped out.
    if (auto onClosed = std::exchange(_onClosed, {}))
        onClosed();
}

void click(QWidget* widget)
{
    QVERIFY(widget);
    QVERIFY(widget->isEnabled());
    QVERIFY(UserInput::click(widget));
}

void type(QLineEdit* field, QString text)
{
    QVERIFY(field);
    // The tab is cut off and pressed as a key at the end: "12\t" types 1 and 2, then Tab.
    const bool byTab = text.endsWith(u'\t');
    if (byTab)
        text.chop(1);
    field->setFocus(Qt::TabFocusReason);
    // Focus may arrive only after events have run, so this waits for it.
    QTRY_VERIFY(field->hasFocus());
    field->selectAll();
    // Clears the old text even when `text` is empty and no further keys follow.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, byTab ? Qt::Key_Tab : Qt::Key_Return);
}

void type(QWidget* parent, const QString& field, const QString& text)
{
    QVERIFY(parent);
    auto* editor = parent->findChild<EditableTextField*>(field);
    QVERIFY2(editor, qPrintable(field));
    type(editor, text);
}
