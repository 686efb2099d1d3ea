#include "tags/media_dialogs.h"

#include "shell/errors.h"
#include "shell/frame_form.h"
#include "shell/user_files.h"
#include "tags/form_tags.h"
#include "tags/media_tags.h"
#include "tags/tag_controls.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int PreviewSide = 128;

QPushButton *sideButton(const QString &caption, const char *objectName, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(objectName));
    // Like "&Ok" and "&Cancel", it must not answer Enter.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TPicture::TPicture(QWidget *parent) : TTagDialog(Tags::pictureForm(), parent)
{
    // Room for a whole path in the URL field.
    setMinimumWidth(480);
    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("Image1"));
    m_preview->setFixedSize(PreviewSide, PreviewSide);
    m_preview->setFrameShape(QFrame::StyledPanel);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setAccessibleName(QStringLiteral("Image preview"));

    // The fields' grid is the body's first item; the preview stands beside it.
    if (auto *grid = qobject_cast<QGridLayout *>(body()->itemAt(0)->layout()))
        grid->addWidget(m_preview, 0, 3, grid->rowCount(), 1, Qt::AlignTop);
    else
        body()->addWidget(m_preview);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("ImageMessage"));
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette pal = m_message->palette();
    pal.setColor(QPalette::WindowText, QColor(0xA0, 0x10, 0x10));
    m_message->setPalette(pal);
    body()->addWidget(m_message);

    auto *url = qobject_cast<TFileEdit *>(field(QStringLiteral("URL")));
    connect(url, &TFileEdit::textChanged, this, &TPicture::readImage);
}

void TPicture::readImage(const QString &path)
{
    if (path.isEmpty()) {
        m_preview->clear();
        m_message->clear();
        return;
    }
    if (path.contains(QLatin1String("://")) &&
        !path.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) {
        m_message->setText(QStringLiteral("Only local files are read; enter the size by hand."));
        return;
    }
    const QString local = path.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)
                              ? QUrl(path).toLocalFile()
                              : path;
    QFile file;
    try {
        UserFiles::openForReading(file, local);
    } catch (const FileError &e) {
        m_message->setText(QStringLiteral("Cannot read the image: %1").arg(e.reason()));
        return;
    }
    QImageReader reader(&file, QFileInfo(local).suffix().toLatin1());
    // A ".gif" that is really a PNG still gives its size.
    reader.setDecideFormatFromContent(true);
    // Most formats give the size from the header, without decoding the pixels.
    QSize size = reader.size();
    if (size.isValid() && (size.width() > PreviewSide || size.height() > PreviewSide))
        reader.setScaledSize(size.scaled(PreviewSide, PreviewSide, Qt::KeepAspectRatio));
    const QImage image = reader.read(); // an animation's first frame
    if (!size.isValid())
        size = image.size();
    if (!size.isValid() || image.isNull()) {
        m_message->setText(QStringLiteral("Cannot read the image: %1").arg(reader.errorString()));
        return;
    }
    m_message->clear();
    m_preview->setPixmap(QPixmap::fromImage(
        image.width() > PreviewSide || image.height() > PreviewSide
            ? image.scaled(PreviewSide, PreviewSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : image));
    qobject_cast<TSpinEdit *>(field(QStringLiteral("Width")))
        ->setText(QString::number(size.width()));
    qobject_cast<TSpinEdit *>(field(QStringLiteral("Height")))
        ->setText(QString::number(size.height()));
}

TMovie::TMovie(QWidget *parent) : TTagDialog(Tags::movieForm(), parent)
{
    m_aviPlayer = sideButton(QStringLiteral("AVI Player..."), "AVIPlayer", this);
    // The player is another subsystem's window: it is reached by its command.
    connect(m_aviPlayer, &QPushButton::clicked, this, [] {
        if (TFrameForm *frame = TFrameForm::instance())
            frame->runCommand(QStringLiteral("AviPlayer"));
    });
    body()->addWidget(m_aviPlayer, 0, Qt::AlignLeft);
}

TFormCombobox::TFormCombobox(QWidget *parent) : TTagDialog(Tags::comboboxForm(), parent)
{
    QPushButton *button = sideButton(QStringLiteral("New option..."), "NewOption", this);
    body()->addWidget(button, 0, Qt::AlignLeft);
    connect(button, &QPushButton::clicked, this, &TFormCombobox::newOption);
}

void TFormCombobox::newOption()
{
    auto *memo = qobject_cast<QPlainTextEdit *>(field(QStringLiteral("Option")));
    // The memo keeps bare line feeds; its text is read back with CR LF.
    QString line = Tags::newOptionLine();
    line.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    memo->insertPlainText(line);
    memo->setFocus();
}
