#include "gui/widgets/EditableComboField.h"
#include "TestWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
// Codes that are not the positions in the list, so that a field that showed positions would be caught.
enum class Currency
{
    euro,
    swissFranc,
    pound
};

// Has the signature the field expects for itemValueText, so it can be passed as it is. The switch
// has no default, which lets the compiler warn when a new currency is left out; the return below
// it is for values outside the enum.
QString codeOf(const Currency& currency)
{
    switch (currency) {
    case Currency::euro:
        return QStringLiteral("978");
    case Currency::swissFranc:
        return QStringLiteral("756");
    case Currency::pound:
        return QStringLiteral("826");
    }
    return {};
}

QString nameOf(const Currency& currency)
{
    switch (currency) {
    case Currency::euro:
        return QStringLiteral("Euro");
    case Currency::swissFranc:
        return QStringLiteral("Swiss franc");
    case Currency::pound:
        return QStringLiteral("Pound sterling");
    }
    return {};
}

using CurrencyField = EditableComboField<Currency>;

// The field under test; each choice it reports is added to calls by name.
CurrencyField* makeField(Currency value, QStringList& calls, bool nameOnly = false, bool enabled = true,
                         const QString& accessibleName = {})
{
    // The lambda holds calls by reference, so the list must outlive any report. The field comes
    // back as a raw pointer without a parent: itemTexts puts it into a unique_ptr, the other tests
    // hand it to a TestWindow.
    return new CurrencyField({
        .value = value,
        .items = {Currency::euro, Currency::swissFranc, Currency::pound},
        .itemValueText = codeOf,
        .itemNameText = nameOf,
        .onChanged = [&calls](const Currency& chosen) { calls << nameOf(chosen); },
        .nameOnly = nameOnly,
        .enabled = enabled,
        .accessibleName = accessibleName,
    });
}
} // namespace

class EditableComboFieldTest : public QObject
{
    Q_OBJECT
private slots:
    void itemTexts_data();
    void itemTexts();
    void choosingAnItem_reportsItOnce_data();
    void choosingAnItem_reportsItOnce();
    void disabled_opensNothingAndReportsNothing();
    void accessibleName_data();
    void accessibleName();
    void wheel_onlyWhileTheFieldHasTheFocus();
};

void EditableComboFieldTest::itemTexts_data()
{
    QTest::addColumn<bool>("nameOnly");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("code and name") << false
                                   << QStringList{u"978 - Euro"_s, u"756 - Swiss franc"_s, u"826 - Pound sterling"_s};
    QTest::newRow("name only") << true << QStringList{u"Euro"_s, u"Swiss franc"_s, u"Pound sterling"_s};
}

void EditableComboFieldTest::itemTexts()
{
    QFETCH(bool, nameOnly);
    QFETCH(QStringList, texts);
    QStringList calls;
    // Starts on the second item, so a field that ignored the given value and showed the first one
    // would fail below.
    std::unique_ptr<CurrencyField> field(makeField(Currency::swissFranc, calls, nameOnly));

    // size() of a Qt 6 list is wider than the int from count(), and QCOMPARE wants the same type
    // on both sides.
    QCOMPARE(field->count(), static_cast<int>(texts.size()));
    for (int i = 0; i < texts.size(); ++i) {
        QCOMPARE(field->itemText(i), texts.at(i));
        // Bold with the name alone, in the list and in the closed field.
        QCOMPARE(field->itemData(i, Qt::FontRole).value<QFont>().bold(), nameOnly);
    }
    QCOMPARE(field->font().bold(), nameOnly);
    QCOMPARE(field->currentText(), texts.at(1));
    QVERIFY(field->value() == Currency::swissFranc);
    // Setting the initial value must not count as a choice.
    QCOMPARE(calls, QStringList{});
}

void EditableComboFieldTest::choosingAnItem_reportsItOnce_data()
{
    QTest::addColumn<bool>("inOpenedList");
    QTest::addColumn<int>("downKeys");
    QTest::addColumn<QStringList>("reported");
    QTest::newRow("next item in the opened list") << true << 1 << QStringList{u"Swiss franc"_s};
    QTest::newRow("last item in the opened list") << true << 2 << QStringList{u"Pound sterling"_s};
    QTest::newRow("the item already shown, in the opened list") << true << 0 << QStringList{u"Euro"_s};
    QTest::newRow("arrow key on the closed field") << false << 1 << QStringList{u"Swiss franc"_s};
    QTest::newRow("each arrow key on the closed field is a choice")
        << false << 2 << QStringList{u"Swiss franc"_s, u"Pound sterling"_s};
}

