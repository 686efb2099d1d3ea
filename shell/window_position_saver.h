#pragma once

#include "shell/window_positions.h"

class QWidget;

// Saves and restores the positions of the application's own top-level
// windows (the frame, the windows made at start-up, live dialogs); menus,
// tool tips, Qt's standard dialogs and document windows are not kept.
namespace WindowPositions {

bool isKept(const QWidget *window);

// The window as it would be written: for a minimised or maximised window the
// size and place are its last normal ones.
Record recordOf(const QWidget *window);
QString classNameOf(const QWidget *window);

void save(SettingsStore &store, const QWidget *window);
// Width and height apply only to a window in the normal state.
void restore(SettingsStore &store, QWidget *window);

// Several windows of one class share a set of keys: the last one written wins.
void saveAll(SettingsStore &store);
void restoreAll(SettingsStore &store);

} // namespace WindowPositions
