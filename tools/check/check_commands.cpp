#include "tools/check/check_commands.h"

#include "editor/edit_form.h"
#include "shell/frame_form.h"
#include "shell/settings_store.h"
#include "tools/check/check_settings.h"
#include "tools/check/page_checker.h"

#include <QMdiArea>
#include <QMdiSubWindow>

void registerCheckCommands(TFrameForm &frame)
{
    CommandRegistry &commands = frame.commands();
    constexpr auto WholeText = CommandRegistry::Needs::WholeText;
    commands.add(
        QStringLiteral("CheckPage"),
        [&frame](TEditForm *doc) { PageChecker::of(frame).checkPage(doc); }, WholeText);
    commands.add(QStringLiteral("CheckFolder"),
                 [&frame](TEditForm *doc) { PageChecker::of(frame).chooseAndCheckFolder(doc); });
    commands.add(
        QStringLiteral("TidyUp"), [&frame](TEditForm *doc) { PageChecker::of(frame).tidyUp(doc); },
        WholeText);
    commands.add(QStringLiteral("CheckSettings"),
                 [&frame](TEditForm *) { PageChecker::of(frame).editSettings(); });

    // Check on save: each document window is hooked once, when it is first
    // activated; the checker itself is made only when a check runs.
    QObject::connect(frame.mdiArea(), &QMdiArea::subWindowActivated, &frame,
                     [&frame](QMdiSubWindow *sub) {
                         auto *doc = sub ? qobject_cast<TEditForm *>(sub->widget()) : nullptr;
                         if (!doc || doc->property("pagelornCheckOnSave").toBool())
                             return;
                         doc->setProperty("pagelornCheckOnSave", true);
                         QObject::connect(doc, &TEditForm::saved, &frame, [&frame, doc] {
                             if (CheckSettings::read(SettingsStore::frameStore()).checkOnSave)
                                 PageChecker::of(frame).checkPage(doc);
                         });
                     });
}
