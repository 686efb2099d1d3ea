#include "shell/command_catalogue.h"

#include "editor/completion/writing_help.h"
#include "editor/document_commands.h"
#include "editor/find_print_commands.h"
#include "editor/live_preview/live_preview.h"
#include "editor/preview_commands.h"
#include "editor/quick_inserts_commands.h"
#include "editor/side_panel/side_panel.h"
#include "pages/page_commands.h"
#include "scripts/dhtml_commands.h"
#include "scripts/script_commands.h"
#include "tags/tag_commands.h"
#include "tools/check/check_commands.h"
#include "tools/file_tool/file_tool_commands.h"
#include "tools/ftp/ftp_commands.h"
#include "tools/gif/gif_commands.h"
#include "tools/mail/mail_commands.h"
#include "tools/media/media_commands.h"
#include "tools/tool_commands.h"

void registerAllCommands(TFrameForm &frame)
{
    registerDocumentCommands(frame);
    registerQuickInsertCommands(frame);
    registerTagCommands(frame);
    registerToolCommands(frame);
    registerFtpCommands(frame);
    registerGifCommands(frame);
    registerMediaCommands(frame);
    registerFileToolCommands(frame);
    registerMailCommands(frame);
    registerPreviewCommands(frame);
    registerLivePreviewCommands(frame);
    registerFindPrintCommands(frame);
    registerSidePanelCommands(frame);
    registerScriptCommands(frame);
    registerDhtmlCommands(frame);
    registerPageCommands(frame);
    registerWritingHelp(frame);
    registerCheckCommands(frame);
}
