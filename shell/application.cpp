#include "shell/application.h"

#include "shell/error_dialog.h"

#include <QIcon>

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        TErrorDialog::reportCurrentException(receiver ? receiver->objectName() : QString());
    }
    return false;
}

void TApplication::setIdentity()
{
    // No display name: the X11 and Wayland platforms append it to every
    // window's caption ("Audio - tone.wav — ..."), and the captions must stand
    // as written. The desktop entry gives the desktop the program's name.
    setDesktopFileName(QStringLiteral("pagelorn"));
    setWindowIcon(QIcon(QStringLiteral(":/pagelorn.svg")));
}
