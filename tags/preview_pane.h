#pragma once

#include <QWidget>

class BrowserView;
class QVBoxLayout;

// A dialog's "Preview" tab: writes a block to the preview file and shows that
// file in a browser. The browser is made the first time something is shown,
// since starting the web engine costs far more than opening the dialog.
class TPreviewPane : public QWidget
{
    Q_OBJECT
public:
    explicit TPreviewPane(QWidget *parent = nullptr);

    // Overwrites the preview file with html; false when it could not be
    // written (reported to the user), and the last page stays.
    bool write(const QString &html);
    // Loads the preview file into the browser, making the browser if needed.
    void showFile();

    // Null until the first showFile().
    BrowserView *view() const { return m_view; }

Q_SIGNALS:
    void loadFinished(bool ok);

private:
    QVBoxLayout *m_layout = nullptr;
    BrowserView *m_view = nullptr;
};
