#pragma once

#include "tags/tag_form.h"

#include <QList>

#include <optional>

// The table and list editors' builders: whole blocks written from a grid.
namespace Tags {

struct TableFields
{
    QString border, align, width, cellpadding, cellspacing, color;
    QList<QStringList> rows; // top to bottom, each row's cells left to right
};
QString buildTable(const TableFields &f);
DialogInfo tableDialogInfo();

struct ListFields
{
    bool ordered = true;
    QString type; // the text of the type box that belongs to the choice
    QStringList items;
};
QString buildList(const ListFields &f);
DialogInfo listDialogInfo();

// The grid size a count box's text asks for: at least 1, at most maximum;
// nothing while the text is not a whole number (being typed), so the grid
// stays as it is.
std::optional<int> gridCount(const QString &text, int maximum);

} // namespace Tags
