#include "pages/projects.h"

#include "editor/document_text.h"
#include "pages/page_builders.h"
#include "shell/maker.h"

namespace Pages {

namespace {

const QString E = QStringLiteral("\r\n");
const QString S = E + E; // the spacer around a border's text

QString withHomePage(const QString &resource)
{
    return fillTemplate(DocumentText::resourceText(resource),
                        {{QStringLiteral("homepage"), QString::fromLatin1(Maker::HomePage)}});
}

QString tableStart()
{
    return QStringLiteral(
               "<TABLE BORDER=\"0\" CELLPADDING=\"0\" CELLSPACING=\"1\" WIDTH=\"100%\">") +
           E;
}
QString rowStart()
{
    return QStringLiteral("  <TR>") + E;
}
QString rowEnd()
{
    return QStringLiteral("  </TR>") + E;
}
QString tableEnd()
{
    return QStringLiteral("</TABLE>") + E;
}
// A table another one follows.
QString tableEndBeforeTable()
{
    return QStringLiteral("</TABLE>") + E + E + E;
}
QString cell(const char *open, const QString &x)
{
    return QLatin1String(open) + S + x + S + QStringLiteral("</TD>");
}
QString fullCell(const QString &x)
{
    return cell("    <TD WIDTH=\"100%\">", x) + E;
}
QString quarterCell(const QString &x)
{
    return cell("    <TD WIDTH=\"25%\">", x) + E;
}
QString leftCell(const QString &x)
{
    return cell("    <TD WIDTH=\"33%\">", x);
}
QString middleCell()
{
    return cell("    <TD WIDTH=\"33%\">", QStringLiteral("<!--TEXT HERE-->"));
}
QString rightCell(const QString &x)
{
    return cell("   <TD WIDTH=\"34%\">", x);
}
QString topTable(const QString &x)
{
    return tableStart() + rowStart() + fullCell(x) + rowEnd();
}
QString threeColumns(const QString &left, const QString &right)
{
    return tableStart() + rowStart() + leftCell(left) + middleCell() + rightCell(right);
}

} // namespace

QString borderDefault()
{
    return QStringLiteral(
        "Shared Border - Text Here\r\n\r\nNote! That you can also write HTML codes here.");
}

QStringList layoutBorders(int layout)
{
    switch (layout) {
    case 1:
    case 7:
        return {QStringLiteral("Memo1")};
    case 2:
        return {QStringLiteral("Memo1"), QStringLiteral("Memo2")};
    case 3:
        return {QStringLiteral("Memo1"), QStringLiteral("Memo2"), QStringLiteral("Memo3")};
    case 4:
        return {QStringLiteral("Memo1"), QStringLiteral("Memo2"), QStringLiteral("Memo3"),
                QStringLiteral("Memo4")};
    case 5:
        return {QStringLiteral("Memo2"), QStringLiteral("Memo3")};
    case 6:
        return {QStringLiteral("Memo2"), QStringLiteral("Memo1")};
    default:
        return {};
    }
}

QString layoutText(int layout, const QStringList &borders)
{
    const QString m1 = borders.value(0), m2 = borders.value(1), m3 = borders.value(2),
                  m4 = borders.value(3);
    switch (layout) {
    case 1:
        return topTable(m1) + tableEnd();
    case 2:
        return topTable(m1) + tableEndBeforeTable() + tableStart() + rowStart() + quarterCell(m2) +
               rowEnd() + tableEnd();
    case 3:
        return topTable(m1) + tableEndBeforeTable() + threeColumns(m2, m3) + rowEnd() + tableEnd();
    case 4:
        // The bottom border's table stands inside the three-column row.
        return topTable(m1) + tableEndBeforeTable() + threeColumns(m2, m3) + topTable(m4) +
               tableEndBeforeTable() + rowEnd() + tableEnd();
    case 5:
        return threeColumns(m2, m3) + rowEnd() + tableEnd();
    case 6:
        return tableStart() + rowStart() +
               QStringLiteral("    <TD WIDTH=\"75%\"><!-- Text here --></TD>") + E +
               quarterCell(m2) + rowEnd() + tableEnd() + QStringLiteral("<p>&nbsp;</p>") + E +
               topTable(m1) + tableEnd();
    case 7:
        return QStringLiteral("<!-- Text here -->") + E + topTable(m1) + tableEnd();
    default:
        return {};
    }
}

QString projectHead()
{
    return DocumentText::resourceText(QStringLiteral(":/pages/project_head.txt"));
}

QString projectFoot()
{
    return withHomePage(QStringLiteral(":/pages/project_foot.txt"));
}

QString projectPage(const QString &layoutText)
{
    return projectHead() + layoutText + projectFoot();
}

bool isDarkTheme(int theme)
{
    return theme == 5 || theme == 13;
}

QString themePage(int theme)
{
    // The two dark themes differ from the rest only in the page's colours.
    const QString body = isDarkTheme(theme)
                             ? QStringLiteral("<body bgcolor=\"#000000\" text=\"#FFFFFF\">") + E
                             : QStringLiteral("<body>");
    return fillTemplate(DocumentText::resourceText(QStringLiteral(":/pages/theme.htm")),
                        {{QStringLiteral("homepage"), QString::fromLatin1(Maker::HomePage)},
                         {QStringLiteral("body"), body}});
}

QString themeArchiveName(int theme)
{
    return QStringLiteral("theme%1.zip").arg(theme, 2, 10, QLatin1Char('0'));
}

} // namespace Pages
