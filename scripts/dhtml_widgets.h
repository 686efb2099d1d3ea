#pragma once

#include <QString>

#include <functional>

class EditorControl;
class QGridLayout;
class QWidget;

namespace Dhtml {

// Hands a finished text to the active document (through a hand-over memo).
using HandOver = std::function<void(const QString &text)>;

// The editor the DHTML windows show scripts in: the document editor's
// highlighting spans in a palette of the DHTML tools' own.
EditorControl *makeScriptEditor(QWidget *parent, bool readOnly);
// Replaces the editor's text by text (CR LF line breaks), every character
// kept as it is.
void setEditorText(EditorControl *editor, const QString &text);

// Adds a labelled row to a field grid; the label names buddy (by default
// the field itself) for the keyboard and assistive tools.
void addRow(QGridLayout *grid, const QString &label, QWidget *field, QWidget *buddy = nullptr);

} // namespace Dhtml
