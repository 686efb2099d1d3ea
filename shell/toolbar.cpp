#include "shell/toolbar.h"

#include "shell/toolbar_setup.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

const QString SpeedBar::MimeType = QStringLiteral("application/x-pagelorn-speedbutton");
const QString SpeedBar::Hint = QStringLiteral("Double-click to customize the speedbar.");

namespace {

// Commands that make sense without a document.
bool alwaysAvailable(const QString &command)
{
    return command == QLatin1String("New") || command == QLatin1String("Open");
}

Qt::ToolBarArea areaOf(ToolbarLayout::Side side)
{
    switch (side) {
    case ToolbarLayout::Bottom:
        return Qt::BottomToolBarArea;
    case ToolbarLayout::Left:
        return Qt::LeftToolBarArea;
    case ToolbarLayout::Right:
        return Qt::RightToolBarArea;
    case ToolbarLayout::Top:
        break;
    }
    return Qt::TopToolBarArea;
}

ToolbarLayout::Side sideOf(Qt::ToolBarArea area)
{
    switch (area) {
    case Qt::BottomToolBarArea:
        return ToolbarLayout::Bottom;
    case Qt::LeftToolBarArea:
        return ToolbarLayout::Left;
    case Qt::RightToolBarArea:
        return ToolbarLayout::Right;
    default:
        return ToolbarLayout::Top;
    }
}

// A glyph for a button that has neither a theme icon nor one of ours: its
// initials on a tile coloured by section, so neighbours stay distinguishable.
QIcon drawnGlyph(const ToolbarButton &b)
{
    static const QList<QColor> tints{QColor(0x3d, 0x6e, 0xa8), QColor(0x4c, 0x8a, 0x3c),
                                     QColor(0x9a, 0x5b, 0x1e), QColor(0x7b, 0x3f, 0x8f),
                                     QColor(0x1f, 0x7f, 0x7f), QColor(0xa3, 0x3b, 0x3b)};
    QString initials;
    const QStringList words = b.caption.split(' ', Qt::SkipEmptyParts);
    for (const QString &w : words)
        if (initials.size() < 2 && w.at(0).isLetterOrNumber())
            initials.append(w.at(0).toUpper());
    const QChar last = b.caption.back();
    if (last.isDigit() && !initials.endsWith(last))
        initials = initials.left(1) + last;
    QIcon icon;
    for (const int size : {16, 32}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor tint = tints.at(int(qHash(b.section) % tints.size()));
        p.setPen(tint.darker(140));
        p.setBrush(tint);
        p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 5.0, size / 5.0);
        QFont f = QApplication::font();
        f.setBold(true);
        f.setPixelSize(initials.size() > 1 ? size * 7 / 16 : size * 10 / 16);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, initials);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

// A text button's short bold text as a glyph, for lists that show glyphs.
QIcon textGlyph(const QString &text)
{
    QIcon icon;
    for (const int size : {16, 32}) {
        QPixmap pm(size * 3 / 2, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        QFont f = QApplication::font();
        f.setBold(true);
        f.setPixelSize(text.size() > 2 ? size * 9 / 16 : size * 12 / 16);
        p.setFont(f);
        p.setPen(QApplication::palette().color(QPalette::WindowText));
        p.drawText(pm.rect(), Qt::AlignCenter, text);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace

SpeedBar::SpeedBar(std::function<void(const QString &)> trigger,
                   std::function<bool(const QString &)> isKnown, QWidget *parent)
    : QToolBar(QStringLiteral("SpeedBar"), parent), m_buttons(ToolbarButtons::all()),
      m_trigger(std::move(trigger)), m_isKnown(std::move(isKnown))
{
    setObjectName(QStringLiteral("SpeedBar1"));
    setToolTip(Hint);
    setStatusTip(Hint);
    setAllowedAreas(Qt::AllToolBarAreas);
    setMovable(true);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    layout()->setSpacing(3);
    setAcceptDrops(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("SpeedBarMenu"));
        menu.addAction(QStringLiteral("Customize..."), this, [this] { customize(); });
        menu.exec(mapToGlobal(pos));
    });
    // A thickness restored for one orientation means nothing in the other.
    connect(this, &QToolBar::orientationChanged, this, [this] { setMinimumSize(0, 0); });
    for (const ToolbarButton &b : std::as_const(m_buttons))
        createAction(b);
    setVisibleButtons(ToolbarButtons::defaultLayout(m_buttons));
    applyEnabling();
}

SpeedBar::~SpeedBar() = default;

QAction *SpeedBar::createAction(const ToolbarButton &b)
{
    auto *a = new QAction(b.caption, this);
    a->setObjectName(b.name);
    a->setToolTip(b.caption);
    if (!b.text.isEmpty())
        a->setIconText(b.text);
    const QString command = b.command;
    connect(a, &QAction::triggered, this, [this, command] { m_trigger(command); });
    m_actions.insert(b.name, a);
    m_names.insert(a, b.name);
    return a;
}

const ToolbarButton *SpeedBar::button(const QString &name) const
{
    for (const ToolbarButton &b : m_buttons)
        if (b.name == name)
            return &b;
    return nullptr;
}

void SpeedBar::ensureIcon(QAction *a)
{
    // Icons are looked up only when a button is first shown, which keeps
    // start-up to the two dozen buttons of the default layout.
    const ToolbarButton *b = button(m_names.value(a));
    if (!b || !b->text.isEmpty() || !a->icon().isNull())
        return;
    const QString own = QStringLiteral(":/toolbar/icons/%1.svg").arg(b->icon);
    const QIcon fallback = !b->icon.isEmpty() && QFile::exists(own) ? QIcon(own) : drawnGlyph(*b);
    a->setIcon(b->icon.isEmpty() ? fallback : QIcon::fromTheme(b->icon, fallback));
}

QIcon SpeedBar::buttonIcon(const QString &name)
{
    QAction *a = m_actions.value(name);
    if (!a)
        return QIcon();
    if (const ToolbarButton *b = button(name); b && !b->text.isEmpty())
        return textGlyph(b->text);
    ensureIcon(a);
    return a->icon();
}

void SpeedBar::prepareWidget(QAction *a)
{
    auto *w = qobject_cast<QToolButton *>(widgetForAction(a));
    if (!w)
        return;
    const ToolbarButton *b = button(m_names.value(a));
    w->setObjectName(a->objectName());
    w->setMinimumSize(ToolbarLayout::ButtonWidth, ToolbarLayout::ButtonHeight);
    w->setAutoRaise(true);
    w->setAccessibleName(a->text());
    if (b && !b->text.isEmpty()) {
        w->setToolButtonStyle(Qt::ToolButtonTextOnly);
        QFont f = w->font();
        f.setBold(true);
        w->setFont(f);
    }
    w->installEventFilter(this);
}

QToolButton *SpeedBar::buttonWidget(const QString &name) const
{
    QAction *a = m_actions.value(name);
    return a && actions().contains(a) ? qobject_cast<QToolButton *>(widgetForAction(a)) : nullptr;
}

QStringList SpeedBar::visibleButtons() const
{
    QStringList out;
    for (QAction *a : actions())
        if (m_names.contains(a))
            out.append(m_names.value(a));
    return out;
}

void SpeedBar::setVisibleButtons(const QStringList &names)
{
    clear();
    for (const QString &name : names)
        showButton(name);
    Q_EMIT buttonsChanged();
}

void SpeedBar::showButton(const QString &name, const QString &before)
{
    QAction *a = m_actions.value(name);
    if (!a)
        return;
    QAction *next = m_actions.value(before);
    if (next == a)
        return;
    if (next && !actions().contains(next))
        next = nullptr;
    if (actions().contains(a))
        removeAction(a);
    ensureIcon(a);
    insertAction(next, a);
    prepareWidget(a);
    Q_EMIT buttonsChanged();
}

void SpeedBar::hideButton(const QString &name)
{
    QAction *a = m_actions.value(name);
    if (!a || !actions().contains(a))
        return;
    removeAction(a);
    Q_EMIT buttonsChanged();
}

QString SpeedBar::insertionPointAt(const QPoint &pos) const
{
    const bool across = orientation() == Qt::Horizontal;
    for (QAction *a : actions()) {
        QWidget *w = widgetForAction(a);
        if (!w)
            continue;
        // Buttons that did not fit sit in the overflow menu: a drop past the
        // last shown one goes before them.
        if (!w->isVisible())
            return m_names.value(a);
        const QPoint c = w->geometry().center();
        if (across ? pos.x() < c.x() : pos.y() < c.y())
            return m_names.value(a);
    }
    return QString();
}

void SpeedBar::setDocumentCount(int count)
{
    m_documentCount = count;
    applyEnabling();
}

void SpeedBar::applyEnabling()
{
    for (const ToolbarButton &b : std::as_const(m_buttons)) {
        const bool usable = alwaysAvailable(b.command) || m_documentCount > 0;
        m_actions.value(b.name)->setEnabled(usable && m_isKnown(b.command));
    }
}

ToolbarLayout SpeedBar::currentLayout(const QMainWindow *frame) const
{
    ToolbarLayout out;
    out.side = frame ? sideOf(frame->toolBarArea(this)) : ToolbarLayout::Top;
    out.width = orientation() == Qt::Horizontal ? height() : width();
    for (QAction *a : actions()) {
        if (!m_names.contains(a))
            continue;
        const QWidget *w = widgetForAction(a);
        out.buttons.append({m_names.value(a), w ? w->x() : 0, w ? w->y() : 0});
    }
    return out;
}

ToolbarLayout SpeedBar::designLayout() const
{
    ToolbarLayout out;
    for (const QString &name : ToolbarButtons::defaultLayout(m_buttons))
        out.buttons.append({name, 0, 0});
    return out;
}

void SpeedBar::applyLayout(QMainWindow *frame, const ToolbarLayout &layout)
{
    if (frame && (frame->toolBarArea(this) != areaOf(layout.side) || !frame->isAncestorOf(this)))
        frame->addToolBar(areaOf(layout.side), this);
    setMinimumSize(0, 0);
    if (layout.width > 0) {
        if (orientation() == Qt::Horizontal)
            setMinimumHeight(layout.width);
        else
            setMinimumWidth(layout.width);
    }
    setVisibleButtons(layout.buttonNames());
}

namespace {
int screenDpi(const QWidget *w)
{
    const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? qRound(s->logicalDotsPerInch()) : 96;
}
} // namespace

void SpeedBar::saveLayout(const QMainWindow *frame)
{
    ToolbarLayouts::save(ToolbarLayouts::store(), currentLayout(frame), screenDpi(this));
}

void SpeedBar::restoreLayout(QMainWindow *frame)
{
    QStringList known;
    for (const ToolbarButton &b : std::as_const(m_buttons))
        known.append(b.name);
    applyLayout(frame,
                ToolbarLayouts::restore(ToolbarLayouts::store(), designLayout(), known,
                                        screenDpi(frame ? static_cast<QWidget *>(frame) : this)));
}

TToolbarSetup *SpeedBar::customize()
{
    if (!m_setup)
        m_setup = new TToolbarSetup(this, window());
    m_setup->show();
    m_setup->raise();
    m_setup->activateWindow();
    return m_setup;
}

TToolbarSetup *SpeedBar::setupWindow() const
{
    return m_setup;
}

bool SpeedBar::isCustomizing() const
{
    return m_setup && m_setup->isVisible();
}

void SpeedBar::droppedOff(const QString &name)
{
    // During a drag from the bar the source button must outlive QDrag::exec;
    // it is hidden once the drag is over.
    if (m_dragging)
        m_dragEnd = DragEnd::Off;
    else
        hideButton(name);
}

bool SpeedBar::event(QEvent *e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        customize();
        return true;
    }
    return QToolBar::event(e);
}

bool SpeedBar::eventFilter(QObject *watched, QEvent *e)
{
    auto *w = qobject_cast<QToolButton *>(watched);
    if (!w || !isCustomizing() || w->parentWidget() != this)
        return QToolBar::eventFilter(watched, e);
    // While customising, a button is picked up rather than pressed.
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *me = static_cast<QMouseEvent *>(e);
        if (me->button() == Qt::LeftButton) {
            m_pressPos = me->globalPosition().toPoint();
            m_pressed = w->objectName();
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(e);
        if (!m_pressed.isEmpty() && (me->buttons() & Qt::LeftButton) &&
            (me->globalPosition().toPoint() - m_pressPos).manhattanLength() >=
                QApplication::startDragDistance()) {
            const QString name = std::exchange(m_pressed, QString());
            dragButton(w, name);
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_pressed.clear();
        return true;
    default:
        return QToolBar::eventFilter(watched, e);
    }
}

void SpeedBar::dragButton(QToolButton *source, const QString &name)
{
    auto *drag = new QDrag(this);
    auto *mime = new QMimeData;
    mime->setData(MimeType, name.toUtf8());
    drag->setMimeData(mime);
    drag->setPixmap(source->grab());
    drag->setHotSpot(source->rect().center());
    m_dragging = true;
    m_dragEnd = DragEnd::None;
    drag->exec(Qt::MoveAction);
    m_dragging = false;
    // Dropped on the bar: moved there. Anywhere else, the setup window or
    // outside the program: taken off the bar.
    if (m_dragEnd == DragEnd::OnBar)
        showButton(name, m_dropBefore);
    else
        hideButton(name);
}

void SpeedBar::dragEnterEvent(QDragEnterEvent *e)
{
    if (e->mimeData()->hasFormat(MimeType))
        e->acceptProposedAction();
    else
        QToolBar::dragEnterEvent(e);
}

void SpeedBar::dragMoveEvent(QDragMoveEvent *e)
{
    if (e->mimeData()->hasFormat(MimeType))
        e->acceptProposedAction();
    else
        QToolBar::dragMoveEvent(e);
}

void SpeedBar::dropEvent(QDropEvent *e)
{
    if (!e->mimeData()->hasFormat(MimeType)) {
        QToolBar::dropEvent(e);
        return;
    }
    const QString name = QString::fromUtf8(e->mimeData()->data(MimeType));
    const QString before = insertionPointAt(e->position().toPoint());
    if (m_dragging) {
        m_dragEnd = DragEnd::OnBar;
        m_dropBefore = before;
    } else {
        showButton(name, before);
    }
    e->acceptProposedAction();
}
