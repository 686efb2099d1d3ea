#include "editor/editor_accessible.h"

#include "editor/editor_control.h"

namespace {

QAccessibleInterface *factory(const QString &, QObject *object)
{
    if (auto *ed = qobject_cast<EditorControl *>(object))
        return new EditorAccessible(ed);
    return nullptr;
}

} // namespace

EditorAccessible::EditorAccessible(EditorControl *editor)
    : QAccessibleWidget(editor, QAccessible::EditableText)
{
}

void EditorAccessible::install()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(factory);
        installed = true;
    }
}

EditorControl *EditorAccessible::editor() const
{
    return static_cast<EditorControl *>(widget());
}

void *EditorAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

QString EditorAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return editor()->plainText();
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return QStringLiteral("Editor");
    return QAccessibleWidget::text(t);
}

void EditorAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0)
        return;
    const qsizetype start = editor()->selStart();
    const qsizetype len = editor()->selLength();
    *startOffset = int(start);
    *endOffset = int(start + (len < 0 ? -len : len));
}

int EditorAccessible::selectionCount() const
{
    return editor()->selLength() != 0 ? 1 : 0;
}

void EditorAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void EditorAccessible::removeSelection(int)
{
    editor()->setSelection(editor()->caretOffset(), 0);
}

void EditorAccessible::setSelection(int, int startOffset, int endOffset)
{
    editor()->setSelection(startOffset, endOffset - startOffset);
}

int EditorAccessible::cursorPosition() const
{
    return int(editor()->caretOffset());
}

void EditorAccessible::setCursorPosition(int position)
{
    editor()->setSelection(position, 0);
}

QString EditorAccessible::text(int startOffset, int endOffset) const
{
    return editor()->plainText().mid(startOffset, endOffset - startOffset);
}

int EditorAccessible::characterCount() const
{
    return int(editor()->characterCount());
}

QRect EditorAccessible::characterRect(int offset) const
{
    EditorControl *ed = editor();
    const long pos = long(ed->bytePosOf(offset));
    const int x = int(ed->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, pos));
    const int y = int(ed->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, pos));
    const int h = int(ed->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT,
                                        ed->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, pos)));
    const QPoint topLeft = ed->viewport()->mapToGlobal(QPoint(x, y));
    return QRect(topLeft, QSize(ed->fontMetrics().averageCharWidth(), h));
}

int EditorAccessible::offsetAtPoint(const QPoint &point) const
{
    EditorControl *ed = editor();
    const QPoint local = ed->viewport()->mapFromGlobal(point);
    const long pos = ed->SendScintilla(QsciScintilla::SCI_POSITIONFROMPOINTCLOSE,
                                       static_cast<unsigned long>(local.x()), long(local.y()));
    return pos < 0 ? -1 : int(ed->charOffsetOf(pos));
}

void EditorAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    EditorControl *ed = editor();
    ed->SendScintilla(QsciScintilla::SCI_SCROLLRANGE, static_cast<unsigned long>(ed->bytePosOf(endIndex)),
                      long(ed->bytePosOf(startIndex)));
}

QString EditorAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = offset;
    return {};
}
