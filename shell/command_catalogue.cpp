#include "shell/command_catalogue.h"

#include "editor/document_commands.h"
#include "editor/find_print_commands.h"
#include "editor/side_panel/side_panel.h"

void registerAllCommands(TFrameForm &frame)
{
    registerDocumentCommands(frame);
    registerFindPrintCommands(frame);
    registerSidePanelCommands(frame);
}
