#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;

struct ErrorReport
{
    QString message;
    QString address; // where it happened: the command or event
    QString type;
};

// The application-wide error dialog: every error that escapes a command is
// shown with its message; "Details >>" reveals "Error address: " and
// "Error Type: ". The program then goes on in the state the command left.
class TErrorDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TErrorDialog(const ErrorReport &report, QWidget *parent = nullptr);

    // Call from a catch block: names the exception and shows it.
    static void reportCurrentException(const QString &where);
    static void report(const ErrorReport &report);

    // Tests (and a future log) can take the reports instead of the dialog.
    using Sink = std::function<void(const ErrorReport &)>;
    static void setSink(Sink sink);

private:
    QPlainTextEdit *m_details = nullptr;
};
