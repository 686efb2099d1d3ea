#pragma once

#include <QString>

// The six DHTML assistants without their windows: each fills its script
// template with the fields as typed (nothing is escaped or checked).
namespace Dhtml {

struct BookmarkFields
{
    QString text;   // what the visitor clicks
    QString scheme; // the chosen "Http://" ... item, trailing blank and all
    QString url;
    QString title;
};
QString buildBookmark(const BookmarkFields &f);

struct ColorButtonFields
{
    QString startColour, overColour, outColour;
    QString caption;
    QString scheme;
    QString url;
};
QString buildColorButton(const ColorButtonFields &f);

struct MarqueeFields
{
    QString width = QStringLiteral("300");
    QString height = QStringLiteral("20");
    QString speed = QStringLiteral("6");
    QString contents;
};
inline constexpr int MarqueeMaximum = 100000;
QString buildMarquee(const MarqueeFields &f);

// The menu assistants' URL field starts with this text, and returns to it
// after each "Add Item".
inline constexpr char ItemUrlDefault[] = "http://";

struct MenuFields
{
    QString image;
    QString items; // lines joined by CR LF
};
QString menuItem(const QString &url, const QString &description);
QString buildMenu(const MenuFields &f);

struct FadedMenuFields
{
    QString title;
    QString items;
};
QString fadedMenuItem(int index, const QString &url, const QString &description);
QString buildFadedMenu(const FadedMenuFields &f);

struct TooltipFields
{
    QString url;
    QString description; // the link text
    QString tip;
};
QString buildTooltip(const TooltipFields &f);

} // namespace Dhtml
