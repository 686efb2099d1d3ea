#include "scripts/dhtml_assistants.h"

#include "scripts/dhtml_text.h"
#include "shell/maker.h"

namespace Dhtml {

namespace {

const QString Crlf = QStringLiteral("\r\n");

QString quoted(const QString &value)
{
    return '\'' + value + '\'';
}

} // namespace

QString buildBookmark(const BookmarkFields &f)
{
    return "<script language=\"JavaScript1.2\">" + Crlf +
           "<!-- This script is made with Pagelorn 4 Pro Edition, " +
           QLatin1String(Maker::HomePage) + Crlf + "var bookmarkurl=\"" + f.scheme + f.url + "\"" +
           Crlf + "var bookmarktitle=\"" + f.title + "\"" + Crlf +
           storedText(QStringLiteral("bookmark.txt")) + Crlf + Crlf +
           "<A HREF=\"javascript:addbookmark()\">" + f.text + "</A>";
}

QString buildColorButton(const ColorButtonFields &f)
{
    return "<style>" + Crlf + "<!--" + Crlf +
           ".initial2{font-weight:bold;background-color:" + f.startColour + "}" + Crlf +
           storedText(QStringLiteral("color_button.txt")) + Crlf + "<form onMouseover=\"change(" +
           quoted(f.overColour) + ")\" onMouseout=\"change(" + quoted(f.outColour) + ")\">" + Crlf +
           Crlf + "<input type=\"button\" value=\"" + f.caption +
           "\" class=\"initial2\" onClick=\"jumpto2(" + quoted(f.scheme + f.url) + ")\">" + Crlf +
           "</form>" + Crlf;
}

QString buildMarquee(const MarqueeFields &f)
{
    return "<script language=\"JavaScript1.2\">" + Crlf + "<!--" + Crlf +
           "var marqueewidth=" + f.width + Crlf + "var marqueeheight=" + f.height + Crlf +
           "var speed=" + f.speed + Crlf + "var marqueecontents=" +
           quoted("<font face=\"verdana\"><b>" + f.contents + "</b></font>") + Crlf +
           storedText(QStringLiteral("marquee.txt"));
}

QString menuItem(const QString &url, const QString &description)
{
    return "<A HREF=\"" + url + "\">" + description + "</A><br>";
}

QString buildMenu(const MenuFields &f)
{
    return storedText(QStringLiteral("menu.txt")) + Crlf + "<p><img src=\"" + f.image +
           "\" border=\"0\"></a></p>" + Crlf + "<div id=\"Menu01\">" + Crlf +
           "<table border=\"0\" bgcolor=\"White\"><tr><td><font face=\"Verdana\" size=\"2\">" +
           Crlf + f.items + Crlf + "</tr></table></div></font>";
}

QString fadedMenuItem(int index, const QString &url, const QString &description)
{
    return "selection[" + QString::number(index) + "]=" + quoted(menuItem(url, description));
}

QString buildFadedMenu(const FadedMenuFields &f)
{
    return storedText(QStringLiteral("faded_menu_head.txt")) + Crlf + "<p>" + f.title +
           "</a></b></font> </span></span></layer> </ilayer> <script "
           "language=\"JavaScript1.2\">" +
           Crlf + "var enableeffect=true" + Crlf + "var selection=new Array()" + Crlf + f.items +
           Crlf + storedText(QStringLiteral("faded_menu_tail.txt"));
}

QString buildTooltip(const TooltipFields &f)
{
    return storedText(QStringLiteral("tooltip.txt")) + Crlf + "<A HREF=\"" + f.url +
           "\" onMouseover=\"showtip2(this,event," + quoted(f.tip) +
           ")\" onMouseout=\"hidetip2()\">" + f.description + "</A>" + Crlf;
}

} // namespace Dhtml
