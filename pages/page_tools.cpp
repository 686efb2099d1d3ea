#include "pages/page_tools.h"

#include "editor/document_text.h"
#include "shell/maker.h"

namespace Pages {

namespace {

const QString E = QStringLiteral("\r\n");

} // namespace

QString searchEntry(int n, const QString &description, const QString &keyword, const QString &url)
{
    const QString index = QString::number(n);
    return QStringLiteral("description[") + index + QStringLiteral("]=\"") + description +
           QStringLiteral("\"") + E + E + QStringLiteral("keyword[") + index +
           QStringLiteral("]=\"") + keyword + QStringLiteral("\"") + E + E +
           QStringLiteral("url[") + index + QStringLiteral("]=\"") + url + QStringLiteral("\"") +
           E + E;
}

QString buildSearchEngine(const QString &entries)
{
    const QString header = QStringLiteral("<SCRIPT LANGUAGE=\"JavaScript\">") + E +
                           QStringLiteral("<!--") + E + QStringLiteral("word=\"\"") + E +
                           QStringLiteral("url=new Array()") + E +
                           QStringLiteral("keyword=new Array()") + E +
                           QStringLiteral("description=new Array()") + E + E;
    return header + entries +
           DocumentText::resourceText(QStringLiteral(":/pages/search_script.txt"));
}

QString linkOption(const QString &url, const QString &description)
{
    return QStringLiteral("<OPTION VALUE=\"") + url + QStringLiteral("\">") + description + E;
}

QString buildLinkCombobox(const QString &options)
{
    const QString open = QStringLiteral("<CENTER>") + E + QStringLiteral("<FORM>") + E + E +
                         QStringLiteral("<SELECT NAME=\"list\">") + E + E +
                         QStringLiteral("<OPTION SELECTED VALUE=\"") +
                         QLatin1String(Maker::HomePage) + QStringLiteral("\">") +
                         QLatin1String(Maker::HomePageTitle) + E;
    const QString close =
        QStringLiteral("</SELECT><P>") + E + E +
        QStringLiteral(
            "<INPUT TYPE=BUTTON VALUE=\"Go\" "
            "onClick=\"top.location.href=this.form.list.options[this.form.list.selectedIndex]."
            "value\">") +
        E + E + QStringLiteral("</FORM>") + E + QStringLiteral("</CENTER>") + E;
    return open + options + close;
}

QString buildChannelFile(const ChannelFields &f)
{
    return QStringLiteral("<?XML Version=\"1.0\" Encoding=\"iso-8859-1\" ?>") +
           QStringLiteral("<Channel HREF=\"") + f.introduction + QStringLiteral("\" BASE=\"") +
           f.base + QStringLiteral("\" SELF=\"") + QLatin1String(ChannelFileName) +
           QStringLiteral("\">") + E + E + QStringLiteral("<A HREF=\"") + f.introduction +
           QStringLiteral("\"></A>") + E + QStringLiteral("<Title>") + f.title +
           QStringLiteral("</Title>") + E + E + QStringLiteral("<Abstract>") + f.abstract +
           QStringLiteral("</Abstract>") + E + E + QStringLiteral("<Logo HREF=\"") + f.logo +
           QStringLiteral("\" Style=\"Image\" /> <Logo HREF=\"") + f.icon +
           QStringLiteral("\" Style=\"Icon\" />") + E + QStringLiteral("<LogTarget HREF=\"") +
           f.introduction +
           QStringLiteral("\" Method=\"Post\" Scope=\"Offline\"></LogTarget></Channel>") + E + E;
}

QString channelLink()
{
    return QStringLiteral("<A HREF=\"") + QLatin1String(ChannelFileName) +
           QStringLiteral("\">Channel, Click here</A>");
}

} // namespace Pages
