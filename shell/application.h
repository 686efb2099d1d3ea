#pragma once

#include <QApplication>

// Catches every error that escapes an event handler and shows it in the
// application-wide error dialog instead of ending the program.
class TApplication : public QApplication
{
    Q_OBJECT
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // How the desktop knows the program: its desktop entry and icon.
    static void setIdentity();
    // The platform's style with the few changes the program makes to it.
    static void installStyle();
};
