#pragma once

#include "tags/tag_dialog.h"

class EditorControl;

// "File": shows a file read-only and inserts its whole text.
class Tinsert : public TTagDialog
{
    Q_OBJECT
public:
    explicit Tinsert(QWidget *parent = nullptr);

    QString build() const override;

    EditorControl *viewer() const { return m_viewer; }
    // "Select file...": the open-file dialog, then loadFile.
    void selectFile();
    // Replaces the viewer's text by the file's; an unreadable file is reported
    // and the viewer keeps its text.
    void loadFile(const QString &path);

private:
    EditorControl *m_viewer = nullptr;
};
