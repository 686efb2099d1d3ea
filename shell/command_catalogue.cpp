#include "shell/command_catalogue.h"

#include "editor/document_commands.h"

void registerAllCommands(TFrameForm &frame)
{
    registerDocumentCommands(frame);
}
