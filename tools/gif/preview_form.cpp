#include "tools/gif/preview_form.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Frames that ask for no delay still get one, as browsers give them.
constexpr int MinimumDelayMs = 20;
constexpr int ZeroDelayMs = 100;

} // namespace

TPreviewForm::TPreviewForm(const TGifImage &image, bool looping, QWidget *parent)
    : QDialog(parent), m_image(image), m_looping(looping),
      m_canvas(std::make_unique<GifCanvas>(image))
{
    setWindowTitle(tr("Preview"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_toolbar = new QToolBar(this);
    QStyle *s = style();
    const auto add = [&](const QString &caption, QStyle::StandardPixmap icon, auto slot) {
        QAction *a = m_toolbar->addAction(s->standardIcon(icon), caption);
        a->setToolTip(caption);
        a->setObjectName(caption);
        connect(a, &QAction::triggered, this, slot);
    };
    add(tr("Play"), QStyle::SP_MediaPlay, &TPreviewForm::play);
    add(tr("Stop"), QStyle::SP_MediaStop, &TPreviewForm::stop);
    add(tr("Rewind"), QStyle::SP_MediaSkipBackward, [this] { showFrame(0); });
    add(tr("Back One Frame"), QStyle::SP_MediaSeekBackward, [this] {
        int i = m_index - 1;
        if (i < 0)
            i = m_looping ? m_image.count() - 1 : 0;
        showFrame(i);
    });
    add(tr("Forward One Frame"), QStyle::SP_MediaSeekForward, [this] {
        int i = m_index + 1;
        if (i > m_image.count() - 1)
            i = m_looping ? 0 : m_image.count() - 1;
        showFrame(i);
    });
    add(tr("Fast Forward"), QStyle::SP_MediaSkipForward,
        [this] { showFrame(m_image.count() - 1); });
    m_toolbar->addSeparator();
    m_toolbar->addWidget(new QLabel(tr("Frame:   "), this));
    m_frameNumber = new QLabel(this);
    m_frameNumber->setObjectName(QStringLiteral("FrameNumber"));
    m_toolbar->addWidget(m_frameNumber);

    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("Slider"));
    m_slider->setAccessibleName(tr("Frame"));
    m_slider->setRange(0, std::max(1, image.count() - 1));
    const bool several = image.count() > 1;
    m_slider->setEnabled(several);
    m_toolbar->setEnabled(several);

    m_picture = new QLabel(this);
    m_picture->setAlignment(Qt::AlignCenter);
    const QSize area = m_canvas->size().expandedTo(QSize(270 - 4, 70 - 4)) + QSize(4, 4);
    m_picture->setMinimumSize(area);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(m_toolbar);
    layout->addWidget(m_picture, 1);
    layout->addWidget(m_slider);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &TPreviewForm::advance);
    connect(m_slider, &QSlider::valueChanged, this, [this](int v) {
        if (v != m_index)
            showFrame(v);
    });

    // Never larger than the screen.
    if (const QScreen *screen = this->screen()) {
        const QSize available = screen->availableSize();
        m_picture->setMinimumSize(area.boundedTo(available - QSize(40, 140)));
        resize(sizeHint().boundedTo(available));
    }

    if (!image.isEmpty())
        showFrame(0);
    updateButtons();
    if (action(tr("Play"))->isEnabled())
        play();
}

TPreviewForm::~TPreviewForm() = default;

