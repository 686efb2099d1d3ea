#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>

// What a tag dialog is made of, without any widget: its identity, the table of
// its fields and the builder that turns their texts into HTML. The widget half
// (tags/tag_dialog.h) turns a TagForm into a dialog.
namespace Tags {

// The kinds of input control a field can have.
enum class Control
{
    Edit,         // single-line edit
    Memo,         // multi-line edit, vertical scroll bar, lines wrapped
    WideMemo,     // multi-line edit with both scroll bars, no wrapping
    Combo,        // drop-down list whose text may also be typed
    AutoComplete, // the same, completing typed text from its items
    Spin,         // numeric spin box: digits, "+" and "-", bounds applied on focus loss
    File,         // edit with a browse button opening the open-file dialog
    Colour,       // edit with a "..." button opening the colour dialog
    FontName,     // combo of the installed font families, refreshed on activation
};

inline constexpr int Unbounded = std::numeric_limits<int>::max();

// One row of a dialog: the label shown before the control, its kind, its
// object name (what tests and assistive tools find it by) and its contents.
struct Field
{
    QString label; // empty: no label; the dialog's caption names the control
    Control control = Control::Edit;
    QString objectName;
    QStringList items = {};
    QString initial = {};
    int minimum = 0; // Spin only
    int maximum = 100;
    QString filter = {}; // File only, "Name|*.a;*.b|All Files|*.*"
    QString suffix = {}; // a note shown after the control
};

// A dialog's identity: its class name (one current instance per class), its
// caption, and the frame's hidden command that runs its builder.
struct DialogInfo
{
    QString className;
    QString caption;
    QString command;
};

// A dialog made only of fields. build takes the fields' texts in row order.
struct TagForm
{
    DialogInfo info;
    QList<Field> fields;
    std::function<QString(const QStringList &values)> build;
};

// A row bound to the member of a dialog's fields struct that receives its text.
template <typename Fields> struct Row
{
    Field field;
    QString Fields::*member;
};

// Builds a TagForm from rows bound to the members of Fields and a builder
// taking that struct, so a builder never depends on the order of the rows.
template <typename Fields>
TagForm makeForm(DialogInfo info, QList<Row<Fields>> rows, QString (*builder)(const Fields &))
{
    TagForm form{std::move(info), {}, {}};
    for (const Row<Fields> &row : rows)
        form.fields.append(row.field);
    form.build = [rows, builder](const QStringList &values) {
        Fields fields{};
        for (qsizetype i = 0; i < rows.size() && i < values.size(); ++i)
            fields.*(rows[i].member) = values[i];
        return builder(fields);
    };
    return form;
}

// "HTML Files|*.htm;*.html|All Files|*.*" as a Qt name filter list
// ("HTML Files (*.htm *.html);;All Files (*)").
QString qtFileFilter(const QString &filter);

// A memo's text in the program's convention: lines joined by CR LF.
QString memoText(QString plain);

} // namespace Tags
