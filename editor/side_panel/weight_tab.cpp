#include "editor/side_panel/weight_tab.h"

#include "editor/document_text.h"
#include "editor/edit_form.h"
#include "editor/side_panel/document_weight.h"
#include "shell/error_dialog.h"
#include "shell/errors.h"
#include "shell/user_files.h"

#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *noteLabel(const QString &resource)
{
    QString text = DocumentText::resourceText(resource);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

} // namespace

WeightTab::WeightTab(TEditForm *doc, QWidget *parent) : QWidget(parent), m_doc(doc)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(noteLabel(QStringLiteral(":/editor/side_panel/weight_save_note.txt")));

    m_calculateAll = new QPushButton(QStringLiteral("Calculate..."));
    m_calculateAll->setObjectName(QStringLiteral("CalculateAll"));
    layout->addWidget(m_calculateAll);

    auto *grid = new QGridLayout;
    m_bytes = new QLabel;
    m_bytes->setObjectName(QStringLiteral("BytesLabel"));
    m_bytes->setAccessibleName(QStringLiteral("Size in bytes"));
    grid->addWidget(new QLabel(QStringLiteral("bytes")), 0, 1);
    grid->addWidget(m_bytes, 0, 0, Qt::AlignRight);
    m_kilobytes = new QLabel;
    m_kilobytes->setObjectName(QStringLiteral("KilobytesLabel"));
    m_kilobytes->setAccessibleName(QStringLiteral("Size in kb"));
    grid->addWidget(m_kilobytes, 1, 0, Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("kb")), 1, 1);
    layout->addLayout(grid);

    auto *times = new QGridLayout;
    int row = 0;
    for (const DocumentWeight::Line &line : DocumentWeight::Lines) {
        const int index = row;
        auto *caption = new QLabel(QString::fromLatin1(line.label));
        auto *value = new QLabel;
        value->setObjectName(QStringLiteral("Time%1").arg(index + 1));
        value->setAccessibleName(QString::fromLatin1(line.label));
        auto *button = new QPushButton(QStringLiteral("Calculate"));
        button->setObjectName(QStringLiteral("Calculate%1").arg(index + 1));
        button->setAccessibleName(
            QStringLiteral("Calculate %1").arg(QString::fromLatin1(line.label)));
        caption->setBuddy(button);
        times->addWidget(caption, 2 * row, 0);
        times->addWidget(button, 2 * row, 1);
        times->addWidget(value, 2 * row + 1, 0, 1, 2);
        connect(button, &QPushButton::clicked, this, [this, index] { calculate(index); });
        m_times.append(value);
        m_calculate.append(button);
        ++row;
    }
    layout->addLayout(times);
    layout->addWidget(
        noteLabel(QStringLiteral(":/editor/side_panel/weight_approximation_note.txt")));
    layout->addStretch(1);

    connect(m_calculateAll, &QPushButton::clicked, this, [this] {
        try {
            calculateAll();
        } catch (...) {
            TErrorDialog::reportCurrentException(QStringLiteral("CalculateAllClick"));
        }
    });
}

void WeightTab::calculateAll()
{
    if (m_doc->fileName() == TEditForm::Untitled)
        return;
    QFile file;
    UserFiles::openForReading(file, m_doc->fileName());
    m_size = file.size();
    m_bytes->setText(QString::number(*m_size));
    for (int i = 0; i < m_calculate.size(); ++i)
        m_calculate.at(i)->click();
    m_kilobytes->setText(DocumentWeight::kilobytesText(*m_size));
}

void WeightTab::calculate(int line)
{
    if (!m_size) {
        QMessageBox::information(this, QStringLiteral("Pagelorn"),
                                 QStringLiteral("You must save your document"));
        return;
    }
    m_times.at(line)->setText(DocumentWeight::downloadTimeText(
        *m_size, DocumentWeight::Lines.at(std::size_t(line)).secondsPerKilobyte));
}
