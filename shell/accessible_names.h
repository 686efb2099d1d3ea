#pragma once

class QWidget;

// Gives every control the text of the label that stands for it as its
// accessible name, so a screen reader tells one field from the next. Qt reads
// a buddy label only for simple controls (item views ignore it), and a label
// laid beside a control without being its buddy names nothing at all.
namespace AccessibleNames {

// Watches the application: controls are named when their labels are first
// polished and again whenever a window is shown. Safe to call more than once.
void install();

// Names the controls that the labels inside root stand for: a label's buddy,
// or else the control the layout puts right of it (or under it, in a grid).
// The name is the label's text without mnemonic marks, markup or a final
// colon. A name set in code is kept; one taken from a label follows the
// label's text.
void nameControls(QWidget *root);

} // namespace AccessibleNames
