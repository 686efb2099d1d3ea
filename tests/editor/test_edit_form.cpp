#include "editor/document_text.h"
#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "editor/find_dialogs.h"
#include "editor/find_replace.h"
#include "frame_fixture.h"
#include "gui_helpers.h"
#include "gui_test_main.h"
#include "shell/app_paths.h"
#include "shell/errors.h"
#include "shell/frame_form.h"
#include "shell/info_form.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>

#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>

using namespace pagelorn_test;

class TestEditForm : public QObject, private FrameFixture
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    QString writeFixture(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    // Another program writing the file in place.
    static void writeElsewhere(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    static void fireBackupTimer(TEditForm *doc)
    {
        QMetaObject::invokeMethod(doc->findChild<QTimer *>(QStringLiteral("Timer1")), "timeout");
    }

    void activate()
    {
        m_frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame));
    }

    static QList<QAction *> actionsWithShortcuts(const QList<QMenu *> &menus)
    {
        QList<QAction *> out;
        for (QMenu *m : menus)
            for (QAction *a : m->actions()) {
                if (a->menu())
                    out += actionsWithShortcuts({a->menu()});
                else if (!a->shortcut().isEmpty())
                    out.append(a);
            }
        return out;
    }

private Q_SLOTS:
    void init() { openFrame({Document::None}); }
    void cleanup() { closeFrame(); }

    void roundTripKeepsEveryByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("latin1") << QByteArray("<P>caf\xe9 na\xefve</P>\r\n");
        QTest::newRow("utf8") << QByteArray("<P>caf\xc3\xa9 \xe2\x82\xac</P>\r\n");
        QTest::newRow("invalid utf8") << QByteArray("ok \xc3\x28 \xff\xfe end");
        QTest::newRow("nul bytes") << QByteArray("a\0b\0\0c\r\n", 9);
        QTest::newRow("lf") << QByteArray("one\ntwo\n");
        QTest::newRow("crlf") << QByteArray("one\r\ntwo\r\n");
        QTest::newRow("cr") << QByteArray("one\rtwo\r");
        QTest::newRow("mixed") << QByteArray("a\r\nb\nc\rd\n\r");
        QTest::newRow("empty") << QByteArray();
    }
    void roundTripKeepsEveryByte()
    {
        QFETCH(QByteArray, bytes);
        const QString path = writeFixture(QStringLiteral("rt.htm"), bytes);
        TEditForm *doc = m_frame->openFile(path);
        QVERIFY(!doc->isModified());
        QCOMPARE(doc->editor()->bytes(), bytes);
        QVERIFY(doc->save());
        QCOMPARE(DocumentText::readFile(path), bytes);
    }

    void insertedTextFollowsTheDocumentsLineBreaks()
    {
        TEditForm *doc = m_frame->openFile(writeFixture(QStringLiteral("lf.htm"), "x\ny\n"));
        doc->editor()->setSelection(1, 0);
        doc->insertText(QStringLiteral("<A>\r\n</A>"));
        QCOMPARE(doc->editor()->bytes(), QByteArray("x<A>\n</A>\ny\n"));
        QVERIFY(doc->isModified());
    }

    void insertReplacesSelectionAsOneUndoStep()
    {
        TEditForm *doc = m_frame->start1();
        EditorControl *ed = doc->editor();
        const QByteArray before = ed->bytes();
        ed->setSelection(1, 4); // "HTML"
        doc->insertText(QStringLiteral("<B></B>\r\nx"));
        QVERIFY(ed->plainText().startsWith(QStringLiteral("<<B></B>\r\nx>")));
        QCOMPARE(ed->selLength(), 0);
        QCOMPARE(ed->caretOffset(), 1 + 10);
        ed->undo();
        QCOMPARE(ed->bytes(), before);
    }

    void tagRelayInsertsAndClears()
    {
        TEditForm *doc = m_frame->start1();
        doc->editor()->setSelection(0, 0);
        doc->tagRelay()->setText(QStringLiteral("12.05.2026"));
        QVERIFY(doc->editor()->plainText().startsWith(QStringLiteral("12.05.2026<HTML>")));
        QVERIFY(doc->tagRelay()->text().isEmpty());
    }

    void everyWayTextEntersFollowsTheDocumentsEncoding_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("entered");
        QTest::addColumn<QString>("encoding");
        const QByteArray wide = "&#8364; &#8220;q&#8221; &#20013;&#25991; ";
        QTest::newRow("latin-1 page")
            << QByteArray("<P>caf\xe9</P>") << wide + "\xe9" << QStringLiteral("Latin-1 (8-bit)");
        QTest::newRow("utf-8 page")
            << QByteArray("<P>caf\xc3\xa9</P>") << QStringLiteral("€ “q” 中文 é").toUtf8()
            << QStringLiteral("UTF-8");
        QTest::newRow("ascii page declaring latin-1")
            << QByteArray("<META CHARSET=\"ISO-8859-1\"><P>x</P>") << wide + "\xe9"
            << QStringLiteral("Latin-1 (8-bit)");
        QTest::newRow("page declaring another 8-bit set")
            << QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; "
                          "charset=windows-1251\"><P>\xe9</P>")
            << wide + "&#233;" << QStringLiteral("WINDOWS-1251 (8-bit)");
    }
    void everyWayTextEntersFollowsTheDocumentsEncoding()
    {
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, entered);
        QFETCH(QString, encoding);
        const QString text = QStringLiteral("€ “q” 中文 é");
        const QString path = writeFixture(QStringLiteral("enc.htm"), page);
        TEditForm *doc = m_frame->openFile(path);
        EditorControl *ed = doc->editor();
        QCOMPARE(m_frame->findChild<QLabel *>(QStringLiteral("EncodingLabel"))->text(), encoding);
        activate();
        const auto toEnd = [ed] { ed->setSelection(ed->characterCount(), 0); };

        toEnd();
        // Key events as a keyboard delivers them; QTest::keyClicks would
        // squeeze the characters to Latin-1 first.
        for (const QChar c : text) {
            const auto key = c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Click, ed, key, QString(c), Qt::NoModifier);
        }

        toEnd();
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(ed, Qt::Key_V, Qt::ControlModifier);

        toEnd();
        QMimeData mime;
        mime.setText(text);
        const long end = ed->SendScintilla(QsciScintilla::SCI_GETLENGTH);
        const QPoint at(int(ed->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, end)) + 2,
                        int(ed->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, end)) +
                            2);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ed->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ed->viewport(), &move);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ed->viewport(), &drop);

        toEnd();
        QInputMethodEvent composed;
        composed.setCommitString(text);
        QApplication::sendEvent(ed, &composed);

        QVERIFY(doc->save());
        const QByteArray saved = DocumentText::readFile(path);
        QCOMPARE(saved, page + entered + entered + entered + entered);
    }

    // Characters outside the basic plane come as a surrogate pair in one key
    // event; the editing component drops those unless helped.
    void typedCharacterOutsideTheBasicPlaneArrives_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<int>("caret");
        QTest::newRow("utf-8 page")
            << QByteArray("xy") << false << QByteArray("\xf0\x9f\x98\x80xy") << 1;
        QTest::newRow("utf-8 page, overwriting")
            << QByteArray("xy") << true << QByteArray("\xf0\x9f\x98\x80y") << 1;
        QTest::newRow("latin-1 page")
            << QByteArray("\xe9y") << false << QByteArray("&#128512;\xe9y") << 9;
    }
    void typedCharacterOutsideTheBasicPlaneArrives()
    {
        QFETCH(QByteArray, page);
        QFETCH(bool, overwrite);
        QFETCH(QByteArray, result);
        QFETCH(int, caret);
        TEditForm *doc = m_frame->openFile(writeFixture(QStringLiteral("emoji.htm"), page));
        EditorControl *ed = doc->editor();
        ed->setOverwriteMode(overwrite);
        QTest::sendKeyEvent(QTest::Click, ed, Qt::Key_unknown, QString::fromUtf8("😀"),
                            Qt::NoModifier);
        QCOMPARE(ed->bytes(), result);
        QCOMPARE(ed->caretOffset(), caret);
        ed->undo();
        QCOMPARE(ed->bytes(), page);
    }

    // A NUL inside an inserted text goes in with the rest of the text.
    void textWithANulIsInsertedWhole()
    {
        TEditForm *doc = m_frame->start1();
        EditorControl *ed = doc->editor();
        ed->setBytes("[]");
        ed->setSelection(1, 0);
        doc->insertText(QStringLiteral("<A HREF=\"x\">left") + QChar(0) +
                        QStringLiteral("right</A>"));
        QCOMPARE(ed->bytes(), QByteArray("[<A HREF=\"x\">left\0right</A>]", 28));
        QCOMPARE(ed->caretOffset(), 27);
    }

    void failedOpenLeavesNoWindowBoundToTheFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QStringLiteral("missing.htm")
                                 << QStringLiteral("No such file or directory");
        QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("is a folder");
        QTest::newRow("named pipe")
            << QStringLiteral("pipe") << QStringLiteral("not a regular file");
        QTest::newRow("device") << QStringLiteral("/dev/zero")
                                << QStringLiteral("not a regular file");
    }
    void failedOpenLeavesNoWindowBoundToTheFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QDir().mkpath(m_dir.filePath(QStringLiteral("folder")));
        const QString pipe = m_dir.filePath(QStringLiteral("pipe"));
        if (!QFileInfo::exists(pipe))
            QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString path = name.startsWith('/') ? name : m_dir.filePath(name);
        try {
            m_frame->openFile(path);
            QFAIL("the open succeeded");
        } catch (const FileError &e) {
            QVERIFY2(e.message().contains(path) && e.message().contains(reason),
                     qPrintable(e.message()));
        }
        QVERIFY(m_frame->documents().isEmpty());

        // A window whose load fails keeps its own name and text, so Save
        // cannot overwrite the file that failed.
        TEditForm *doc = m_frame->start1();
        doc->insertText(QStringLiteral("mine"));
        QVERIFY_THROWS_EXCEPTION(FileError, doc->load(path));
        QCOMPARE(doc->fileName(), TEditForm::Untitled);
        QVERIFY(doc->editor()->plainText().startsWith(QStringLiteral("mine<HTML>")));
    }

    void failedSaveKeepsTextModifiedAndOldFileWhole()
    {
        // A path below a regular file cannot be created, even by root.
        const QString blocker = writeFixture(QStringLiteral("blocker"), "file");
        TEditForm *doc = m_frame->start1();
        doc->insertText(QStringLiteral("typed"));
        answerFileDialog(blocker + QStringLiteral("/x.htm"));
        QVERIFY_THROWS_EXCEPTION(FileError, doc->saveAs());
        QVERIFY(doc->isModified());
        QVERIFY(doc->editor()->plainText().contains(QStringLiteral("typed")));
        QCOMPARE(DocumentText::readFile(blocker), QByteArray("file"));
    }

    void saveOfUntitledAsksForANameOnce()
    {
        TEditForm *doc = m_frame->start1();
        const QString path = m_dir.filePath(QStringLiteral("saved"));
        answerFileDialog(path);
        QVERIFY(doc->save());
        // The dialog adds the default extension to a bare name.
        QCOMPARE(doc->fileName(), path + QStringLiteral(".htm"));
        QCOMPARE(doc->caption(), QStringLiteral("saved.htm"));
        QVERIFY(!doc->isModified());
        doc->insertText(QStringLiteral("more"));
        QVERIFY(doc->save()); // no dialog armed: a second dialog would hang here
        QVERIFY(DocumentText::readFile(doc->fileName()).startsWith("more<HTML>"));
    }

    void cancelledSaveAsChangesNothing()
    {
        TEditForm *doc = m_frame->start1();
        doc->insertText(QStringLiteral("x"));
        answerFileDialog(QString());
        QVERIFY(!doc->saveAs());
        QCOMPARE(doc->fileName(), TEditForm::Untitled);
        QVERIFY(doc->isModified());
    }

    void eachModifiedDocumentKeepsItsOwnBackup()
    {
        TEditForm *a = m_frame->start1();
        a->insertText(QStringLiteral("edits of A"));
        TEditForm *b = m_frame->start1();
        auto *timer = a->findChild<QTimer *>(QStringLiteral("Timer1"));
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), 20000);
        fireBackupTimer(a);
        fireBackupTimer(b);
        const QString backupA = a->backupPath();
        QVERIFY(QFileInfo::exists(backupA));
        QVERIFY2(b->backupPath().isEmpty(), "a blank new document has nothing to back up");
        QCOMPARE(DocumentText::readFile(backupA), a->editor()->bytes());
        struct stat st = {};
        QCOMPARE(::stat(QFile::encodeName(backupA).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0600u);

        b->insertText(QStringLiteral("B"));
        fireBackupTimer(b);
        QVERIFY(b->backupPath() != backupA);
        QCOMPARE(DocumentText::readFile(backupA), a->editor()->bytes());
        QCOMPARE(DocumentText::readFile(b->backupPath()), b->editor()->bytes());

        // Written only when the text changed since the last backup.
        writeElsewhere(backupA, "untouched");
        fireBackupTimer(a);
        QCOMPARE(DocumentText::readFile(backupA), QByteArray("untouched"));
        a->insertText(QStringLiteral("more "));
        fireBackupTimer(a);
        QCOMPARE(DocumentText::readFile(backupA), a->editor()->bytes());

        // Saving removes it, and so does closing as the user chose.
        answerFileDialog(m_dir.filePath(QStringLiteral("a.htm")));
        QVERIFY(a->save());
        QVERIFY(!QFileInfo::exists(backupA));
        QVERIFY(a->backupPath().isEmpty());
        const QString backupB = b->backupPath();
        answerMessageBox(QMessageBox::No);
        QVERIFY(b->parentWidget()->close());
        QVERIFY(!QFileInfo::exists(backupB));
    }

    void failingBackupIsReported()
    {
        ErrorRecorder errors;
        TEditForm *doc = m_frame->start1();
        doc->insertText(QStringLiteral("x"));
        // A file where the backup folder should be.
        const QString folder = AppPaths::dataDir() + QStringLiteral("/backups");
        QDir(folder).removeRecursively();
        writeElsewhere(folder, "in the way");
        fireBackupTimer(doc);
        QFile::remove(folder);
        QCOMPARE(errors.reports.size(), 1);
        QVERIFY(errors.reports[0].message.contains(folder));
    }

    void saveAsksBeforeOverwritingAFileChangedOnDisk()
    {
        const QString path = writeFixture(QStringLiteral("disk.htm"), "original");
        TEditForm *doc = m_frame->openFile(path);
        doc->insertText(QStringLiteral("mine "));
        writeElsewhere(path, "changed by another program");
        QString asked;
        answerMessageBox(QMessageBox::No, &asked);
        QVERIFY(!doc->save());
        QVERIFY(asked.contains(path));
        QCOMPARE(DocumentText::readFile(path), QByteArray("changed by another program"));
        QVERIFY(doc->isModified());
        answerMessageBox(QMessageBox::Yes);
        QVERIFY(doc->save());
        QCOMPARE(DocumentText::readFile(path), QByteArray("mine original"));
        // Its own saves are not changes by another program: no question now.
        doc->insertText(QStringLiteral("again "));
        QVERIFY(doc->save());
        QCOMPARE(DocumentText::readFile(path), QByteArray("mine again original"));
    }

    void saveAsOntoItsOwnFileAsksAboutAChangeOnDisk()
    {
        const QString path = writeFixture(QStringLiteral("self.htm"), "original");
        TEditForm *doc = m_frame->openFile(path);
        doc->insertText(QStringLiteral("mine "));
        writeElsewhere(path, "changed by another program");
        QString asked;
        // The file dialog's own question (replace the existing file?) comes
        // first; the question about the other program's change follows.
        onNextModal<QMessageBox>([&asked](QMessageBox *replace) {
            replace->button(QMessageBox::Yes)->click();
            answerMessageBox(QMessageBox::No, &asked);
        });
        answerFileDialog(path);
        QVERIFY(!doc->saveAs());
        QVERIFY2(asked.contains(QStringLiteral("another program")), qPrintable(asked));
        QCOMPARE(DocumentText::readFile(path), QByteArray("changed by another program"));
        QVERIFY(doc->isModified());
    }

    void unmodifiedDocumentOffersToReloadAFileChangedOnDisk()
    {
        const QString path = writeFixture(QStringLiteral("reload.htm"), "first");
        TEditForm *doc = m_frame->openFile(path);
        QString asked;
        answerMessageBox(QMessageBox::Yes, &asked);
        writeElsewhere(path, "second version");
        QTRY_COMPARE(doc->editor()->bytes(), QByteArray("second version"));
        QVERIFY(asked.contains(path));
        QVERIFY(!doc->isModified());
    }

    void wordWrapSwitchesScrollBars()
    {
        TEditForm *doc = m_frame->start1();
        EditorControl *ed = doc->editor();
        QAction *wrap = doc->menuAction(QStringLiteral("WordWrap"));
        QVERIFY(wrap->isChecked());
        QCOMPARE(ed->wrapMode(), QsciScintilla::WrapWord);
        QCOMPARE(ed->SendScintilla(QsciScintilla::SCI_GETHSCROLLBAR), 0L);
        wrap->trigger();
        QVERIFY(!wrap->isChecked());
        QCOMPARE(ed->wrapMode(), QsciScintilla::WrapNone);
        QCOMPARE(ed->SendScintilla(QsciScintilla::SCI_GETHSCROLLBAR), 1L);
        wrap->trigger();
        QCOMPARE(ed->wrapMode(), QsciScintilla::WrapWord);
    }

    void documentInfoShowsCaretFigures()
    {
        TEditForm *doc = m_frame->start1();
        doc->menuAction(QStringLiteral("DocumentInfo"))->trigger();
        TInfo *info = TInfo::current();
        QVERIFY(info && info->isVisible());
        EditorControl *ed = doc->editor();
        ed->setSelection(8 + 3, 0); // line 2 ("<HEAD>"), column 4
        doc->insertText(QStringLiteral("x"));
        QTRY_COMPARE(info->value(QStringLiteral("Parag")), QStringLiteral("2"));
        QCOMPARE(info->value(QStringLiteral("Col")), QStringLiteral("5"));
        QCOMPARE(info->value(QStringLiteral("Offset")), QStringLiteral("12"));
        QCOMPARE(info->value(QStringLiteral("Lines")), QStringLiteral("15"));
        QCOMPARE(info->value(QStringLiteral("Character")),
                 QString::number(DocumentText::defaultPage().size() + 1));
        info->close();
    }

    void everyMenuShortcutRunsItsEntryAndNothingElse()
    {
        TEditForm *doc = m_frame->start1();
        EditorControl *ed = doc->editor();
        activate();
        const QList<QAction *> keyed = actionsWithShortcuts(doc->menus());
        QVERIFY(keyed.size() >= 10);
        for (QAction *action : keyed) {
            const QString command = action->objectName();
            QString ran;
            // Stand-ins record the command without opening its dialogs.
            m_frame->commands().add(command, [&ran, command](TEditForm *) { ran = command; });
            action->setEnabled(true); // "Find Next" waits for a first search
            const QByteArray before = ed->bytes();
            ed->setSelection(1, 4);
            const QKeyCombination key = action->shortcut()[0];
            QTest::keyClick(ed, key.key(), key.keyboardModifiers());
            QVERIFY2(ran == command, qPrintable(action->shortcut().toString() + " ran \"" + ran +
                                                "\" instead of " + command));
            QVERIFY2(ed->bytes() == before,
                     qPrintable(action->shortcut().toString() + " also changed the text"));
        }
    }

    void deleteAndCloseShortcutsActOnTheDocument()
    {
        TEditForm *doc = m_frame->start1();
        EditorControl *ed = doc->editor();
        activate();
        ed->setSelection(1, 4);
        QTest::keyClick(ed, Qt::Key_D, Qt::ControlModifier);
        QVERIFY(ed->plainText().startsWith(QStringLiteral("<>\r\n<HEAD>")));
        ed->clearModified();
        QTest::keyClick(ed, Qt::Key_W, Qt::ControlModifier);
        QTRY_VERIFY(m_frame->documents().isEmpty());
    }

    void bookmarksSetAndJump()
    {
        TEditForm *doc = m_frame->start1();
        EditorControl *ed = doc->editor();
        ed->setCursorPosition(5, 0);
        QTest::keyClick(ed, Qt::Key_Exclam, Qt::ControlModifier | Qt::ShiftModifier);
        ed->setCursorPosition(0, 0);
        QTest::keyClick(ed, Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(ed->caretParagraph(), 5);
        QVERIFY(!ed->gotoBookmark(2));
    }

    void editMenuActsOnTheEditor()
    {
        TEditForm *doc = m_frame->start1();
        doc->menuAction(QStringLiteral("SelectAll"))->trigger();
        doc->menuAction(QStringLiteral("Delete"))->trigger();
        QCOMPARE(doc->editor()->bytes(), QByteArray());
        doc->menuAction(QStringLiteral("Undo"))->trigger();
        QCOMPARE(doc->editor()->plainText(), DocumentText::defaultPage());
        doc->menuAction(QStringLiteral("Redo"))->trigger();
        QCOMPARE(doc->editor()->bytes(), QByteArray());
    }

    void binaryAndLargeFilesOpen()
    {
        QByteArray big;
        big.reserve(4 << 20);
        for (int i = 0; big.size() < (4 << 20); ++i)
            big += "<P CLASS=\"x\">line " + QByteArray::number(i) + "</P>\r\n";
        big += QByteArray(200000, 'w'); // one very long line
        const QString path = writeFixture(QStringLiteral("big.htm"), big);
        TEditForm *doc = m_frame->openFile(path);
        QTRY_VERIFY(!doc->editor()->isLoading());
        QCOMPARE(doc->editor()->bytes().size(), big.size());
        doc->editor()->setSelection(doc->editor()->characterCount(), 0);
        doc->insertText(QStringLiteral("!"));
        QVERIFY(doc->save());
        QCOMPARE(DocumentText::readFile(path), big + "!");
    }

    // Large documents come in piece by piece: the window answers meanwhile,
    // and what the user does then is kept.

    void largeDocumentComesInWhileTheWindowAnswers()
    {
        const QByteArray page = largePage();
        TEditForm *doc = m_frame->openFile(writeFixture(QStringLiteral("large.htm"), page));
        EditorControl *ed = doc->editor();
        // The window is there before the file is read; nothing can be typed
        // into it until the text comes.
        QVERIFY(ed->isReading());
        QVERIFY(ed->isReadOnly());
        QCOMPARE(ed->bytes(), QByteArray());
        QCOMPARE(doc->caption(), QStringLiteral("large.htm"));
        bool answeredWhileLoading = false;
        QMetaObject::invokeMethod(
            m_frame, [&] { answeredWhileLoading = ed->isLoading(); }, Qt::QueuedConnection);
        QSignalSpy pieces(ed, &EditorControl::loadProgress);
        QSignalSpy loaded(ed, &EditorControl::loaded);
        QVERIFY(pieces.wait(20000));
        QVERIFY(!ed->isReadOnly());
        // Decided before the first piece: wrapped, each would be laid out whole.
        QVERIFY(!ed->wordWrapOn());
        QVERIFY(!doc->menuAction(QStringLiteral("WordWrap"))->isChecked());
        QVERIFY(loaded.wait(20000));
        QVERIFY(answeredWhileLoading);
        QVERIFY(pieces.size() > 1);
        QCOMPARE(pieces.constLast().at(0).value<qsizetype>(), page.size());
        QCOMPARE(ed->bytes(), page);
        QCOMPARE(m_frame->findChild<QLabel *>(QStringLiteral("EncodingLabel"))->text(),
                 QStringLiteral("UTF-8"));
        QCOMPARE(ed->lineCount(), page.count('\n') + 1);
        QVERIFY(!doc->isModified());
        QVERIFY(!ed->isUndoAvailable());
        QCOMPARE(ed->caretOffset(), 0);
        QVERIFY(doc->save());
        QCOMPARE(DocumentText::readFile(doc->fileName()), page);
    }

    void slowLoadShowsProgressUntilTheLastPiece()
    {
        TEditForm *doc = m_frame->openFile(writeFixture(QStringLiteral("slow.htm"), largePage()));
        EditorControl *ed = doc->editor();
        // A machine slow enough that the first piece takes longer than the
        // delay before progress shows.
        QElapsedTimer clock;
        clock.start();
        bool first = true;
        const auto progress = [this] {
            return m_frame->statusBar()->findChild<QWidget *>(QStringLiteral("LoadProgress"));
        };
        // What the status bar shows right after each piece, read as the piece
        // comes in: the rest may come in faster than a test can look.
        bool shown = false;
        QString caption;
        int value = -1;
        int maximum = -1;
        bool stillLoading = false;
        connect(ed, &EditorControl::loadProgress, this, [&] {
            while (first && clock.elapsed() <= TEditForm::ProgressAfterMs) {
            }
            first = false;
            QWidget *box = progress();
            if (shown || !box || !box->isVisible())
                return;
            shown = true;
            stillLoading = ed->isLoading();
            caption = box->findChild<QLabel *>()->text();
            value = box->findChild<QProgressBar *>()->value();
            maximum = box->findChild<QProgressBar *>()->maximum();
        });
        QVERIFY(!progress());
        QTRY_VERIFY(!ed->isLoading());
        QVERIFY(shown);
        QVERIFY(stillLoading);
        QCOMPARE(caption, QStringLiteral("Loading slow.htm..."));
        QVERIFY(value > 0 && value < maximum);
        QTRY_VERIFY(!progress());
    }

    void editsAndSavesWhileLoadingKeepTheWholeText()
    {
        const QByteArray page = largePage();
        const QString path = writeFixture(QStringLiteral("edit.htm"), page);
        TEditForm *doc = m_frame->openFile(path);
        EditorControl *ed = doc->editor();
        QVERIFY(QSignalSpy(ed, &EditorControl::loadProgress).wait(20000));
        QVERIFY(ed->isLoading());
        // Saved before the rest is in: the file gets all of it.
        QVERIFY(doc->save());
        QCOMPARE(DocumentText::readFile(path), page);
        QTest::keyClicks(ed, QStringLiteral("XY"));
        QVERIFY(ed->isLoading());
        QVERIFY(doc->isModified());
        QCOMPARE(ed->bytes(), "XY" + page);
        QTRY_VERIFY(!ed->isLoading());
        QCOMPARE(ed->bytes(), "XY" + page);
        QVERIFY(doc->isModified());
        // The typing is one step to undo; the file's text is none.
        ed->undo();
        QCOMPARE(ed->bytes(), page);
        QVERIFY(!doc->isModified());
        QVERIFY(!ed->isUndoAvailable());
        ed->redo();
        QVERIFY(doc->save());
        QCOMPARE(DocumentText::readFile(path), "XY" + page);
    }

    // Commands that read or rewrite the whole text, asked for while the file
    // is still being read and while it comes in piece by piece: each waits,
    // showing the progress, and then acts on all of it (the marker is in
    // the last line).
    void wholeTextCommandsWaitForTheRestOfALargeDocument()
    {
        const QByteArray page = largePage() + "<P>ENDMARK</P>\r\n";
        const QString text = QString::fromUtf8(page);
        struct Case
        {
            const char *name;
            std::function<void(TEditForm *)> ask;
            std::function<void(TEditForm *)> check;
        };
        const auto findReplace = [](TEditForm *doc) { return FindReplace::of(doc); };
        const Case cases[] = {
            {"find dialog",
             [&](TEditForm *doc) {
                 TFindDialog *dlg = findReplace(doc)->findDialog();
                 dlg->setFindText(QStringLiteral("ENDMARK"));
                 dlg->findNextButton()->click();
             },
             [&](TEditForm *doc) {
                 QCOMPARE(doc->editor()->selectedPlainText(), QStringLiteral("ENDMARK"));
                 QCOMPARE(doc->editor()->selStart(), text.indexOf(QStringLiteral("ENDMARK")));
             }},
            {"replace all",
             [&](TEditForm *doc) {
                 TReplaceDialog *dlg = findReplace(doc)->replaceDialog();
                 dlg->findEdit()->setText(QStringLiteral("ENDMARK"));
                 dlg->replaceEdit()->setText(QStringLiteral("DONE"));
                 dlg->replaceAllButton()->click();
             },
             [&](TEditForm *doc) {
                 QByteArray done = page;
                 QCOMPARE(doc->editor()->bytes(), done.replace("ENDMARK", "DONE"));
             }},
            {"select all",
             [](TEditForm *doc) { doc->menuAction(QStringLiteral("SelectAll"))->trigger(); },
             [](TEditForm *doc) {
                 doc->insertText(QStringLiteral("new"));
                 QCOMPARE(doc->editor()->bytes(), QByteArray("new"));
             }},
            {"document info",
             [](TEditForm *doc) { doc->menuAction(QStringLiteral("DocumentInfo"))->trigger(); },
             [&](TEditForm *) {
                 TInfo *info = TInfo::current();
                 QVERIFY(info && info->isVisible());
                 QCOMPARE(info->value(QStringLiteral("Character")), QString::number(text.size()));
                 QCOMPARE(info->value(QStringLiteral("Lines")),
                          QString::number(page.count('\n') + 1));
                 info->close();
             }},
            {"save",
             [](TEditForm *doc) { doc->menuAction(QStringLiteral("Save"))->trigger(); },
             [&](TEditForm *doc) {
                 QCOMPARE(DocumentText::readFile(doc->fileName()), page);
                 QVERIFY(!doc->isModified());
             }},
        };
        const auto progress = [this] {
            return m_frame->statusBar()->findChild<QWidget *>(QStringLiteral("LoadProgress"));
        };
        for (const bool reading : {true, false}) {
            for (const Case &c : cases) {
                const QByteArray where = QByteArray(c.name) + (reading ? " (reading)" : " (pieces)");
                ErrorRecorder errors;
                // A file of its own, so that a save that wrote only part of
                // the text shows.
                TEditForm *doc = m_frame->openFile(writeFixture(QStringLiteral("whole.htm"), page));
                EditorControl *ed = doc->editor();
                QSignalSpy saved(doc, &TEditForm::saved);
                bool askedWhileLoading = false;
                bool progressShown = false;
                const auto ask = [&] {
                    askedWhileLoading = ed->isLoading() && ed->isReading() == reading;
                    c.ask(doc);
                    progressShown = progress() != nullptr;
                };
                if (reading) {
                    ask();
                } else {
                    auto once = std::make_shared<QMetaObject::Connection>();
                    *once = connect(ed, &EditorControl::loadProgress, this,
                                    [&, once](qsizetype done, qsizetype total) {
                                        if (done < total) {
                                            disconnect(*once);
                                            ask();
                                        }
                                    });
                }
                QTRY_VERIFY2(!ed->isLoading(), where.constData());
                QVERIFY2(askedWhileLoading, where.constData());
                QVERIFY2(progressShown, where.constData());
                c.check(doc);
                if (QTest::currentTestFailed())
                    qWarning("in case: %s", where.constData());
                QVERIFY2(errors.reports.isEmpty(), where.constData());
                QCOMPARE(saved.size(), qsizetype(QByteArray(c.name) == "save" ? 1 : 0));
                doc->editor()->clearModified();
                doc->parentWidget()->close();
                QTRY_VERIFY(m_frame->documents().isEmpty());
                if (QTest::currentTestFailed())
                    return;
            }
        }
    }

    // A large save is written on another thread: the window goes on
    // answering, says what it does, and marks the text saved only once the
    // write has succeeded.
    void largeSaveAnswersMeanwhileAndKeepsTheTextOnFailure()
    {
        QByteArray page = largePage();
        while (page.size() <= TEditForm::SaveNoticeBytes)
            page += page;
        const QString path = writeFixture(QStringLiteral("save.htm"), QByteArray());
        TEditForm *doc = m_frame->start1();
        doc->load(path, page);
        QTRY_VERIFY(!doc->editor()->isLoading());
        doc->insertText(QStringLiteral("X"));
        const auto notice = [this] {
            return m_frame->statusBar()->findChild<QWidget *>(QStringLiteral("SaveProgress"));
        };
        for (const QString &target : {QStringLiteral("/dev/full"), path}) {
            doc->load(target, doc->editor()->bytes());
            QTRY_VERIFY(!doc->editor()->isLoading());
            doc->insertText(QStringLiteral("Y"));
            const QByteArray text = doc->editor()->bytes();
            bool noticeWhileWriting = false;
            QTimer::singleShot(0, this, [&] { noticeWhileWriting = notice() != nullptr; });
            if (target == path) {
                QVERIFY(doc->save());
                QCOMPARE(DocumentText::readFile(path), text);
                QVERIFY(!doc->isModified());
            } else {
                QVERIFY_THROWS_EXCEPTION(FileError, doc->save());
                QVERIFY(doc->isModified());
                QCOMPARE(doc->editor()->bytes(), text);
            }
            QVERIFY(noticeWhileWriting);
            QVERIFY(!notice());
        }
    }

    // A command waiting for a text that another replaces is not run on the
    // new one, and does not keep the same command from being asked again.
    void waitingCommandIsDroppedWithTheTextItWaitedFor()
    {
        const QString path = writeFixture(QStringLiteral("swap.htm"), largePage());
        TEditForm *doc = m_frame->openFile(path);
        QAction *selectAll = doc->menuAction(QStringLiteral("SelectAll"));
        selectAll->trigger();
        doc->load(path, largePage());
        QTRY_VERIFY(!doc->editor()->isLoading());
        QVERIFY(!doc->editor()->hasSelectedText());
        doc->load(path, QByteArray("<P>small</P>"));
        selectAll->trigger();
        QCOMPARE(doc->editor()->selectedPlainText(), QStringLiteral("<P>small</P>"));
    }

    void closingWhileLoadingNeedsNoAnswer()
    {
        for (const bool reading : {true, false}) {
            TEditForm *doc = m_frame->openFile(writeFixture(QStringLiteral("c.htm"), largePage()));
            if (!reading)
                QVERIFY(QSignalSpy(doc->editor(), &EditorControl::loadProgress).wait(20000));
            QVERIFY(doc->editor()->isLoading());
            QPointer<TEditForm> watched = doc;
            QVERIFY(doc->parentWidget()->close());
            QTRY_VERIFY(!watched);
            QVERIFY(m_frame->documents().isEmpty());
            QVERIFY(!m_frame->statusBar()->findChild<QWidget *>(QStringLiteral("LoadProgress")));
        }
    }

    // The file is open before its window exists (an unreadable one never
    // gets one); what goes wrong while reading it closes the window with the
    // error, and the file keeps its text.
    void failedReadClosesTheWindow()
    {
        ErrorRecorder errors;
        const QByteArray page = largePage();
        const QString path = writeFixture(QStringLiteral("fail.htm"), page);
        // Open for writing only: every read of it fails.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        TEditForm *doc = m_frame->start1();
        QPointer<TEditForm> watched = doc;
        doc->readAndLoad(path, fd);
        QTRY_VERIFY(!watched);
        QCOMPARE(errors.reports.size(), 1);
        QVERIFY(errors.reports.constFirst().message.contains(path));
        QCOMPARE(DocumentText::readFile(path), page);
        QVERIFY(!m_frame->statusBar()->findChild<QWidget *>(QStringLiteral("LoadProgress")));
    }

    void fileRemovedWhileReadStillOpensWhole()
    {
        const QByteArray page = largePage();
        const QString path = writeFixture(QStringLiteral("gone.htm"), page);
        TEditForm *doc = m_frame->openFile(path);
        QVERIFY(QFile::remove(path));
        QTRY_VERIFY(!doc->editor()->isLoading());
        QCOMPARE(doc->editor()->bytes(), page);
        QCOMPARE(doc->fileName(), path);
    }

private:
    // Several megabytes of short lines, UTF-8 past ASCII here and there.
    static QByteArray largePage()
    {
        QByteArray page;
        for (int i = 0; page.size() < 3 * EditorControl::PieceLoadBytes; ++i)
            page +=
                "<P>line " + QByteArray::number(i) + (i % 1000 ? "" : " caf\xc3\xa9") + "</P>\r\n";
        return page;
    }
};

PAGELORN_GUI_TEST_MAIN(TestEditForm)
#include "test_edit_form.moc"
