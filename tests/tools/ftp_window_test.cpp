// The FTP window driven through its buttons, list, menu and drops against a
// real FTP server on 127.0.0.1.
#include "ftp_test_server.h"
#include "gui_helpers.h"
#include "gui_test_main.h"
#include "shell/frame_form.h"
#include "tools/ftp/ftp_panel.h"
#include "tools/ftp/ftp_upload.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimeZone>
#include <QTreeView>

using namespace pagelorn_test;

namespace {

QAction *menuAction(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
        if (action->menu())
            if (QAction *inner = menuAction(action->menu(), text))
                return inner;
    }
    return nullptr;
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A figure from /proc/self/status in KiB ("VmRSS", "VmHWM").
qint64 memoryKb(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

class FtpWindowTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FtpTestServer> m_server;
    std::unique_ptr<TFtpUpload> m_window;

    TBTDragDropFTP *panel() const { return m_window->panel(); }

    void fill(const QString &name, const QString &text)
    {
        auto *edit = m_window->findChild<QLineEdit *>(name);
        QVERIFY(edit);
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    void click(const char *button)
    {
        auto *b = m_window->findChild<QPushButton *>(QString::fromLatin1(button));
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Logs in through the window's fields and waits for the first listing.
    void connectWindow(const QString &directory = {})
    {
        fill(QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
        fill(QStringLiteral("loginName"), QLatin1String(FtpTestServer::kUser));
        fill(QStringLiteral("Password"), QLatin1String(FtpTestServer::kPassword));
        fill(QStringLiteral("Directory"), directory);
        m_window->findChild<QSpinBox *>(QStringLiteral("Port"))->setValue(m_server->port());
        click("Button1");
        QTRY_VERIFY_WITH_TIMEOUT(m_window->statusText().startsWith("Transfer completed"), 30000);
        QVERIFY(panel()->isConnected());
    }

    void waitIdle() { QTRY_VERIFY_WITH_TIMEOUT(!panel()->session()->isBusy(), 30000); }

    // Replaces the server and the window with ones made for one case.
    void useServer(FtpTestServer::Options options)
    {
        m_window.reset();
        m_server = std::make_unique<FtpTestServer>(options);
        QString why;
        QVERIFY2(m_server->start(&why), qPrintable(why));
        m_window = std::make_unique<TFtpUpload>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    QString cell(const QString &name, int column) const
    {
        QAbstractItemModel *model = panel()->detailsView()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data().toString() == name)
                return model->index(row, column).data().toString();
        return QStringLiteral("<no row>");
    }

    void clickHeader(int section)
    {
        QHeaderView *header = panel()->detailsView()->header();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(section) + 10, header->height() / 2));
    }

    bool drop(const QStringList &paths)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls << QUrl::fromLocalFile(path);
        mime.setUrls(urls);
        const QPoint at = panel()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel(), &enter);
        QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel(), &dropped);
        return enter.isAccepted() && dropped.isAccepted();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Fixed number and date formats for the texts compared below.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void init()
    {
        m_server = std::make_unique<FtpTestServer>();
        QString why;
        QVERIFY2(m_server->start(&why), qPrintable(why));
        const QString root = m_server->root();
        for (const char *dir : {"Alpha", "beta", "2000s"})
            QVERIFY(QDir(root).mkpath(QString::fromLatin1(dir)));
        QVERIFY(writeFile(root + "/index.htm", QByteArray(1234, 'h')));
        QVERIFY(writeFile(root + "/big.bin", QByteArray(100003, 'b')));
        QVERIFY(writeFile(root + "/a.txt", QByteArray()));
        QVERIFY(writeFile(root + "/Zed.css", "p{}\n"));
        QVERIFY(writeFile(root + "/Alpha/inner.txt", "inner"));
        QFile index(root + "/index.htm");
        QVERIFY(index.open(QIODevice::ReadWrite));
        QVERIFY(index.setFileTime(QDateTime(QDate(2019, 7, 4), QTime(10, 0), Qt::UTC),
                                  QFileDevice::FileModificationTime));
        m_window = std::make_unique<TFtpUpload>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        m_window.reset();
        m_server.reset();
    }

