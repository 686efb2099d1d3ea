#include "shell/application.h"

#include "shell/error_dialog.h"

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
