#pragma once

#include "shell/error_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <functional>

// Helpers for driving modal dialogs in GUI tests: each arms a timer that acts
// on the next modal window once it is open, so the code under test can call
// exec() as it does for a user.
namespace pagelorn_test {

// The named child of type W; warns when there is none, so that a renamed
// control shows in the log before the null pointer does.
template <typename W> W *child(QObject *parent, const char *name)
{
    W *w = parent->findChild<W *>(QLatin1String(name));
    if (!w)
        qWarning("no child %s", name);
    return w;
}

// Runs action on the next modal widget of type T (polls until it appears).
template <typename T> void onNextModal(std::function<void(T *)> action, int timeoutMs = 10000)
{
    auto *timer = new QTimer;
    auto elapsed = std::make_shared<int>(0);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, action, elapsed, timeoutMs] {
        *elapsed += 20;
        if (auto *w = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(w);
        } else if (*elapsed > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// Presses the given button of the next message box and records its text.
inline void answerMessageBox(QMessageBox::StandardButton button, QString *textOut = nullptr)
{
    onNextModal<QMessageBox>([button, textOut](QMessageBox *box) {
        if (textOut)
            *textOut = box->text();
        box->button(button)->click();
    });
}

// Chooses path in the next file dialog (or cancels it when path is empty).
inline void answerFileDialog(const QString &path)
{
    onNextModal<QFileDialog>([path](QFileDialog *dlg) {
        if (path.isEmpty()) {
            dlg->reject();
            return;
        }
        // Typing the full path is what a user does; selectFile() races with
        // the dialog's asynchronous folder loading.
        if (auto *edit = dlg->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            edit->setText(path);
        else
            dlg->selectFile(path);
        static_cast<QDialog *>(dlg)->accept(); // QFileDialog hides accept()
    });
}

// Collects error-dialog reports instead of showing the modal dialog.
class ErrorRecorder
{
public:
    ErrorRecorder()
    {
        TErrorDialog::setSink([this](const ErrorReport &r) { reports.append(r); });
    }
    ~ErrorRecorder() { TErrorDialog::setSink({}); }
    QList<ErrorReport> reports;
};

} // namespace pagelorn_test
