#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The script tools' fixed texts: each sample or snippet is a file under
// resources/scripts, and each tool's captions, in order, come from a catalogue
// file beside them. A catalogue is a tab-indented table: a line's depth is its
// number of leading tabs, its columns are separated by tabs, the first column
// is the caption. Lines that are empty or start with "#" are skipped.
namespace Scripts {

struct CatalogueNode
{
    QString caption;
    QStringList columns; // the line's further columns
    QList<CatalogueNode> children;

    QString column(qsizetype i) const { return columns.value(i); }
};

// Throws PagelornError naming the line when an indentation skips a level.
QList<CatalogueNode> parseCatalogue(const QString &text);
// A catalogue under ":/scripts/"; throws PagelornError when it is missing.
QList<CatalogueNode> loadCatalogue(const QString &name);

// The raw text of a file under ":/scripts/"; throws PagelornError when missing.
QString resourceText(const QString &name);
// A stored text as the program inserts it: the file's lines in order, each
// followed by CR LF.
QString storedText(const QString &name);
// Lines of a plain text, each followed by CR LF (a final line break does not
// start another line).
QString crlfLines(const QString &text);

} // namespace Scripts
