#pragma once

#include "editor/preview_history.h"

#include <QPointer>
#include <QWidget>

class BrowserView;
class QAction;
class QComboBox;
class QToolBar;
class TEditForm;

// The "Preview" tab of a document window: a browser with its toolbar and the
// address box `URLs`. Everything but an empty widget is built the first time
// the tab is shown, so a document that is never previewed costs nothing and
// the web engine is not even loaded until then.
class PreviewPane : public QWidget
{
    Q_OBJECT
public:
    PreviewPane(TEditForm *doc, QWidget *parent);
    ~PreviewPane() override;

    // Null until the tab was first shown (or when the browser failed to start).
    BrowserView *browser() const { return m_browser; }
    QComboBox *addressBox() const { return m_urls; }
    // A toolbar button by object name: "Goback", "GoForward", "Stop", "Reload",
    // "Home", "Search", "Open", "GoTo", "FontSize", "ViewSource", "Email".
    QAction *button(const QString &name) const;
    const PreviewHistory &history() const { return m_history; }
    QString homeAddress() const { return m_home; }
    QString searchAddress() const { return m_search; }

    // The toolbar's buttons; errors go to the error dialog.
    void open();
    void reload();
    void goForward();
    void goBack();
    void goTo();
    void stop();
    void search();
    void home();
    void email();
    void fontSize();
    void viewSource();
    // Enter in the address box.
    void navigateTyped(const QString &address);
    // Gets the browser ready without showing it, when the user seems about
    // to switch to the tab: the first switch then shows the page sooner.
    void prepare();

Q_SIGNALS:
    // The browser finished a navigation (ok is false when it failed).
    void loadFinished(bool ok);

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void pageChanged(int index);
    void startBrowser();
    bool ensureBuilt();
    void createBrowser();
    void failBrowser();
    void buildUi();
    void showStarting();
    void showDocument();
    QString previewTarget() const;
    bool navigate(const QUrl &url);
    void afterNavigate(bool ok);
    void updateButtons();
    void syncAddressBox();

    TEditForm *m_doc;
    PreviewHistory m_history;
    QString m_home;
    QString m_search;
    BrowserView *m_browser = nullptr;
    QPointer<QWidget> m_browserWidget;
    bool m_buildTried = false;
    // The first browser of the run is being made, in steps.
    bool m_creating = false;
    // An address typed meanwhile.
    QString m_pendingAddress;
    // Shown from the first switch until the browser's first page is in.
    QPointer<QWidget> m_starting;
    QToolBar *m_toolBar = nullptr;
    QComboBox *m_urls = nullptr;
};