void EditableComboFieldTest::choosingAnItem_reportsItOnce()
{
    QFETCH(bool, inOpenedList);
    QFETCH(int, downKeys);
    QFETCH(QStringList, reported);
    QStringList calls;
    auto* field = makeField(Currency::euro, calls);
    TestWindow window(field);
    QVERIFY(window.active());

    window.tabIn();
    QTRY_VERIFY(field->hasFocus());
    // Keys go to the field while the list is closed and to the list's view once it is open.
    QWidget* keyTarget = field;
    if (inOpenedList) {
        QTest::keyClick(field, Qt::Key_Space);
        QTRY_VERIFY(field->view()->isVisible());
        keyTarget = field->view();
    }
    for (int i = 0; i < downKeys; ++i) {
        QTest::keyClick(keyTarget, Qt::Key_Down);
    }
    if (inOpenedList) {
        QTest::keyClick(keyTarget, Qt::Key_Return);
        QTRY_VERIFY(!field->view()->isVisible());
    }

    QCOMPARE(calls, reported);
    // last() needs a list that is not empty, so each row has to expect at least one report.
    QCOMPARE(nameOf(field->value()), reported.last());
    // Only the end is compared, because the default nameOnly of false puts the code in front, as
    // in "756 - Swiss franc".
    QVERIFY(field->currentText().endsWith(reported.last()));
}

void EditableComboFieldTest::disabled_opensNothingAndReportsNothing()
{
    QStringList calls;
    // The two flags are nameOnly and enabled, in that order.
    auto* field = makeField(Currency::euro, calls, false, false);
    TestWindow window(field);
    QVERIFY(window.active());

    window.tabIn();
    QTRY_VERIFY(window.after->hasFocus());
    QTest::mouseClick(field, Qt::LeftButton);
    // On an enabled combo box these keys open the list or change the item, so here none of them
    // may have an effect.
    for (const auto key : {Qt::Key_Space, Qt::Key_F4, Qt::Key_Down}) {
        QTest::keyClick(field, key);
    }
    QVERIFY(!field->view()->isVisible());
    QVERIFY(!field->hasFocus());
    QCOMPARE(calls, QStringList{});
    QVERIFY(field->value() == Currency::euro);
    QCOMPARE(field->currentText(), QStringLiteral("978 - Euro"));
}

void EditableComboFieldTest::accessibleName_data()
{
    // clang-format off
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("afterChoice");
    QTest::newRow("given name stays") << "Currency" << "Currency" << "Currency";
    QTest::newRow("no name: the item shown") << "" << "978 - Euro" << "756 - Swiss franc";
    // clang-format on
}

void EditableComboFieldTest::accessibleName()
{
    QFETCH(QString, given);
    QFETCH(QString, before);
    QFETCH(QString, afterChoice);
    QStringList calls;
    auto* field = makeField(Currency::euro, calls, false, true, given);
    TestWindow window(field);
    QVERIFY(window.active());
    QCOMPARE(field->accessibleName(), before);

    window.tabIn();
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClick(field, Qt::Key_Down);
    QCOMPARE(calls, QStringList{u"Swiss franc"_s});
    QCOMPARE(field->accessibleName(), afterChoice);
}

void EditableComboFieldTest::wheel_onlyWhileTheFieldHasTheFocus()
{
    QStringList calls;
    auto* field = makeField(Currency::euro, calls);
    TestWindow window(field);
    QVERIFY(window.active());
    const auto turn = [field] {
        const QPointF inside = QRectF(field->rect()).center();
        // One notch downwards, as a user scrolling the page does.
        QWheelEvent wheel(inside, field->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(field, &wheel);
        return wheel.isAccepted();
    };

    // The pointer passes over the field on its way down the page: the page gets the wheel.
    window.before->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(window.before->hasFocus());
    QVERIFY(!turn());
    QVERIFY(!turn());
    QVERIFY(field->value() == Currency::euro);
    QCOMPARE(field->currentText(), QStringLiteral("978 - Euro"));
    QCOMPARE(calls, QStringList{});
    // The wheel does not take the focus either.
    QVERIFY(!field->hasFocus());

    // At the field, the wheel chooses as the arrow keys do.
    window.tabIn();
    QTRY_VERIFY(field->hasFocus());
    QVERIFY(turn());
    QVERIFY(field->value() == Currency::swissFranc);
    QCOMPARE(calls, QStringList{QStringLiteral("Swiss franc")});
}

QTEST_MAIN(EditableComboFieldTest)
#include "EditableComboFieldTest.moc"
