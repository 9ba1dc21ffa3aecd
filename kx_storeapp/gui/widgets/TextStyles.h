#pragma once

#include <QFont>

// The window's text styles. Only size and weight are set, so the family still comes from the application font.
namespace TextStyles {
inline QFont font(int pixelSize, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}
// Card titles.
inline QFont largeTitle()
{
    return font(18, QFont::DemiBold);
}
inline QFont smallHeadline()
{
    return font(16, QFont::DemiBold);
}
inline QFont mediumTitle()
{
    return font(14, QFont::DemiBold);
}
// Also small titles and large body text.
inline QFont body()
{
    return font(14, QFont::Normal);
}
// Button labels.
inline QFont largeLabel()
{
    return font(14, QFont::DemiBold);
}
inline QFont smallBody()
{
    return font(12, QFont::Bold);
}
} // namespace TextStyles
