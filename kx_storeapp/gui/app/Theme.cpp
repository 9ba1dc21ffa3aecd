#include "app/Theme.h"

#include "widgets/TextStyles.h"
#include "widgets/ThemeColors.h"

#include <QApplication>
#include <QFontDatabase>

namespace {
QString css(QRgb colour)
{
    const QColor c = QColor::fromRgba(colour);
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}
} // namespace

QString Theme::_fontFamily()
{
    const QString inter = QStringLiteral("Inter");
    if (QFontDatabase::families().contains(inter, Qt::CaseInsensitive)) {
        return inter;
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QString Theme::buttonSheet(QRgb background)
{
    const QColor colour = QColor::fromRgba(background);
    return QStringLiteral("QPushButton { background: %1; color: %2; border: 2px solid %1; border-radius: 4px;"
                          " padding: 0px 16px; }"
                          " QPushButton:focus { border-color: %3; }"
                          " QPushButton:pressed { background: %4; }")
        .arg(colour.name(), QColor::fromRgba(ThemeColors::onColour).name(), css(ThemeColors::highlight),
             colour.darker(115).name());
}

QFont Theme::font()
{
    QFont font = TextStyles::body();
    font.setFamily(_fontFamily());
    return font;
}

QPalette Theme::palette()
{
    const QColor accent = QColor::fromRgba(ThemeColors::accent);
    const QColor lightGrey = QColor::fromRgba(ThemeColors::lightGrey);
    const QColor text = QColor::fromRgba(ThemeColors::greyBlue);
    const QColor disabledText = QColor::fromRgba(ThemeColors::textDisabled);
    const QColor white = QColor::fromRgba(ThemeColors::card);

    QPalette palette;
    palette.setColor(QPalette::Window, lightGrey);
    palette.setColor(QPalette::Base, white);
    palette.setColor(QPalette::AlternateBase, lightGrey);
    palette.setColor(QPalette::Button, accent);
    palette.setColor(QPalette::ButtonText, QColor::fromRgba(ThemeColors::onColour));
    palette.setColor(QPalette::Highlight, QColor::fromRgba(ThemeColors::highlight));
    palette.setColor(QPalette::HighlightedText, text);
    palette.setColor(QPalette::Link, accent);
    palette.setColor(QPalette::ToolTipBase, white);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabledText);
    for (const auto role : {QPalette::WindowText, QPalette::Text}) {
        palette.setColor(role, text);
        palette.setColor(QPalette::Disabled, role, disabledText);
    }
    palette.setColor(QPalette::Disabled, QPalette::Button, lightGrey);
    return palette;
}

QString Theme::styleSheet()
{
    // What the palette cannot say. The editing controls draw their own underline, so the outline is only for
    // line edits that ask for it with the property "outlined".
    return QStringLiteral("QLineEdit[outlined=\"true\"] { background: %1; color: %2; border: 1px solid %3;"
                          " border-radius: 4px; padding: 6px 8px; }\n"
                          "QLineEdit[outlined=\"true\"]:focus { border: 2px solid %4; padding: 5px 7px; }\n"
                          "QLineEdit[outlined=\"true\"]:disabled { color: %5; border-color: %5; }\n"
                          "QMenu { background: %1; color: %2; }\n"
                          "QMenu::item:selected { background: %6; }\n"
                          "QToolTip { background: %1; color: %2; border: 1px solid %7; }\n")
        .arg(css(ThemeColors::card), css(ThemeColors::greyBlue), css(ThemeColors::outline), css(ThemeColors::accent),
             css(ThemeColors::textDisabled), css(ThemeColors::highlight), css(ThemeColors::lightGrey));
}

void Theme::apply(QApplication& application)
{
    application.setFont(font());
    application.setPalette(palette());
    application.setStyleSheet(styleSheet());
}
