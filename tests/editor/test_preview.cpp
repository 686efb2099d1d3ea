#include "file_helpers.h"
#include "gui_helpers.h"
#include "gui_test_main.h"

#include "editor/browser_view.h"
#include "editor/doc_source_form.h"
#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "editor/preview_pane.h"
#include "shell/app_paths.h"
#include "shell/frame_form.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace pagelorn_test;

namespace {

// The web engine starts slowly on a loaded two-core machine.
constexpr int LoadTimeoutMs = 30000;

bool webEngineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

QByteArray page(const char *title)
{
    return QByteArray("<HTML>\r\n<HEAD><TITLE>") + title +
           "</TITLE></HEAD>\r\n<BODY>Body text</BODY>\r\n</HTML>\r\n";
}

// Replaces the whole text as a user edit (the document becomes modified).
void retype(TEditForm *doc, const char *title)
{
    doc->editor()->selectAll(true);
    doc->editor()->insertAtCaret(QString::fromLatin1(page(title)));
}

// Runs action and waits until the preview has finished the load it caused.
bool loads(TEditForm *doc, const std::function<void()> &action)
{
    QSignalSpy spy(doc->preview(), &PreviewPane::loadFinished);
    action();
    return spy.count() > 0 || spy.wait(LoadTimeoutMs);
}

bool switchTo(TEditForm *doc, QWidget *tab)
{
    return loads(doc, [&] { doc->pageControl()->setCurrentWidget(tab); });
}

QUrl shownUrl(TEditForm *doc)
{
    return doc->preview()->browser()->url();
}

QString shownTitle(TEditForm *doc)
{
    return doc->preview()->browser()->title();
}

bool enabled(TEditForm *doc, const char *button)
{
    return doc->preview()->button(QString::fromLatin1(button))->isEnabled();
}

void trigger(TEditForm *doc, const char *button)
{
    doc->preview()->button(QString::fromLatin1(button))->trigger();
}

void typeAddress(TEditForm *doc, const QString &address)
{
    QComboBox *box = doc->preview()->addressBox();
    box->setEditText(address);
    // Where the keyboard focus of an editable combo box really is.
    QTest::keyClick(box, Qt::Key_Return);
}

} // namespace

class PreviewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Must run first: later tests leave the web engine loaded.
    void webEngineWaitsForTheFirstPreview();
    void untitledDocumentIsPreviewedThroughPreviewFile();
    void namedDocumentShowsSavedFileAndReloadSavesEdits();
    void reloadAsksBeforeOverwritingAFileChangedElsewhere();
    void previewFileWriteFailureIsReported();
    void viewSourceShowsFileOfCurrentPage();
    void viewSourceOfUnreadableFileReportsError();
    void typedAddressesDriveHistoryButtons();
    void goToMakesAddressTheHomePage();
    void fontSizeStepsAndWraps();
    void emailRunsQuickEmailOnceRegistered();

private:
    QTemporaryDir m_dir;
    QString file(const char *name, const char *title)
    {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        writeFile(path, page(title));
        return path;
    }
};

void PreviewTest::webEngineWaitsForTheFirstPreview()
{
    TFrameForm frame;
    frame.startUp(false);
    frame.show();
    TEditForm *doc = frame.start1();
    TEditForm *second = frame.start1();
    TEditForm *closed = frame.start1();
    QVERIFY(!webEngineMapped());
    QVERIFY(!doc->preview()->browser());
    QVERIFY(!doc->preview()->button(QStringLiteral("Reload")));

    // A document closed while the browser starts for it is left alone.
    closed->pageControl()->setCurrentWidget(closed->previewTab());
    QVERIFY(closed->parentWidget()->close());

    // The switch does not wait for the engine: a sign shows that the
    // browser is starting, and the window takes keys meanwhile.
    QSignalSpy loaded(doc->preview(), &PreviewPane::loadFinished);
    doc->pageControl()->setCurrentWidget(doc->previewTab());
    const auto starting = [doc] {
        return doc->preview()->findChild<QWidget *>(QStringLiteral("BrowserStarting"));
    };
    QVERIFY(starting() && starting()->isVisibleTo(doc->preview()));
    QVERIFY(!doc->preview()->browser());
    QVERIFY(!enabled(doc, "Reload"));
    doc->pageControl()->setCurrentWidget(doc->editor());
    doc->editor()->setFocus();
    QTest::keyClick(doc->editor(), Qt::Key_X);
    QVERIFY(doc->editor()->text().contains(QLatin1Char('x')));
    QVERIFY(loaded.isEmpty());

    // The browser then comes up and shows the text as it is now.
    QVERIFY(loaded.count() > 0 || loaded.wait(LoadTimeoutMs));
    QVERIFY(!starting());
    QVERIFY(webEngineMapped());
    QVERIFY(doc->preview()->browser());
    QVERIFY(enabled(doc, "Reload"));
    QCOMPARE(readFile(AppPaths::previewFile()), doc->editor()->bytes());
    // Other documents still have built nothing.
    QVERIFY(!second->preview()->browser());
    QVERIFY(!second->preview()->addressBox());
}

