#include "editor/document_text.h"
#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "gui_helpers.h"
#include "gui_test_main.h"
#include "shell/app_paths.h"
#include "shell/errors.h"
#include "shell/frame_form.h"
#include "shell/info_form.h"

#include <QMdiSubWindow>
#include <QScrollBar>

using namespace pagelorn_test;

class TestEditForm : public QObject
{
    Q_OBJECT
private:
    TFrameForm *m_frame = nullptr;
    QTemporaryDir m_dir;

    QString writeFixture(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

private Q_SLOTS:
    void init()
    {
        m_frame = new TFrameForm;
        m_frame->show();
    }
    void cleanup()
    {
        for (TEditForm *doc : m_frame->documents())
            doc->editor()->clearModified();
        delete m_frame;
    }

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

    void failedLoadKeepsPathAndDefaultPage()
    {
        ErrorRecorder errors;
        const QString path = m_dir.filePath(QStringLiteral("does-not-exist.htm"));
        TEditForm *doc = m_frame->start1();
        QVERIFY_THROWS_EXCEPTION(FileError, doc->load(path));
        QCOMPARE(doc->fileName(), path);
        QCOMPARE(doc->caption(), QStringLiteral("does-not-exist.htm"));
        QCOMPARE(doc->editor()->plainText(), DocumentText::defaultPage());
        QVERIFY(!doc->isModified());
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

    void backupHoldsTheWindowText()
    {
        TEditForm *doc = m_frame->start1();
        doc->insertText(QStringLiteral("backup me"));
        auto *timer = doc->findChild<QTimer *>(QStringLiteral("Timer1"));
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), 20000);
        QMetaObject::invokeMethod(timer, "timeout");
        QCOMPARE(DocumentText::readFile(AppPaths::backupFile()), doc->editor()->bytes());
    }

    void failingBackupIsReported()
    {
        ErrorRecorder errors;
        TEditForm *doc = m_frame->start1();
        const QString backup = AppPaths::backupFile();
        QFile::remove(backup);
        QDir().mkpath(backup); // a folder where the file should be
        auto *timer = doc->findChild<QTimer *>(QStringLiteral("Timer1"));
        QMetaObject::invokeMethod(timer, "timeout");
        QDir(backup).removeRecursively();
        QCOMPARE(errors.reports.size(), 1);
        QVERIFY(errors.reports[0].message.contains(backup));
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
        QCOMPARE(doc->editor()->bytes().size(), big.size());
        doc->editor()->setSelection(doc->editor()->characterCount(), 0);
        doc->insertText(QStringLiteral("!"));
        QVERIFY(doc->save());
        QCOMPARE(DocumentText::readFile(path), big + "!");
    }
};

PAGELORN_GUI_TEST_MAIN(TestEditForm)
#include "test_edit_form.moc"
