#include "TestWindow.h"
#include "gui/widgets/ButtonWidget.h"
#include "gui/widgets/ContentCard.h"
#include "gui/widgets/DecoratedCard.h"
#include "gui/widgets/ThemeColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTest>

namespace {
// Left, top, right, bottom. The four values differ, so mixing up two sides changes the result.
const QMargins someMargin(10, 6, 4, 8);

// A row of two buttons that count their presses, the footer of a status card.
struct Footer
{
    // The actions capture this, so a Footer must stay where it was built and outlive any press of
    // its buttons. The widget member already exists here, since default member initialisers run
    // before the constructor body.
    Footer()
    {
        auto* row = new QHBoxLayout(widget);
        row->setContentsMargins(0, 0, 0, 0);
        first = new ButtonWidget({.text = QStringLiteral("Open"), .action = [this] { ++firstRuns; }});
        second = new ButtonWidget({.text = QStringLiteral("Reset"), .action = [this] { ++secondRuns; }});
        row->addWidget(first);
        row->addWidget(second);
    }
    QWidget* widget = new QWidget;
    ButtonWidget* first = nullptr;
    ButtonWidget* second = nullptr;
    int firstRuns = 0;
    int secondRuns = 0;
};
} // namespace

class CardsTest : public QObject
{
    Q_OBJECT
private slots:
    void contentCard_titleAboveContentInsideThePadding_data();
    void contentCard_titleAboveContentInsideThePadding();
    void decoratedCard_barInTheStatusColourOnAWhiteBox_data();
    void decoratedCard_barInTheStatusColourOnAWhiteBox();
    void decoratedCard_footerButtonsAreReachedWithTab();
};

void CardsTest::contentCard_titleAboveContentInsideThePadding_data()
{
    QTest::addColumn<QString>("title");
    QTest::newRow("with title") << QStringLiteral("Network");
    QTest::newRow("without title") << QString();
}

// With a title the content moves down below it; without one no label may be created, and the
// content takes the title's place.
void CardsTest::contentCard_titleAboveContentInsideThePadding()
{
    QFETCH(QString, title);
    auto* content = new QLabel(QStringLiteral("content"));
    ContentCard card({.title = title, .content = content, .margin = someMargin});
    card.resize(300, 200);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));

    const QRect inner = card.cardRect();
    // For a card of 300 by 200 this is a box at (10, 6), 286 wide and 186 high. The content then
    // starts at x = 10 + 16 = 26.
    QCOMPARE(inner, QRect(QPoint(0, 0), card.size()).marginsRemoved(someMargin));
    QCOMPARE(content->parentWidget(), &card);
    QCOMPARE(content->x(), inner.left() + 16);
    auto* titleLabel = card.findChild<QLabel*>(QStringLiteral("cardTitle"));
    if (title.isEmpty()) {
        QVERIFY(!titleLabel);
        QCOMPARE(content->y(), inner.top() + 16);
    } else {
        QVERIFY(titleLabel);
        QCOMPARE(titleLabel->text(), title);
        QCOMPARE(titleLabel->font().pixelSize(), 18);
        QCOMPARE(titleLabel->font().weight(), QFont::DemiBold);
        QCOMPARE(titleLabel->y(), inner.top() + 16);
        // bottom() is the title's last pixel row, so + 1 gives the first row below it, and the gap
        // of 16 starts there.
        QCOMPARE(content->y(), titleLabel->geometry().bottom() + 1 + 16);
        QCOMPARE(card.accessibleName(), title);
    }
    const QImage picture = card.grab().toImage();
    // Eight pixels in from the lower left corner lies within the padding of 16, where no child
    // covers the background.
    QCOMPARE(picture.pixel(inner.left() + 8, inner.bottom() - 8), ThemeColors::card);
}

void CardsTest::decoratedCard_barInTheStatusColourOnAWhiteBox_data()
{
    QTest::addColumn<QRgb>("status");
    QTest::newRow("accent") << ThemeColors::accent;
    QTest::newRow("red") << ThemeColors::danger;
}

// Checks the box and its bar, then the vertical spacing, and finally a change of status on the
// living card.
void CardsTest::decoratedCard_barInTheStatusColourOnAWhiteBox()
{
    QFETCH(QRgb, status);
    auto* content = new QLabel(QStringLiteral("3 terminals"));
    Footer footer;
    DecoratedCard card({.title = QStringLiteral("Terminals"),
                        .statusColour = status,
                        .margin = someMargin,
                        .content = content,
                        .footer = footer.widget});
    card.resize(400, card.sizeHint().height());
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));

    // The margin is added outside the box: 185 + 6 + 8 = 199 in total, while cardRect() stays at
    // 185.
    QCOMPARE(card.height(), 185 + someMargin.top() + someMargin.bottom());
    QCOMPARE(card.cardRect().height(), 185);
    QCOMPARE(card.barRect().width(), 12);
    const QImage picture = card.grab().toImage();
    const int middle = card.cardRect().center().y();
    QCOMPARE(picture.pixel(card.barRect().center().x(), middle), status);
    // Just right of the bar, where the card's own colour must show; this catches a bar painted
    // wider than barRect() says.
    QCOMPARE(picture.pixel(card.barRect().right() + 4, middle), ThemeColors::card);

    auto* title = card.findChild<QLabel*>(QStringLiteral("cardTitle"));
    QVERIFY(title);
    QVERIFY(title->x() > card.barRect().right());
    // Title, a gap of 8, the content, a gap of 30, the footer.
    QCOMPARE(content->y(), title->geometry().bottom() + 1 + 8);
    // As above, + 1 steps past the inclusive bottom row, so the gap is a full 30 pixels.
    QCOMPARE(footer.widget->y(), content->geometry().bottom() + 1 + 30);
    QVERIFY(footer.widget->geometry().bottom() <= card.cardRect().bottom());
    QCOMPARE(card.accessibleName(), QStringLiteral("Terminals"));

    // A new status repaints the bar of the same card.
    const QRgb other = status == ThemeColors::danger ? ThemeColors::accent : ThemeColors::danger;
    card.setStatusColour(other);
    QCOMPARE(card.statusColour(), other);
    // Grabs a new picture, as the earlier image still holds the old colour.
    QCOMPARE(card.grab().toImage().pixel(card.barRect().center().x(), middle), other);
}

// The card must not take the focus itself: the first Tab lands on the first footer button, the
// second on its neighbour.
void CardsTest::decoratedCard_footerButtonsAreReachedWithTab()
{
    Footer footer;
    auto* card = new DecoratedCard({.title = QStringLiteral("Terminals"),
                                    .statusColour = ThemeColors::accent,
                                    .content = new QLabel(QStringLiteral("3 terminals")),
                                    .footer = footer.widget});
    TestWindow window(card);
    QVERIFY(window.active());

    window.tabIn();
    QTRY_VERIFY(footer.first->hasFocus());
    QTest::keyClick(footer.first, Qt::Key_Tab);
    QTRY_VERIFY(footer.second->hasFocus());
    QTest::keyClick(footer.second, Qt::Key_Space);

    // Passing over a button with Tab must not press it, so only the second one has run.
    QCOMPARE(footer.firstRuns, 0);
    QCOMPARE(footer.secondRuns, 1);
}

QTEST_MAIN(CardsTest)
#include "CardsTest.moc"