void PreviewTest::untitledDocumentIsPreviewedThroughPreviewFile()
{
    TFrameForm frame;
    frame.show();
    TEditForm *doc = frame.start1();
    retype(doc, "First draft");
    QVERIFY(switchTo(doc, doc->previewTab()));
    QCOMPARE(shownUrl(doc), QUrl::fromLocalFile(AppPaths::previewFile()));
    QCOMPARE(shownTitle(doc), QStringLiteral("First draft"));
    QCOMPARE(readFile(AppPaths::previewFile()), doc->editor()->bytes());
    QCOMPARE(doc->preview()->addressBox()->currentText(),
             QUrl::fromLocalFile(AppPaths::previewFile()).toString());
    QVERIFY(!enabled(doc, "ViewSource"));
    QVERIFY(doc->isModified());

    // Going back to the editor refreshes the preview too; edits show on return.
    QVERIFY(switchTo(doc, doc->editor()));
    retype(doc, "Second draft");
    QVERIFY(switchTo(doc, doc->previewTab()));
    QCOMPARE(shownTitle(doc), QStringLiteral("Second draft"));
    QCOMPARE(doc->preview()->history().backCount(), 0);
}

void PreviewTest::namedDocumentShowsSavedFileAndReloadSavesEdits()
{
    TFrameForm frame;
    frame.show();
    const QString path = file("named.htm", "Saved");
    TEditForm *doc = frame.openFile(path);
    retype(doc, "Edited");
    QVERIFY(switchTo(doc, doc->previewTab()));
    QCOMPARE(shownUrl(doc), QUrl::fromLocalFile(path));
    QCOMPARE(shownTitle(doc), QStringLiteral("Saved"));
    QVERIFY(enabled(doc, "ViewSource"));

    QVERIFY(loads(doc, [&] { trigger(doc, "Reload"); }));
    QCOMPARE(shownTitle(doc), QStringLiteral("Edited"));
    QCOMPARE(readFile(path), page("Edited"));
    QVERIFY(doc->isModified());
    QVERIFY(!QFileInfo::exists(AppPaths::previewFile()) ||
            !readFile(AppPaths::previewFile()).contains("Edited"));
}

void PreviewTest::reloadAsksBeforeOverwritingAFileChangedElsewhere()
{
    TFrameForm frame;
    frame.show();
    const QString path = file("shared.htm", "Saved");
    TEditForm *doc = frame.openFile(path);
    QVERIFY(switchTo(doc, doc->previewTab()));
    retype(doc, "Edited here");
    writeFile(path, page("Changed by another program"));

    QString asked;
    answerMessageBox(QMessageBox::No, &asked);
    trigger(doc, "Reload");
    QVERIFY2(asked.contains(path), qPrintable(asked));
    QCOMPARE(readFile(path), page("Changed by another program"));
    QVERIFY(doc->isModified());

    answerMessageBox(QMessageBox::Yes);
    QVERIFY(loads(doc, [&] { trigger(doc, "Reload"); }));
    QCOMPARE(readFile(path), page("Edited here"));
    QCOMPARE(shownTitle(doc), QStringLiteral("Edited here"));
    QVERIFY(doc->isModified());
}

