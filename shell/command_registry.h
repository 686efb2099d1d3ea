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
    // What a command needs of its document before it can run.
    enum class Needs {
        Nothing,
        // It reads or rewrites all of the text: while a large document is
        // still coming in, it runs once the last of it is in.
        WholeText,
    };

    void add(const QString &name, Command command, Needs needs = Needs::Nothing);
    bool contains(const QString &name) const { return m_commands.contains(name); }
    QStringList names() const { return m_commands.keys(); }

    // Runs a command. An error it throws goes to the application's error
    // dialog and the program goes on. Returns false for an unknown name.
    bool run(const QString &name, TEditForm *doc) const;

private:
    struct Entry
    {
        Command command;
        Needs needs = Needs::Nothing;
    };
    QHash<QString, Entry> m_commands;
};
