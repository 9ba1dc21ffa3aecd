/*
 * Builds the imprint page over real services, reads its blocks back from the widget tree and
 * checks their text, spacing, selectability and scrolling. Each test makes its own Imprint, whose
 * constructor shows the page at once; blocks() then turns the labels, found by object name, into
 * plain values in the order seen on screen. Expected texts come from OperatorData for the
 * operator's facts and from the localizations or literals for the captions. Renaming an object in
 * the page therefore breaks these tests even when nothing visible changes.
 */
#include "gui/pages/impressum/ImpressumWidget.h"
#include "gui/app/PageContext.h"
#include "gui/pages/impressum/OperatorData.h"
#include "gui/tests/support/ServicesFixture.h"
#include "l10n/AppLocalizations.h"

#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {
// One block of the imprint as shown: its heading (empty when it has none) and its lines.
struct Block
{
    QString heading;
    bool bold = false;
    // The text of one label, split at its line breaks; a text without a break gives a list of one.
    QStringList lines;
    // In the page's coordinates, so that blocks compare with one another whatever widgets they are
    // nested in.
    QRect geometry;
};

// The page with everything it needs to live. The order of the members matters: context is built
// from fixture and texts, and page from context, so each must be declared after what it uses.
// Destruction runs the other way and takes the page down first.
struct Imprint
{
    explicit Imprint(QStringView language)
        : texts(lookupAppLocalizations(language)), context{fixture.services(), *texts,
                                                           [](const QString&, std::function<void()>) {},
                                                           [](AppRoute) {}},
          page(context)
    {
        page.resize(1000, 700);
        page.show();
    }

    // Reads the widgets afresh at each call, so a result taken before a resize or a scroll keeps
    // the old geometry.
    QList<Block> blocks() const
    {
        QList<Block> found;
        for (const QWidget* widget : page.findChildren<QWidget*>(QStringLiteral("imprintBlock"))) {
            Block block;
            block.geometry = QRect(widget->mapTo(&page, QPoint(0, 0)), widget->size());
            // A block without a heading label keeps the empty heading and bold = false.
            if (const auto* heading = widget->findChild<QLabel*>(QStringLiteral("imprintHeading"))) {
                block.heading = heading->text();
                block.bold = heading->font().bold();
            }
            block.lines = widget->findChild<QLabel*>(QStringLiteral("imprintLines"))->text().split(u'\n');
            found.append(block);
        }
        // findChildren follows the object tree, not the screen. Sorting by the top edge lets the
        // tests index the blocks from top to bottom.
        std::ranges::sort(found, {}, [](const Block& block) { return block.geometry.top(); });
        return found;
    }

    ServicesFixture fixture;
    std::unique_ptr<AppLocalizations> texts;
    PageContext context;
    ImpressumWidget page;
};
} // namespace

class ImpressumWidgetTest : public QObject
{
    Q_OBJECT
private slots:
    void blocks_translatedHeadingsOverTheOperatorsData_data();
    void blocks_translatedHeadingsOverTheOperatorsData();
    void blocks_sixteenApartInOneTitledCard();
    void operatorData_sameInEveryLanguage();
    void text_selectableForCopying();
    void lowWindow_scrollsWithoutSqueezingALine();
};

// Qt Test pairs this with the test of the same name without "_data" and runs that test once per
// row. The captions are literals here, so that a wrong translation fails instead of being compared
// with itself.
void ImpressumWidgetTest::blocks_translatedHeadingsOverTheOperatorsData_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("representedBy");
    QTest::addColumn<QString>("phone");
    QTest::newRow("de") << QStringLiteral("de") << QStringLiteral("Vertreten durch:") << QStringLiteral("Telefon");
    QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("Represented By:") << QStringLiteral("Phone");
}

void ImpressumWidgetTest::blocks_translatedHeadingsOverTheOperatorsData()
{
    QFETCH(QString, language);
    QFETCH(QString, representedBy);
    QFETCH(QString, phone);
    Imprint imprint(language);
    const AppLocalizations& texts = *imprint.texts;
    QVERIFY(QTest::qWaitForWindowExposed(&imprint.page));
    const QList<Block> blocks = imprint.blocks();
    // QCOMPARE leaves the test when it fails, so the indexes 0 to 4 below stay within the list.
    QCOMPARE(blocks.size(), 5);

    QCOMPARE(blocks[0].heading, QString());
    QCOMPARE(blocks[0].lines,
             (QStringList{OperatorData::companyName(), OperatorData::street(), OperatorData::postcodeAndCity()}));

    QCOMPARE(blocks[1].heading, representedBy);
    QVERIFY(blocks[1].bold);
    QCOMPARE(blocks[1].lines, OperatorData::representatives());
    QCOMPARE(blocks[1].lines.size(), 2);

    QCOMPARE(blocks[2].heading, texts.imprintContact());
    QVERIFY(blocks[2].bold);
    // "E-Mail" is the same literal for both rows, while the captions for phone and fax change with
    // the language.
    QCOMPARE(blocks[2].lines, (QStringList{phone + QStringLiteral(": ") + OperatorData::phone(),
                                           texts.imprintContactFax() + QStringLiteral(": ") + OperatorData::fax(),
                                           QStringLiteral("E-Mail: ") + OperatorData::email()}));

    QCOMPARE(blocks[3].heading, texts.imprintRegister());
    QVERIFY(blocks[3].bold);
    QCOMPARE(blocks[3].lines,
             (QStringList{texts.imprintRegisterEntry(),
                          texts.imprintRegisterCourt() + QStringLiteral(": ") + OperatorData::registerCourt(),
                          texts.imprintRegisterNumber() + QStringLiteral(": ") + OperatorData::registerNumber()}));

    QCOMPARE(blocks[4].heading, texts.imprintVat());
    QCOMPARE(blocks[4].lines, QStringList{OperatorData::vatId()});
}

