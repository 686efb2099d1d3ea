#pragma once

class QLineEdit;
class QMenu;
class TFrameForm;

// The fixed inserts of the Formatting and Insert menus, the time stamp and
// the credit link.
void registerQuickInsertCommands(TFrameForm &frame);

// Fills the "Insert Date/Time" submenu: one entry per format, captioned with
// the current date and time (refreshed each time the menu opens); choosing an
// entry writes the moment in that format into the document's relay.
void installDateTimeMenu(QMenu *menu, QLineEdit *relay);
