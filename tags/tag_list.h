#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The tag chooser's lists: plain text, one item per line, each leading blank
// or tab one level deeper; a line may go at most one level deeper than the
// line above it (it is then that line's child).
namespace Tags {

struct TagListItem
{
    QString text;
    int depth = 0;
    bool operator==(const TagListItem &) const = default;
};

struct TagList
{
    QList<TagListItem> items;
    QString error; // why the list could not be read; empty when it could
};

// Parses a list file's bytes (UTF-8, else Latin-1; any line ending; blank
// lines skipped).
TagList parseTagList(const QByteArray &bytes);
// Reads and parses a list file; a missing, unreadable or binary file gives an
// error naming it.
TagList readTagList(const QString &path);
// One tag per line, CR LF after each.
QByteArray tagListBytes(const QStringList &tags);
// Writes the list to path, replacing it; returns why it failed, or empty.
QString writeTagList(const QString &path, const QStringList &tags);

struct TagCategory
{
    QString name;
    QStringList tags;
};
// The built-in categories in order (the custom list comes after them).
const QList<TagCategory> &builtInTagCategories();
inline constexpr char CustomCategory[] = "Custom";

// The command a chosen tag runs (it opens that tag's dialog), or empty when
// the tag's text is inserted as it stands. The match is exact and
// case-sensitive.
QString tagChooserCommand(const QString &tag);

} // namespace Tags
