#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The names the editor offers while one writes HTML by hand: elements, their
// attributes and the fixed values some attributes take, and the named
// character references. Read once from the generated resource files.
namespace HtmlTables {

struct Entity
{
    QString name;
    QString text; // the character(s) it stands for
};

// Every element name, lower case, sorted.
const QStringList &elements();
bool isVoid(QStringView element);
// The attributes valid on the element, its own and the global ones, sorted.
QStringList attributes(QStringView element);
// True for attributes written without a value ("checked", "nowrap").
bool isBoolean(QStringView element, QStringView attribute);
// The fixed values of the attribute, the element's own first; empty when the
// value is free.
QStringList values(QStringView element, QStringView attribute);
// Sorted by name, case-insensitively.
const std::vector<Entity> &entities();

} // namespace HtmlTables
