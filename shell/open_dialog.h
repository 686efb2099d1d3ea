#pragma once

#include <QString>

class QWidget;

// The "Open" dialog of every command that reads one existing file.
// nameFilter is in Qt's form; defaultSuffix is added to a name typed without
// one; selected is the file chosen when the dialog opens. Returns the chosen
// path, or an empty string when the user cancelled.
QString askFileToOpen(QWidget *parent, const QString &nameFilter, const QString &defaultSuffix = {},
                      const QString &selected = {});

// The kinds of page the frame and the preview open.
inline constexpr char PageOpenFilter[] =
    "HTML Files (*.htm *.html);;ASP Files (*.asp);;HTX Files (*.htx);;All Files (*)";
