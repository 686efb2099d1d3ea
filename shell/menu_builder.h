#pragma once

#include "shell/menu_spec.h"

#include <QHash>
#include <QList>

#include <functional>

class QAction;
class QMenu;
class QWidget;

// Turns a menu table into QMenus. Every entry with a command calls back with
// its name; entries whose command is unknown are disabled until one is added.
struct BuiltMenus
{
    QList<QMenu *> menus;
    QHash<QString, QAction *> actions;   // by command name (first entry wins)
    QHash<QString, QMenu *> placeholders; // entries whose command starts with "@"
};

BuiltMenus buildMenus(const QList<MenuEntry> &entries, QWidget *parent,
                      const std::function<void(const QString &)> &trigger,
                      const std::function<bool(const QString &)> &isKnown);

// The same entries added to an existing menu (context menus).
void addMenuEntries(QMenu *menu, const QList<MenuEntry> &entries, BuiltMenus &out,
                    const std::function<void(const QString &)> &trigger,
                    const std::function<bool(const QString &)> &isKnown);
