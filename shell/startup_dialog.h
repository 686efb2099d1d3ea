#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QRadioButton;
class TFrameForm;

// "What do you want to start with ?": seven choices; "Continue..." runs the
// checked one and leaves the dialog open.
class TStartup : public QDialog
{
    Q_OBJECT
public:
    // The choices in the order they are tested; the command each one runs.
    struct Choice
    {
        const char *caption;
        const char *command;
    };
    static const Choice Choices[7];

    explicit TStartup(TFrameForm *frame, QWidget *parent = nullptr);
    static TStartup *current();

    QRadioButton *choice(const QString &caption) const;
    QCheckBox *showOnStartup() const { return m_showNext; }
    void continueClicked();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void syncFromFrame();
    void syncToFrame();

    TFrameForm *m_frame;
    QList<QRadioButton *> m_radios;
    QCheckBox *m_showNext = nullptr;
};
