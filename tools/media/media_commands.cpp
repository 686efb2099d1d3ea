#include "tools/media/media_commands.h"

#include "shell/frame_form.h"
#include "tools/media/audio_form.h"
#include "tools/media/avi_main_form.h"
#include "tools/media/hd_recorder.h"

#include <QApplication>

namespace {

// A window opened from a modal dialog (the Movie dialog's "AVI Player...")
// must be that dialog's child to take input while the dialog is up.
template <typename Window> void openWindow()
{
    auto *window = new Window(QApplication::activeModalWidget());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void registerMediaCommands(TFrameForm &frame)
{
    frame.commands().add(QStringLiteral("AviPlayer"),
                         [](TEditForm *) { openWindow<TAVI_MainForm>(); });
    frame.commands().add(QStringLiteral("Audio"), [](TEditForm *) { openWindow<TAudioForm>(); });
    frame.commands().add(QStringLiteral("SoundRecorder"),
                         [](TEditForm *) { openWindow<THDRecorder>(); });
}
