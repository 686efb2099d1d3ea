#include "scripts/dhtml_commands.h"

#include "editor/edit_form.h"
#include "scripts/dhtml_animation_dialog.h"
#include "scripts/dhtml_assistants_dialog.h"
#include "scripts/dhtml_samples_dialog.h"
#include "scripts/hand_over.h"
#include "shell/frame_form.h"

namespace {

Dhtml::HandOver handOverThrough(TFrameForm &frame, const QString &memoName)
{
    return [&frame, memoName](const QString &text) {
        if (HandOverMemo *memo = frame.handOverMemo(memoName))
            memo->setText(text);
    };
}

template <typename Library> void addLibrary(TFrameForm &frame, const char *open, const char *knap)
{
    const QString className = QString::fromLatin1(Library::staticMetaObject.className());
    const QString build = QString::fromLatin1(knap);
    frame.commands().add(QString::fromLatin1(open), [&frame, build](TEditForm *) {
        auto *library = new Library([&frame, build] { frame.runCommand(build); }, &frame);
        library->show();
    });
    frame.commands().add(build, [className](TEditForm *doc) {
        TDhtmlSampleLibrary *library = TDhtmlSampleLibrary::current(className);
        if (doc && library)
            doc->insertText(library->previewText());
    });
}

template <typename Assistant> void addAssistant(TFrameForm &frame, const char *open)
{
    frame.commands().add(QString::fromLatin1(open), [&frame](TEditForm *) {
        auto *assistant =
            new Assistant(handOverThrough(frame, QStringLiteral("DHTML_Memo")), &frame);
        assistant->exec();
    });
}

} // namespace

void registerDhtmlCommands(TFrameForm &frame)
{
    frame.commands().add(QStringLiteral("DHTMLAnimation"), [&frame](TEditForm *) {
        auto *animation = new TAnimation(handOverThrough(frame, QStringLiteral("Memo1")), &frame);
        animation->show();
    });
    addLibrary<TDHTML>(frame, "DHTMLSamples1", "Knap_DHTML");
    addLibrary<TSamp>(frame, "DHTMLSamples2", "Knap_DHTML1");
    addAssistant<TDHTML_Bookmark>(frame, "AssistBookmark");
    addAssistant<TDHTML_Button>(frame, "AssistColorButton");
    addAssistant<TDHTML_Marquee>(frame, "AssistMarquee");
    addAssistant<TDHTML_Menu>(frame, "AssistMenuBuilder");
    addAssistant<TDHTML_DropdownMenu>(frame, "AssistFadedMenu");
    addAssistant<TDHTML_Tooltip>(frame, "AssistToolTip");
}
