#include "shell/menu_builder.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

void addMenuEntries(QMenu *menu, const QList<MenuEntry> &entries, BuiltMenus &out,
                    const std::function<void(const QString &)> &trigger,
                    const std::function<bool(const QString &)> &isKnown)
{
    for (const MenuEntry &e : entries) {
        if (e.separator) {
            menu->addSeparator();
            continue;
        }
        if (!e.children.isEmpty() || e.command.startsWith('@')) {
            QMenu *sub = menu->addMenu(e.caption);
            sub->setObjectName(e.command.startsWith('@') ? e.command.mid(1) : MenuSpec::plainCaption(e.caption));
            sub->menuAction()->setStatusTip(MenuSpec::plainCaption(e.caption));
            if (e.command.startsWith('@'))
                out.placeholders.insert(e.command.mid(1), sub);
            addMenuEntries(sub, e.children, out, trigger, isKnown);
            continue;
        }
        QAction *a = menu->addAction(e.caption);
        a->setStatusTip(MenuSpec::plainCaption(e.caption));
        if (!e.shortcut.isEmpty())
            a->setShortcut(QKeySequence(e.shortcut));
        a->setCheckable(e.checkable);
        a->setChecked(e.checked);
        if (!e.command.isEmpty()) {
            a->setObjectName(e.command);
            a->setEnabled(isKnown(e.command));
            const QString name = e.command;
            QObject::connect(a, &QAction::triggered, a, [trigger, name] { trigger(name); });
            if (!out.actions.contains(name))
                out.actions.insert(name, a);
        } else {
            a->setEnabled(false);
        }
    }
}

BuiltMenus buildMenus(const QList<MenuEntry> &entries, QWidget *parent,
                      const std::function<void(const QString &)> &trigger,
                      const std::function<bool(const QString &)> &isKnown)
{
    BuiltMenus out;
    for (const MenuEntry &top : entries) {
        auto *menu = new QMenu(top.caption, parent);
        menu->setObjectName(MenuSpec::plainCaption(top.caption));
        addMenuEntries(menu, top.children, out, trigger, isKnown);
        out.menus.append(menu);
    }
    return out;
}
