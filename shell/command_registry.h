#pragma once

#include <QHash>
#include <QString>

#include <functional>

class TEditForm;

// The frame's named commands. Menus, toolbar buttons, the tag chooser and the
// dialogs' "&Ok" buttons refer to commands by name; a command gets the document
// it acts on (the one whose menu was used, or the active one), which may be null.
class CommandRegistry
{
public:
    using Command = std::function<void(TEditForm *doc)>;

    void add(const QString &name, Command command);
    bool contains(const QString &name) const { return m_commands.contains(name); }
    QStringList names() const { return m_commands.keys(); }

    // Runs a command. An error it throws goes to the application's error
    // dialog and the program goes on. Returns false for an unknown name.
    bool run(const QString &name, TEditForm *doc) const;

private:
    QHash<QString, Command> m_commands;
};
