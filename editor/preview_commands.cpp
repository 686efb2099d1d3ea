#include "editor/preview_commands.h"

#include "editor/doc_source_form.h"
#include "editor/help_window.h"
#include "shell/frame_form.h"

void registerPreviewCommands(TFrameForm &frame)
{
    // The source window exists from the start, hidden, like the other
    // windows documents share.
    TDocSourceFrm::instance(&frame)->hide();
    frame.commands().add(QStringLiteral("HelpContent"), [&frame](TEditForm *) {
        auto *help = new THelpfile1(&frame);
        help->show();
    });
}
