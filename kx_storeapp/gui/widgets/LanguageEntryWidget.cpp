#include "gui/widgets/LanguageEntryWidget.h"

#include "gui/widgets/Assets.h"
#include "gui/widgets/TextStyles.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
// The label width follows from this: 20 * 3 / 2 = 30, so a square flag 20 wide has 5 free on
// either side.
constexpr int flagHeight = 20;
constexpr qreal flagCornerRadius = 3;
// Most flags are 3:2; the square Swiss one is centred in the same width, so that names line up in a menu.
constexpr int flagWidth = flagHeight * 3 / 2;
} // namespace

LanguageEntryWidget::LanguageEntryWidget(Fields fields, QWidget* parent)
    : QWidget(parent), _language(fields.language), _flag(new QLabel(this)), _name(new QLabel(this))
{
    _flag->setObjectName(QStringLiteral("flag"));
    _flag->setProperty("flagFile", Assets::flag(_language));
    _flag->setFixedWidth(flagWidth);
    _flag->setAlignment(Qt::AlignCenter);
    _drawFlag();
    const std::string_view name = _language.name();
    _name->setObjectName(QStringLiteral("languageName"));
    // A string_view need not end in a null character, so the length is passed along.
    _name->setText(QString::fromUtf8(name.data(), qsizetype(name.size())));
    _name->setFont(TextStyles::body());

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(_flag);
    row->addWidget(_name);
}

QString LanguageEntryWidget::name() const
{
    return _name->text();
}

void LanguageEntryWidget::_drawFlag()
{
    _flag->setPixmap(Assets::pixmap(Assets::flag(_language), flagHeight, devicePixelRatio(), flagCornerRadius));
}
