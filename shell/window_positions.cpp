#include "shell/window_positions.h"

#include "shell/settings_keys.h"
#include "shell/settings_store.h"

namespace WindowPositions {

namespace {

namespace K = SettingKeys::Position;

QString key(const QString &className, const char *suffix)
{
    return className + QLatin1String(suffix);
}

int readInt(const SettingsStore &store, const QString &name, int fallback)
{
    bool ok = false;
    const int v = store.read(name).toInt(&ok);
    return ok ? v : fallback;
}

} // namespace

void write(SettingsStore &store, const QString &className, const Record &record)
{
    store.write(key(className, K::Width), QString::number(record.width));
    store.write(key(className, K::Height), QString::number(record.height));
    store.write(key(className, K::Top), QString::number(record.top));
    store.write(key(className, K::Left), QString::number(record.left));
    store.writeBool(key(className, K::Visible), record.visible);
    store.write(key(className, K::WindowState), QString::number(int(record.state)));
}

Record read(const SettingsStore &store, const QString &className, const Record &current)
{
    Record r;
    r.width = readInt(store, key(className, K::Width), current.width);
    r.height = readInt(store, key(className, K::Height), current.height);
    // A window cannot be restored to no size at all.
    if (r.width <= 0 || r.height <= 0) {
        r.width = current.width;
        r.height = current.height;
    }
    r.top = readInt(store, key(className, K::Top), current.top);
    r.left = readInt(store, key(className, K::Left), current.left);
    r.visible = store.readBool(key(className, K::Visible), current.visible);
    const int state = readInt(store, key(className, K::WindowState), int(current.state));
    r.state = (state >= 1 && state <= 3) ? State(state) : current.state;
    return r;
}

} // namespace WindowPositions
