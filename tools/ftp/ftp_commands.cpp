#include "tools/ftp/ftp_commands.h"

#include "shell/frame_form.h"
#include "tools/ftp/ftp_upload.h"

void registerFtpCommands(TFrameForm &frame)
{
    frame.commands().add(QStringLiteral("FTP"),
                         [&frame](TEditForm *) { TFtpUpload::execute(&frame); });
}
