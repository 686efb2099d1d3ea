#include "frame_fixture.h"

#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "shell/frame_form.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

namespace pagelorn_test {

QAction *frameMenuAction(QMainWindow *frame, const QString &command)
{
    for (QAction *top : frame->menuBar()->actions())
        if (top->menu())
            for (QAction *a : top->menu()->actions())
                if (a->objectName() == command)
                    return a;
    return nullptr;
}

void FrameFixture::openFrame(const FrameStart &start)
{
    m_frame = new TFrameForm;
    if (start.startUp)
        m_frame->startUp(false);
    if (!start.size.isEmpty())
        m_frame->resize(start.size);
    m_frame->show();
    m_doc = start.document == Document::None ? nullptr : m_frame->start1();
    if (start.document == Document::Empty)
        m_doc->editor()->setBytes({});
}

void FrameFixture::discardChanges()
{
    for (TEditForm *doc : m_frame->documents())
        doc->editor()->clearModified();
}

void FrameFixture::closeFrame()
{
    if (!m_frame)
        return;
    discardChanges();
    delete m_frame;
    m_frame = nullptr;
    m_doc = nullptr;
}

EditorControl *FrameFixture::editor() const
{
    return m_doc->editor();
}

void FrameFixture::selectWord()
{
    editor()->setBytes("xWORDy");
    editor()->setSelection(1, 4);
}

void FrameFixture::verifyWordReplacedBy(const QString &text)
{
    QCOMPARE(editor()->plainText(), "x" + text + "y");
    QCOMPARE(editor()->caretOffset(), 1 + text.size());
    editor()->undo();
    QCOMPARE(editor()->plainText(), QStringLiteral("xWORDy"));
}

} // namespace pagelorn_test