void PreviewTest::previewFileWriteFailureIsReported()
{
    ErrorRecorder errors;
    TFrameForm frame;
    frame.show();
    TEditForm *doc = frame.start1();
    // A folder in the preview file's place cannot be replaced by a file.
    QFile::remove(AppPaths::previewFile());
    QVERIFY(QDir().mkpath(AppPaths::previewFile()));
    doc->pageControl()->setCurrentWidget(doc->previewTab());
    QCOMPARE(errors.reports.size(), 1);
    QVERIFY(doc->preview()->browser());
    QVERIFY(shownUrl(doc).isEmpty());

    QVERIFY(QDir(AppPaths::previewFile()).removeRecursively());
    QVERIFY(switchTo(doc, doc->editor()));
    QCOMPARE(shownUrl(doc), QUrl::fromLocalFile(AppPaths::previewFile()));
    QCOMPARE(errors.reports.size(), 1);
}

void PreviewTest::viewSourceShowsFileOfCurrentPage()
{
    TFrameForm frame;
    frame.show();
    const QString path = file("source.htm", "Source me");
    TEditForm *doc = frame.openFile(path);
    QVERIFY(switchTo(doc, doc->previewTab()));
    TDocSourceFrm *source = TDocSourceFrm::instance();
    QVERIFY(source);
    QVERIFY(!source->isVisible());
    source->memo()->setPlainText(QStringLiteral("left over"));

    trigger(doc, "ViewSource");
    QVERIFY(source->isVisible());
    QCOMPARE(source->windowTitle(), QStringLiteral("Document Source"));
    QCOMPARE(source->memo()->toPlainText(), QString::fromLatin1(page("Source me")).remove('\r'));
    QVERIFY(source->memo()->isReadOnly());
    QCOMPARE(source->memo()->textCursor().position(), 0);
    // One window, reused.
    trigger(doc, "ViewSource");
    QCOMPARE(TDocSourceFrm::instance(), source);
}

void PreviewTest::viewSourceOfUnreadableFileReportsError()
{
    ErrorRecorder errors;
    TFrameForm frame;
    frame.show();
    const QString path = file("gone.htm", "Soon gone");
    TEditForm *doc = frame.openFile(path);
    QVERIFY(switchTo(doc, doc->previewTab()));
    QVERIFY(QFile::remove(path));
    TDocSourceFrm::instance()->memo()->setPlainText(QStringLiteral("left over"));

    trigger(doc, "ViewSource");
    QCOMPARE(errors.reports.size(), 1);
    QVERIFY(errors.reports.first().message.contains(QStringLiteral("gone.htm")));
    QVERIFY(TDocSourceFrm::instance()->isVisible());
    QVERIFY(TDocSourceFrm::instance()->memo()->toPlainText().isEmpty());
}