void ImpressumWidgetTest::blocks_sixteenApartInOneTitledCard()
{
    Imprint imprint(u"de");
    QVERIFY(QTest::qWaitForWindowExposed(&imprint.page));
    const auto* title = imprint.page.findChild<QLabel*>(QStringLiteral("cardTitle"));
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("Impressum"));
    const QList<Block> blocks = imprint.blocks();
    QCOMPARE(blocks.size(), 5);
    QVERIFY(blocks[0].geometry.top() > title->geometry().bottom());
    // bottom() of a QRect is its last row, top + height - 1, hence the extra 1. A block at top 100
    // with height 50 has bottom 149; the next one at top 166 gives 166 - 149 - 1 = 16.
    for (qsizetype i = 1; i < blocks.size(); ++i)
        QCOMPARE(blocks[i].geometry.top() - blocks[i - 1].geometry.bottom() - 1, 16);
}

void ImpressumWidgetTest::operatorData_sameInEveryLanguage()
{
    Imprint german(u"de");
    Imprint english(u"en");
    const QList<Block> de = german.blocks();
    const QList<Block> en = english.blocks();
    QCOMPARE(de.size(), en.size());
    // The data after a translated caption ("Telefon: …") is the same; lines without one are identical.
    const QRegularExpression caption(QStringLiteral("^[^:]+: "));
    for (qsizetype block = 0; block < de.size(); ++block) {
        // Checked before the inner loop, which uses one index for both lists.
        QCOMPARE(de[block].lines.size(), en[block].lines.size());
        for (qsizetype line = 0; line < de[block].lines.size(); ++line) {
            QString deLine = de[block].lines[line];
            QString enLine = en[block].lines[line];
            // The register entry is a translated sentence as a whole, with no data to compare
            // across languages, so each side is held against its own translation.
            if (deLine == german.texts->imprintRegisterEntry()) {
                QCOMPARE(enLine, english.texts->imprintRegisterEntry());
                continue;
            }
            // remove() changes the string in place, which is why the lines are copied above.
            // "Telefon: 123" and "Phone: 123" both become "123".
            QCOMPARE(deLine.remove(caption), enLine.remove(caption));
        }
    }
    // The operator: a German company with a German VAT id and phone numbers.
    QVERIFY(OperatorData::companyName().startsWith(u"Tallowmere"));
    QVERIFY(QRegularExpression(QStringLiteral("^DE\\d{9}$")).match(OperatorData::vatId()).hasMatch());
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{5} ")).match(OperatorData::postcodeAndCity()).hasMatch());
    QVERIFY(OperatorData::phone().startsWith(u"+49 "));
    QVERIFY(OperatorData::fax().startsWith(u"+49 "));
    QVERIFY(OperatorData::email().contains(u"@tallowmere."));
    QVERIFY(OperatorData::registerCourt().startsWith(u"Amtsgericht "));
    QVERIFY(OperatorData::registerNumber().startsWith(u"HRB "));
}

void ImpressumWidgetTest::text_selectableForCopying()
{
    Imprint imprint(u"en");
    const QList<QLabel*> labels = imprint.page.findChildren<QLabel*>();
    // One label of lines for each of the five blocks and the card title make at least six. Without
    // this check the loop would pass on an empty list.
    QVERIFY(labels.size() > 5);
    for (const QLabel* label : labels) {
        if (label->objectName() == u"cardTitle")
            continue;
        // testFlags asks for both flags together: selecting by mouse alone is not enough.
        QVERIFY2(label->textInteractionFlags().testFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard),
                 qPrintable(label->text()));
        // With plain text, characters such as "<" in the data are shown as they are and not read
        // as markup.
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }
}

void ImpressumWidgetTest::lowWindow_scrollsWithoutSqueezingALine()
{
    Imprint imprint(u"de");
    // Lower than the card: the page in a window of the smallest size leaves it about 440.
    imprint.page.resize(800, 300);
    QVERIFY(QTest::qWaitForWindowExposed(&imprint.page));
    // Lets the pending layout events run, so that the scroll range and label heights belong to the
    // low window.
    QCoreApplication::processEvents();
    auto* scroll = imprint.page.findChild<QScrollArea*>(QStringLiteral("imprintScroll"));
    QVERIFY(scroll);
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    for (const QLabel* lines : imprint.page.findChildren<QLabel*>(QStringLiteral("imprintLines")))
        QVERIFY2(lines->height() >= lines->heightForWidth(lines->width()), qPrintable(lines->text()));
    // The last line can be brought into view.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    const QList<Block> blocks = imprint.blocks();
    // Guards last() below, which must not be called on an empty list.
    QVERIFY(!blocks.isEmpty());
    const QWidget* last = imprint.page.findChildren<QWidget*>(QStringLiteral("imprintBlock")).last();
    // Mapped to the viewport, the position includes the scrolling; contains() then demands that
    // the whole block is visible, not just a part.
    const QRect inViewport(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size());
    QVERIFY(scroll->viewport()->rect().contains(inViewport));
}

QTEST_MAIN(ImpressumWidgetTest)
#include "ImpressumWidgetTest.moc"
