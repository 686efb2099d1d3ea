#include "tools/gif/converter_forms.h"

#include "shell/error_dialog.h"
#include "tools/gif/gif_convert.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString bitmapFilter = QStringLiteral("Bitmap Files (*.bmp);;All Files (*)");
const QString gifFilter = QStringLiteral("GIF Files (*.gif);;All Files (*)");

} // namespace

TGifConverterForm::TGifConverterForm(const QString &title, const QString &inputFilter,
                                     OutputKind output, const QString &outputLabel, QWidget *parent)
    : QDialog(parent), m_inputFilter(inputFilter), m_outputKind(output)
{
    setWindowTitle(title);
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("editInput"));
    m_output = new QLineEdit(this);
    m_output->setObjectName(QStringLiteral("editOutput"));
    auto *inputLabel = new QLabel(tr("Input File:"), this);
    inputLabel->setBuddy(m_input);
    auto *outputCaption = new QLabel(outputLabel, this);
    outputCaption->setBuddy(m_output);
    auto *browseIn = new QPushButton(tr("Browse..."), this);
    browseIn->setObjectName(QStringLiteral("btnBrowseInput"));
    auto *browseOut = new QPushButton(tr("Browse..."), this);
    browseOut->setObjectName(QStringLiteral("btnBrowseOutput"));
    m_go = new QPushButton(tr("GO!"), this);
    m_go->setObjectName(QStringLiteral("btnGo"));
    m_go->setDefault(true);
    auto *exit = new QPushButton(tr("Exit"), this);
    exit->setObjectName(QStringLiteral("btnExit"));

    auto *grid = new QGridLayout;
    grid->addWidget(inputLabel, 0, 0);
    grid->addWidget(m_input, 0, 1);
    grid->addWidget(browseIn, 0, 2);
    grid->addWidget(outputCaption, 1, 0);
    grid->addWidget(m_output, 1, 1);
    grid->addWidget(browseOut, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_go);
    buttons->addWidget(exit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    m_extra = new QVBoxLayout;
    layout->addLayout(m_extra);
    layout->addLayout(buttons);
    setMinimumWidth(460);

    connect(browseIn, &QPushButton::clicked, this, &TGifConverterForm::browseInput);
    connect(browseOut, &QPushButton::clicked, this, &TGifConverterForm::browseOutput);
    connect(m_go, &QPushButton::clicked, this, [this] {
        // A bitmap that cannot be read or an output that cannot be written
        // goes to the application's error box; the window stays open.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Outcome outcome{GifConvert::InternalError, {}, {}};
        try {
            outcome = convert();
        } catch (...) {
            QApplication::restoreOverrideCursor();
            TErrorDialog::reportCurrentException(windowTitle());
            return;
        }
        QApplication::restoreOverrideCursor();
        if (outcome.code == GifConvert::None)
            QMessageBox::information(this, windowTitle(), outcome.success);
        else
            QMessageBox::warning(
                this, windowTitle(),
                outcome.failure.arg(outcome.code).arg(GifConvert::errorText(outcome.code)));
    });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

void TGifConverterForm::browseInput()
{
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(m_inputFilter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    m_input->setText(dialog.selectedFiles().constFirst());
    inputChosen();
}

void TGifConverterForm::browseOutput()
{
    QFileDialog dialog(this);
    if (m_outputKind == OutputKind::Folder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(m_outputKind == OutputKind::GifFile ? gifFilter : bitmapFilter);
        dialog.setDefaultSuffix(m_outputKind == OutputKind::GifFile ? QStringLiteral("gif")
                                                                    : QStringLiteral("bmp"));
    }
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_output->setText(dialog.selectedFiles().constFirst());
}

Tbmptogif::Tbmptogif(QWidget *parent)
    : TGifConverterForm(tr("Bitmap to GIF Conversion"), bitmapFilter, OutputKind::GifFile,
                        tr("Output File:"), parent)
{
    m_interlaced = new QCheckBox(tr("Save Interlaced"), this);
    m_interlaced->setObjectName(QStringLiteral("cbInterlaced"));
    m_transparent = new QCheckBox(tr("Save with the following pixels as Transparent:"), this);
    m_transparent->setObjectName(QStringLiteral("cbTransparent"));
    m_swatch = new QLabel(this);
    m_swatch->setObjectName(QStringLiteral("pnlColor"));
    m_swatch->setToolTip(tr("Click to change..."));
    m_swatch->setAccessibleName(tr("Transparent colour"));
    m_swatch->setFixedSize(40, 20);
    m_swatch->setFrameShape(QFrame::Panel);
    m_swatch->setFrameShadow(QFrame::Sunken);
    m_swatch->setAutoFillBackground(true);
    m_swatch->installEventFilter(this);
    m_progress = new QLabel(tr("0% Complete"), this);
    m_progress->setObjectName(QStringLiteral("lblProgress"));
    m_progress->hide();
    setColor(m_color);

    auto *row = new QHBoxLayout;
    row->addWidget(m_transparent);
    row->addWidget(m_swatch);
    row->addStretch();
    auto *extra = static_cast<QVBoxLayout *>(extraArea());
    extra->addWidget(m_interlaced);
    extra->addLayout(row);
    extra->addWidget(m_progress);
}

void Tbmptogif::setColor(const QColor &color)
{
    m_color = color;
    QPalette pal = m_swatch->palette();
    pal.setColor(QPalette::Window, color);
    m_swatch->setPalette(pal);
}

void Tbmptogif::inputChosen()
{
    setColor(GifConvert::bitmapTransparentColor(GifConvert::loadBitmap(input()->text())));
}

bool Tbmptogif::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_swatch && event->type() == QEvent::MouseButtonRelease) {
        QColorDialog dialog(m_color, this);
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        if (dialog.exec() == QDialog::Accepted)
            setColor(dialog.selectedColor());
        return true;
    }
    return TGifConverterForm::eventFilter(watched, event);
}

TGifConverterForm::Outcome Tbmptogif::convert()
{
    const QImage bitmap = GifConvert::loadBitmap(input()->text());
    GifConvert::BmpToGifOptions options;
    options.interlaced = m_interlaced->isChecked();
    options.transparent = m_transparent->isChecked();
    options.transparentColor = m_color;
    const int code = GifConvert::bitmapToGif(bitmap, output()->text(), options, [this](int p) {
        if (p >= 100) {
            m_progress->hide();
        } else {
            m_progress->setText(tr("%1% Complete").arg(p));
            m_progress->show();
        }
        m_progress->repaint();
    });
    return {code, tr("GIF Saved. Success!"), tr("Save Failed. Error Code = %1 [%2]")};
}

Tgiftobmp::Tgiftobmp(QWidget *parent)
    : TGifConverterForm(tr("GIF to Bitmap Conversion"), gifFilter, OutputKind::BitmapFile,
                        tr("Output File:"), parent)
{
}

TGifConverterForm::Outcome Tgiftobmp::convert()
{
    const int code = GifConvert::gifToBitmap(input()->text(), output()->text());
    return {code, tr("GIF Converted. Success!"), tr("Load Failed. Error Code = %1 [%2]")};
}

Tdeanimation::Tdeanimation(QWidget *parent)
    : TGifConverterForm(tr("GIF De-Animation"), gifFilter, OutputKind::Folder, tr("Output Folder:"),
                        parent)
{
}

TGifConverterForm::Outcome Tdeanimation::convert()
{
    const int code = GifConvert::deAnimate(input()->text(), output()->text());
    return {code, tr("Animation Saved. Success!"), tr("Load Failed. Error Code = %1 [%2]")};
}
