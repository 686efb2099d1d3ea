#include "shell/command_registry.h"

#include "shell/error_dialog.h"

void CommandRegistry::add(const QString &name, Command command)
{
    m_commands.insert(name, std::move(command));
}

bool CommandRegistry::run(const QString &name, TEditForm *doc) const
{
    const auto it = m_commands.constFind(name);
    if (it == m_commands.constEnd())
        return false;
    try {
        (*it)(doc);
    } catch (...) {
        TErrorDialog::reportCurrentException(name);
    }
    return true;
}
