#pragma once

#include <QList>
#include <QString>

// The Script, ASP, Cookies and "Search Engine on The Net" menu commands that
// insert a fixed text: a literal, a block skeleton, the script header, a cookie
// script or a search form.
namespace Scripts {

struct SnippetCommand
{
    QString command;
    QString text; // exactly what is inserted at the caret
};

// Reads the command table; throws PagelornError for a row of an unknown kind
// or a stored text that is missing.
QList<SnippetCommand> snippetCommands();

} // namespace Scripts
