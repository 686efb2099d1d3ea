#pragma once

#include "tags/tag_dialog.h"

class QLabel;
class QPushButton;

// "Picture": reads the chosen image on every change of the URL, previews it
// and writes its size into "Width" and "Height".
class TPicture : public TTagDialog
{
    Q_OBJECT
public:
    explicit TPicture(QWidget *parent = nullptr);

    QLabel *preview() const { return m_preview; }
    // Why the last URL could not be read; empty once an image was read.
    QLabel *message() const { return m_message; }

    // Reads path's size (and a preview) without a modal box: a path being
    // typed or a web address fails often and quietly.
    void readImage(const QString &path);

private:
    QLabel *m_preview = nullptr;
    QLabel *m_message = nullptr;
};

// "Movie": the URL of a clip, and the way to the AVI player.
class TMovie : public TTagDialog
{
    Q_OBJECT
public:
    explicit TMovie(QWidget *parent = nullptr);

    QPushButton *aviPlayerButton() const { return m_aviPlayer; }

private:
    QPushButton *m_aviPlayer = nullptr;
};

// "Combobox": the selection list, with a button that starts an option line.
class TFormCombobox : public TTagDialog
{
    Q_OBJECT
public:
    explicit TFormCombobox(QWidget *parent = nullptr);

    // "New option...": an empty OPTION tag and a line break at the memo's caret.
    void newOption();
};
