#pragma once

#include "editor/edit_form.h"
#include "gui_helpers.h"
#include "tags/tag_dialog.h"

#include <QAction>
#include <QPointer>

#include <functional>
#include <type_traits>

namespace pagelorn_test {

// Opens the dialog of a document's menu command as the user does and runs
// action on it while it is modal. Returns false when the entry is missing or
// disabled, or the dialog never appeared.
template <typename T = TTagDialog>
bool openFromMenu(TEditForm *doc, const QString &command,
                  std::type_identity_t<std::function<void(T *)>> action)
{
    bool ran = false;
    onNextModal<T>([&ran, action](T *dlg) {
        ran = true;
        QPointer<T> guard(dlg);
        action(dlg);
        // A failed check leaves the action early; never leave the test hanging.
        if (guard && guard->isVisible())
            guard->reject();
    });
    QAction *entry = doc->menuAction(command);
    if (!entry || !entry->isEnabled())
        return false;
    entry->trigger();
    return ran;
}

} // namespace pagelorn_test
