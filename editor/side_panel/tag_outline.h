#pragma once

#include <QList>
#include <QString>

// The tab-indented outline used by the custom-tags file and the fixed tag
// trees: one node per line in tree order, one leading tab per level.
namespace TagOutline {

struct Item
{
    int level = 0;
    QString text;
    bool operator==(const Item &) const = default;
};

struct ReadResult
{
    QList<Item> items; // everything before the first bad line
    QString error;     // empty when the whole text was read
};

// Every leading tab or blank counts as one level. A line may go at most one
// level deeper than the line before it (the first line must be at the top);
// a deeper jump stops the reading with "Invalid level (%d) for item \"%s\"".
ReadResult read(const QString &text);

// Lines ended by CR LF, one tab per level.
QString write(const QList<Item> &items);

} // namespace TagOutline
