/*
 * Builds the imprint page once, in the constructor, from fixed operator details and translated
 * captions; nothing here refreshes the labels later. Each block comes from _block, which puts an
 * optional heading label over a single label holding all its lines. The blocks form a column that
 * is handed to a card as its content, and the card sits in a scroll area that fills the page. Most
 * widgets start without a parent and get one when a layout or the scroll area takes them over.
 */
#include "gui/pages/impressum/ImpressumWidget.h"

#include "gui/app/PageContext.h"
#include "gui/pages/impressum/OperatorData.h"
#include "gui/widgets/ContentCard.h"
#include "gui/widgets/TextStyles.h"
#include "l10n/AppLocalizations.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int blockSpacing = 16;

// The label has no parent yet, so the caller must add it to a layout, which then takes ownership
// through the parent widget.
QLabel* selectableLabel(const QString& text, const QFont& font)
{
    auto* label = new QLabel(text);
    // Plain text keeps Qt from guessing the format, so a value with markup characters is shown as
    // written.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}
} // namespace

ImpressumWidget::ImpressumWidget(PageContext& context, QWidget* parent) : QWidget(parent)
{
    const AppLocalizations& texts = context.texts;
    const auto labelled = [](const QString& label, const QString& value) {
        return label + QStringLiteral(": ") + value;
    };

    auto* content = new QWidget;
    auto* blocks = new QVBoxLayout(content);
    blocks->setContentsMargins(0, 0, 0, 0);
    blocks->setSpacing(blockSpacing);
    // The empty braces give a Heading with empty text, for which _block creates no heading label.
    blocks->addWidget(
        _block({}, {OperatorData::companyName(), OperatorData::street(), OperatorData::postcodeAndCity()}));
    blocks->addWidget(_block({texts.imprintRepresentedBy()}, OperatorData::representatives()));
    blocks->addWidget(_block({texts.imprintContact()}, {labelled(texts.imprintContactPhone(), OperatorData::phone()),
                                                        labelled(texts.imprintContactFax(), OperatorData::fax()),
                                                        labelled(OperatorData::emailLabel(), OperatorData::email())}));
    blocks->addWidget(
        _block({texts.imprintRegister()},
               {texts.imprintRegisterEntry(), labelled(texts.imprintRegisterCourt(), OperatorData::registerCourt()),
                labelled(texts.imprintRegisterNumber(), OperatorData::registerNumber())}));
    // The VAT heading is a sentence of its own rather than a caption, so it is set like the lines.
    blocks->addWidget(_block({texts.imprintVat(), false}, {OperatorData::vatId()}));

    // On a low window the card scrolls rather than squeezing its lines into each other.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("imprintScroll"));
    // It takes the focus, so that the keyboard scrolls it too.
    scroll->setAccessibleName(texts.imprint());
    scroll->setFrameShape(QFrame::NoFrame);
    // The inner widget follows the width of the viewport, so long lines wrap; this matters because
    // the horizontal scroll bar is off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* inner = new QWidget;
    inner->setAutoFillBackground(false);
    auto* cardColumn = new QVBoxLayout(inner);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->addWidget(new ContentCard({.title = texts.imprint(), .content = content}, inner));
    // The stretch takes the spare height on a tall window, so the card stays at the top.
    cardColumn->addStretch();
    scroll->setWidget(inner);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(scroll);
}

QWidget* ImpressumWidget::_block(Heading heading, const QStringList& lines)
{
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("imprintBlock"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!heading.text.isEmpty()) {
        QFont font = TextStyles::body();
        font.setBold(heading.bold);
        QLabel* label = selectableLabel(heading.text, font);
        label->setObjectName(QStringLiteral("imprintHeading"));
        column->addWidget(label);
    }
    // The lines share one label, so a mouse selection can run across them; three entries become
    // one text with two line breaks.
    QLabel* body = selectableLabel(lines.join(u'\n'), TextStyles::body());
    body->setObjectName(QStringLiteral("imprintLines"));
    column->addWidget(body);
    return block;
}
