#pragma once

#include "dialog_helpers.h"

#include <QSize>

#include <functional>
#include <type_traits>

class EditorControl;
class QAction;
class QMainWindow;
class TEditForm;
class TFrameForm;

// The frame window as a user starts it, for GUI tests that drive documents.
// A test class derives from it next to QObject, opens the frame in init() and
// closes it in cleanup().
namespace pagelorn_test {

// The entry of the frame's menu bar that runs command, or null.
QAction *frameMenuAction(QMainWindow *frame, const QString &command);

// What the frame opens with.
enum class Document
{
    None,    // the frame alone
    Default, // a new document holding the default page
    Empty    // a new document with no text
};
struct FrameStart
{
    Document document = Document::Default;
    // Runs the frame's start-up actions first, without its start-up dialog.
    bool startUp = false;
    QSize size = {}; // the frame's size; empty keeps its own
};

class FrameFixture
{
protected:
    TFrameForm *m_frame = nullptr;
    TEditForm *m_doc = nullptr; // the document opened with the frame

    // Shows a new frame, and a new document in it unless the start says none.
    void openFrame(const FrameStart &start = {});
    // Marks every document unmodified, so that closing asks nothing.
    void discardChanges();
    // Discards the documents' changes and deletes the frame.
    void closeFrame();

    EditorControl *editor() const;
    // Puts "xWORDy" in the document with WORD selected.
    void selectWord();
    // Checks that text stands where WORD stood with the caret behind it, and
    // that one undo gives "xWORDy" back.
    void verifyWordReplacedBy(const QString &text);

    // Opens the document's menu command as the user does and runs action on
    // its dialog while it is modal.
    template <typename T = TTagDialog>
    bool open(const QString &command, std::type_identity_t<std::function<void(T *)>> action)
    {
        return openFromMenu<T>(m_doc, command, std::move(action));
    }
};

} // namespace pagelorn_test
