#include "pages/page_tool_dialogs.h"

#include "editor/document_text.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>

using Tags::Control;
using Tags::Field;

namespace {

const char KeywordHint[] =
    "Write your keyword here.\rIf you want more the one keyword,\rjust sepered the word "
    "with a click on the \"space-key\"\r\rDont use any \" ' \xb4 and so on...";

QLineEdit *labelledEdit(QGridLayout *grid, const QString &label, const QString &name,
                        QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    auto *l = new QLabel(label, parent);
    l->setBuddy(edit);
    edit->setAccessibleName(QString(label).remove(u'&'));
    const int row = grid->rowCount();
    grid->addWidget(l, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

QPlainTextEdit *listMemo(const QString &name, const QString &accessible, QWidget *parent)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setAccessibleName(accessible);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setTabChangesFocus(true);
    memo->setMinimumSize(420, 180);
    return memo;
}

QPushButton *addButtonFor(QGridLayout *grid, QWidget *parent)
{
    auto *add = new QPushButton(QStringLiteral("Add"), parent);
    add->setObjectName(QStringLiteral("AddButton"));
    add->setAutoDefault(false);
    grid->addWidget(add, grid->rowCount(), 1, Qt::AlignRight);
    return add;
}

// Multi-line texts in the program's convention.
QString memoText(const QPlainTextEdit *memo)
{
    return memo->toPlainText().replace(u'\n', QLatin1String("\r\n"));
}

void appendTo(QPlainTextEdit *memo, const QString &crlfText)
{
    QString text = memo->toPlainText();
    text += QString(crlfText).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    memo->setPlainText(text);
}

} // namespace

TSearch::TSearch(QWidget *parent) : TTagDialog(dialogInfo(), parent)
{
    m_entries = listMemo(QStringLiteral("Memo1"), QStringLiteral("Search entries"), this);
    body()->addWidget(m_entries, 1);
    auto *grid = new QGridLayout;
    m_description =
        labelledEdit(grid, QStringLiteral("Description"), QStringLiteral("Edit1"), this);
    m_description->setToolTip(QStringLiteral("Write your description here."));
    m_keyword = labelledEdit(grid, QStringLiteral("Keyword"), QStringLiteral("Edit2"), this);
    m_keyword->setToolTip(QString::fromLatin1(KeywordHint).replace(u'\r', u'\n'));
    m_url = labelledEdit(grid, QStringLiteral("URL"), QStringLiteral("Edit3"), this);
    m_url->setToolTip(QStringLiteral("Write your URL here to the content of your search result."));
    m_add = addButtonFor(grid, this);
    body()->addLayout(grid);
    connect(m_add, &QPushButton::clicked, this, &TSearch::add);
}

Tags::DialogInfo TSearch::dialogInfo()
{
    return {QStringLiteral("TSearch"), QStringLiteral("Search Engine"),
            QStringLiteral("Knap_Search")};
}

void TSearch::add()
{
    appendTo(m_entries,
             Pages::searchEntry(m_next++, m_description->text(), m_keyword->text(), m_url->text()));
    for (QLineEdit *e : {m_description, m_keyword, m_url})
        e->clear();
}

QString TSearch::build() const
{
    return Pages::buildSearchEngine(memoText(m_entries));
}

TLinkCombobox::TLinkCombobox(QWidget *parent) : TTagDialog(dialogInfo(), parent)
{
    m_options = listMemo(QStringLiteral("Memo1"), QStringLiteral("Links"), this);
    body()->addWidget(m_options, 1);
    auto *grid = new QGridLayout;
    m_url = labelledEdit(grid, QStringLiteral("URL"), QStringLiteral("Edit1"), this);
    m_description =
        labelledEdit(grid, QStringLiteral("Description"), QStringLiteral("Edit2"), this);
    m_add = addButtonFor(grid, this);
    body()->addLayout(grid);
    connect(m_add, &QPushButton::clicked, this, &TLinkCombobox::add);
}

Tags::DialogInfo TLinkCombobox::dialogInfo()
{
    return {QStringLiteral("TLinkCombobox"), QStringLiteral("Link Combobox"),
            QStringLiteral("Knap_linkcombobox")};
}

void TLinkCombobox::add()
{
    appendTo(m_options, Pages::linkOption(m_url->text(), m_description->text()));
    m_url->clear();
    m_description->clear();
}

QString TLinkCombobox::build() const
{
    return Pages::buildLinkCombobox(memoText(m_options));
}

namespace {

Tags::TagForm channelForm()
{
    Field logo{QStringLiteral("Logo Image"), Control::File, QStringLiteral("Logo")};
    Field icon{QStringLiteral("Icon Image"), Control::File, QStringLiteral("Icon")};
    Field source{QStringLiteral("Source Folder"), Control::File, QStringLiteral("Source")};
    return Tags::TagForm{
        TChannel::dialogInfo(),
        {Field{QStringLiteral("Title"), Control::Edit, QStringLiteral("Title")},
         Field{QStringLiteral("Abstract"), Control::Memo, QStringLiteral("Abstract")},
         Field{QStringLiteral("Introduction Page"), Control::Edit, QStringLiteral("Intro")},
         Field{QStringLiteral("Base"), Control::Edit, QStringLiteral("Base")}, logo, icon, source},
        {}};
}

} // namespace

TChannel::TChannel(QWidget *parent) : TTagDialog(channelForm(), parent)
{
    // The file is written before the link is inserted; a failed write keeps
    // the dialog open with everything typed.
    disconnect(okButton(), nullptr, this, nullptr);
    connect(okButton(), &QPushButton::clicked, this, [this] {
        if (!writeChannelFile())
            return;
        if (auto action = okAction())
            action();
        accept();
    });
}

Tags::DialogInfo TChannel::dialogInfo()
{
    return {QStringLiteral("TChannel"), QStringLiteral("Channel"), QStringLiteral("knap_channel")};
}

Pages::ChannelFields TChannel::fields() const
{
    const QStringList v = values();
    return {v.value(0), v.value(1), v.value(2), v.value(3), v.value(4), v.value(5)};
}

QString TChannel::build() const
{
    return Pages::channelLink();
}

bool TChannel::event(QEvent *e)
{
    const bool handled = TTagDialog::event(e);
    if (e->type() == QEvent::WindowActivate) {
        // The folder browser's own closing activates the dialog again.
        if (m_ignoreNextActivation)
            m_ignoreNextActivation = false;
        else if (!m_browsing)
            QTimer::singleShot(0, this, &TChannel::browseFolder);
    }
    return handled;
}

void TChannel::browseFolder()
{
    if (m_browsing || !isVisible())
        return;
    m_browsing = true;
    const QString chosen = QFileDialog::getExistingDirectory(
        this,
        QStringLiteral(
            "Please select the root to save your channel file. The file will be saved as "
            "\"%1\".")
            .arg(QLatin1String(Pages::ChannelFileName)),
        m_folder, QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    m_browsing = false;
    m_ignoreNextActivation = true;
    if (!chosen.isEmpty())
        m_folder = chosen;
}

bool TChannel::writeChannelFile()
{
    if (m_folder.isEmpty())
        browseFolder();
    if (m_folder.isEmpty()) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("Please choose the folder to save \"%1\" in.")
                                 .arg(QLatin1String(Pages::ChannelFileName)));
        return false;
    }
    const QString path = QDir(m_folder).filePath(QLatin1String(Pages::ChannelFileName));
    QSaveFile file(path);
    // The file declares ISO-8859-1; other characters become references.
    const QByteArray bytes =
        DocumentText::encodeForDocument(Pages::buildChannelFile(fields()), false);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        QMessageBox::critical(
            this, windowTitle(),
            QStringLiteral("Cannot create file %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}
