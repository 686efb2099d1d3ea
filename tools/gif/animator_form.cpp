#include "tools/gif/animator_form.h"

#include "shell/error_dialog.h"
#include "shell/errors.h"
#include "shell/settings_store.h"
#include "shell/user_files.h"
#include "tools/gif/preview_form.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

const QString TAnimatorForm::Caption = QStringLiteral("Quorrel Gif Animator");

namespace {

// The animator's own options, each key written once.
namespace Keys {
const QString Thumbnails = QStringLiteral("ThumbnailsBox.Checked");
const QString FlatButtons = QStringLiteral("FlatBtns.Checked");
const QString AlwaysOnTop = QStringLiteral("AlwaysOnTop.Checked");
const QString OpenFolder = QStringLiteral("OpenDialog.InitialDir");
const QString SaveFolder = QStringLiteral("SaveDialog.InitialDir");
} // namespace Keys

SettingsStore &optionsStore()
{
    static SettingsStore store(SettingsStore::Kind::Registry,
                               QStringLiteral("Quorrel/") + TAnimatorForm::Caption,
                               QStringLiteral("Options"));
    return store;
}

const QString gifMime = QStringLiteral("image/gif");

// The colour-reduction method holds for the whole session, for every window;
// it is not stored.
GifColorReduction reduction = GifColorReduction::Quantizing;

QString pictureFilter()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("All Pictures (%1);;GIF Files (*.gif);;All Files (*)")
        .arg(patterns.join(QLatin1Char(' ')));
}

} // namespace

QRect thumbnailPlacement(const QSize &area, const QSize &reference, const QPoint &offset,
                         const QSize &frame)
{
    if (reference.width() > area.width() || reference.height() > area.height()) {
        // One factor for both directions, as integer multiply-then-divide.
        const bool byWidth =
            qint64(reference.height()) * area.width() / std::max(1, reference.width()) <=
            area.height();
        const auto scale = [&](int v) {
            return byWidth ? int(qint64(v) * area.width() / std::max(1, reference.width()))
                           : int(qint64(v) * area.height() / std::max(1, reference.height()));
        };
        return QRect(scale(offset.x()), scale(offset.y()), scale(frame.width()),
                     scale(frame.height()));
    }
    return QRect(offset, frame);
}

// A colour sample the user clicks to change it.
class TColorSwatch : public QLabel
{
public:
    explicit TColorSwatch(QWidget *parent) : QLabel(parent)
    {
        setFixedSize(48, 20);
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Sunken);
        setAutoFillBackground(true);
        setFocusPolicy(Qt::StrongFocus);
    }
    void setColor(const QColor &c)
    {
        m_color = c;
        QPalette pal = palette();
        pal.setColor(QPalette::Window, c.isValid() ? c : QColor(Qt::transparent));
        setPalette(pal);
    }
    QColor color() const { return m_color; }
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent *) override
    {
        if (isEnabled() && onClick)
            onClick();
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        if ((e->key() == Qt::Key_Space || e->key() == Qt::Key_Return) && onClick)
            onClick();
        else
            QLabel::keyPressEvent(e);
    }

private:
    QColor m_color;
};

// One of the four frame boxes under the tabs.
class TThumbnail : public QWidget
{
public:
    TThumbnail(TAnimatorForm *form, int slot, QWidget *parent)
        : QWidget(parent), m_form(form), m_slot(slot)
    {
        setMinimumSize(96, 96);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setCursor(Qt::PointingHandCursor);
    }
    bool reflectPosition = true;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Base));
        const TGifImage &image = m_form->image();
        const int i = m_form->firstThumbnail() + m_slot;
        if (i < 0 || i >= image.count())
            return;
        if (i == image.currentIndex()) {
            p.setPen(QPen(palette().color(QPalette::Highlight), 3));
            p.setBrush(Qt::NoBrush);
            p.drawRect(rect().adjusted(1, 1, -2, -2));
        }
        const GifFrame &f = image.frame(i);
        const QSize area = size() - QSize(6, 6);
        const QSize reference =
            reflectPosition ? QSize(image.screenWidth(), image.screenHeight()) : f.image.size();
        const QPoint offset = reflectPosition ? f.topLeft : QPoint();
        const QRect target = thumbnailPlacement(area, reference, offset, f.image.size());
        p.drawImage(target.translated(3, 3), image.frameImage(i));
    }
    void mousePressEvent(QMouseEvent *) override
    {
        m_form->showFrame(m_form->firstThumbnail() + m_slot);
    }

private:
    TAnimatorForm *m_form;
    int m_slot;
};

