#include "shell/window_position_saver.h"

#include "shell/settings_store.h"

#include <QApplication>
#include <QWidget>

namespace WindowPositions {

namespace {

// Qt's own windows (menus, message boxes, file dialogs) are transient helpers,
// not windows of the program.
bool isQtClass(const char *name)
{
    return name[0] == 'Q' && name[1] >= 'A' && name[1] <= 'Z';
}

} // namespace

bool isKept(const QWidget *window)
{
    if (!window || !window->isWindow())
        return false;
    const Qt::WindowType type = window->windowType();
    if (type != Qt::Window && type != Qt::Dialog && type != Qt::SplashScreen)
        return false;
    return !isQtClass(window->metaObject()->className());
}

QString classNameOf(const QWidget *window)
{
    return QString::fromLatin1(window->metaObject()->className());
}

Record recordOf(const QWidget *window)
{
    Record r;
    // normalGeometry() is what Qt remembered when the window left the normal
    // state; for a normal window it is simply its geometry.
    const QRect g =
        window->normalGeometry().isValid() ? window->normalGeometry() : window->geometry();
    r.left = g.x();
    r.top = g.y();
    r.width = g.width();
    r.height = g.height();
    r.visible = window->isVisible();
    if (window->isMinimized())
        r.state = State::Minimised;
    else if (window->isMaximized())
        r.state = State::Maximised;
    else
        r.state = State::Normal;
    return r;
}

void save(SettingsStore &store, const QWidget *window)
{
    write(store, classNameOf(window), recordOf(window));
}

void restore(SettingsStore &store, QWidget *window)
{
    const Record current = recordOf(window);
    const Record r = read(store, classNameOf(window), current);
    const bool normal = !(window->windowState() &
                          (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    const QSize size = normal ? QSize(r.width, r.height) : window->size();
    // Placing the window before changing its state makes this the geometry it
    // returns to when restored.
    window->setGeometry(QRect(QPoint(r.left, r.top), size));
    Qt::WindowStates state = window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (r.state == State::Minimised)
        state |= Qt::WindowMinimized;
    else if (r.state == State::Maximised)
        state |= Qt::WindowMaximized;
    if (state != window->windowState())
        window->setWindowState(state);
    // The stored visibility is not applied: the program's hidden windows
    // (document source, palette ...) appear only when the user opens them,
    // and the visible ones are already shown.
}

void saveAll(SettingsStore &store)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (isKept(w))
            save(store, w);
    store.sync();
}

void restoreAll(SettingsStore &store)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (isKept(w))
            restore(store, w);
}

} // namespace WindowPositions
