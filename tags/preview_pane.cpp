#include "tags/preview_pane.h"

#include "editor/document_text.h"
#include "shell/app_paths.h"
#include "shell/error_dialog.h"

#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

TPreviewPane::TPreviewPane(QWidget *parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
}

bool TPreviewPane::write(const QString &html)
{
    try {
        // Latin-1 with numeric references reads the same whatever encoding
        // the browser guesses for a page without a charset.
        DocumentText::writeFileAtomic(AppPaths::previewFile(),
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
        m_view = new QWebEngineView(this);
        m_view->setObjectName(QStringLiteral("WebBrowser1"));
        m_view->setAccessibleName(QStringLiteral("Preview"));
        m_layout->addWidget(m_view);
    }
    // load() of the same address fetches the file again.
    m_view->load(QUrl::fromLocalFile(AppPaths::previewFile()));
}
