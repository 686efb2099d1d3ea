#pragma once

// Every persisted key with its default, declared once. Each store-bound control
// names one of these instead of repeating the key string.
namespace SettingKeys {

struct Key
{
    const char *name;
    const char *defaultValue;
};

// Frame store: mirror of the start-up dialog's " Show on next startup" box.
inline constexpr Key Startup{"Startup", "1"};

} // namespace SettingKeys
