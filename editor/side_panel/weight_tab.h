#pragma once

#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class TEditForm;

// "Document Weight": the saved file's size and its download times.
class WeightTab : public QWidget
{
    Q_OBJECT
public:
    explicit WeightTab(TEditForm *doc, QWidget *parent = nullptr);

    QPushButton *calculateAllButton() const { return m_calculateAll; }
    QPushButton *calculateButton(int line) const { return m_calculate.at(line); }
    QLabel *bytesLabel() const { return m_bytes; }
    QLabel *kilobytesLabel() const { return m_kilobytes; }
    QLabel *timeLabel(int line) const { return m_times.at(line); }

    // "Calculate...": nothing for an untitled document; throws FileError when
    // the saved file cannot be read (the labels keep their values).
    void calculateAll();
    // One "Calculate" button; asks the user to save first while no size is shown.
    void calculate(int line);

private:
    TEditForm *m_doc;
    std::optional<qint64> m_size;
    QPushButton *m_calculateAll = nullptr;
    QLabel *m_bytes = nullptr;
    QLabel *m_kilobytes = nullptr;
    QList<QLabel *> m_times;
    QList<QPushButton *> m_calculate;
};
