#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class SettingsStore;

// One button of the toolbar, as the button table lists it. The name is what a
// stored layout refers to; the command is a name in the frame's registry.
struct ToolbarButton
{
    QString section;
    QString name;
    QString caption;
    QString text; // shown in bold instead of a glyph when not empty
    QString icon; // icon-theme name, may be empty
    bool defaultVisible = false;
    QString command;
};

namespace ToolbarButtons {

// Tab-separated lines: section, name, caption, text, icon, default-visible
// (1/0), command. Throws PagelornError naming the line of a malformed row or
// a name used twice (names must also be free of blanks and commas, which the
// stored layout uses as separators).
QList<ToolbarButton> parse(const QString &table);
// The program's own table, read once.
const QList<ToolbarButton> &all();

QStringList sections(const QList<ToolbarButton> &buttons);
QStringList defaultLayout(const QList<ToolbarButton> &buttons);

} // namespace ToolbarButtons

// What the toolbar keeps between runs.
struct ToolbarLayout
{
    // Raised whenever the buttons' names or their meaning change, so layouts
    // from older versions are not misread.
    static constexpr int CurrentVersion = 4;
    static constexpr int ButtonWidth = 24;
    static constexpr int ButtonHeight = 23;

    enum Side
    {
        Top = 1,
        Bottom = 2,
        Left = 3,
        Right = 4
    };

    struct Placed
    {
        QString name;
        int left = 0;
        int top = 0;
        bool operator==(const Placed &) const = default;
    };

    Side side = Top;
    int width = 0; // the bar's thickness; 0 leaves it to the bar
    QList<Placed> buttons;

    QStringList buttonNames() const;
};

namespace ToolbarLayouts {

// The toolbar's store: the section of the ini file named after the frame and
// its bar.
SettingsStore &store();

void save(SettingsStore &store, const ToolbarLayout &layout, int pixelsPerInch);

// Reads a layout. A missing or other version keeps `design` whole; the side
// is then restored, and only at the same resolution the thickness and the
// buttons. Names not in `known` are skipped; a damaged count, or a list that
// names no known button, keeps the design's buttons.
ToolbarLayout restore(const SettingsStore &store, const ToolbarLayout &design,
                      const QStringList &known, int pixelsPerInch);

} // namespace ToolbarLayouts
