#pragma once

#include "scripts/sample_libraries.h"

#include <QDialog>

#include <functional>

class QPushButton;
class QTabWidget;

// "ASP Samples": server-side samples on tabs. An insert button hands its tab's
// code to the document; a save button writes the tab's companion file.
class TASP_Samples : public QDialog
{
    Q_OBJECT
public:
    using HandOver = std::function<void(const QString &text)>;

    explicit TASP_Samples(HandOver handOver, QWidget *parent = nullptr);

    QTabWidget *tabs() const { return m_tabs; }
    QPushButton *closeButton() const { return m_close; }

    // Asks for a file name and writes the tab's companion text to it.
    void saveCompanion(const Scripts::AspSampleTab &tab);

private:
    QWidget *makeTab(const Scripts::AspSampleTab &tab, int index);

    HandOver m_handOver;
    QTabWidget *m_tabs = nullptr;
    QPushButton *m_close = nullptr;
};
