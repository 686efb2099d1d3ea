#include "shell/command_catalogue.h"

#include "editor/document_commands.h"
#include "editor/preview_commands.h"
#include "editor/find_print_commands.h"
#include "editor/quick_inserts_commands.h"
#include "editor/side_panel/side_panel.h"
#include "tags/tag_commands.h"
#include "tools/file_tool/file_tool_commands.h"
#include "tools/tool_commands.h"

void registerAllCommands(TFrameForm &frame)
{
    registerDocumentCommands(frame);
    registerQuickInsertCommands(frame);
    registerTagCommands(frame);
    registerToolCommands(frame);
    registerFileToolCommands(frame);
    registerPreviewCommands(frame);
    registerFindPrintCommands(frame);
    registerSidePanelCommands(frame);
}
