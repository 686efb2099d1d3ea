#include "editor/backup_store.h"
#include "editor/document_text.h"
#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "frame_fixture.h"
#include "gui_helpers.h"
#include "gui_test_main.h"
#include "scripts/hand_over.h"
#include "shell/app_paths.h"
#include "shell/errors.h"
#include "shell/frame_form.h"
#include "shell/settings_store.h"
#include "shell/startup_dialog.h"

#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace pagelorn_test;

namespace {

QStringList menuBarCaptions(QMainWindow *w)
{
    QStringList out;
    for (QAction *a : w->menuBar()->actions())
        out << a->text();
    return out;
}

} // namespace

class TestFrame : public QObject, private FrameFixture
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void init() { openFrame({Document::None}); }
    void cleanup() { closeFrame(); }

    void captionsAndEmptyFrameMenus()
    {
        QCOMPARE(m_frame->windowTitle(), QStringLiteral("Pagelorn 4 Professional Edition"));
        QCOMPARE(menuBarCaptions(m_frame), (QStringList{"&File", "&Window"}));
        for (const char *cmd : {"Tile", "Cascade", "ArrangeIcons", "MinimizeAll", "CloseProject"})
            QVERIFY2(!frameMenuAction(m_frame, QString::fromLatin1(cmd))->isEnabled(), cmd);
        QVERIFY(frameMenuAction(m_frame, QStringLiteral("New"))->isEnabled());
    }

    void documentMenusReplaceTheFramesWhileOpen()
    {
        TEditForm *doc = m_frame->start1();
        QCOMPARE(menuBarCaptions(m_frame),
                 (QStringList{"&File", "&Edit", "Formatting", "Insert", "Tools", "Script", "DHTML",
                              "ASP", "Cookies", "Fun Stuff", "Help", "&Window"}));
        QVERIFY(frameMenuAction(m_frame, QStringLiteral("Tile"))->isEnabled());
        doc->parentWidget()->close();
        QTRY_COMPARE(menuBarCaptions(m_frame), (QStringList{"&File", "&Window"}));
        QTRY_VERIFY(!frameMenuAction(m_frame, QStringLiteral("Tile"))->isEnabled());
    }

    void newFollowsProjectMode()
    {
        m_frame->runCommand(QStringLiteral("New"));
        TEditForm *plain = m_frame->activeDocument();
        QCOMPARE(plain->caption(), QStringLiteral("Untitled"));
        QCOMPARE(plain->editor()->plainText(), DocumentText::defaultPage());
        QVERIFY(!plain->isModified());

        m_frame->startEdit()->setText(QStringLiteral("1"));
        m_frame->projectMemo()->setPlainText(QStringLiteral("<HTML>project\n</HTML>"));
        m_frame->runCommand(QStringLiteral("New"));
        TEditForm *project = m_frame->activeDocument();
        QVERIFY(project != plain);
        QCOMPARE(project->editor()->plainText(), QStringLiteral("<HTML>project\r\n</HTML>"));
        QVERIFY(!project->isModified());

        m_frame->runCommand(QStringLiteral("CloseProject"));
        QCOMPARE(m_frame->startEdit()->text(), QStringLiteral("0"));
        m_frame->runCommand(QStringLiteral("New"));
        QCOMPARE(m_frame->activeDocument()->editor()->plainText(), DocumentText::defaultPage());

        m_frame->startEdit()->setText(QStringLiteral("2"));
        const auto before = m_frame->documents().size();
        m_frame->runCommand(QStringLiteral("New"));
        QCOMPARE(m_frame->documents().size(), before);
    }

    void openLoadsTheChosenFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("page.html"));
        DocumentText::writeFileAtomic(path, "<P>hello</P>\n");
        answerFileDialog(path);
        m_frame->runCommand(QStringLiteral("Open"));
        TEditForm *doc = m_frame->activeDocument();
        QVERIFY(doc);
        QCOMPARE(doc->fileName(), path);
        QCOMPARE(doc->caption(), QStringLiteral("page.html"));
        QCOMPARE(doc->editor()->caretOffset(), 0);
        QVERIFY(!doc->isModified());

        answerFileDialog(QString());
        m_frame->runCommand(QStringLiteral("Open"));
        QCOMPARE(m_frame->documents().size(), 1);
    }

    void exitAsksEveryModifiedDocumentAndCancelStops()
    {
        TEditForm *first = m_frame->start1();
        first->insertText(QStringLiteral("a"));
        TEditForm *second = m_frame->start1();
        second->insertText(QStringLiteral("b"));
        QString firstText;
        // The first answer is "No" (close without saving), the second "Cancel";
        // the second answer is armed only once the first box is answered.
        onNextModal<QMessageBox>([&firstText](QMessageBox *box) {
            firstText = box->text();
            box->button(QMessageBox::No)->click();
            answerMessageBox(QMessageBox::Cancel);
        });
        m_frame->runCommand(QStringLiteral("Exit"));
        QCOMPARE(firstText, QStringLiteral("Save changes to Untitled?"));
        QTRY_COMPARE(m_frame->documents().size(), 1);
        QVERIFY(m_frame->isVisible());
        QCOMPARE(m_frame->documents().constFirst(), second);
    }

    void closeQueryYesSavesWithFullPath()
    {
        const QString path = m_dir.filePath(QStringLiteral("q.htm"));
        DocumentText::writeFileAtomic(path, "old");
        TEditForm *doc = m_frame->openFile(path);
        doc->insertText(QStringLiteral("new "));
        QString text;
        answerMessageBox(QMessageBox::Yes, &text);
        doc->menuAction(QStringLiteral("Close"))->trigger();
        QCOMPARE(text, QStringLiteral("Save changes to %1?").arg(path));
        QTRY_VERIFY(m_frame->documents().isEmpty());
        QCOMPARE(DocumentText::readFile(path), QByteArray("new old"));
    }

    void closeQueryYesThenCancelledSaveKeepsTheWindow()
    {
        TEditForm *doc = m_frame->start1();
        doc->insertText(QStringLiteral("keep me"));
        onNextModal<QMessageBox>([](QMessageBox *box) {
            box->button(QMessageBox::Yes)->click();
            answerFileDialog(QString());
        });
        doc->parentWidget()->close();
        QCOMPARE(m_frame->documents().size(), 1);
        QVERIFY(doc->editor()->plainText().startsWith(QStringLiteral("keep me")));
    }

    void unmodifiedDocumentsCloseWithoutAsking()
    {
        m_frame->start1();
        m_frame->start1();
        m_frame->runCommand(QStringLiteral("CloseAll"));
        QTRY_VERIFY(m_frame->documents().isEmpty());
    }

    // Backups as a copy of the program that is no longer running leaves them.
    static QString leaveBackup(const QString &token, const QByteArray &text, int ageSeconds)
    {
        const QString path = BackupStore::folder() +
                             QStringLiteral("/pagelorn_backup-2147483646-") + token +
                             QStringLiteral(".tmp");
        BackupStore::write(path, text);
        QFile f(path);
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                      QFileDevice::FileModificationTime);
        return path;
    }

    static void closeWithoutSaving(TEditForm *doc)
    {
        answerMessageBox(QMessageBox::No);
        QVERIFY(doc->parentWidget()->close());
    }

    void openBackupOpensWhatWasLeftNewestFirst()
    {
        QDir(BackupStore::folder()).removeRecursively();
        m_frame->runCommand(QStringLiteral("OpenBackup"));
        QVERIFY(m_frame->documents().isEmpty());
        QVERIFY2(QDir(BackupStore::folder()).isEmpty(), "no empty backup is made");
        QVERIFY(!QFileInfo::exists(AppPaths::backupFile()));

        const QString older = leaveBackup(QStringLiteral("a"), "older text", 600);
        const QString newer = leaveBackup(QStringLiteral("b"), "newer text", 60);
        m_frame->runCommand(QStringLiteral("OpenBackup"));
        TEditForm *first = m_frame->activeDocument();
        QVERIFY(first);
        QCOMPARE(first->editor()->plainText(), QStringLiteral("newer text"));
        QCOMPARE(first->fileName(), TEditForm::Untitled);
        QVERIFY2(first->isModified(), "recovered text is not saved anywhere yet");
        m_frame->runCommand(QStringLiteral("OpenBackup"));
        QCOMPARE(m_frame->activeDocument()->editor()->plainText(), QStringLiteral("older text"));
        m_frame->runCommand(QStringLiteral("OpenBackup"));
        QCOMPARE(m_frame->documents().size(), 2);

        // A recovered document keeps its backup until the user decides.
        QVERIFY(QFileInfo::exists(newer));
        closeWithoutSaving(first);
        QVERIFY(!QFileInfo::exists(newer));
        closeWithoutSaving(m_frame->documents().constFirst());
        QVERIFY(!QFileInfo::exists(older));
    }

    void backupsLeftByACrashAreOfferedAtStartUp()
    {
        QDir(BackupStore::folder()).removeRecursively();
        m_frame->offerLeftBackups(); // nothing left: no question
        const QString left = leaveBackup(QStringLiteral("c"), "unsaved work", 5);
        QString asked;
        onNextModal<QMessageBox>([&asked](QMessageBox *box) {
            asked = box->text();
            for (QAbstractButton *b : box->buttons())
                if (b->text() == QStringLiteral("&Open"))
                    b->click();
        });
        m_frame->offerLeftBackups();
        QVERIFY(asked.contains(QStringLiteral("unsaved")));
        QCOMPARE(m_frame->documents().size(), 1);
        QCOMPARE(m_frame->activeDocument()->editor()->plainText(), QStringLiteral("unsaved work"));
        closeWithoutSaving(m_frame->activeDocument());
        QVERIFY(!QFileInfo::exists(left));
    }

    void startupDialogAppearsOnceAfterASecond()
    {
        m_frame->startUp(true);
        QVERIFY(!TStartup::current() || !TStartup::current()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(TStartup::current() && TStartup::current()->isVisible(), 10000);
        TStartup *dlg = TStartup::current();
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Pagelorn 4 Professional Edition"));
        QVERIFY(dlg->choice(QStringLiteral("Blank Document..."))->isChecked());

        auto *cont = dlg->findChild<QPushButton *>();
        QCOMPARE(cont->text(), QStringLiteral("Continue..."));
        cont->click();
        QCOMPARE(m_frame->documents().size(), 1);
        QVERIFY(dlg->isVisible()); // "Continue..." leaves it open

        dlg->choice(QStringLiteral("Open File..."))->setChecked(true);
        answerFileDialog(QString());
        cont->click();
        QCOMPARE(m_frame->documents().size(), 1);

        // "Templates..." starts a new document, then offers the templates.
        dlg->choice(QStringLiteral("Templates..."))->setChecked(true);
        cont->click();
        QCOMPARE(m_frame->documents().size(), 2);
        QWidget *templates = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("TTemplates1") && w->isVisible())
                templates = w;
        QVERIFY(templates);
        templates->close();
        dlg->close();
    }

    void startupBoxMirrorsTheStoredValue()
    {
        auto *dlg = m_frame->showStartupDialog();
        QVERIFY(dlg->showOnStartup()->isChecked());
        dlg->showOnStartup()->click();
        QCOMPARE(m_frame->startupEdit()->text(), QStringLiteral("0"));
        QCOMPARE(SettingsStore::frameStore().read(QStringLiteral("Startup")), QStringLiteral("0"));
        dlg->close();
        auto *again = m_frame->showStartupDialog();
        QVERIFY(!again->showOnStartup()->isChecked());
        again->showOnStartup()->click();
        again->close();
        QCOMPARE(SettingsStore::frameStore().read(QStringLiteral("Startup")), QStringLiteral("1"));
    }

    void errorsFromCommandsAreReportedAndTheProgramGoesOn()
    {
        ErrorRecorder errors;
        m_frame->commands().add(QStringLiteral("Broken"),
                                [](TEditForm *) { throw FileError(QStringLiteral("disk gone")); });
        QVERIFY(m_frame->runCommand(QStringLiteral("Broken")));
        QCOMPARE(errors.reports.size(), 1);
        QCOMPARE(errors.reports[0].message, QStringLiteral("disk gone"));
        QCOMPARE(errors.reports[0].address, QStringLiteral("Broken"));
        QCOMPARE(errors.reports[0].type, QStringLiteral("EFileError"));
        QVERIFY(!m_frame->runCommand(QStringLiteral("NoSuchCommand")));
    }

    void errorDialogShowsDetails()
    {
        TErrorDialog dlg(
            {QStringLiteral("boom"), QStringLiteral("Knap_Link"), QStringLiteral("EX")});
        dlg.show();
        auto *details = dlg.findChild<QPlainTextEdit *>(QStringLiteral("ErrorDetails"));
        QVERIFY(!details->isVisible());
        for (QPushButton *b : dlg.findChildren<QPushButton *>())
            if (b->text().startsWith(QStringLiteral("&Details")))
                b->click();
        QVERIFY(details->isVisible());
        QCOMPARE(details->toPlainText(),
                 QStringLiteral("Error address: Knap_Link\nError Type: EX"));
    }

    void folderOnTheCommandLineIsRefused()
    {
        QVERIFY_THROWS_EXCEPTION(FileError, m_frame->openFile(m_dir.path()));
        QVERIFY(m_frame->documents().isEmpty());
    }

    void droppedFilesOpen()
    {
        const QString a = m_dir.filePath(QStringLiteral("d1.htm"));
        const QString b = m_dir.filePath(QStringLiteral("d2.htm"));
        DocumentText::writeFileAtomic(a, "1");
        DocumentText::writeFileAtomic(b, "2");
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
        m_frame->openDroppedFiles(&mime);
        QCOMPARE(m_frame->documents().size(), 2);
        QCOMPARE(m_frame->documents()[1]->fileName(), b);
    }

    void handOverMemoInsertsIntoTheActiveDocument()
    {
        TEditForm *doc = m_frame->start1();
        doc->editor()->setSelection(0, 0);
        HandOverMemo *memo = m_frame->handOverMemo(QStringLiteral("Memo1"));
        memo->setText(QStringLiteral("<SCRIPT>"));
        QVERIFY(doc->editor()->plainText().startsWith(QStringLiteral("<SCRIPT><HTML>")));
        QCOMPARE(memo->text(), QStringLiteral("<SCRIPT>"));
        m_frame->handOverMemo(QStringLiteral("DHTML_Memo"))->setText(QStringLiteral("a\nb\n"));
        QVERIFY(doc->editor()->bytes().startsWith("<SCRIPT>a\r\nb\r\n<HTML>"));
    }

    // Only line breaks change on the way (to the page's own); no-break
    // spaces and line separators arrive as they were handed over.
    void handOverMemosPassTextUnchanged_data()
    {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("arrives");
        for (const char *memo : {"Memo1", "ASP_Memo", "DHTML_Memo"}) {
            QTest::addRow("%s, utf-8 page", memo) << QString::fromLatin1(memo) << QByteArray("x\n")
                                                  << QByteArray("1\xc2\xa0"
                                                                "2\xe2\x80\xa8"
                                                                "3\n4\n5x\n");
            QTest::addRow("%s, latin-1 page", memo)
                << QString::fromLatin1(memo) << QByteArray("\xe9\r\n")
                << QByteArray("1\xa0"
                              "2&#8232;3\r\n4\r\n5\xe9\r\n");
        }
    }
    void handOverMemosPassTextUnchanged()
    {
        QFETCH(QString, memo);
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, arrives);
        TEditForm *doc = m_frame->start1();
        doc->editor()->setBytes(page);
        m_frame->handOverMemo(memo)->setText(QString::fromUtf8("1\u00A02\u20283\r\n4\n5"));
        QCOMPARE(doc->editor()->bytes(), arrives);
    }

    void minimizeAllAndTile()
    {
        m_frame->start1();
        m_frame->start1();
        m_frame->runCommand(QStringLiteral("MinimizeAll"));
        for (QMdiSubWindow *s : m_frame->mdiArea()->subWindowList())
            QVERIFY(s->isMinimized());
        for (QMdiSubWindow *s : m_frame->mdiArea()->subWindowList())
            s->showNormal();
        m_frame->runCommand(QStringLiteral("Tile"));
        const auto subs = m_frame->mdiArea()->subWindowList();
        QVERIFY(!subs[0]->geometry().intersects(subs[1]->geometry()));
    }
};

PAGELORN_GUI_TEST_MAIN(TestFrame)
#include "test_frame.moc"
