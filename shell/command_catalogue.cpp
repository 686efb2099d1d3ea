#include "shell/command_catalogue.h"

#include "editor/document_commands.h"
#include "editor/preview_commands.h"

void registerAllCommands(TFrameForm &frame)
{
    registerDocumentCommands(frame);
    registerPreviewCommands(frame);
}
