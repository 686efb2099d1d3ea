#pragma once

#include "shell/toolbar_layout.h"

#include <QHash>
#include <QPointer>
#include <QToolBar>

#include <functional>

class QMainWindow;
class QToolButton;
class TToolbarSetup;

// The frame's customisable toolbar. Every button of the table has an action;
// only the visible ones are on the bar, in the user's order. A button whose
// command is not registered stays disabled.
class SpeedBar : public QToolBar
{
    Q_OBJECT
public:
    // The drag-and-drop format of a button: its name.
    static const QString MimeType;
    static const QString Hint;

    SpeedBar(std::function<void(const QString &)> trigger,
             std::function<bool(const QString &)> isKnown, QWidget *parent = nullptr);
    ~SpeedBar() override;

    const QList<ToolbarButton> &buttons() const { return m_buttons; }
    const ToolbarButton *button(const QString &name) const;
    QAction *buttonAction(const QString &name) const { return m_actions.value(name); }
    // The tool button showing a visible button, or null.
    QToolButton *buttonWidget(const QString &name) const;
    // The button's glyph, looked up on first use.
    QIcon buttonIcon(const QString &name);

    QStringList visibleButtons() const;
    void setVisibleButtons(const QStringList &names);
    // Shows a button before `before` (at the end when empty), or moves it
    // there when it is already on the bar.
    void showButton(const QString &name, const QString &before = QString());
    void hideButton(const QString &name);
    // The visible button a drop at pos (bar coordinates) goes before.
    QString insertionPointAt(const QPoint &pos) const;

    // The enabling rule: with no document only "New" and "Open" stay usable.
    void setDocumentCount(int count);

    // The layout as it is now, with each button's place on the bar.
    ToolbarLayout currentLayout(const QMainWindow *frame) const;
    void applyLayout(QMainWindow *frame, const ToolbarLayout &layout);
    ToolbarLayout designLayout() const;
    void saveLayout(const QMainWindow *frame);
    void restoreLayout(QMainWindow *frame);

    // Opens the setup window; while it is open the bar's buttons are dragged
    // instead of pressed.
    TToolbarSetup *customize();
    TToolbarSetup *setupWindow() const;
    bool isCustomizing() const;
    // A button was dropped somewhere off the bar (on the setup window).
    void droppedOff(const QString &name);

Q_SIGNALS:
    // A button was shown, hidden or moved.
    void buttonsChanged();

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    QAction *createAction(const ToolbarButton &b);
    void ensureIcon(QAction *a);
    void prepareWidget(QAction *a);
    void applyEnabling();
    void dragButton(QToolButton *source, const QString &name);

    QList<ToolbarButton> m_buttons;
    QHash<QString, QAction *> m_actions;
    QHash<QAction *, QString> m_names;
    std::function<void(const QString &)> m_trigger;
    std::function<bool(const QString &)> m_isKnown;
    int m_documentCount = 0;
    QPointer<TToolbarSetup> m_setup;
    QPoint m_pressPos;
    QString m_pressed;
    // While one of the bar's own buttons is dragged: where it landed.
    enum class DragEnd
    {
        None,
        OnBar,
        Off
    };
    bool m_dragging = false;
    DragEnd m_dragEnd = DragEnd::None;
    QString m_dropBefore;
};
