#include "tags/helper_commands.h"

#include "editor/edit_form.h"
#include "scripts/hand_over.h"
#include "shell/frame_form.h"
#include "tags/attribute_tags.h"
#include "tags/ex_characters.h"
#include "tags/filter_dialog.h"
#include "tags/frame_dialogs.h"
#include "tags/frame_tags.h"
#include "tags/style_dialog.h"
#include "tags/style_sheet.h"
#include "tags/tag_chooser.h"
#include "tags/tag_dialog.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sets the frame's hand-over memo, which inserts the text into the active document.
void handOver(TFrameForm &frame, const QString &text)
{
    if (HandOverMemo *memo = frame.handOverMemo(u"Memo1"_s))
        memo->setText(text);
}

// A dialog whose "&Ok" hands its text over instead of running a builder.
void addHandOverDialog(TFrameForm &frame, const QString &openCommand, TagDialogFactory create)
{
    frame.commands().add(openCommand, [&frame, create](TEditForm *) {
        TTagDialog *dlg = create(&frame);
        dlg->setOkAction([&frame, dlg] { handOver(frame, dlg->build()); });
        dlg->showModal();
    });
}

TTagchooser *tagChooser(TFrameForm &frame)
{
    if (TTagchooser *chooser = TTagchooser::instance())
        return chooser;
    return new TTagchooser(&frame);
}

void registerFrames(TFrameForm &frame)
{
    addHandOverDialog(frame, u"Frameset"_s, [](QWidget *parent) { return new TFrameset(parent); });
    addHandOverDialog(frame, u"Frame"_s,
                      [](QWidget *parent) { return new TTagDialog(Tags::frameForm(), parent); });
    addHandOverDialog(frame, u"NoFrames"_s,
                      [](QWidget *parent) { return new TTagDialog(Tags::noFramesForm(), parent); });

    const QString iframeBuilder = Tags::iframeForm().info.command;
    frame.commands().add(u"IFrame"_s, [&frame, iframeBuilder](TEditForm *) {
        auto *dlg = new TIFrame(&frame);
        dlg->setOkAction([&frame, dlg, iframeBuilder] {
            dlg->fillMemo();
            frame.runCommand(iframeBuilder);
        });
        dlg->showModal();
    });
    frame.commands().add(iframeBuilder, [](TEditForm *doc) {
        auto *dlg = qobject_cast<TIFrame *>(TTagDialog::current(u"TIFrame"_s));
        if (doc && dlg)
            doc->insertText(Tags::memoText(dlg->memo()->toPlainText()));
    });
}

void registerFilter(TFrameForm &frame)
{
    const Tags::DialogInfo info = Tags::filterDialogInfo();
    frame.commands().add(u"IEFilter"_s, [&frame, info](TEditForm *) {
        auto *dlg = new TFilter(&frame);
        dlg->setOkAction([&frame, dlg, info] {
            if (dlg->checkedEffect() < Tags::FilterEffectsBuiltByFrame)
                frame.runCommand(info.command);
            else
                handOver(frame, dlg->build());
        });
        dlg->showModal();
    });
    frame.commands().add(info.command, [info](TEditForm *doc) {
        auto *dlg = qobject_cast<TFilter *>(TTagDialog::current(info.className));
        if (doc && dlg && dlg->checkedEffect() < Tags::FilterEffectsBuiltByFrame)
            doc->insertText(dlg->build());
    });
}

void registerNonModal(TFrameForm &frame)
{
    frame.commands().add(u"ExtendedCharacters"_s, [&frame](TEditForm *) {
        auto *window = new TExCharacters(&frame);
        window->show();
        window->raise();
    });
    frame.commands().add(u"Knap_ExCharaters"_s, [](TEditForm *doc) {
        if (TExCharacters *window = TExCharacters::current(); doc && window)
            doc->insertText(window->codeEdit()->text());
    });

    frame.addStartupAction([&frame] { tagChooser(frame)->hide(); });
    frame.commands().add(u"TagChooser"_s, [&frame](TEditForm *) {
        TTagchooser *chooser = tagChooser(frame);
        chooser->show();
        chooser->raise();
        chooser->activateWindow();
    });
    frame.commands().add(u"Knap_Tag"_s, [](TEditForm *doc) {
        TTagchooser *chooser = TTagchooser::instance();
        if (!doc || !chooser)
            return;
        if (const QString tag = chooser->selectedTag(); !tag.isEmpty())
            doc->insertText(tag);
    });
}

} // namespace

void registerHelperTagCommands(TFrameForm &frame)
{
    registerFrames(frame);
    addTagDialog(frame, u"StyleSheetEditor"_s, Tags::styleDialogInfo(),
                 [](QWidget *parent) { return new TStyle(parent); });
    addTagForm(frame, u"AdvancedAttributes"_s, Tags::attributesForm());
    registerFilter(frame);
    registerNonModal(frame);
}