void PreviewTest::typedAddressesDriveHistoryButtons()
{
    TFrameForm frame;
    frame.show();
    const QUrl a = QUrl::fromLocalFile(file("a.htm", "Page A"));
    const QUrl b = QUrl::fromLocalFile(file("b.htm", "Page B"));
    TEditForm *doc = frame.start1();
    QVERIFY(switchTo(doc, doc->previewTab()));
    const PreviewHistory &history = doc->preview()->history();
    QComboBox *box = doc->preview()->addressBox();
    QCOMPARE(box->itemText(0), QStringLiteral("http://"));
    QVERIFY(!enabled(doc, "Goback"));
    QVERIFY(!enabled(doc, "GoForward"));

    answerFileDialog(a.toLocalFile());
    QVERIFY(loads(doc, [&] { trigger(doc, "Open"); }));
    QCOMPARE(shownTitle(doc), QStringLiteral("Page A"));
    QCOMPARE(box->itemText(0), a.toString());
    QCOMPARE(history.backCount(), 1);
    QVERIFY(!enabled(doc, "Goback"));

    QVERIFY(loads(doc, [&] { typeAddress(doc, b.toLocalFile()); }));
    QCOMPARE(shownTitle(doc), QStringLiteral("Page B"));
    QCOMPARE(box->itemText(0), b.toString());
    QCOMPARE(box->currentText(), b.toString());
    QCOMPARE(history.backCount(), 2);
    QVERIFY(enabled(doc, "Goback"));

    // An address already listed moves up and counts nothing.
    QVERIFY(loads(doc, [&] { typeAddress(doc, a.toString()); }));
    QCOMPARE(box->itemText(0), a.toString());
    QCOMPARE(box->itemText(1), b.toString());
    QCOMPARE(box->count(), 4);
    QCOMPARE(history.backCount(), 2);

    QVERIFY(loads(doc, [&] { trigger(doc, "Goback"); }));
    QCOMPARE(shownTitle(doc), QStringLiteral("Page B"));
    QCOMPARE(history.backCount(), 1);
    QVERIFY(!enabled(doc, "Goback"));
    QVERIFY(enabled(doc, "GoForward"));
    QVERIFY(loads(doc, [&] { trigger(doc, "GoForward"); }));
    QCOMPARE(shownTitle(doc), QStringLiteral("Page A"));
    QVERIFY(enabled(doc, "Goback"));
    QVERIFY(!enabled(doc, "GoForward"));

    // A file that is not there leaves the preview as it was, and the next
    // (untyped) navigation is not recorded in its place.
    typeAddress(doc, m_dir.filePath(QStringLiteral("missing.htm")));
    QCOMPARE(shownUrl(doc), a);
    QVERIFY(switchTo(doc, doc->editor()));
    QCOMPARE(box->count(), 4);
    QCOMPARE(box->itemText(0), a.toString());
    QCOMPARE(history.backCount(), 2);

    // Choosing from the list navigates without reordering it.
    QVERIFY(loads(doc, [&] { box->activated(1); }));
    QCOMPARE(shownUrl(doc), b);
    QCOMPARE(box->itemText(0), a.toString());
}

void PreviewTest::goToMakesAddressTheHomePage()
{
    TFrameForm frame;
    frame.show();
    const QUrl home = QUrl::fromLocalFile(file("home.htm", "My home"));
    const QUrl other = QUrl::fromLocalFile(file("other.htm", "Elsewhere"));
    TEditForm *doc = frame.start1();
    QVERIFY(switchTo(doc, doc->previewTab()));
    doc->preview()->addressBox()->setEditText(home.toString());
    QVERIFY(loads(doc, [&] { trigger(doc, "GoTo"); }));
    QCOMPARE(shownUrl(doc), home);
    QCOMPARE(doc->preview()->history().backCount(), 0);

    QVERIFY(loads(doc, [&] { typeAddress(doc, other.toString()); }));
    QCOMPARE(shownUrl(doc), other);
    QVERIFY(loads(doc, [&] { trigger(doc, "Home"); }));
    QCOMPARE(shownUrl(doc), home);
}

void PreviewTest::fontSizeStepsAndWraps()
{
    TFrameForm frame;
    frame.show();
    TEditForm *doc = frame.start1();
    QVERIFY(switchTo(doc, doc->previewTab()));
    BrowserView *browser = doc->preview()->browser();
    QCOMPARE(browser->zoomFactor(), 1.0);
    QList<double> seen;
    for (int i = 0; i < 4; ++i) {
        trigger(doc, "FontSize");
        seen << browser->zoomFactor();
    }
    QCOMPARE(seen, (QList<double>{1.25, 1.5, 0.75, 0.9}));
}

void PreviewTest::emailRunsQuickEmailOnceRegistered()
{
    TFrameForm frame;
    frame.show();
    TEditForm *doc = frame.start1();
    QVERIFY(switchTo(doc, doc->previewTab()));
    // Quick Mail registers the command with the frame.
    QVERIFY(enabled(doc, "Email"));

    // A stand-in for the command shows which document the button passes.
    TEditForm *mailedFrom = nullptr;
    frame.commands().add(QStringLiteral("QuickEmail"), [&](TEditForm *d) { mailedFrom = d; });
    QVERIFY(switchTo(doc, doc->editor()));
    QVERIFY(switchTo(doc, doc->previewTab()));
    QVERIFY(enabled(doc, "Email"));
    trigger(doc, "Email");
    QCOMPARE(mailedFrom, doc);
}

PAGELORN_GUI_TEST_MAIN(PreviewTest)
#include "test_preview.moc"
