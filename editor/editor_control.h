#pragma once

#include "editor/document_text.h"

#include <Qsci/qsciscintilla.h>

#include <QElapsedTimer>

#include <functional>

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
    // Documents larger than this are put into the editor a piece at a time.
    static constexpr qsizetype PieceLoadBytes = 1 << 20;

    explicit EditorControl(QWidget *parent = nullptr);
    ~EditorControl() override;

    // Whole text as the document's bytes (load/save round-trip exactly).
    QByteArray bytes() const;
    // Replaces the text, resets undo, caret to 0, not modified. Picks UTF-8
    // display for valid UTF-8 and keeps the line-break convention found.
    void setBytes(const QByteArray &bytes);
    // Replaces the text as setBytes does, but puts it in a piece at a time,
    // between turns of the event loop, so that the window is drawn and
    // answers while a large document comes in. The text can be read, edited
    // and saved meanwhile: bytes() holds what is still to come, appended
    // after the last piece in; edits touch only what is already in.
    void setBytesInPieces(const QByteArray &bytes);
    // The same with the survey of the bytes already made (on another thread).
    void setBytesInPieces(const QByteArray &bytes, const DocumentText::Survey &survey);
    // While the file is still being read: the editor is empty and takes no
    // typing, and counts as loading (whenLoaded waits) until setBytes or
    // setBytesInPieces brings the text.
    void beginReading();
    bool isReading() const { return m_reading; }
    // True until the whole text is in (reading included).
    bool isLoading() const { return m_loading; }
    // Puts the rest of a document still coming in at once (not while the
    // file is being read).
    void finishLoading();
    // Runs fn once the whole text is in (at once when it is).
    void whenLoaded(QObject *context, std::function<void()> fn);
    // Replaces the text as setBytes does, held as UTF-8 so that every
    // character stays as it is: for generated text shown before it is
    // inserted into a document, which then applies its own rule.
    void setUnicodeText(const QString &text);
    bool isUtf8Document() const { return m_utf8; }
    // The encoding as the status bar names it.
    QString encodingName() const;
    DocumentText::Eol eol() const { return m_eol; }

    // The text for display and search (decoded for the document's encoding).
    QString plainText() const;
    QStringList lines() const;

    // Replaces the selection by text, caret after it, one undo step. Line
    // breaks of any kind become the document's own.
    void insertAtCaret(const QString &text);
    // Rewrites every text insertAtCaret is given before the encoding rule
    // applies to it (the writing help's lower-case names); none when empty.
    void setInsertFilter(std::function<QString(const QString &)> filter);
    // The one rule for text entering the document, whichever way it comes
    // (typing, paste, drop, input method, insertion): UTF-8 documents take it
    // as it is, 8-bit documents hold characters they cannot store as numeric
    // references.
    QByteArray encode(const QString &text) const;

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

    // Drops the component's own bindings of these keys, so the menu
    // entries that carry them as shortcuts get them.
    void releaseKeys(const QList<QKeySequence> &keys);

    void setBookmark(int number);
    bool gotoBookmark(int number);

    // Byte position <-> character offset.
    qsizetype charOffsetOf(qsizetype bytePos) const;
    qsizetype bytePosOf(qsizetype charOffset) const;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

Q_SIGNALS:
    void clicked();
    // Sent just before each change the text undergoes, whatever makes it
    // (typing, undo and redo, the program's insertions, replace-all): bytes
    // from bytePos on are about to be removed (removing) or inserted there.
    void aboutToChange(qsizetype bytePos, qsizetype length, bool removing);
    // While a document comes in piece by piece: how much of it is in.
    void loadProgress(qsizetype done, qsizetype total);
    // The last piece is in.
    void loaded();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    QByteArray fromMimeData(const QMimeData *source, bool &rectangular) const override;
    QMimeData *toMimeData(const QByteArray &text, bool rectangular) const override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    QString decode(const QByteArray &bytes) const;
    void setContent(const QByteArray &bytes, const DocumentText::Survey &survey);
    // Everything setContent does before the text goes in.
    void prepareContent(const DocumentText::Survey &survey);
    void appendPiece();
    void endLoading();
    // True when text holds characters past ASCII and the document is 8-bit:
    // the component would store those as "?" or as bytes of the wrong set.
    bool needsOwnRule(const QString &text) const;
    static bool outsideBasicPlane(const QString &text);
    void replaceSelectionBytes(const QByteArray &bytes);
    // Inserts typed text, over the next character in overwrite mode.
    void typeText(const QByteArray &bytes);
    void applySettings();
    void fitPositionCache(qsizetype lineLength);

    HtmlLexer *m_lexer = nullptr;
    bool m_utf8 = false;
    QByteArray m_charset; // as the page declares it
    bool m_wrap = true;
    unsigned long m_positionCacheSize = 1UL << 16;
    DocumentText::Eol m_eol = DocumentText::Eol::CrLf;
    std::function<QString(const QString &)> m_insertFilter;
    // A document coming in piece by piece: its whole text, how much of it
    // is in, and the size of the next piece.
    bool m_loading = false;
    bool m_reading = false;
    bool m_readOnlyBeforeReading = false;
    QByteArray m_incoming;
    qsizetype m_incomingAt = 0;
    qsizetype m_pieceBytes = 0;
    QElapsedTimer m_pieceClock;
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
