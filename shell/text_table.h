#pragma once

#include "shell/errors.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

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

// The tree of a table indented by tabs: a line one tab deeper than the line
// before is its child. makeNode turns a line's fields (split at tabs, the
// indent left out) into a Node, which holds its own in children. what names
// the table in the error thrown for a line indented too deep.
template <typename Node, typename MakeNode>
QList<Node> indentedTree(const QList<Line> &lines, const QString &what, MakeNode makeNode)
{
    QList<Node> roots;
    // The last node at each depth, so a deeper line finds its parent.
    QList<Node *> path;
    for (const Line &line : lines) {
        qsizetype depth = 0;
        while (depth < line.text.size() && line.text[depth] == '\t')
            ++depth;
        if (depth > path.size())
            throw PagelornError(
                QStringLiteral("%1 line %2 is indented too deep").arg(what).arg(line.number));
        Node node = makeNode(line.text.mid(depth).split('\t'));
        path.resize(depth);
        QList<Node> &siblings = depth == 0 ? roots : path.last()->children;
        siblings.append(std::move(node));
        path.append(&siblings.last());
    }
    return roots;
}

} // namespace TextTable