QAction *TPreviewForm::action(const QString &caption) const
{
    for (QAction *a : m_toolbar->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

void TPreviewForm::showFrame(int index)
{
    if (m_image.isEmpty())
        return;
    m_index = std::clamp(index, 0, m_image.count() - 1);
    const QImage canvas = m_canvas->show(m_index);
    // Cleared areas show the animation's background colour.
    m_shown = QImage(canvas.size(), QImage::Format_RGB32);
    m_shown.fill(m_image.backgroundColor());
    {
        QPainter p(&m_shown);
        p.drawImage(0, 0, canvas);
    }
    m_picture->setPixmap(QPixmap::fromImage(m_shown));
    m_frameNumber->setText(QString::number(m_index + 1));
    {
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(m_index);
    }
    if (m_playing) {
        const int delay = m_image.frame(m_index).delayMs;
        m_timer->start(delay <= 0 ? ZeroDelayMs : std::max(delay, MinimumDelayMs));
    }
    updateButtons();
    Q_EMIT frameShown(m_index);
}

void TPreviewForm::play()
{
    if (m_playing || m_image.count() < 2)
        return;
    m_playing = true;
    // A repeat count of n plays the animation n more times; 0 is for ever.
    m_loopsLeft = m_image.repeatCount();
    showFrame(m_index < 0 ? 0 : m_index);
}

void TPreviewForm::stop()
{
    m_playing = false;
    m_timer->stop();
    updateButtons();
}

void TPreviewForm::advance()
{
    if (!m_playing)
        return;
    if (m_index + 1 < m_image.count()) {
        showFrame(m_index + 1);
        return;
    }
    if (m_looping && (m_image.repeatCount() == 0 || m_loopsLeft-- > 0)) {
        showFrame(0);
        return;
    }
    stop();
}

void TPreviewForm::updateButtons()
{
    const int count = m_image.count();
    const auto enable = [this](const QString &caption, bool on) {
        if (QAction *a = action(caption))
            a->setEnabled(on);
    };
    enable(tr("Play"), !m_playing && count > 1);
    enable(tr("Stop"), m_playing);
    enable(tr("Rewind"), m_index > 0);
    enable(tr("Back One Frame"), count > 1 && (m_index > 0 || m_looping));
    enable(tr("Forward One Frame"), count > 1 && (m_index < count - 1 || m_looping));
    enable(tr("Fast Forward"), m_index < count - 1);
}

void TPreviewForm::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F9:
        if (action(tr("Play"))->isEnabled())
            play();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_playing)
            play();
        return;
    case Qt::Key_Escape:
        if (m_playing)
            stop();
        else
            reject();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

TPaletteForm::TPaletteForm(const QList<QRgb> &palette, const QColor &current, QWidget *parent)
    : QDialog(parent), m_palette(palette.mid(0, 256)), m_current(current)
{
    setWindowTitle(tr("Palette"));
    const int n = int(m_palette.size());
    if (n > 16) {
        m_columns = 16;
        m_rows = (n + 15) / 16;
        m_cell = 18;
    }
    m_gridHeight = m_rows * m_cell;

    // The entry nearest to the current colour starts selected.
    int best = -1;
    long bestDistance = 0;
    for (int i = 0; i < n; ++i) {
        const long dr = qRed(m_palette[i]) - current.red();
        const long dg = qGreen(m_palette[i]) - current.green();
        const long db = qBlue(m_palette[i]) - current.blue();
        const long d = dr * dr + dg * dg + db * db;
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    m_selected = best;

    auto *ok = new QPushButton(tr("OK"), this);
    ok->setDefault(true);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, m_gridHeight + 8, 4, 4);
    layout->addLayout(buttons);
    setFocusPolicy(Qt::StrongFocus);
    // The window is sized to the grid, with the buttons below it.
    setFixedSize(std::max(m_columns * m_cell + 8, layout->sizeHint().width()),
                 layout->sizeHint().height());
}

QColor TPaletteForm::pick(QWidget *parent, const QList<QRgb> &palette, const QColor &current)
{
    TPaletteForm form(palette, current, parent);
    if (form.exec() == QDialog::Accepted && form.selected() >= 0)
        return form.selectedColor();
    return current;
}

QRect TPaletteForm::cellRect(int cell) const
{
    return QRect(4 + (cell % m_columns) * m_cell, 4 + (cell / m_columns) * m_cell, m_cell, m_cell);
}

void TPaletteForm::setSelected(int cell)
{
    if (cell >= 0 && cell < m_columns * m_rows)
        m_selected = cell;
    update();
}

QColor TPaletteForm::selectedColor() const
{
    if (m_selected >= 0 && m_selected < m_palette.size())
        return QColor(m_palette[m_selected]);
    return QColor(128, 128, 128);
}

void TPaletteForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    for (int cell = 0; cell < m_columns * m_rows; ++cell) {
        const QRect r = cellRect(cell);
        const QColor fill =
            cell < m_palette.size() ? QColor(m_palette[cell]) : QColor(128, 128, 128);
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        p.fillRect(r.adjusted(1, 1, -1, -1), fill);
        if (cell == m_selected) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = r.adjusted(2, 2, -2, -2);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            p.drawRect(r.adjusted(2, 2, -3, -3));
        }
    }
}

void TPaletteForm::mousePressEvent(QMouseEvent *event)
{
    for (int cell = 0; cell < m_columns * m_rows; ++cell)
        if (cellRect(cell).contains(event->position().toPoint())) {
            setSelected(cell);
            return;
        }
    QDialog::mousePressEvent(event);
}

void TPaletteForm::keyPressEvent(QKeyEvent *event)
{
    const int step = event->key() == Qt::Key_Left    ? -1
                     : event->key() == Qt::Key_Right ? 1
                     : event->key() == Qt::Key_Up    ? -m_columns
                     : event->key() == Qt::Key_Down  ? m_columns
                                                     : 0;
    if (step) {
        setSelected(std::max(0, m_selected) + step);
        return;
    }
    QDialog::keyPressEvent(event);
}
