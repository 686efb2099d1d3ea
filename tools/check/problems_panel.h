#pragma once

#include "tools/check/html_tidy.h"

#include <QDockWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

// The "Problems" dock under the editor: one row per problem (severity, line,
// column, kind, message), sortable; a folder check groups its rows under one
// row per file. Activating a row (double-click or Enter) asks for its spot.
class ProblemsPanel : public QDockWidget
{
    Q_OBJECT
public:
    enum Column
    {
        SeverityColumn,
        LineColumn,
        ColumnColumn,
        KindColumn,
        MessageColumn
    };

    explicit ProblemsPanel(QWidget *parent = nullptr);

    // Clears the rows; a folder check's rows are grouped per file.
    void begin(const QString &what, bool folder, const QString &root = {});
    void addReport(const PageCheck::FileReport &report);
    void setProgress(qint64 done, qint64 total);
    void end(bool cancelled);

    int problemCount() const { return m_count; }
    QTreeView *view() const { return m_view; }

Q_SIGNALS:
    void problemActivated(const QString &path, int line, int column);
    void cancelRequested();
    void countChanged(int count);

private:
    QList<QStandardItem *> problemRow(const QString &path, const PageCheck::Problem &p) const;
    void activate(const QModelIndex &proxyIndex);
    // Puts waiting rows into the model a slice at a time, so a report of
    // thousands of rows never holds up the window.
    void drain();
    void showStatus();

    QList<PageCheck::FileReport> m_waiting;
    qsizetype m_waitingDone = 0; // rows of m_waiting.first() already shown
    QStandardItem *m_fileItem = nullptr;
    bool m_drainQueued = false;
    QStandardItemModel *m_model = nullptr;
    QSortFilterProxyModel *m_proxy = nullptr;
    QTreeView *m_view = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_cancel = nullptr;
    QString m_what;
    QString m_root;
    bool m_folder = false;
    bool m_running = false;
    int m_count = 0;
    int m_files = 0;
};
