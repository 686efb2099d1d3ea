#pragma once

#include "tools/compressor/html_compressor.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QThread;
class QToolButton;

// Compresses one HTML file into another. The work runs on a worker thread, and
// the status line tells the sizes before and after, or why nothing was written.
class TCompressor : public QDialog
{
    Q_OBJECT

public:
    explicit TCompressor(QWidget *parent = nullptr);
    ~TCompressor() override;

    // Creates the dialog, shows it modally and frees it when it closes.
    static void execute(QWidget *parent = nullptr);

    // The browse dialog's filters, in Qt's notation.
    static QStringList fileFilters();

Q_SIGNALS:
    // Emitted once the status line shows the result of a run.
    void compressionFinished();

private:
    void browse();
    void compress();
    void showResult(const THTMLCompressor::FileResult &result);

    QLineEdit *m_source = nullptr;
    QToolButton *m_browse = nullptr;
    QLineEdit *m_target = nullptr;
    QPushButton *m_compress = nullptr;
    QPushButton *m_close = nullptr;
    QLabel *m_status = nullptr;
    QThread *m_worker = nullptr;
    std::shared_ptr<THTMLCompressor::FileResult> m_result;
};
