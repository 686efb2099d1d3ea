#include "tools/file_tool/file_tool_commands.h"

#include "shell/frame_form.h"
#include "tools/file_tool/file_operator_form.h"

void registerFileToolCommands(TFrameForm &frame)
{
    frame.commands().add(QStringLiteral("FileTool"),
                         [&frame](TEditForm *) { TFileOperatorForm::execute(&frame); });
}
