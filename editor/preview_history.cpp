#include "editor/preview_history.h"

PreviewHistory::PreviewHistory(QStringList initialAddresses)
    : m_addresses(std::move(initialAddresses))
{
}

void PreviewHistory::beginTypedNavigation()
{
    m_typed = true;
}

void PreviewHistory::cancelTypedNavigation()
{
    m_typed = false;
}

bool PreviewHistory::goBack()
{
    if (!canGoBack())
        return false;
    m_typed = false;
    --m_back;
    ++m_forward;
    return true;
}

bool PreviewHistory::goForward()
{
    if (!canGoForward())
        return false;
    m_typed = false;
    --m_forward;
    ++m_back;
    return true;
}

void PreviewHistory::afterNavigate(const QString &url)
{
    if (m_typed) {
        m_typed = false;
        const qsizetype at = m_addresses.indexOf(url);
        if (at < 0) {
            m_addresses.prepend(url);
            ++m_back;
        } else {
            m_addresses.move(at, 0);
        }
    }
    m_current = url;
}