TAnimatorForm::TAnimatorForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(Caption);
    setObjectName(QStringLiteral("AnimatorForm"));

    buildToolbar();
    m_tabs = new QTabWidget(this);
    m_optionsTab = buildOptions();
    m_animationTab = buildAnimation();
    m_imageTab = buildImage();
    m_tabs->addTab(m_optionsTab, tr("Options"));
    m_tabs->addTab(m_animationTab, tr("Animation"));
    m_tabs->addTab(m_imageTab, tr("Image"));

    auto *thumbs = new QHBoxLayout;
    for (int k = 0; k < 4; ++k) {
        auto *column = new QVBoxLayout;
        auto *caption = new QHBoxLayout;
        m_thumbCaptions[std::size_t(k)] = new QLabel(tr("Frame #"), this);
        m_thumbNumbers[std::size_t(k)] = new QLabel(this);
        m_thumbNumbers[std::size_t(k)]->setObjectName(QStringLiteral("FrameNumber%1").arg(k + 1));
        caption->addWidget(m_thumbCaptions[std::size_t(k)]);
        caption->addWidget(m_thumbNumbers[std::size_t(k)]);
        caption->addStretch();
        m_thumbs[std::size_t(k)] = new TThumbnail(this, k, this);
        m_thumbs[std::size_t(k)]->setObjectName(QStringLiteral("Thumbnail%1").arg(k + 1));
        column->addLayout(caption);
        column->addWidget(m_thumbs[std::size_t(k)]);
        thumbs->addLayout(column);
    }
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setObjectName(QStringLiteral("ScrollBar"));
    m_scroll->setAccessibleName(tr("Frames"));
    thumbs->addWidget(m_scroll);

    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_status = new QLabel(tr("Ready"), this);
    m_status->setObjectName(QStringLiteral("StatusText"));
    auto *statusRow = new QHBoxLayout;
    statusRow->addWidget(m_progress, 1);
    statusRow->addWidget(m_status, 2);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(m_toolbar);
    layout->addWidget(m_tabs);
    layout->addLayout(thumbs, 1);
    layout->addLayout(statusRow);
    // The tabs take what their fields need; the thumbnails get the rest.
    m_tabs->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    resize(820, 600);

    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int v) {
        if (!m_refreshing)
            showFrame(v);
    });
    connect(&m_image, &TGifImage::changed, this, &TAnimatorForm::imageChanged);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            &TAnimatorForm::updateButtons);

    // Options as the user left them.
    SettingsStore &store = optionsStore();
    m_thumbnailsBox->setChecked(store.readBool(Keys::Thumbnails, true));
    m_flatButtons->setChecked(store.readBool(Keys::FlatButtons, true));
    m_alwaysOnTop->setChecked(store.readBool(Keys::AlwaysOnTop, false));
    for (const auto &[key, folder] :
         {std::pair{Keys::OpenFolder, &m_openFolder}, std::pair{Keys::SaveFolder, &m_saveFolder}}) {
        const QString value = store.read(key);
        if (value != SettingsStore::ErrorValue)
            *folder = value;
    }
    imageChanged();
    updateTitle();
}

TAnimatorForm::~TAnimatorForm()
{
    SettingsStore &store = optionsStore();
    store.writeBool(Keys::Thumbnails, m_thumbnailsBox->isChecked());
    store.writeBool(Keys::FlatButtons, m_flatButtons->isChecked());
    store.writeBool(Keys::AlwaysOnTop, m_alwaysOnTop->isChecked());
    store.write(Keys::OpenFolder, m_openFolder);
    store.write(Keys::SaveFolder, m_saveFolder);
    store.sync();
}

void TAnimatorForm::execute(QWidget *parent)
{
    TAnimatorForm form(parent);
    form.exec();
}

