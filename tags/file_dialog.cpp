#include "tags/file_dialog.h"

#include "editor/document_text.h"
#include "editor/editor_control.h"
#include "shell/error_dialog.h"
#include "shell/open_dialog.h"
#include "tags/text_tags.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int LineNumberMargin = 0;
constexpr int BookmarkMargin = 1;

} // namespace

Tinsert::Tinsert(QWidget *parent) : TTagDialog(Tags::fileDialogInfo(), parent)
{
    m_viewer = new EditorControl(this);
    m_viewer->setObjectName(QStringLiteral("Viewer"));
    m_viewer->setAccessibleName(QStringLiteral("File"));
    m_viewer->setReadOnly(true);
    m_viewer->setBytes({});
    m_viewer->setMarginType(LineNumberMargin, QsciScintilla::NumberMargin);
    m_viewer->setMarginWidth(LineNumberMargin, QStringLiteral("00000"));
    m_viewer->setMarginWidth(BookmarkMargin, 0);
    m_viewer->setMinimumSize(560, 360);
    body()->addWidget(m_viewer, 1);

    auto *row = new QHBoxLayout;
    auto *select = new QPushButton(QStringLiteral("Select file..."), this);
    select->setObjectName(QStringLiteral("SelectFile"));
    select->setAutoDefault(false);
    row->addWidget(select);
    row->addStretch(1);
    body()->addLayout(row);
    connect(select, &QPushButton::clicked, this, &Tinsert::selectFile);
}

QString Tinsert::build() const
{
    // Inserted texts use CR LF, which insert at caret turns into the
    // document's own line breaks.
    return Tags::buildFile({Tags::memoText(m_viewer->plainText())});
}

void Tinsert::selectFile()
{
    const QString path = askFileToOpen(
        this, Tags::qtFileFilter(QStringLiteral("HTML Files|*.htm;*.html|All Files|*.*")),
        QStringLiteral("htm"));
    if (!path.isEmpty())
        loadFile(path);
}

void Tinsert::loadFile(const QString &path)
{
    try {
        m_viewer->setBytes(DocumentText::readFile(path));
    } catch (...) {
        TErrorDialog::reportCurrentException(QStringLiteral("Button1Click"));
    }
}
