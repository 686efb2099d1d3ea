#pragma once

#include "editor/document_text.h"

#include <Qsci/qsciscintilla.h>

class HtmlLexer;

// The one adapter between the program and the editing component: every text
// operation the program uses goes through here. Text is kept as the document's
// own bytes; positions handed out are character offsets.
class EditorControl : public QsciScintilla
{
    Q_OBJECT
public:
    static const QString BookmarkHint;
    // Documents larger than this open with word wrap off.
    static constexpr qsizetype WrapLimitBytes = 1 << 20;

    explicit EditorControl(QWidget *parent = nullptr);
    ~EditorControl() override;

    // Whole text as the document's bytes (load/save round-trip exactly).
    QByteArray bytes() const;
    // Replaces the text, resets undo, caret to 0, not modified. Picks UTF-8
    // display for valid UTF-8 and keeps the line-break convention found.
    void setBytes(const QByteArray &bytes);
    bool isUtf8Document() const { return m_utf8; }
    DocumentText::Eol eol() const { return m_eol; }

    // The text for display and search (decoded for the document's encoding).
    QString plainText() const;
    QStringList lines() const;

    // Replaces the selection by text (CR LF line breaks, converted to the
    // document's own), caret after it, one undo step.
    void insertAtCaret(const QString &text);

    qsizetype selStart() const;
    qsizetype selLength() const; // negative for a backwards selection
    void setSelection(qsizetype start, qsizetype length);
    QString selectedPlainText() const;
    QString wordAtCaret() const;
    void deleteSelection();

    bool modifiedFlag() const;
    void clearModified();

    // Caret figures, all 0-based.
    int caretParagraph() const;
    int caretDisplayLine() const;
    int caretColumn() const;
    qsizetype caretOffset() const;
    qsizetype characterCount() const;
    int lineCount() const;

    void setWordWrapOn(bool on);
    bool wordWrapOn() const { return m_wrap; }

    // Searches from the caret; selects and shows a match.
    bool findText(const QString &text, bool down, bool wholeWord, bool matchCase);

    void setBookmark(int number);
    bool gotoBookmark(int number);

    // Byte position <-> character offset.
    qsizetype charOffsetOf(qsizetype bytePos) const;
    qsizetype bytePosOf(qsizetype charOffset) const;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

Q_SIGNALS:
    void clicked();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    QByteArray encode(const QString &text) const;
    QString decode(const QByteArray &bytes) const;
    void applySettings();

    HtmlLexer *m_lexer = nullptr;
    bool m_utf8 = false;
    bool m_wrap = true;
    DocumentText::Eol m_eol = DocumentText::Eol::CrLf;
};

// Groups every edit made in its lifetime into one undo step.
class UndoGroup
{
public:
    explicit UndoGroup(QsciScintilla &editor) : m_editor(editor) { m_editor.beginUndoAction(); }
    ~UndoGroup() { m_editor.endUndoAction(); }
    UndoGroup(const UndoGroup &) = delete;
    UndoGroup &operator=(const UndoGroup &) = delete;

private:
    QsciScintilla &m_editor;
};
