#include "compressor_dialog.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

TCompressor::TCompressor(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Quorrel HTML Compressor"));

    m_source = new QLineEdit(this);
    m_source->setObjectName(QStringLiteral("Edit1"));
    m_browse = new QToolButton(this);
    m_browse->setObjectName(QStringLiteral("SpeedButton1"));
    m_browse->setText(QStringLiteral("..."));
    m_browse->setToolTip(tr("Browse"));
    m_browse->setAccessibleName(tr("Browse"));
    m_target = new QLineEdit(this);
    m_target->setObjectName(QStringLiteral("Edit2"));

    auto *sourceLabel = new QLabel(tr("Source File:"), this);
    sourceLabel->setBuddy(m_source);
    auto *targetLabel = new QLabel(tr("Target File:"), this);
    targetLabel->setBuddy(m_target);

    m_compress = new QPushButton(tr("Com&press"), this);
    m_compress->setObjectName(QStringLiteral("CompressBtn"));
    m_compress->setDefault(true);
    m_close = new QPushButton(tr("&Close"), this);
    m_close->setObjectName(QStringLiteral("Button1"));

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusLabel"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *fields = new QGridLayout;
    fields->addWidget(sourceLabel, 0, 0);
    fields->addWidget(m_source, 0, 1);
    fields->addWidget(m_browse, 0, 2);
    fields->addWidget(targetLabel, 1, 0);
    fields->addWidget(m_target, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_compress);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
    setMinimumWidth(460);

    connect(m_browse, &QToolButton::clicked, this, &TCompressor::browse);
    connect(m_compress, &QPushButton::clicked, this, &TCompressor::compress);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    m_source->setFocus();
}

TCompressor::~TCompressor()
{
    // The worker writes into m_result; it must be done before the dialog goes.
    if (m_worker)
        m_worker->wait();
}

void TCompressor::execute(QWidget *parent)
{
    TCompressor dialog(parent);
    dialog.exec();
}

QStringList TCompressor::fileFilters()
{
    return {tr("HTML files (*.html *.htm *.shtml *.chtml *.asp *.cfm *.dhtml *.dhtm *.phtml "
               "*.phtm *.ephtml *.ephtm)"),
            tr("All files (*.*)")};
}

void TCompressor::browse()
{
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(fileFilters());
    dialog.setDefaultSuffix(QStringLiteral("html"));
    if (!m_source->text().isEmpty())
        dialog.selectFile(m_source->text());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_source->setText(dialog.selectedFiles().constFirst());
}

void TCompressor::compress()
{
    if (m_worker)
        return;
    m_compress->setEnabled(false);
    m_status->setText(tr("Compressing..."));

    auto result = std::make_shared<THTMLCompressor::FileResult>();
    m_result = result;
    m_worker = QThread::create([result, source = m_source->text(), target = m_target->text()] {
        *result = THTMLCompressor::compressFile(source, target);
    });
    m_worker->setParent(this);
    connect(m_worker, &QThread::finished, this, [this] {
        m_worker->wait();
        m_worker->deleteLater();
        m_worker = nullptr;
        m_compress->setEnabled(true);
        showResult(*m_result);
        Q_EMIT compressionFinished();
    });
    m_worker->start();
}

void TCompressor::showResult(const THTMLCompressor::FileResult &result)
{
    using Result = THTMLCompressor::FileResult;
    const QLocale locale;
    switch (result.outcome) {
    case Result::Compressed: {
        const double saved = 100.0 * double(result.before - result.after) / double(result.before);
        m_status->setText(tr("%1 bytes before, %2 bytes after: %3% saved.")
                              .arg(locale.toString(result.before), locale.toString(result.after),
                                   locale.toString(saved, 'f', 1)));
        break;
    }
    case Result::SourceUnreadable:
        m_status->setText(tr("The source file could not be read: %1").arg(result.error));
        break;
    case Result::SourceEmpty:
        m_status->setText(tr("The source file is empty; no target file was written."));
        break;
    case Result::TargetUnwritable:
        m_status->setText(tr("The target file could not be written: %1").arg(result.error));
        break;
    }
}
