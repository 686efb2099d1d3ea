#include "tools/media/media_commands.h"

#include "shell/frame_form.h"
#include "tools/media/audio_form.h"
#include "tools/media/avi_main_form.h"
#include "tools/media/hd_recorder.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace {

// A window opened from a modal dialog (the Movie dialog's "AVI Player...")
// must be that dialog's child to take input while the dialog is up; when the
// dialog closes the window stays, on its own.
template <typename Window> void openWindow()
{
    QWidget *modal = QApplication::activeModalWidget();
    auto *window = new Window(modal);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (auto *dialog = qobject_cast<QDialog *>(modal)) {
        QPointer<Window> guard(window);
        QObject::connect(dialog, &QDialog::finished, window, [guard] {
            if (!guard)
                return;
            const QPoint at = guard->pos();
            guard->setParent(nullptr, guard->windowFlags());
            guard->move(at);
            guard->show();
        });
    }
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