QAction *TAnimatorForm::action(const QString &caption) const
{
    for (QAction *a : m_toolbar->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

void TAnimatorForm::buildToolbar()
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QStyle *s = style();
    const auto add = [&](const QString &caption, QStyle::StandardPixmap icon, auto slot,
                         const QKeySequence &key = {}) {
        QAction *a = m_toolbar->addAction(s->standardIcon(icon), caption);
        a->setToolTip(caption);
        a->setObjectName(caption);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(tr("New"), QStyle::SP_FileIcon, &TAnimatorForm::newAnimation, QKeySequence::New);
    add(tr("Open"), QStyle::SP_DialogOpenButton, &TAnimatorForm::open, QKeySequence::Open);
    add(tr("Save"), QStyle::SP_DialogSaveButton, &TAnimatorForm::save, QKeySequence::Save);
    add(tr("SaveAs"), QStyle::SP_DriveFDIcon, &TAnimatorForm::saveAs);
    add(tr("Insert"), QStyle::SP_FileDialogNewFolder, &TAnimatorForm::insert);
    m_toolbar->addSeparator();
    add(tr("Cut"), QStyle::SP_TrashIcon, &TAnimatorForm::cut, QKeySequence::Cut);
    add(tr("Copy"), QStyle::SP_FileDialogDetailedView, &TAnimatorForm::copy, QKeySequence::Copy);
    add(tr("Paste"), QStyle::SP_FileDialogContentsView, &TAnimatorForm::paste, QKeySequence::Paste);
    add(tr("Delete"), QStyle::SP_DialogDiscardButton, &TAnimatorForm::deleteFrame);
    m_toolbar->addSeparator();
    add(tr("Move Up"), QStyle::SP_ArrowLeft, &TAnimatorForm::moveUp);
    add(tr("Move Down"), QStyle::SP_ArrowRight, &TAnimatorForm::moveDown);
    add(tr("Grayscale"), QStyle::SP_DesktopIcon, &TAnimatorForm::grayscale)->setVisible(false);
    add(tr("Preview"), QStyle::SP_MediaPlay, &TAnimatorForm::preview);
    m_toolbar->addSeparator();
    add(tr("About"), QStyle::SP_MessageBoxInformation, &TAnimatorForm::about)->setVisible(false);
}

QWidget *TAnimatorForm::buildOptions()
{
    auto *page = new QWidget(this);
    m_depth = new QComboBox(page);
    m_depth->setObjectName(QStringLiteral("ColorDepth"));
    m_depth->addItems({tr("Frequency of use"), tr("Quantizing"), tr("Truncate 7x8x4"),
                       tr("Truncate 6x6x6"), tr("Tripel ")});
    m_depth->setCurrentIndex(int(reduction));
    auto *depthLabel = new QLabel(tr("Color Depth Method: "), page);
    depthLabel->setBuddy(m_depth);
    // A check box's own caption toggles it when clicked, as the two-line labels must.
    m_thumbnailsBox = new QCheckBox(tr("Thumbnails Reflect Image\nPosition"), page);
    m_thumbnailsBox->setObjectName(QStringLiteral("ThumbnailsBox"));
    m_flatButtons = new QCheckBox(tr("Flat Toolbar Buttons "), page);
    m_flatButtons->setObjectName(QStringLiteral("FlatBtns"));
    m_alwaysOnTop = new QCheckBox(tr("Main Dialog Window\nAlways On Top"), page);
    m_alwaysOnTop->setObjectName(QStringLiteral("AlwaysOnTop"));

    auto *grid = new QGridLayout(page);
    grid->addWidget(depthLabel, 0, 0);
    grid->addWidget(m_depth, 0, 1);
    grid->addWidget(m_thumbnailsBox, 1, 0);
    grid->addWidget(m_flatButtons, 1, 1);
    grid->addWidget(m_alwaysOnTop, 2, 0);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(2, 1);

    connect(m_depth, &QComboBox::currentIndexChanged, this,
            [this](int i) { reduction = GifColorReduction(std::clamp(i, 0, 4)); });
    connect(m_thumbnailsBox, &QCheckBox::toggled, this, [this](bool on) {
        for (TThumbnail *t : m_thumbs)
            t->reflectPosition = on;
        repaintThumbnails();
    });
    connect(m_flatButtons, &QCheckBox::toggled, this, [this](bool flat) {
        for (QAction *a : m_toolbar->actions())
            if (auto *b = qobject_cast<QToolButton *>(m_toolbar->widgetForAction(a)))
                b->setAutoRaise(flat);
    });
    connect(m_alwaysOnTop, &QCheckBox::toggled, this, [this](bool top) {
        Qt::WindowFlags flags = windowFlags();
        flags.setFlag(Qt::WindowStaysOnTopHint, top);
        QWindow *native = windowHandle();
        if (!native) {
            // No native window yet: it is made with the flag.
            setWindowFlags(flags);
            return;
        }
        // setWindowFlags() would re-create the native window, hiding it on the
        // way, and a hidden dialog ends its modal loop and is thrown away. The
        // native window takes the new stacking as it stands instead: not
        // moved, resized, activated or hidden.
        overrideWindowFlags(flags);
        native->setFlags(flags);
    });
    return page;
}

QWidget *TAnimatorForm::buildAnimation()
{
    auto *page = new QWidget(this);
    m_screenWidth = new QLabel(page);
    m_screenHeight = new QLabel(page);
    m_count = new QLabel(page);
    m_version = new QLabel(page);
    m_background = new TColorSwatch(page);
    m_background->setObjectName(QStringLiteral("BackgroundColor"));
    m_background->onClick = [this] { pickBackground(); };
    auto *backgroundLabel = new QLabel(tr("&Background Color:  "), page);
    backgroundLabel->setBuddy(m_background);
    m_looping = new QCheckBox(tr("&Looping"), page);
    m_looping->setObjectName(QStringLiteral("Looping"));
    m_forever = new QCheckBox(tr("Repeat &Forever"), page);
    m_forever->setObjectName(QStringLiteral("RepeatForever"));
    m_repeat = new QSpinBox(page);
    m_repeat->setObjectName(QStringLiteral("RepeatCount"));
    m_repeat->setRange(0, 65535);
    m_repeatLabel = new QLabel(tr("&Repeat Count: "), page);
    m_repeatLabel->setBuddy(m_repeat);
    m_trailing = new QPlainTextEdit(page);
    m_trailing->setObjectName(QStringLiteral("TrailingComment"));
    m_trailing->setMaximumHeight(90);
    auto *trailingLabel = new QLabel(tr("&Trailing Comment:  "), page);
    trailingLabel->setBuddy(m_trailing);

    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(tr("Animation Width:  "), page), 0, 0);
    grid->addWidget(m_screenWidth, 0, 1);
    grid->addWidget(new QLabel(tr("Animation Height:  "), page), 1, 0);
    grid->addWidget(m_screenHeight, 1, 1);
    grid->addWidget(new QLabel(tr("Image Count:  "), page), 2, 0);
    grid->addWidget(m_count, 2, 1);
    grid->addWidget(new QLabel(tr("GIF Version:  "), page), 3, 0);
    grid->addWidget(m_version, 3, 1);
    grid->addWidget(backgroundLabel, 4, 0);
    grid->addWidget(m_background, 4, 1);
    grid->addWidget(m_looping, 0, 2);
    grid->addWidget(m_forever, 1, 2);
    grid->addWidget(m_repeatLabel, 2, 2);
    grid->addWidget(m_repeat, 2, 3);
    grid->addWidget(trailingLabel, 3, 2);
    grid->addWidget(m_trailing, 4, 2, 2, 2);

    connect(m_trailing, &QPlainTextEdit::textChanged, this, [this] {
        if (editsIgnored())
            return;
        m_image.setComment(m_trailing->toPlainText().split(QLatin1Char('\n')));
        setModified(true);
    });
    connect(m_looping, &QCheckBox::toggled, this, [this] {
        if (editsIgnored())
            return;
        m_forever->setChecked(m_repeat->value() == 0);
        loopingEdited();
    });
    connect(m_repeat, &QSpinBox::valueChanged, this, [this](int v) {
        if (editsIgnored())
            return;
        m_forever->setChecked(v == 0);
        loopingEdited();
    });
    connect(m_forever, &QCheckBox::toggled, this, [this] {
        if (!editsIgnored())
            loopingEdited();
    });
    return page;
}

void TAnimatorForm::loopingEdited()
{
    m_refreshing = true;
    m_image.setLooping(m_looping->isChecked());
    m_image.setRepeatCount(m_forever->isChecked() ? 0 : m_repeat->value());
    m_refreshing = false;
    m_forever->setEnabled(m_looping->isChecked());
    m_repeat->setEnabled(m_forever->isEnabled() && !m_forever->isChecked());
    m_repeatLabel->setEnabled(m_repeat->isEnabled());
    setModified(true);
}

QWidget *TAnimatorForm::buildImage()
{
    auto *page = new QWidget(this);
    m_frameWidth = new QLabel(page);
    m_frameHeight = new QLabel(page);
    m_left = new QSpinBox(page);
    m_left->setObjectName(QStringLiteral("Left"));
    m_left->setRange(0, 32767);
    m_top = new QSpinBox(page);
    m_top->setObjectName(QStringLiteral("Top"));
    m_top->setRange(0, 32767);
    m_duration = new QSpinBox(page);
    m_duration->setObjectName(QStringLiteral("Duration"));
    m_duration->setRange(0, 65535);
    m_undraw = new QComboBox(page);
    m_undraw->setObjectName(QStringLiteral("UndrawMethod"));
    m_undraw->addItems(
        {tr("Undefined"), tr("Leave"), tr("Restore Background"), tr("Restore Previous")});
    m_transparency = new QCheckBox(tr("Transparency  "), page);
    m_transparency->setObjectName(QStringLiteral("Transparency"));
    m_transparent = new TColorSwatch(page);
    m_transparent->setObjectName(QStringLiteral("TransparentColor"));
    m_transparent->onClick = [this] { pickTransparent(); };
    m_transparentLabel = new QLabel(tr("Transparent Color:  "), page);
    m_transparentLabel->setBuddy(m_transparent);
    m_frameComment = new QPlainTextEdit(page);
    m_frameComment->setObjectName(QStringLiteral("ImageComment"));
    m_frameComment->setMaximumHeight(90);

    auto *grid = new QGridLayout(page);
    const auto row = [&](int r, int c, const QString &caption, QWidget *field) {
        auto *label = new QLabel(caption, page);
        label->setBuddy(field);
        grid->addWidget(label, r, c);
        grid->addWidget(field, r, c + 1);
    };
    row(0, 0, tr("Image Width:  "), m_frameWidth);
    row(1, 0, tr("Image Height:  "), m_frameHeight);
    row(2, 0, tr("Left:  "), m_left);
    row(3, 0, tr("Top:  "), m_top);
    row(4, 0, tr("Duration (1/100 s):  "), m_duration);
    row(0, 2, tr("Undraw Method:  "), m_undraw);
    grid->addWidget(m_transparency, 1, 2);
    grid->addWidget(m_transparentLabel, 2, 2);
    grid->addWidget(m_transparent, 2, 3);
    auto *commentLabel = new QLabel(tr("Image Comment:  "), page);
    commentLabel->setBuddy(m_frameComment);
    grid->addWidget(commentLabel, 3, 2);
    grid->addWidget(m_frameComment, 4, 2, 2, 2);

    const auto edited = [this](auto write) {
        return [this, write](auto...) {
            if (editsIgnored())
                return;
            m_refreshing = true;
            write();
            m_refreshing = false;
            setModified(true);
        };
    };
    connect(m_left, &QSpinBox::valueChanged, this,
            edited([this] { m_image.setFrameTopLeft(QPoint(m_left->value(), m_top->value())); }));
    connect(m_top, &QSpinBox::valueChanged, this,
            edited([this] { m_image.setFrameTopLeft(QPoint(m_left->value(), m_top->value())); }));
    connect(m_duration, &QSpinBox::valueChanged, this,
            edited([this] { m_image.setFrameDelay(m_duration->value() * 10); }));
    connect(m_undraw, &QComboBox::currentIndexChanged, this,
            edited([this] { m_image.setFrameDisposal(m_undraw->currentIndex()); }));
    connect(m_frameComment, &QPlainTextEdit::textChanged, this, edited([this] {
                m_image.setFrameComment(m_frameComment->toPlainText().split(QLatin1Char('\n')));
            }));
    connect(m_transparency, &QCheckBox::toggled, this, [this](bool on) {
        m_transparent->setEnabled(on);
        m_transparentLabel->setEnabled(on);
        if (editsIgnored())
            return;
        // Switching on waits for a colour to be picked.
        if (!on) {
            m_image.setFrameTransparentColor(QColor());
            setModified(true);
        }
    });
    return page;
}

void TAnimatorForm::imageChanged()
{
    const bool empty = m_image.isEmpty();
    const bool wasRefreshing = m_refreshing;
    m_refreshing = true;
    m_scroll->setRange(0, std::max(0, m_image.count() - 1));
    m_refreshing = wasRefreshing;
    const bool scrollable = m_scroll->maximum() > 0 && !empty;
    if (!scrollable && m_scroll->hasFocus())
        m_tabs->setFocus();
    m_scroll->setEnabled(scrollable);
    showFrame(std::max(0, m_image.currentIndex()));
    m_tabs->setTabVisible(1, !empty);
    m_tabs->setTabVisible(2, !empty);
    m_tabs->setTabEnabled(1, !empty);
    m_tabs->setTabEnabled(2, !empty);
    if (empty)
        m_tabs->setCurrentWidget(m_optionsTab);
    if (!m_loading && !m_refreshing) {
        refreshFields();
        updateButtons();
    }
}

void TAnimatorForm::refreshFields()
{
    m_refreshing = true;
    m_screenWidth->setText(QString::number(m_image.screenWidth()));
    m_screenHeight->setText(QString::number(m_image.screenHeight()));
    m_count->setText(QString::number(m_image.count()));
    m_version->setText(m_image.version());
    m_background->setColor(m_image.backgroundColor());
    m_looping->setChecked(m_image.looping());
    m_repeat->setValue(m_image.repeatCount());
    m_forever->setChecked(m_image.repeatCount() == 0);
    m_forever->setEnabled(m_looping->isChecked());
    m_repeat->setEnabled(m_forever->isEnabled() && !m_forever->isChecked());
    m_repeatLabel->setEnabled(m_repeat->isEnabled());
    if (m_trailing->toPlainText().split(QLatin1Char('\n')) != m_image.comment())
        m_trailing->setPlainText(m_image.comment().join(QLatin1Char('\n')));

    const int i = m_image.currentIndex();
    if (i >= 0) {
        const GifFrame &f = m_image.frame(i);
        m_frameWidth->setText(QString::number(f.image.width()));
        m_frameHeight->setText(QString::number(f.image.height()));
        m_left->setValue(f.topLeft.x());
        m_top->setValue(f.topLeft.y());
        m_duration->setValue(f.delayMs / 10);
        m_undraw->setCurrentIndex(f.disposal > 3 ? 0 : f.disposal);
        const auto transparent = f.transparentColor();
        m_transparency->setChecked(transparent.has_value());
        m_transparent->setColor(transparent.value_or(QColor()));
        m_transparent->setEnabled(transparent.has_value());
        m_transparentLabel->setEnabled(transparent.has_value());
        if (m_frameComment->toPlainText().split(QLatin1Char('\n')) != f.comment &&
            !(f.comment.isEmpty() && m_frameComment->toPlainText().isEmpty()))
            m_frameComment->setPlainText(f.comment.join(QLatin1Char('\n')));
    }
    m_refreshing = false;
}

void TAnimatorForm::updateButtons()
{
    const bool h = !m_image.isEmpty() && m_image.currentIndex() >= 0;
    const int i = m_image.currentIndex();
    const auto enable = [this](const QString &caption, bool on) {
        if (QAction *a = action(caption))
            a->setEnabled(on && !m_loading);
    };
    enable(tr("New"), true);
    enable(tr("Open"), true);
    enable(tr("Insert"), true);
    enable(tr("Save"), h && !m_fileName.isEmpty());
    enable(tr("SaveAs"), h);
    enable(tr("Cut"), h);
    enable(tr("Copy"), h);
    enable(tr("Delete"), h);
    enable(tr("Preview"), h);
    enable(tr("Grayscale"), !m_image.isEmpty());
    enable(tr("Paste"), clipboardUsable());
    enable(tr("Move Up"), h && i > 0);
    enable(tr("Move Down"), h && i < m_image.count() - 1);
}

bool TAnimatorForm::clipboardUsable() const
{
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    return mime && (mime->hasFormat(gifMime) || mime->hasImage());
}

void TAnimatorForm::updateTitle()
{
    setWindowTitle(m_fileName.isEmpty()
                       ? Caption
                       : Caption + QStringLiteral(" - ") + QFileInfo(m_fileName).fileName());
}

void TAnimatorForm::showFrame(int index)
{
    const int count = m_image.count();
    const int c = std::clamp(index, -1, count - 1);
    if (count > 0)
        m_first = std::max(m_first, 0);
    while (c > m_first + 3)
        ++m_first;
    if (c < m_first)
        m_first = c;
    const bool wasRefreshing = m_refreshing;
    m_refreshing = true;
    {
        // Only the index moves; the change event would come back here.
        const QSignalBlocker quiet(&m_image);
        m_image.setCurrentIndex(c);
    }
    if (c >= 0)
        m_scroll->setValue(c);
    m_refreshing = wasRefreshing;
    for (int k = 0; k < 4; ++k) {
        const bool shown = m_first + k < count && m_first + k >= 0;
        m_thumbs[std::size_t(k)]->setVisible(shown);
        m_thumbCaptions[std::size_t(k)]->setVisible(shown);
        m_thumbNumbers[std::size_t(k)]->setVisible(shown);
        m_thumbNumbers[std::size_t(k)]->setText(QString::number(m_first + k + 1));
    }
    repaintThumbnails();
    if (!m_loading && !m_refreshing) {
        refreshFields();
        updateButtons();
    }
}

void TAnimatorForm::repaintThumbnails()
{
    if (m_loading)
        return;
    for (TThumbnail *t : m_thumbs)
        t->update();
}

void TAnimatorForm::setStatus(const QString &text)
{
    m_status->setText(text);
}

void TAnimatorForm::setModified(bool modified)
{
    m_modified = modified;
}

bool TAnimatorForm::askToSave()
{
    if (!m_modified)
        return true;
    const auto answer =
        QMessageBox::warning(this, Caption, tr("Save changes to current animation?"),
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes)
        save();
    return true;
}

void TAnimatorForm::newAnimation()
{
    if (!askToSave())
        return;
    if (!m_image.isEmpty())
        m_image.clear();
    m_fileName.clear();
    m_first = -1;
    updateTitle();
    setStatus(tr("Ready"));
    setModified(false);
    updateButtons();
}

void TAnimatorForm::open()
{
    if (!askToSave())
        return;
    QFileDialog dialog(this, tr("Open"), m_openFolder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(tr("GIF Files (*.gif)"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    openFile(dialog.selectedFiles().constFirst());
}

bool TAnimatorForm::openFile(const QString &path)
{
    m_openFolder = QFileInfo(path).absolutePath();
    m_loading = true;
    m_cancel = false;
    m_lastProgress = 0;
    updateButtons();
    setStatus(tr("Press <Esc> to cancel"));
    qApp->installEventFilter(this);
    bool ok = false;
    QString failure;
    try {
        m_image.loadFromFile(path, [this](TGifImage::Stage s, int p, const QString &m) {
            return progress(s, p, m);
        });
        m_fileName = path;
        ok = true;
    } catch (const GifCancelled &) {
        m_image.clear();
        m_fileName.clear();
    } catch (const GifError &e) {
        m_image.clear();
        m_fileName.clear();
        failure = e.message();
    }
    qApp->removeEventFilter(this);
    m_loading = false;
    m_cancel = false;
    m_first = -1;
    setModified(m_image.isDamaged());
    setStatus(m_image.isDamaged() ? m_image.damage() : tr("Ready"));
    imageChanged();
    updateTitle();
    if (!failure.isEmpty())
        TErrorDialog::report({failure, tr("Open"), QStringLiteral("EGifError")});
    return ok;
}

bool TAnimatorForm::progress(TGifImage::Stage stage, int percent, const QString &message)
{
    static QElapsedTimer sinceEvents;
    if (stage != TGifImage::Stage::Running) {
        m_progress->setValue(0);
        m_lastProgress = 0;
        QApplication::processEvents();
        sinceEvents.start();
    } else {
        if (percent >= m_lastProgress + 10) {
            m_progress->setValue(percent);
            m_lastProgress = percent;
        }
        // Esc must get through while a long file decodes.
        if (!sinceEvents.isValid() || sinceEvents.elapsed() > 50) {
            QApplication::processEvents();
            sinceEvents.start();
        }
    }
    if (!message.isEmpty() && m_loading)
        setStatus(message == QLatin1String("Loading...") ? tr("Press <Esc> to cancel") : message);
    if (m_loading && m_cancel) {
        m_cancel = false;
        return false;
    }
    return true;
}

void TAnimatorForm::save()
{
    if (m_fileName.isEmpty()) {
        saveAs();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_image.saveToFile(m_fileName);
    } catch (const GifError &e) {
        QApplication::restoreOverrideCursor();
        TErrorDialog::report({e.message(), tr("Save"), QStringLiteral("EGifError")});
        return;
    }
    QApplication::restoreOverrideCursor();
    setStatus(tr("Ready"));
    setModified(false);
}

void TAnimatorForm::saveAs()
{
    if (m_image.isEmpty())
        return;
    QFileDialog dialog(this, tr("Save As"),
                       m_fileName.isEmpty() ? m_saveFolder : QFileInfo(m_fileName).absolutePath());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(tr("GIF Files (*.gif)"));
    dialog.setDefaultSuffix(QStringLiteral("gif"));
    if (!m_fileName.isEmpty())
        dialog.selectFile(m_fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    try {
        m_image.saveToFile(path);
    } catch (const GifError &e) {
        TErrorDialog::report({e.message(), tr("SaveAs"), QStringLiteral("EGifError")});
        return;
    }
    setModified(false);
    m_fileName = path;
    m_saveFolder = QFileInfo(path).absolutePath();
    updateTitle();
    updateButtons();
}

void TAnimatorForm::insert()
{
    QFileDialog dialog(this, tr("Insert"), m_openFolder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(pictureFilter());
    dialog.setDefaultSuffix(QStringLiteral("gif"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    insertFile(dialog.selectedFiles().constFirst());
}

bool TAnimatorForm::insertFile(const QString &path)
{
    QFile file;
    try {
        UserFiles::openForReading(file, path);
    } catch (const FileError &e) {
        setStatus(tr("Cannot read %1: %2").arg(QFileInfo(path).fileName(), e.reason()));
        return false;
    }
    progress(TGifImage::Stage::Start, 0, {});
    QImageReader reader(&file, QFileInfo(path).suffix().toLatin1());
    const QImage picture = reader.read();
    progress(TGifImage::Stage::End, 100, {});
    if (picture.isNull()) {
        setStatus(tr("Cannot read %1: %2").arg(QFileInfo(path).fileName(), reader.errorString()));
        return false;
    }
    addPicture(picture);
    setStatus(tr("Ready"));
    return true;
}

void TAnimatorForm::addPicture(const QImage &picture)
{
    if (picture.isNull())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setModified(true);
    m_image.addFrame(picture, reduction);
    QApplication::restoreOverrideCursor();
}

void TAnimatorForm::addFrameAsIs(const GifFrame &frame)
{
    setModified(true);
    m_image.addFrame(frame);
}

void TAnimatorForm::copy()
{
    const int i = m_image.currentIndex();
    if (i < 0)
        return;
    TGifImage one;
    one.addFrame(m_image.frame(i));
    auto *mime = new QMimeData;
    mime->setData(gifMime, one.saveToData());
    mime->setImageData(m_image.frameImage(i));
    QApplication::clipboard()->setMimeData(mime);
    updateButtons();
}

void TAnimatorForm::cut()
{
    copy();
    deleteFrame();
}

void TAnimatorForm::paste()
{
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    if (!mime)
        return;
    if (mime->hasFormat(gifMime)) {
        TGifImage pasted;
        try {
            pasted.loadFromData(mime->data(gifMime));
        } catch (const GifError &) {
        }
        if (!pasted.isEmpty()) {
            addFrameAsIs(pasted.frame(0));
            return;
        }
    }
    if (mime->hasImage())
        addPicture(qvariant_cast<QImage>(mime->imageData()));
}

void TAnimatorForm::deleteFrame()
{
    if (m_image.currentIndex() < 0)
        return;
    setModified(true);
    m_image.deleteFrame(m_image.currentIndex());
}

void TAnimatorForm::moveUp()
{
    const int i = m_image.currentIndex();
    if (i <= 0)
        return;
    setModified(true);
    m_image.moveFrame(i, i - 1);
}

void TAnimatorForm::moveDown()
{
    const int i = m_image.currentIndex();
    if (i < 0 || i >= m_image.count() - 1)
        return;
    setModified(true);
    m_image.moveFrame(i, i + 1);
}

void TAnimatorForm::grayscale()
{
    if (m_image.isEmpty())
        return;
    setModified(true);
    m_image.grayscale();
}

void TAnimatorForm::preview()
{
    if (m_image.isEmpty())
        return;
    TPreviewForm form(m_image, m_image.looping(), this);
    form.exec();
}

void TAnimatorForm::about()
{
    QMessageBox box(this);
    box.setWindowTitle(tr("About"));
    box.setIconPixmap(windowIcon().pixmap(48, 48));
    box.setText(Caption);
    box.exec();
}

void TAnimatorForm::pickBackground()
{
    if (m_image.palette().isEmpty()) {
        QApplication::beep();
        return;
    }
    const QColor picked = TPaletteForm::pick(this, m_image.palette(), m_image.backgroundColor());
    if (picked != m_image.backgroundColor()) {
        m_image.setBackgroundColor(picked);
        setModified(true);
    }
}

void TAnimatorForm::pickTransparent()
{
    const int i = m_image.currentIndex();
    if (i < 0 || m_image.palette().isEmpty()) {
        QApplication::beep();
        return;
    }
    const QColor current = m_image.frame(i).transparentColor().value_or(QColor(Qt::black));
    const QColor picked = TPaletteForm::pick(this, m_image.palette(), current);
    if (picked != current || !m_image.frame(i).transparentColor()) {
        m_image.setFrameTransparentColor(picked);
        setModified(true);
    }
}

void TAnimatorForm::closeEvent(QCloseEvent *event)
{
    if (!askToSave()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TAnimatorForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Esc cancels a load; it never closes the window by accident.
        if (m_loading)
            m_cancel = true;
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TAnimatorForm::eventFilter(QObject *watched, QEvent *event)
{
    // While a file loads the window sees every key first, so Esc cancels
    // whichever control has the focus.
    if (m_loading && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        m_cancel = true;
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TAnimatorForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    updateButtons();
}

void TAnimatorForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        updateButtons();
    QDialog::changeEvent(event);
}
