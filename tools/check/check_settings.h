#pragma once

#include <QStringList>

class SettingsStore;

// The page check's and Tidy Up's settings, read from and written to the
// frame's settings store; values out of range fall back to the defaults.
// Tidy Up's tag case follows the writing help's "Write Tags in Lower Case".
struct CheckSettings
{
    bool checkOnSave = false;
    QStringList ignoredKinds;
    int indent = 2;
    int wrap = 80;
    QString lastFolder; // where "Check Folder..." last looked

    static constexpr int MaxIndent = 16;
    static constexpr int MaxWrap = 10000;

    static CheckSettings read(const SettingsStore &store);
    void write(SettingsStore &store) const;

    // "A, B c" -> {"A", "B", "C"}: kinds are libtidy's upper-case keys.
    static QStringList parseKinds(const QString &text);
};
