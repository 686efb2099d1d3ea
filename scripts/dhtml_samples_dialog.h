#pragma once

#include "scripts/dhtml_samples.h"

#include <QDialog>
#include <QList>

#include <functional>

class EditorControl;
class QRadioButton;

// A DHTML sample library: one radio button per sample beside an editable
// preview. Not modal; "&Ok" has the frame's builder insert the preview into
// the document active at that moment, then closes.
class TDhtmlSampleLibrary : public QDialog
{
    Q_OBJECT
public:
    struct Setup
    {
        QString className;
        QString caption;
        QList<Dhtml::Sample> samples;
        bool stayOnTop = false;
    };
    TDhtmlSampleLibrary(const Setup &setup, std::function<void()> insert, QWidget *parent);

    // The instance the builder reads: the most recently opened one, or the
    // one whose "&Ok" was pressed last.
    static TDhtmlSampleLibrary *current(const QString &className);

    EditorControl *preview() const { return m_preview; }
    QString previewText() const;
    QList<QRadioButton *> sampleButtons() const { return m_buttons; }

private:
    void makeCurrent();

    QString m_className;
    EditorControl *m_preview = nullptr;
    QList<QRadioButton *> m_buttons;
};

// "DHTML Samples 1", on top of the documents.
class TDHTML : public TDhtmlSampleLibrary
{
    Q_OBJECT
public:
    TDHTML(std::function<void()> insert, QWidget *parent);
};

// "DHTML Samples 2".
class TSamp : public TDhtmlSampleLibrary
{
    Q_OBJECT
public:
    TSamp(std::function<void()> insert, QWidget *parent);
};
