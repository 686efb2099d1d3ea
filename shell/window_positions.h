#pragma once

#include <QString>

class SettingsStore;

// Where a window was: six values under its class name in the position store.
namespace WindowPositions {

// The numbers the store uses for a window's state.
enum class State
{
    Minimised = 1,
    Normal = 2,
    Maximised = 3
};

struct Record
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool visible = false;
    State state = State::Normal;
    bool operator==(const Record &) const = default;
};

void write(SettingsStore &store, const QString &className, const Record &record);

// Each value falls back to the one in `current` when it is missing, not a
// number, or (for the state) not one of the three known states.
Record read(const SettingsStore &store, const QString &className, const Record &current);

} // namespace WindowPositions
