#include "tags/table_tags.h"

#include <algorithm>

namespace Tags {

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Indent = u"         "_s; // nine blanks before each cell or item
const QString Crlf = u"\r\n"_s;

} // namespace

QString buildTable(const TableFields &f)
{
    QString out = "<TABLE BORDER=\"" + f.border + "\" ALIGN=\"" + f.align + "\" WIDTH=\"" +
                  f.width + "%\" CELLPADDING=\"" + f.cellpadding + "\"  CELLSPACING=\"" +
                  f.cellspacing + "\" BGCOLOR=\"" + f.color + "\">" + Crlf;
    for (const QStringList &row : f.rows) {
        out += u"<tr>"_s + Crlf;
        for (const QString &cell : row)
            out += Indent + u"<TD>"_s + cell + u"</TD>"_s + Crlf;
        out += u"</TR>"_s + Crlf;
    }
    // No line break after the table: the caret stays right behind it.
    return out + u"</TABLE>"_s;
}

DialogInfo tableDialogInfo()
{
    return {u"Ttable"_s, u"Table"_s, u"Knap_Table"_s};
}

QString buildList(const ListFields &f)
{
    const QString tag = f.ordered ? u"OL"_s : u"UL"_s;
    QString out = "<" + tag + " TYPE=\"" + f.type + "\">" + Crlf;
    for (const QString &item : f.items)
        out += Indent + u"<LI>"_s + item + u"</LI>"_s + Crlf;
    return out + "</" + tag + ">" + Crlf;
}

DialogInfo listDialogInfo()
{
    return {u"TList"_s, u"List"_s, u"Knap_List"_s};
}

std::optional<int> gridCount(const QString &text, int maximum)
{
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return static_cast<int>(std::clamp<qlonglong>(n, 1, std::max(1, maximum)));
}

} // namespace Tags
