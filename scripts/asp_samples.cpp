#include "scripts/asp_samples.h"

#include "editor/document_text.h"
#include "scripts/sample_catalogue.h"
#include "shell/error_dialog.h"
#include "shell/errors.h"
#include "tags/tag_form.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QPlainTextEdit *codeBox(const QString &text, const QString &name, QWidget *parent)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    box->setPlainText(text);
    return box;
}

} // namespace

TASP_Samples::TASP_Samples(HandOver handOver, QWidget *parent)
    : QDialog(parent), m_handOver(std::move(handOver))
{
    setObjectName(QStringLiteral("TASP_Samples"));
    setWindowTitle(QStringLiteral("ASP Samples"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    const QList<Scripts::AspSampleTab> tabs = Scripts::aspSampleTabs();
    for (int i = 0; i < tabs.size(); ++i)
        m_tabs->addTab(makeTab(tabs[i], i), tabs[i].caption);

    auto *note1 = new QLabel(
        QStringLiteral("Note if you are using any of these ASP files, you document must have the "
                       "extension *.asp"),
        this);
    auto *note2 = new QLabel(
        QStringLiteral("These ASP Files will only run if your server can run ASP Files\n"
                       "Many of these ASP Files requires NT Server, permission to write in dir, "
                       "SMTP service (CDONTS installed)"),
        this);
    for (QLabel *l : {note1, note2})
        l->setWordWrap(true);
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("CloseButton"));
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    auto *bottom = new QHBoxLayout;
    auto *notes = new QVBoxLayout;
    notes->addWidget(note1);
    notes->addWidget(note2);
    bottom->addLayout(notes, 1);
    bottom->addWidget(m_close, 0, Qt::AlignBottom);
    auto *root = new QVBoxLayout(this);
    root->addWidget(m_tabs, 1);
    root->addLayout(bottom);
    resize(760, 600);
}

QWidget *TASP_Samples::makeTab(const Scripts::AspSampleTab &tab, int index)
{
    auto *page = new QWidget(m_tabs);
    page->setObjectName(QStringLiteral("TabSheet%1").arg(index + 1));
    auto *layout = new QVBoxLayout(page);

    const QString code = Scripts::storedText(tab.codeFile);
    auto *step1 = new QLabel(QStringLiteral("Step 1"), page);
    auto *box1 = codeBox(code, QStringLiteral("Step1Code"), page);
    step1->setBuddy(box1);
    auto *insert = new QPushButton(tab.insertCaption, page);
    insert->setObjectName(QStringLiteral("InsertButton"));
    insert->setAutoDefault(false);
    connect(insert, &QPushButton::clicked, this, [this, code] { m_handOver(code); });
    layout->addWidget(step1);
    layout->addWidget(box1, 3);
    layout->addWidget(insert, 0, Qt::AlignLeft);

    if (!tab.saveCaption.isEmpty()) {
        auto *step2 = new QLabel(QStringLiteral("Step 2"), page);
        auto *box2 = codeBox(Scripts::storedText(tab.saveFile), QStringLiteral("Step2Text"), page);
        step2->setBuddy(box2);
        auto *save = new QPushButton(tab.saveCaption, page);
        save->setObjectName(QStringLiteral("SaveButton"));
        save->setAutoDefault(false);
        connect(save, &QPushButton::clicked, this, [this, tab] { saveCompanion(tab); });
        layout->addWidget(step2);
        layout->addWidget(box2, 1);
        layout->addWidget(save, 0, Qt::AlignLeft);
    }
    return page;
}

void TASP_Samples::saveCompanion(const Scripts::AspSampleTab &tab)
{
    // The file dialog asks before an existing file is replaced.
    QFileDialog dialog(this, tab.saveCaption, tab.proposedName, Tags::qtFileFilter(tab.saveFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // "count" is proposed; the file written is "count.txt".
    const QString pattern = tab.saveFilter.section('|', 1, 1);
    if (pattern.startsWith(QLatin1String("*.")) && !pattern.contains(';'))
        dialog.setDefaultSuffix(pattern.mid(2));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    try {
        DocumentText::writeFileAtomic(path, Scripts::storedText(tab.saveFile).toUtf8());
    } catch (const FileError &) {
        TErrorDialog::report({QStringLiteral("Cannot create file %1").arg(path),
                              QStringLiteral("TASP_Samples.Save"),
                              QStringLiteral("EFCreateError")});
    }
}
