#pragma once

#include <QDialog>
#include <QListWidget>

class SpeedBar;

// The setup window's list of a section's buttons; dragging one out carries its
// name, which the bar shows where it is dropped.
class SpeedButtonList : public QListWidget
{
    Q_OBJECT
public:
    using QListWidget::QListWidget;

protected:
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QListWidgetItem *> &items) const override;
    // Only ever copied: the list keeps every button.
    void startDrag(Qt::DropActions supportedActions) override;
};

// The toolbar's setup window: the sections, the buttons of the chosen one,
// and the instructions. Modeless, so buttons can be dragged to the bar.
class TToolbarSetup : public QDialog
{
    Q_OBJECT
public:
    static const QString Instructions;

    TToolbarSetup(SpeedBar *bar, QWidget *parent = nullptr);

    QListWidget *categories() const { return m_categories; }
    SpeedButtonList *buttonList() const { return m_buttonList; }
    void showSection(const QString &section);

protected:
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    // Ticks the buttons that are on the bar.
    void syncChecks();
    void itemToggled(QListWidgetItem *item);

    SpeedBar *m_bar;
    bool m_syncing = false;
    QListWidget *m_categories = nullptr;
    SpeedButtonList *m_buttonList = nullptr;
};
