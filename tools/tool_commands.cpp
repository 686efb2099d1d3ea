#include "tools/tool_commands.h"

#include "shell/frame_form.h"
#include "tools/chess/chess_window.h"
#include "tools/compressor/compressor_dialog.h"

void registerToolCommands(TFrameForm &frame)
{
    frame.commands().add(QStringLiteral("Chess"), [](TEditForm *) {
        // A new board per command, modeless; it is freed when closed.
        auto *chess = new TChess;
        chess->setAttribute(Qt::WA_DeleteOnClose);
        chess->show();
    });
    frame.commands().add(QStringLiteral("HTMLCompressor"),
                         [&frame](TEditForm *) { TCompressor::execute(&frame); });
}