    void requiredFields_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("error");
        QTest::newRow("all empty") << ""
                                   << ""
                                   << ""
                                   << "HostName must be specified";
        QTest::newRow("host missing") << ""
                                      << "me"
                                      << "pw"
                                      << "HostName must be specified";
        QTest::newRow("login missing") << "127.0.0.1"
                                       << ""
                                       << "pw"
                                       << "LoginName must be specified";
        QTest::newRow("anonymous still needs a password") << "127.0.0.1"
                                                          << "anonymous"
                                                          << ""
                                                          << "Password must be specified";
    }

    void requiredFields()
    {
        QFETCH(QString, host);
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(QString, error);
        ErrorRecorder errors;
        fill(QStringLiteral("Host"), host);
        fill(QStringLiteral("loginName"), login);
        fill(QStringLiteral("Password"), password);
        click("Button1");
        QCOMPARE(errors.reports.size(), 1);
        QCOMPARE(errors.reports[0].message, error);
        QCOMPARE(m_window->statusText(), QStringLiteral("Error: ") + error);
        QVERIFY(!panel()->isConnected());
    }

    void failedConnectIsShown()
    {
        fill(QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
        fill(QStringLiteral("loginName"), QLatin1String(FtpTestServer::kUser));
        fill(QStringLiteral("Password"), QStringLiteral("not the password"));
        m_window->findChild<QSpinBox *>(QStringLiteral("Port"))->setValue(m_server->port());
        click("Button1");
        QTRY_VERIFY_WITH_TIMEOUT(m_window->logText().contains(
                                     QStringLiteral("Error: Could not connect to 127.0.0.1 (530")),
                                 30000);
        QTRY_COMPARE(m_window->statusText(), QStringLiteral("Not connected"));
        QVERIFY(!panel()->isConnected());
    }

    void listingSortingAndFolders()
    {
        connectWindow();
        QCOMPARE(m_window->statusText(),
                 QStringLiteral("Transfer completed (101,241 bytes in 4 files)"));
        // The root has no "..", folders lead, and names compare ordinally.
        QCOMPARE(panel()->shownNames().join(' '),
                 QStringLiteral("2000s Alpha beta Zed.css a.txt big.bin index.htm"));
        QCOMPARE(cell("Alpha", 1), QString());
        QCOMPARE(cell("big.bin", 1), QStringLiteral("100003"));
        QVERIFY2(cell("index.htm", 2).contains(QStringLiteral("2019")),
                 qPrintable(cell("index.htm", 2)));
        QVERIFY(!cell("index.htm", 3).isEmpty());

        clickHeader(1); // Size, ascending, folders first
        QStringList names = panel()->shownNames();
        QCOMPARE(names.mid(3).join(' '), QStringLiteral("a.txt Zed.css index.htm big.bin"));
        clickHeader(1); // again: descending
        names = panel()->shownNames();
        QCOMPARE(names.mid(0, 4).join(' '), QStringLiteral("big.bin index.htm Zed.css a.txt"));
        QVERIFY(panel()->isDescending(FtpListing::SortColumn::Size));
        QCOMPARE(panel()->detailsView()->header()->sortIndicatorOrder(), Qt::DescendingOrder);
        // The order menu keeps each column's own direction.
        menuAction(panel()->contextMenu(), QStringLiteral("by Name"))->trigger();
        QCOMPARE(panel()->shownNames().first(), QStringLiteral("2000s"));

        // Double-clicking a folder enters it; ".." leads back up.
        QVERIFY(panel()->selectName(QStringLiteral("Alpha")));
        QTreeView *view = panel()->detailsView();
        const QRect alpha = view->visualRect(view->currentIndex());
        // A real double-click starts with a press; QTest's double-click alone does not.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, alpha.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, alpha.center());
        QTRY_COMPARE_WITH_TIMEOUT(panel()->shownNames().join(' '), QStringLiteral(".. inner.txt"),
                                  30000);
        QVERIFY(m_window->logText().contains(QStringLiteral("Transferring data for /Alpha")));
        QVERIFY(panel()->selectName(QStringLiteral("..")));
        panel()->OpenSelected();
        QTRY_COMPARE_WITH_TIMEOUT(panel()->shownNames().first(), QStringLiteral("2000s"), 30000);
    }

    void startFolderAndViewStyles()
    {
        connectWindow(QStringLiteral("Alpha"));
        QCOMPARE(panel()->shownNames().join(' '), QStringLiteral(".. inner.txt"));

        auto *icons = panel()->findChild<QListView *>(QStringLiteral("IconView"));
        QVERIFY(icons);
        struct Style
        {
            const char *item;
            QListView::ViewMode mode;
            QListView::Flow flow;
            int icon;
        } styles[] = {{"Large icons", QListView::IconMode, QListView::LeftToRight, 32},
                      {"Small icons", QListView::ListMode, QListView::LeftToRight, 16},
                      {"List", QListView::ListMode, QListView::TopToBottom, 16}};
        for (const Style &s : styles) {
            menuAction(panel()->contextMenu(), QString::fromLatin1(s.item))->trigger();
            QVERIFY(icons->isVisible());
            QVERIFY(!panel()->detailsView()->isVisible());
            QCOMPARE(icons->viewMode(), s.mode);
            QCOMPARE(icons->flow(), s.flow);
            QCOMPARE(icons->iconSize(), QSize(s.icon, s.icon));
            QCOMPARE(icons->model()->rowCount(), 2);
        }
        menuAction(panel()->contextMenu(), QStringLiteral("Details"))->trigger();
        QVERIFY(panel()->detailsView()->isVisible());
        QVERIFY(!icons->isVisible());
    }

    void contextMenuEnabling()
    {
        QMenu *menu = panel()->contextMenu();
        auto enabled = [&](const char *text) {
            panel()->updateMenu();
            QAction *action = menuAction(menu, QString::fromLatin1(text));
            return action && action->isEnabled();
        };
        QVERIFY(!enabled("New Folder"));
        QVERIFY(!enabled("Refresh"));
        connectWindow();
        QVERIFY(enabled("New Folder"));
        QVERIFY(enabled("Refresh"));
        QVERIFY(!enabled("Delete"));
        QVERIFY(panel()->selectName(QStringLiteral("index.htm")));
        QVERIFY(enabled("Delete"));
        QVERIFY(enabled("Rename"));
        // The window assigns no download handler, so "Get" stays off.
        QVERIFY(!enabled("Get"));
        QCOMPARE(menu->defaultAction()->text(), QStringLiteral("Get"));
        // A handler turns it on for files.
        panel()->setGetLocalFile([](const QString &) { return QString(); });
        QVERIFY(enabled("Get"));
        QVERIFY(panel()->selectName(QStringLiteral("beta")));
        QVERIFY(!enabled("Get"));
        click("Button2");
        QCOMPARE(m_window->statusText(), QStringLiteral("Not connected"));
        QVERIFY(panel()->shownNames().isEmpty());
        QVERIFY(!enabled("Delete"));
    }

    void deleteRenameAndNewFolder()
    {
        connectWindow();
        const QString root = m_server->root();
        QMenu *menu = panel()->contextMenu();

        QVERIFY(panel()->selectName(QStringLiteral("Zed.css")));
        QString question;
        answerMessageBox(QMessageBox::No, &question);
        menuAction(menu, QStringLiteral("Delete"))->trigger();
        QCOMPARE(question, QStringLiteral("Delete \"Zed.css\" ?"));
        waitIdle();
        QVERIFY(QFile::exists(root + "/Zed.css"));
        answerMessageBox(QMessageBox::Yes);
        menuAction(menu, QStringLiteral("Delete"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!panel()->shownNames().contains(QStringLiteral("Zed.css")), 30000);
        QVERIFY(!QFile::exists(root + "/Zed.css"));

        QVERIFY(panel()->selectName(QStringLiteral("Alpha")));
        answerMessageBox(QMessageBox::Yes, &question);
        menuAction(menu, QStringLiteral("Delete"))->trigger();
        QCOMPARE(question, QStringLiteral("Delete folder \"Alpha\" ?"));
        QTRY_VERIFY_WITH_TIMEOUT(m_window->logText().contains(
                                     QStringLiteral("Error: Could not delete folder Alpha (550")),
                                 30000);
        QVERIFY(QFileInfo(root + "/Alpha").isDir());

        // Renaming edits the caption in place.
        QVERIFY(panel()->selectName(QStringLiteral("a.txt")));
        menuAction(menu, QStringLiteral("Rename"))->trigger();
        auto *editor = panel()->detailsView()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("renamed.txt"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(root + "/renamed.txt"), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(panel()->shownNames().contains(QStringLiteral("renamed.txt")),
                                 30000);
        QVERIFY(!QFile::exists(root + "/a.txt"));

        // A cancelled new-folder box creates nothing; a name is created as typed.
        const int entries = QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size();
        onNextModal<QInputDialog>([](QInputDialog *box) {
            QCOMPARE(box->windowTitle(), QStringLiteral("New folder"));
            QCOMPARE(box->labelText(), QStringLiteral("Folder name:"));
            box->reject();
        });
        menuAction(menu, QStringLiteral("New Folder"))->trigger();
        waitIdle();
        QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), entries);

        onNextModal<QInputDialog>([](QInputDialog *box) {
            box->setTextValue(QStringLiteral(" Fresh Folder"));
            box->accept();
        });
        menuAction(menu, QStringLiteral("New Folder"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(root + "/ Fresh Folder").isDir(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(panel()->shownNames().contains(QStringLiteral(" Fresh Folder")),
                                 30000);

        // A line break would end the command early: refused, nothing sent.
        onNextModal<QInputDialog>([](QInputDialog *box) {
            box->setTextValue(QStringLiteral("x\r\nRMD beta"));
            box->accept();
        });
        menuAction(menu, QStringLiteral("New Folder"))->trigger();
        QVERIFY(m_window->statusText().contains(QStringLiteral("line break")));
        waitIdle();
        QVERIFY(QFileInfo(root + "/beta").isDir());
        QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), entries + 1);
    }

    void droppedFilesUploadAndSecondDropIsRefused()
    {
        connectWindow();
        QTemporaryDir local;
        QVERIFY(writeFile(local.filePath("page.htm"), "<HTML></HTML>\r\n"));
        QVERIFY(writeFile(local.filePath("style.css"), QByteArray(300000, 'c')));
        QVERIFY(QDir(local.path()).mkdir(QStringLiteral("a folder")));
        const QStringList paths = {local.filePath("page.htm"), local.filePath("a folder"),
                                   local.filePath("gone.txt"), local.filePath("style.css")};
        QVERIFY(drop(paths));
        QVERIFY(panel()->isUploading());
        // While the upload runs the panel takes no further drop.
        QVERIFY(!drop({local.filePath("page.htm")}));
        QCOMPARE(m_window->statusText(), QStringLiteral("File upload in progress!"));

        QTRY_VERIFY_WITH_TIMEOUT(!panel()->isUploading(), 30000);
        waitIdle();
        const QString log = m_window->logText();
        // The dropped folder goes up as a folder; the missing file is named.
        QVERIFY2(log.contains(QStringLiteral("Uploaded 2 of 3 files")), qPrintable(log));
        QVERIFY(QFileInfo(m_server->root() + "/a folder").isDir());
        QVERIFY(log.contains(QStringLiteral("not uploaded: ") + local.filePath("gone.txt")));
        QVERIFY(log.contains(QStringLiteral("Uploading \"style.css\"")));
        QCOMPARE(QFileInfo(m_server->root() + "/style.css").size(), 300000);
        QVERIFY(QFile::exists(m_server->root() + "/page.htm"));
        QVERIFY(panel()->shownNames().contains(QStringLiteral("style.css")));
        QVERIFY(m_window->statusText().startsWith(QStringLiteral("Transfer completed")));
        auto *bar = m_window->findChild<QProgressBar *>(QStringLiteral("Progress"));
        QVERIFY(bar->value() > 0);

        // A drop uploads again once the first batch is done.
        QVERIFY(writeFile(local.filePath("later.txt"), "later"));
        QVERIFY(drop({local.filePath("later.txt")}));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_server->root() + "/later.txt"), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(bar->value() == bar->maximum(), 30000);
    }

    void cancellingAnUploadKeepsThePublishedFile()
    {
        // A slow server, so that Cancel lands in the middle of the file.
        useServer({false, false, 64 * 1024});
        const QString published = m_server->root() + "/plain.txt";
        QVERIFY(writeFile(published, "published v1"));
        connectWindow();
        QTemporaryDir local;
        QVERIFY(writeFile(local.filePath("plain.txt"), QByteArray(4 * 1024 * 1024, 'n')));
        QVERIFY(drop({local.filePath("plain.txt")}));
        auto *bar = m_window->findChild<QProgressBar *>(QStringLiteral("Progress"));
        QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 0, 30000);

        QSignalSpy listed(panel(), &TBTDragDropFTP::changed);
        click("CancelButton");
        QTRY_VERIFY_WITH_TIMEOUT(!panel()->isUploading(), 30000);
        // The list is read again, and shows the file as it was.
        QTRY_COMPARE_WITH_TIMEOUT(listed.count(), 1, 30000);
        waitIdle();
        QCOMPARE(contents(published), QByteArray("published v1"));
        QCOMPARE(cell("plain.txt", 1), QStringLiteral("12"));
        QCOMPARE(QDir(m_server->root()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("plain.txt")});
        const QString log = m_window->logText();
        QVERIFY2(log.contains(QStringLiteral("Uploaded 0 of 1 files (cancelled)")),
                 qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("Upload cancelled")));
        QVERIFY(m_window->statusText().startsWith(QStringLiteral("Transfer completed")));
    }

    void hugeFolderIsListedWithinBounds()
    {
        useServer({false, false, 0, false, 300000});
        // The peak is measured from here on; earlier cases do not count.
        QFile peak(QStringLiteral("/proc/self/clear_refs"));
        if (peak.open(QIODevice::WriteOnly))
            peak.write("5");
        peak.close();
        const qint64 startKb = memoryKb("VmRSS");

        // A zero-timer stands for the events the window must keep answering
        // while the listing streams in.
        int ticks = 0;
        QList<int> ticksAtProgress;
        QTimer answering;
        answering.setInterval(0);
        connect(&answering, &QTimer::timeout, [&ticks] { ++ticks; });
        connect(panel(), &TBTDragDropFTP::displayMessage, &answering,
                [&](const QString &text, bool) {
                    if (text.endsWith(QStringLiteral("entries so far)")))
                        ticksAtProgress << ticks;
                });
        answering.start();
        fill(QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
        fill(QStringLiteral("loginName"), QLatin1String(FtpTestServer::kUser));
        fill(QStringLiteral("Password"), QLatin1String(FtpTestServer::kPassword));
        fill(QStringLiteral("Directory"), QStringLiteral("many"));
        m_window->findChild<QSpinBox *>(QStringLiteral("Port"))->setValue(m_server->port());
        click("Button1");
        const QString capped =
            QStringLiteral("This folder holds 300,000 entries; the list shows only the first "
                           "100,000.");
        QTRY_COMPARE_WITH_TIMEOUT(m_window->statusText(), capped, 120000);
        answering.stop();

        const qint64 peakKb = memoryKb("VmHWM");
        qInfo("memory: %lld KiB before the listing, %lld KiB at the peak", startKb, peakKb);
        QVERIFY(startKb > 0 && peakKb > 0);
        QVERIFY2(peakKb - startKb < 100 * 1024, qPrintable(QString::number(peakKb - startKb)));
        QCOMPARE(ticksAtProgress.size(), 6); // after 50,000, 100,000 ... 300,000 entries
        QVERIFY(ticksAtProgress.last() > ticksAtProgress.first());
        // The totals cover the whole folder, every hundredth entry a folder.
        QVERIFY(m_window->logText().contains(
            QStringLiteral("Transfer completed (44,550,000,000 bytes in 297000 files)")));

        QCOMPARE(panel()->detailsView()->model()->rowCount(), int(FtpSession::kListLimit) + 1);
        QStringList names = panel()->shownNames();
        QCOMPARE(names.mid(0, 3), QStringList({"..", "folder0000000", "folder0000100"}));
        QCOMPARE(names.last(), QStringLiteral("page0099999.htm"));
        clickHeader(1);
        clickHeader(1); // by size, largest first
        QCOMPARE(panel()->shownNames().first(), QStringLiteral("page0099999.htm"));
        QVERIFY(panel()->selectName(QStringLiteral("page0012345.htm")));
        QCOMPARE(cell("page0012345.htm", 1), QStringLiteral("12345"));
    }

    void secureConnectionAndPasswordStaysInMemory()
    {
        useServer({true, false, 0});
        QVERIFY(writeFile(m_server->root() + "/secure.htm", "s"));
        auto *protocol = m_window->findChild<QComboBox *>(QStringLiteral("Protocol"));
        protocol->setCurrentIndex(protocol->findText(QStringLiteral("FTP over TLS")));
        panel()->settings().caFile = m_server->caFile();
        connectWindow();
        QCOMPARE(panel()->shownNames(), QStringList{QStringLiteral("secure.htm")});

        QTemporaryDir local;
        QVERIFY(writeFile(local.filePath("up.htm"), "up"));
        QVERIFY(drop({local.filePath("up.htm")}));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_server->root() + "/up.htm"), 30000);
        waitIdle();
        click("Button4"); // Exit
        QVERIFY(!m_window->isVisible());

        // The password is in no report and in no file the program wrote.
        const QByteArray password(FtpTestServer::kPassword);
        QVERIFY(!m_window->logText().contains(QString::fromLatin1(password)));
        QDirIterator it(xdgRoot().path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                QVERIFY2(!f.readAll().contains(password), qPrintable(f.fileName()));
        }
    }

    void ftpCommandOpensTheWindow()
    {
        m_window.reset();
        TFrameForm frame;
        bool seen = false;
        onNextModal<TFtpUpload>([&seen](TFtpUpload *window) {
            seen = window->windowTitle() == QStringLiteral("Ftp") &&
                   window->findChild<QLineEdit *>(QStringLiteral("Host"))->text().isEmpty();
            window->findChild<QPushButton *>(QStringLiteral("Button4"))->click();
        });
        QVERIFY(frame.commands().run(QStringLiteral("FTP"), nullptr));
        QVERIFY(seen);
    }
};

PAGELORN_GUI_TEST_MAIN(FtpWindowTest)
#include "ftp_window_test.moc"
