#include "pages/page_commands.h"

#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "pages/page_dialogs.h"
#include "pages/page_tool_dialogs.h"
#include "pages/project_dialogs.h"
#include "pages/templates.h"
#include "shell/frame_form.h"

namespace {

// The document a whole-page command writes into: the given one, or a new one
// when none is open (a page the user asked for must appear somewhere).
TEditForm *targetDocument(TFrameForm &frame, TEditForm *doc)
{
    if (doc)
        return doc;
    frame.newDocument();
    return frame.activeDocument();
}

// Makes page the whole text of doc, as one undo step; a document still
// coming in is replaced once all of it is in.
void replaceDocument(TEditForm *doc, const QString &page)
{
    doc->whenWholeText(QStringLiteral("ReplaceDocument"), [doc, page] {
        doc->editor()->selectAll(true);
        doc->insertText(page);
    });
}

ThtmlStart *newStartDialog(TFrameForm &frame)
{
    auto *dlg = new ThtmlStart(&frame);
    dlg->setOkAction([&frame] { frame.runCommand(QStringLiteral("Knap_Start")); });
    return dlg;
}

void showTemplates(TFrameForm &frame)
{
    auto *window = new TTemplates1(&frame);
    QObject::connect(window, &TTemplates1::okClicked, &frame,
                     [&frame](const QString &command) { frame.runCommand(command); });
    window->show();
}

void addTemplateCommand(TFrameForm &frame, const QString &name, bool wholeDocument)
{
    frame.commands().add(name, [&frame, wholeDocument](TEditForm *doc) {
        TTemplates1 *window = TTemplates1::current();
        if (!window)
            return;
        const QString page = Pages::templateText(window->selectedCaption());
        if (page.isEmpty())
            return;
        doc = targetDocument(frame, doc);
        if (!doc)
            return;
        if (wholeDocument)
            replaceDocument(doc, page);
        else
            doc->insertText(page);
    });
}

} // namespace

void registerPageCommands(TFrameForm &frame)
{
    frame.commands().add(QStringLiteral("HTMLStart"), [&frame](TEditForm *) {
        ThtmlStart *dlg = newStartDialog(frame);
        dlg->adjustSize();
        dlg->show();
    });
    frame.commands().add(QStringLiteral("StartupQuickStart"), [&frame](TEditForm *) {
        frame.runCommand(QStringLiteral("New"));
        newStartDialog(frame)->showModal();
    });
    frame.commands().add(QStringLiteral("Knap_Start"), [&frame](TEditForm *doc) {
        auto *dlg = static_cast<ThtmlStart *>(TTagDialog::current(QStringLiteral("ThtmlStart")));
        if (!dlg)
            return;
        const QString page = dlg->build();
        if (TEditForm *target = targetDocument(frame, doc))
            replaceDocument(target, page);
    });

    addTagDialog(frame, QStringLiteral("WizardIndex"), Pages::homepageIndexWizard().dialog,
                 [](QWidget *parent) { return new TWizard1(parent); });
    addTagDialog(frame, QStringLiteral("WizardPersonal"), Pages::personalHomepageWizard().dialog,
                 [](QWidget *parent) { return new TWizard2(parent); });
    addTagDialog(frame, QStringLiteral("WizardCompany"), Pages::companyHomepageWizard().dialog,
                 [](QWidget *parent) { return new TWizard3(parent); });

    frame.commands().add(QStringLiteral("Templates"),
                         [&frame](TEditForm *) { showTemplates(frame); });
    frame.commands().add(QStringLiteral("StartupTemplates"), [&frame](TEditForm *) {
        frame.runCommand(QStringLiteral("New"));
        showTemplates(frame);
    });
    addTemplateCommand(frame, QStringLiteral("Knap_Temp1"), true);
    addTemplateCommand(frame, QStringLiteral("Knap_Temp"), false);

    frame.commands().add(QStringLiteral("ProjectStart"), [&frame](TEditForm *) {
        auto *window = new TTempStart(frame, &frame);
        window->exec();
    });
    frame.commands().add(QStringLiteral("ThemeStart"), [&frame](TEditForm *) {
        auto *window = new TTheme(frame, &frame);
        window->exec();
    });

    addTagDialog(frame, QStringLiteral("SearchEngine"), TSearch::dialogInfo(),
                 [](QWidget *parent) { return new TSearch(parent); });
    addTagDialog(frame, QStringLiteral("LinkCombobox"), TLinkCombobox::dialogInfo(),
                 [](QWidget *parent) { return new TLinkCombobox(parent); });
    addTagDialog(frame, QStringLiteral("Channel"), TChannel::dialogInfo(),
                 [](QWidget *parent) { return new TChannel(parent); });
}
