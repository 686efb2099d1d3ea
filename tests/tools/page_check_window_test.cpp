#include "frame_fixture.h"
#include "gui_test_main.h"

#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "shell/frame_form.h"
#include "shell/settings_store.h"
#include "tools/check/check_runner.h"
#include "tools/check/check_settings.h"
#include "tools/check/check_settings_dialog.h"
#include "tools/check/page_checker.h"
#include "tools/check/problems_panel.h"
#include "tools/check/tidy_up.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QStatusBar>
#include <QTreeView>

using namespace pagelorn_test;

class PageCheckWindowTest : public QObject, private FrameFixture
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    ProblemsPanel *panel() const
    {
        return m_frame->findChild<ProblemsPanel *>(QStringLiteral("ProblemsPanel"));
    }

    // (line, kind) of each top-level row, in the panel's order.
    QStringList rows() const
    {
        QStringList out;
        const QAbstractItemModel *m = panel()->view()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, ProblemsPanel::LineColumn).data().toString() + ' ' +
                       m->index(r, ProblemsPanel::KindColumn).data().toString();
        return out;
    }

    // As a window system delivers it: press, release, double-click, release.
    // (QTest::mouseDClick leaves out the first release, and a tree view then
    // takes the double-click for a drag.)
    static void doubleClick(QWidget *w, QPoint pos)
    {
        QTest::mouseClick(w, Qt::LeftButton, {}, pos);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, pos, w->mapToGlobal(pos), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &dbl);
        QTest::mouseRelease(w, Qt::LeftButton, {}, pos);
    }

    void runCommand(const QString &command)
    {
        QAction *entry = m_doc->menuAction(command);
        QVERIFY(entry && entry->isEnabled());
        entry->trigger();
    }

    void waitForCheck()
    {
        CheckRunner *runner = PageChecker::of(*m_frame).runner();
        QTRY_VERIFY(!runner->isRunning());
        QTRY_VERIFY(panel() && !panel()->findChild<QPushButton *>("ProblemsCancel")->isVisible());
    }

    void openFixture(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QFile::copy(QStringLiteral(PAGELORN_CHECK_FIXTURES "/") + name, path);
        m_doc = m_frame->openFile(path);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(m_dir.filePath("images")));
        QFile::copy(PAGELORN_CHECK_FIXTURES "/images/logo.png", m_dir.filePath("images/logo.png"));
        QFile::copy(PAGELORN_CHECK_FIXTURES "/other.html", m_dir.filePath("other.html"));
    }
    void init() { openFrame(); }
    void cleanup() { closeFrame(); }

    // F7 checks the text as it stands in the editor, edits included; the
    // document itself is left exactly as it was.
    void f7ChecksTheEditorTextAndLeavesItAlone()
    {
        openFixture(QStringLiteral("missing_anchor.html"));
        EditorControl *ed = editor();
        // An unsaved edit on line 7: an attribute HTML does not have.
        ed->setCursorPosition(6, 0);
        ed->insertAtCaret(QStringLiteral("<p flavour=\"mint\">x</p>"));
        const QByteArray before = ed->bytes();
        m_frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame));
        QTest::keyClick(ed, Qt::Key_F7);
        QTRY_VERIFY(panel() && panel()->isVisible());
        waitForCheck();
        QTRY_COMPARE(rows(), (QStringList{"7 PROPRIETARY_ATTRIBUTE", "8 MISSING_ANCHOR",
                                          "9 MISSING_ANCHOR"}));
        QCOMPARE(ed->bytes(), before);
        QVERIFY(ed->modifiedFlag());
        auto *count = m_frame->statusBar()->findChild<QLabel *>(QStringLiteral("ProblemCount"));
        QVERIFY(count);
        QCOMPARE(count->text(), QStringLiteral("3 problems"));
    }

    // Double-click and Enter put the caret on the problem's line and column.
    void activatingARowPutsTheCaretThere()
    {
        openFixture(QStringLiteral("missing_anchor.html"));
        EditorControl *ed = editor();
        runCommand(QStringLiteral("CheckPage"));
        waitForCheck();
        QTRY_COMPARE(rows().size(), 2);
        QTreeView *view = panel()->view();
        // Sorted by line, last first, as clicks on the header do.
        view->sortByColumn(ProblemsPanel::LineColumn, Qt::DescendingOrder);
        QCOMPARE(rows(), (QStringList{"9 MISSING_ANCHOR", "8 MISSING_ANCHOR"}));

        const QRect first = view->visualRect(view->model()->index(0, ProblemsPanel::LineColumn));
        doubleClick(view->viewport(), first.center());
        int line = -1;
        int index = -1;
        ed->getCursorPosition(&line, &index);
        QCOMPARE(line, 8);  // line 9, 0-based
        QCOMPARE(index, 3); // the <a> after "<p>"
        QCOMPARE(ed->selectedText(), QString());

        ed->setCursorPosition(0, 0);
        view->setCurrentIndex(view->model()->index(1, 0));
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Return);
        ed->getCursorPosition(&line, &index);
        QCOMPARE(line, 7);
        QCOMPARE(index, 3);
    }

    void aGoodPageGivesNoRows()
    {
        openFixture(QStringLiteral("good.html"));
        runCommand(QStringLiteral("CheckPage"));
        waitForCheck();
        QCOMPARE(rows(), QStringList());
        QCOMPARE(m_frame->statusBar()->findChild<QLabel *>("ProblemCount")->text(),
                 QStringLiteral("0 problems"));
    }

    // Tidy Up is one undo step and leaves the pre block as it was, byte for byte.
    void tidyUpIsOneUndoStepAndKeepsPre()
    {
        const QByteArray page = "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY><DIV><P>One<P>Two\r\n"
                                "<PRE>\r\n  keep   this\r\n\tand &amp; <B>this</B>  \r\n</PRE>"
                                "</DIV></BODY></HTML>\r\n";
        EditorControl *ed = editor();
        ed->setBytes(page);
        runCommand(QStringLiteral("TidyUp"));
        const QByteArray tidied = ed->bytes();
        QVERIFY(tidied != page);
        QVERIFY(tidied.contains("\r\n  <DIV>\r\n    <P>One</P>"));
        const QString before = QString::fromUtf8(page);
        const QString after = QString::fromUtf8(tidied);
        const auto pre = [](const QString &text) {
            const TidyUp::Range r = TidyUp::keptRanges(text).value(0);
            return text.mid(r.start, r.length);
        };
        QVERIFY(!pre(before).isEmpty());
        QCOMPARE(pre(after), pre(before));
        ed->undo();
        QCOMPARE(ed->bytes(), page);
        ed->redo();
        QCOMPARE(ed->bytes(), tidied);
    }

    // Tag case follows "Write Tags in Lower Case"; the switch Check Settings
    // once had may still stand in an old settings file and changes nothing.
    void tidyUpOfASelectionAndTheSettings()
    {
        CheckSettings s = CheckSettings::read(SettingsStore::frameStore());
        s.indent = 4;
        s.write(SettingsStore::frameStore());
        SettingsStore::frameStore().write(QStringLiteral("TidyLowerCase"), QStringLiteral("1"));
        QAction *lowerCase = m_doc->menuAction(QStringLiteral("LowerCaseTags"));
        QVERIFY(lowerCase && lowerCase->isCheckable() && !lowerCase->isChecked());
        const QByteArray page = "<P>keep</P>\n<UL><LI>a<LI>b</UL>\n<P>keep</P>\n";
        const auto tidySelection = [this, &page] {
            EditorControl *ed = editor();
            ed->setBytes(page);
            ed->setSelection(12, 20);
            QCOMPARE(ed->selectedPlainText(), QStringLiteral("<UL><LI>a<LI>b</UL>\n"));
            runCommand(QStringLiteral("TidyUp"));
        };
        tidySelection();
        QCOMPARE(
            editor()->bytes(),
            QByteArray("<P>keep</P>\n<UL>\n    <LI>a</LI>\n    <LI>b</LI>\n</UL>\n<P>keep</P>\n"));
        lowerCase->trigger();
        tidySelection();
        lowerCase->trigger();
        QCOMPARE(
            editor()->bytes(),
            QByteArray("<P>keep</P>\n<ul>\n    <li>a</li>\n    <li>b</li>\n</ul>\n<P>keep</P>\n"));
        QVERIFY(!lowerCase->isChecked());
        CheckSettings().write(SettingsStore::frameStore());
        SettingsStore::frameStore().remove(QStringLiteral("TidyLowerCase"));
    }

    void tidyUpRefusesASelectionThatCutsAPreBlock()
    {
        EditorControl *ed = editor();
        const QByteArray page = "<pre>\n  a  b\n</pre><p>x<p>y\n";
        ed->setBytes(page);
        ed->setSelection(8, 17); // from inside the pre to the end
        QString message;
        answerMessageBox(QMessageBox::Ok, &message);
        runCommand(QStringLiteral("TidyUp"));
        QVERIFY2(message.contains("inside a pre"), qPrintable(message));
        QCOMPARE(ed->bytes(), page);
    }

    void tidyUpAsksBeforeGuessing()
    {
        EditorControl *ed = editor();
        const QByteArray page = "<p>x<foo>y</foo></p>";
        ed->setBytes(page);
        QString question;
        answerMessageBox(QMessageBox::No, &question);
        runCommand(QStringLiteral("TidyUp"));
        QVERIFY2(question.contains("<foo>"), qPrintable(question));
        QCOMPARE(ed->bytes(), page);
        answerMessageBox(QMessageBox::Yes);
        runCommand(QStringLiteral("TidyUp"));
        QVERIFY(ed->bytes() != page);
    }

    // Check Folder groups rows per file; a row opens its file at the spot.
    void checkFolderGroupsPerFileAndOpensTheFile()
    {
        QTemporaryDir site;
        for (const char *name : {"good.html", "other.html", "unclosed.html", "missing_image.html"})
            QFile::copy(QStringLiteral(PAGELORN_CHECK_FIXTURES "/") + name, site.filePath(name));
        QDir().mkpath(site.filePath("images"));
        QFile::copy(PAGELORN_CHECK_FIXTURES "/images/logo.png", site.filePath("images/logo.png"));
        onNextModal<QFileDialog>([&site](QFileDialog *dialog) {
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(site.path());
            static_cast<QDialog *>(dialog)->accept();
        });
        runCommand(QStringLiteral("CheckFolder"));
        waitForCheck();
        QTRY_COMPARE(rows().size(), 2);
        const QAbstractItemModel *m = panel()->view()->model();
        QStringList files;
        for (int r = 0; r < m->rowCount(); ++r)
            files << m->index(r, 0).data().toString();
        QCOMPARE(files, (QStringList{"missing_image.html (1)", "unclosed.html (1)"}));
        const QModelIndex unclosed = m->index(1, 0);
        QCOMPARE(m->rowCount(unclosed), 1);
        const QModelIndex row = m->index(0, ProblemsPanel::KindColumn, unclosed);
        const QModelIndex line = m->index(0, ProblemsPanel::LineColumn, unclosed);
        QCOMPARE(row.data().toString(), QStringLiteral("MISSING_ENDTAG_FOR"));

        QTreeView *view = panel()->view();
        view->expandAll();
        doubleClick(view->viewport(), view->visualRect(line).center());
        TEditForm *opened = m_frame->activeDocument();
        QVERIFY(opened && opened != m_doc);
        QCOMPARE(opened->fileName(), site.filePath("unclosed.html"));
        int caretLine = -1;
        int index = -1;
        opened->editor()->getCursorPosition(&caretLine, &index);
        QCOMPARE(caretLine, 6);
        QCOMPARE(CheckSettings::read(SettingsStore::frameStore()).lastFolder, site.path());
    }

    void cancelStopsCheckFolder()
    {
        QTemporaryDir site;
        for (int i = 0; i < 1500; ++i)
            QFile::copy(PAGELORN_CHECK_FIXTURES "/unclosed.html",
                        site.filePath(QStringLiteral("p%1.html").arg(i, 4, 10, QLatin1Char('0'))));
        PageChecker &checker = PageChecker::of(*m_frame);
        bool clicked = false;
        // Press Cancel as soon as the first file's rows arrive.
        connect(checker.runner(), &CheckRunner::fileChecked, this, [&] {
            auto *cancel = panel()->findChild<QPushButton *>("ProblemsCancel");
            if (!clicked && cancel->isVisible()) {
                clicked = true;
                QTest::mouseClick(cancel, Qt::LeftButton);
            }
        });
        QSignalSpy finished(checker.runner(), &CheckRunner::finished);
        checker.checkFolder(site.path());
        QVERIFY(finished.wait(60000));
        QVERIFY(clicked);
        QCOMPARE(finished.first().first().toBool(), true);
        QVERIFY(panel()->problemCount() < 1500);
        QVERIFY(panel()->findChild<QLabel *>("ProblemsStatus")->text().contains("(cancelled)"));
    }

    // The settings window writes the store, and the next check follows it.
    void settingsWindowSetsTheIgnoreList()
    {
        onNextModal<TCheckSettings>([](TCheckSettings *dialog) {
            QTest::keyClicks(dialog->findChild<QLineEdit *>("CheckIgnore"),
                             QStringLiteral("missing_endtag_for"));
            dialog->findChild<QSpinBox *>("TidyIndent")->setValue(3);
            dialog->findChild<QSpinBox *>("TidyWrap")->setValue(0);
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        runCommand(QStringLiteral("CheckSettings"));
        const CheckSettings s = CheckSettings::read(SettingsStore::frameStore());
        QCOMPARE(s.ignoredKinds, QStringList{"MISSING_ENDTAG_FOR"});
        QCOMPARE(s.indent, 3);
        QCOMPARE(s.wrap, 0);
        QVERIFY(!s.checkOnSave);

        openFixture(QStringLiteral("unclosed.html"));
        runCommand(QStringLiteral("CheckPage"));
        waitForCheck();
        QCOMPARE(rows(), QStringList());
        CheckSettings().write(SettingsStore::frameStore());
    }

    void checkOnSaveFollowsItsSetting()
    {
        const QString path = m_dir.filePath(QStringLiteral("saved.html"));
        QFile::copy(PAGELORN_CHECK_FIXTURES "/unclosed.html", path);
        m_doc = m_frame->openFile(path);
        QVERIFY(m_doc->save());
        QVERIFY(!panel()); // off by default: nothing was checked
        CheckSettings s;
        s.checkOnSave = true;
        s.write(SettingsStore::frameStore());
        QVERIFY(m_doc->save());
        QVERIFY(panel());
        waitForCheck();
        QTRY_COMPARE(rows(), QStringList{"7 MISSING_ENDTAG_FOR"});
        CheckSettings().write(SettingsStore::frameStore());
    }
};

PAGELORN_GUI_TEST_MAIN(PageCheckWindowTest)
#include "page_check_window_test.moc"
