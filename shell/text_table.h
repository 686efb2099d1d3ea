#pragma once

#include <QList>
#include <QString>

// The tab-separated tables shipped as resources (menus, toolbar buttons,
// quick inserts, sample catalogues) share one line format.
namespace TextTable {

struct Line
{
    qsizetype number; // from 1, for error messages
    QString text;     // without the CR of a CR LF ending
};

enum class Comments
{
    AtLineStart, // a '#' in the first column starts a comment
    AfterIndent  // in an indented tree a comment may be indented too
};

// The lines that carry data: blank lines and comment lines left out.
QList<Line> dataLines(const QString &table, Comments comments = Comments::AtLineStart);

} // namespace TextTable
