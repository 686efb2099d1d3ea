#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QSplitter>
#include <QTimer>

class BrowserView;
class QWidget;
class TEditForm;
class TFrameForm;

// The live view of one document window: the "Editor" tab split between the
// editor and a browser showing the editor's text, unsaved edits included,
// shortly after typing stops. Made when first opened and gone when closed;
// the document itself never notices it.
class LivePreview : public QObject
{
    Q_OBJECT
public:
    // How long typing must pause before the view refreshes.
    static constexpr int RefreshDelayMs = 80;
    // How long a refresh of a small page may take before the view is given up.
    static constexpr int LoadLimitMs = 5000;

    static LivePreview *of(const TEditForm *doc);
    // Opens the document's live view, or closes it when open. Throws
    // PagelornError when the browser cannot start.
    static void toggle(TEditForm *doc);

    ~LivePreview() override;

    // Null once the view was given up.
    BrowserView *browser() const { return m_browser; }
    QSplitter *splitter() const { return m_split; }
    // The line above the view that says what the view did not do.
    QLabel *messageLine() const { return m_message; }
    bool gaveUp() const { return m_gaveUp; }

    void setBelow(bool below);
    void setFollowCaret(bool follow);
    void refreshNow();

Q_SIGNALS:
    // A refresh finished loading (and the scroll position was put back).
    void refreshed(bool ok);

private:
    explicit LivePreview(TEditForm *doc);
    void open();
    void close();
    void textChanged();
    void load();
    void loadFinished(bool ok);
    void followCaret();
    void giveUp();
    void showMessage(const QString &text);
    void saveSplitter();

    TEditForm *m_doc;
    QPointer<QSplitter> m_split;
    QWidget *m_panel = nullptr;
    QPointer<QLabel> m_message;
    BrowserView *m_browser = nullptr;
    QTimer m_refreshTimer;
    QTimer m_caretTimer;
    QTimer m_watchdog;
    bool m_loading = false;
    bool m_pending = false;
    bool m_loadedOnce = false;
    bool m_gaveUp = false;
    bool m_haveScroll = false;
    bool m_follow = true;
    double m_scrollX = 0;
    double m_scrollY = 0;
};

// "Live Preview", "Live Preview Below the Editor", "Live Preview Follows the
// Caret".
void registerLivePreviewCommands(TFrameForm &frame);
