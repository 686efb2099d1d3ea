#include "tags/preview_pane.h"

#include "editor/browser_module.h"
#include "editor/browser_view.h"
#include "editor/document_text.h"
#include "shell/app_paths.h"
#include "shell/error_dialog.h"

#include <QUrl>
#include <QVBoxLayout>

TPreviewPane::TPreviewPane(QWidget *parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
}

bool TPreviewPane::write(const QString &html)
{
    try {
        // Latin-1 with numeric references reads the same whatever encoding
        // the browser guesses for a page without a charset.
        AppPaths::writePrivateFile(AppPaths::previewFile(),
                                   DocumentText::encodeForDocument(html, false));
        return true;
    } catch (...) {
        TErrorDialog::reportCurrentException(QStringLiteral("Preview"));
        return false;
    }
}

void TPreviewPane::showFile()
{
    if (!m_view) {
        try {
            m_view = createBrowserView(this);
        } catch (...) {
            TErrorDialog::reportCurrentException(QStringLiteral("Preview"));
            return;
        }
        QWidget *w = m_view->widget();
        w->setObjectName(QStringLiteral("WebBrowser1"));
        w->setAccessibleName(QStringLiteral("Preview"));
        m_view->setEvents({{}, [this](bool ok) { Q_EMIT loadFinished(ok); }});
        m_layout->addWidget(w);
    }
    // Navigating to the same address fetches the file again.
    m_view->navigate(QUrl::fromLocalFile(AppPaths::previewFile()));
}
