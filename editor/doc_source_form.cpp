#include "editor/doc_source_form.h"

#include "editor/document_text.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

QPointer<TDocSourceFrm> &shared()
{
    static QPointer<TDocSourceFrm> p;
    return p;
}

} // namespace

TDocSourceFrm::TDocSourceFrm(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("DocSourceFrm"));
    setWindowTitle(QStringLiteral("Document Source"));
    resize(640, 480);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setAccessibleName(QStringLiteral("Document source"));
    m_memo->setReadOnly(true);
    m_memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_memo->setFrameShape(QFrame::NoFrame);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QPalette pal = m_memo->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    m_memo->setPalette(pal);
    layout->addWidget(m_memo);
    if (!shared())
        shared() = this;
}

TDocSourceFrm::~TDocSourceFrm() = default;

TDocSourceFrm *TDocSourceFrm::instance(QWidget *owner)
{
    if (!shared())
        shared() = new TDocSourceFrm(owner);
    return shared();
}

void TDocSourceFrm::showEmpty()
{
    m_memo->clear();
    show();
    raise();
    activateWindow();
}

void TDocSourceFrm::showFile(const QString &path)
{
    showEmpty();
    const QByteArray bytes = DocumentText::readFile(path);
    // Documents are 8-bit; UTF-8 ones are shown as such, others as Latin-1.
    showText(DocumentText::isValidUtf8(bytes) ? QString::fromUtf8(bytes)
                                              : QString::fromLatin1(bytes));
}

void TDocSourceFrm::showText(const QString &text)
{
    m_memo->setPlainText(text);
    QTextCursor c = m_memo->textCursor();
    c.movePosition(QTextCursor::Start);
    m_memo->setTextCursor(c);
    m_memo->ensureCursorVisible();
    show();
}
