#include "tools/media/avi_main_form.h"

#include "tools/media/avi_player.h"
#include "tools/media/riff_reader.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TAVI_MainForm::TAVI_MainForm(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("AVI_MainForm"));
    setWindowTitle(QStringLiteral("AVI Player"));
    setAutoFillBackground(true);

    m_player = new TDCAVIPlay(this);
    m_player->setObjectName(QStringLiteral("DCAVIPlay1"));
    m_player->setAutoSize(false);
    m_player->setTransparent(false);
    m_player->setMinimumSize(160, 120);
    m_player->setAccessibleName(QStringLiteral("Video"));

    const auto button = [this](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    QPushButton *loadButton = button(QStringLiteral("Load"), "Load");
    QPushButton *playButton = button(QStringLiteral("Play"), "Play");
    QPushButton *stopButton = button(QStringLiteral("Stop"), "Stop");
    QPushButton *infoButton = button(QStringLiteral("Info"), "Info");
    QPushButton *seekButton = button(QStringLiteral("Seek"), "Seek");
    QPushButton *colourButton = button(QStringLiteral("Transparent Color..."), "TransparentColor");

    m_seekEdit = new QLineEdit(QStringLiteral("0"), this);
    m_seekEdit->setObjectName(QStringLiteral("Edit1"));
    auto *positionLabel = new QLabel(QStringLiteral("Position"), this);
    positionLabel->setBuddy(m_seekEdit);
    m_frameEdit = new QLineEdit(QStringLiteral("0"), this);
    m_frameEdit->setObjectName(QStringLiteral("Edit2"));
    m_frameEdit->setReadOnly(true);
    m_frameEdit->setAccessibleName(QStringLiteral("Current frame"));

    const auto check = [this](const QString &caption, bool on) {
        auto *c = new QCheckBox(caption, this);
        c->setObjectName(caption);
        c->setChecked(on);
        return c;
    };
    QCheckBox *sound = check(QStringLiteral("Sound"), true);
    QCheckBox *transparent = check(QStringLiteral("Transparent"), false);
    QCheckBox *stretch = check(QStringLiteral("Stretch"), false);
    QCheckBox *center = check(QStringLiteral("Center"), true);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListBox1"));
    m_list->setAccessibleName(QStringLiteral("File information"));

    auto *panel = new QVBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(loadButton), static_cast<QWidget *>(playButton),
                       static_cast<QWidget *>(stopButton), static_cast<QWidget *>(infoButton),
                       static_cast<QWidget *>(seekButton), static_cast<QWidget *>(colourButton)})
        panel->addWidget(w);
    auto *position = new QHBoxLayout;
    position->addWidget(positionLabel);
    position->addWidget(m_seekEdit);
    panel->addLayout(position);
    panel->addWidget(m_frameEdit);
    for (QCheckBox *c : {sound, transparent, stretch, center})
        panel->addWidget(c);
    panel->addWidget(m_list, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_player, 1);
    layout->addLayout(panel);
    m_list->setMinimumWidth(230);
    resize(780, 560);

    connect(loadButton, &QPushButton::clicked, this, &TAVI_MainForm::load);
    connect(playButton, &QPushButton::clicked, this, &TAVI_MainForm::playAll);
    connect(stopButton, &QPushButton::clicked, m_player, &TDCAVIPlay::stop);
    connect(infoButton, &QPushButton::clicked, this, &TAVI_MainForm::appendInfo);
    connect(seekButton, &QPushButton::clicked, this, &TAVI_MainForm::seekToEdit);
    connect(colourButton, &QPushButton::clicked, this, &TAVI_MainForm::chooseBackground);
    connect(sound, &QCheckBox::toggled, m_player, &TDCAVIPlay::setPlaySound);
    connect(transparent, &QCheckBox::toggled, m_player, &TDCAVIPlay::setTransparent);
    connect(stretch, &QCheckBox::toggled, m_player, &TDCAVIPlay::setStretch);
    connect(center, &QCheckBox::toggled, m_player, &TDCAVIPlay::setCenter);
    // The current frame is shown as it changes rather than polled.
    connect(m_player, &TDCAVIPlay::frameChanged, this,
            [this](int frame) { m_frameEdit->setText(QString::number(frame)); });

    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}

TAVI_MainForm::~TAVI_MainForm()
{
    // The player's sound device is released while the window is still whole:
    // letting it go runs the event loop.
    m_player->close();
}

void TAVI_MainForm::load()
{
    QFileDialog dialog(this, QStringLiteral("Load"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("AVI files (*.avi)")});
    dialog.setDefaultSuffix(QStringLiteral("avi"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    loadFile(dialog.selectedFiles().constFirst());
}

void TAVI_MainForm::loadFile(const QString &path)
{
    m_path = path;
    setWindowTitle(QStringLiteral("AVI Player - ") + path);
    m_player->setFileName(path);
    appendInfo();
    if (!m_player->isOpen() && !m_player->openError().isEmpty())
        m_list->addItem(QStringLiteral("The clip cannot be played: ") + m_player->openError());
    playAll();
}

void TAVI_MainForm::playAll()
{
    m_player->play(0, m_player->frameCount() - 1, 0);
}

void TAVI_MainForm::seekToEdit()
{
    bool ok = false;
    const int frame = m_seekEdit->text().trimmed().toInt(&ok);
    if (ok)
        m_player->seek(frame);
}

void TAVI_MainForm::appendInfo()
{
    if (m_path.isEmpty())
        return;
    m_list->addItems(Avi::report(m_path));
    m_list->scrollToBottom();
}

void TAVI_MainForm::chooseBackground()
{
    const QColor colour = QColorDialog::getColor(palette().color(QPalette::Window), this,
                                                 QStringLiteral("Transparent Color"));
    if (colour.isValid())
        setBackground(colour);
}

void TAVI_MainForm::setBackground(const QColor &colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
    m_player->setPalette(p);
    update();
}
