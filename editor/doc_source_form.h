#pragma once

#include <QWidget>

class QPlainTextEdit;

// "Document Source": one read-only window, created at start-up and reused,
// showing the source of the page a preview is browsing.
class TDocSourceFrm : public QWidget
{
    Q_OBJECT
public:
    explicit TDocSourceFrm(QWidget *owner = nullptr);
    ~TDocSourceFrm() override;

    // The shared window; made (owned by owner) when there is none yet.
    static TDocSourceFrm *instance(QWidget *owner = nullptr);

    QPlainTextEdit *memo() const { return m_memo; }

    // Shows the window with an empty memo.
    void showEmpty();
    // Shows the file's text from its start. Throws FileError; the window is
    // then shown empty.
    void showFile(const QString &path);
    void showText(const QString &text);

private:
    QPlainTextEdit *m_memo = nullptr;
};
