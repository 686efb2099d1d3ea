#include "scripts/dhtml_widgets.h"

#include "editor/editor_control.h"
#include "editor/html_styler.h"
#include "tags/tag_controls.h"

#include <QGridLayout>
#include <QLabel>

#include <Qsci/qscilexer.h>

namespace Dhtml {

EditorControl *makeScriptEditor(QWidget *parent, bool readOnly)
{
    auto *editor = new EditorControl(parent);
    struct Colour
    {
        HtmlStyler::Style style;
        QRgb rgb;
    };
    // Deeper tones than the document editor's, so a sample never looks like
    // part of the page being edited.
    static const Colour palette[] = {
        {HtmlStyler::Angle, 0x800000},       {HtmlStyler::Content, 0x800000},
        {HtmlStyler::Quoted, 0x0000C0},      {HtmlStyler::Comment, 0x008080},
        {HtmlStyler::LineComment, 0x008080}, {HtmlStyler::StyleBlock, 0x008000},
        {HtmlStyler::DivBlock, 0xC06000},    {HtmlStyler::ScriptBlock, 0x404040},
        {HtmlStyler::Braces, 0x6000A0},
    };
    if (QsciLexer *lexer = editor->lexer())
        for (const Colour &c : palette)
            lexer->setColor(QColor::fromRgb(c.rgb), c.style);
    editor->setReadOnly(readOnly);
    return editor;
}

void setEditorText(EditorControl *editor, const QString &text)
{
    editor->setUnicodeText(text);
}

void addRow(QGridLayout *grid, const QString &label, QWidget *field, QWidget *buddy)
{
    const int row = grid->rowCount();
    auto *caption = new QLabel(label, field->parentWidget());
    labelField(caption, buddy ? buddy : field);
    grid->addWidget(caption, row, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(field, row, 1);
}

} // namespace Dhtml
