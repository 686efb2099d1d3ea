#pragma once

#include <QWidget>

class QLabel;

struct DocumentInfoValues
{
    int paragraph = 0;
    int place = 0;
    int column = 0;
    qsizetype offset = 0;
    qsizetype characters = 0;
    int lines = 0;
};

// "Document Info": caret figures of the document being edited. The newest
// window is the one documents update.
class TInfo : public QWidget
{
    Q_OBJECT
public:
    explicit TInfo(QWidget *parent = nullptr);
    ~TInfo() override;

    static TInfo *current();
    static TInfo *createNew(QWidget *parent);

    void setValues(const DocumentInfoValues &v);
    QString value(const QString &caption) const;

private:
    QList<QLabel *> m_values;
};
