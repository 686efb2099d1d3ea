#include "tools/mail/mail_commands.h"

#include "shell/frame_form.h"
#include "tools/mail/mail_form.h"

void registerMailCommands(TFrameForm &frame)
{
    frame.commands().add(QStringLiteral("QuickEmail"),
                         [&frame](TEditForm *) { TfrmMail::execute(&frame); });
    frame.commands().add(QStringLiteral("HelpComments"),
                         [&frame](TEditForm *) { TfrmMail::showComments(&frame); });
}
