#pragma once

#include <QString>
#include <QStringList>

// The preview's own history: the address list (most recent first), the
// current address and the two counters that enable "Goback" and "GoForward".
// The counters only approximate the browser's real history; they follow the
// buttons and typed navigations, never the links clicked inside a page.
class PreviewHistory
{
public:
    explicit PreviewHistory(QStringList initialAddresses = {});

    // "Open" or Enter in the address box: the next navigation is recorded.
    void beginTypedNavigation();
    // The typed navigation was refused before it started.
    void cancelTypedNavigation();
    // Return false (and change nothing) while the button is disabled.
    bool goBack();
    bool goForward();
    // Every finished navigation, whatever caused it.
    void afterNavigate(const QString &url);

    const QStringList &addresses() const { return m_addresses; }
    const QString &currentAddress() const { return m_current; }
    bool typedNavigation() const { return m_typed; }
    int backCount() const { return m_back; }
    int forwardCount() const { return m_forward; }
    bool canGoBack() const { return m_back > 1; }
    bool canGoForward() const { return m_forward > 0; }

private:
    QStringList m_addresses;
    QString m_current;
    bool m_typed = false;
    int m_back = 0;
    int m_forward = 0;
};
