#include "editor/side_panel/clip_book_tab.h"

#include "editor/edit_form.h"
#include "editor/side_panel/side_files.h"
#include "shell/app_paths.h"
#include "shell/error_dialog.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

ClipBookTab::ClipBookTab(TEditForm *doc, QWidget *parent) : QWidget(parent), m_doc(doc)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *buttons = new QHBoxLayout;
    m_insert = new QToolButton;
    m_insert->setObjectName(QStringLiteral("ClipBookInsert"));
    m_insert->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    m_insert->setToolTip(QStringLiteral("insert"));
    m_insert->setAccessibleName(QStringLiteral("insert"));
    m_save = new QToolButton;
    m_save->setObjectName(QStringLiteral("ClipBookSave"));
    m_save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_save->setToolTip(QStringLiteral("save"));
    m_save->setAccessibleName(QStringLiteral("save"));
    buttons->addWidget(m_insert);
    buttons->addWidget(m_save);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    m_memo = new QPlainTextEdit;
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setAccessibleName(QStringLiteral("Clip book"));
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(m_memo, 1);

    m_autoSave = new QTimer(this);
    m_autoSave->setSingleShot(true);
    m_autoSave->setInterval(AutoSaveDelayMs);
    connect(m_autoSave, &QTimer::timeout, this, &ClipBookTab::autoSave);
    connect(m_memo, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            m_autoSave->start();
    });
    connect(m_insert, &QToolButton::clicked, this, &ClipBookTab::insertIntoDocument);
    connect(m_save, &QToolButton::clicked, this, [this] {
        try {
            save();
        } catch (...) {
            TErrorDialog::reportCurrentException(QStringLiteral("ClipBookSaveClick"));
        }
    });
}

ClipBookTab::~ClipBookTab()
{
    if (m_autoSave->isActive())
        autoSave();
}

QString ClipBookTab::clipText() const
{
    // The document's own characters: its plain text would turn no-break
    // spaces into spaces. Only the line breaks are written the usual way.
    QString text = m_memo->document()->toRawText();
    for (QChar &c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    return text;
}

void ClipBookTab::insertIntoDocument()
{
    QString text = clipText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    m_doc->insertText(text);
}

void ClipBookTab::save()
{
    m_autoSave->stop();
    SideFiles::save(AppPaths::clipBookFile(), SideFiles::linesToFile(clipText()));
}

void ClipBookTab::flush()
{
    if (m_autoSave->isActive())
        autoSave();
}

void ClipBookTab::autoSave()
{
    try {
        save();
        m_autoSaveFailed = false;
    } catch (...) {
        // One report per run of failures, not one per keystroke.
        if (!m_autoSaveFailed)
            TErrorDialog::reportCurrentException(QStringLiteral("ClipBookAutoSave"));
        m_autoSaveFailed = true;
    }
}

void ClipBookTab::reload()
{
    const QString text = SideFiles::fileToLines(SideFiles::loadOrCreate(AppPaths::clipBookFile()));
    if (text == clipText())
        return;
    m_loading = true;
    m_memo->setPlainText(text);
    m_loading = false;
}
