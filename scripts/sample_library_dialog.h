#pragma once

#include "scripts/sample_libraries.h"
#include "tags/tag_dialog.h"

class EditorControl;
class QButtonGroup;
class QRadioButton;

// A JavaScript sample library: one radio button per sample beside an
// editable preview. Choosing a sample replaces the preview's text with it;
// "&Ok" inserts the preview's text, edits included.
class TJavaScriptSamples : public TTagDialog
{
    Q_OBJECT
public:
    explicit TJavaScriptSamples(const Scripts::SampleLibrary &library, QWidget *parent = nullptr);

    static Tags::DialogInfo dialogInfo(const Scripts::SampleLibrary &library);

    QString build() const override;

    EditorControl *preview() const { return m_preview; }
    QList<QRadioButton *> sampleButtons() const { return m_buttons; }

private:
    void choose(int index);

    QList<Scripts::Sample> m_samples;
    QList<QRadioButton *> m_buttons;
    EditorControl *m_preview = nullptr;
};
