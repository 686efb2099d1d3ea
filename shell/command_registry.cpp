#include "shell/command_registry.h"

#include "editor/edit_form.h"
#include "shell/error_dialog.h"

void CommandRegistry::add(const QString &name, Command command, Needs needs)
{
    m_commands.insert(name, {std::move(command), needs});
}

bool CommandRegistry::run(const QString &name, TEditForm *doc) const
{
    const auto it = m_commands.constFind(name);
    if (it == m_commands.constEnd())
        return false;
    const auto runNow = [name, command = it->command, doc] {
        try {
            command(doc);
        } catch (...) {
            TErrorDialog::reportCurrentException(name);
        }
    };
    if (doc && it->needs == Needs::WholeText)
        doc->whenWholeText(name, runNow);
    else
        runNow();
    return true;
}
