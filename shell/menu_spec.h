#pragma once

#include <QList>
#include <QString>

// A menu tree read from a text table. Each line is one entry, indented by tabs
// for its depth: caption, then optionally TAB command name, TAB shortcut, TAB
// flags (comma separated: checkable, checked). A caption of "-" is a separator;
// an entry followed by deeper lines is a submenu.
struct MenuEntry
{
    QString caption;
    QString command;
    QString shortcut;
    bool separator = false;
    bool checkable = false;
    bool checked = false;
    QList<MenuEntry> children;
};

namespace MenuSpec {

// Throws PagelornError naming the line when the indentation skips a level.
QList<MenuEntry> parse(const QString &text);
QList<MenuEntry> load(const QString &resourcePath);

// A caption as read aloud or shown in a status bar: the accelerator "&" goes,
// "&&" stays as one literal ampersand.
QString plainCaption(QString caption);

} // namespace MenuSpec
