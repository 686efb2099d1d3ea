#include "frame_fixture.h"

#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "shell/frame_form.h"

namespace pagelorn_test {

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

} // namespace pagelorn_test
