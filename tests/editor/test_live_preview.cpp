#include "file_helpers.h"
#include "frame_fixture.h"
#include "gui_test_main.h"

#include "editor/browser_view.h"
#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "editor/live_preview/live_preview.h"
#include "editor/preview_pane.h"
#include "shell/frame_form.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>

#include <memory>
#include <optional>

#include <sys/stat.h>

using namespace pagelorn_test;

namespace {

// The web engine starts slowly on a loaded two-core machine.
constexpr int LoadTimeoutMs = 60000;

QWebEngineView *liveView(TEditForm *doc)
{
    LivePreview *live = LivePreview::of(doc);
    return live && live->browser()
               ? qobject_cast<QWebEngineView *>(
                     live->browser()->widget()->property("webView").value<QObject *>())
               : nullptr;
}

// Runs a script in the live view and waits for its answer (invalid when none
// came in time).
QVariant pageJs(QWebEngineView *view, const QString &script);

QVariant js(TEditForm *doc, const QString &script)
{
    QWebEngineView *view = liveView(doc);
    return view ? pageJs(view, script) : QVariant();
}

// Opens the live view with its shortcut and waits for the first load.
bool openLiveView(TFrameForm *frame, TEditForm *doc)
{
    frame->activateWindow();
    if (!QTest::qWaitForWindowActive(frame))
        return false;
    doc->editor()->setFocus();
    QTest::keyClick(doc->editor(), Qt::Key_F12);
    LivePreview *live = LivePreview::of(doc);
    if (!live)
        return false;
    QSignalSpy refreshed(live, &LivePreview::refreshed);
    return refreshed.count() > 0 || refreshed.wait(LoadTimeoutMs);
}

// Puts the keyboard focus into a web view's page as a click does: the view's
// embedded window becomes the focus window. Returns that window, or null.
QWindow *focusPage(QWebEngineView *view)
{
    QWindow *window = view ? view->window()->windowHandle() : nullptr;
    if (!window)
        return nullptr;
    window->requestActivate();
    view->setFocus(Qt::MouseFocusReason);
    const bool focused = QTest::qWaitFor([&] {
        return QGuiApplication::focusWindow() == window && view->focusProxy() &&
               view->window()->focusWidget() == view->focusProxy();
    });
    return focused ? window : nullptr;
}

QVariant pageJs(QWebEngineView *view, const QString &script)
{
    auto answer = std::make_shared<std::optional<QVariant>>();
    view->page()->runJavaScript(script, [answer](const QVariant &v) { *answer = v; });
    if (!QTest::qWaitFor([answer] { return answer->has_value(); }, 10000))
        return {};
    return **answer;
}

bool refreshAfter(TEditForm *doc, const std::function<void()> &edit)
{
    QSignalSpy refreshed(LivePreview::of(doc), &LivePreview::refreshed);
    edit();
    return refreshed.wait(LoadTimeoutMs);
}

void placeCaretAfter(EditorControl *ed, const QString &marker)
{
    const qsizetype at = ed->plainText().indexOf(marker);
    QVERIFY(at >= 0);
    ed->setSelection(at + marker.size(), 0);
}

QByteArray tallPage()
{
    QByteArray html = "<html><body>\r\n";
    for (int i = 0; i < 300; ++i)
        html += "<p>line " + QByteArray::number(i) + "</p>\r\n";
    html += "<div id=\"far\">far down</div>\r\n</body></html>\r\n";
    return html;
}

} // namespace

class LivePreviewTest : public QObject, public FrameFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init() { openFrame({Document::Default, false, QSize(1000, 700)}); }
    void cleanup() { closeFrame(); }

    void typedTextShowsWithResourcesFromTheDocumentsFolder();
    void scrollIsKeptAndTheViewFollowsTheCaret();
    void loopingScriptIsGivenUpWhileTheEditorAnswers();
    void pageLeavingForAnotherSiteStaysAndSaysSo();
    void splitterPlaceAndSideAreKept();
    void webViewsLeaveTheWindowsOwnSurfacePlain();
    void menuKeysActOnTheDocumentWhileAPageHasTheFocus();
    void keysThePageUsesStillReachIt();
};

void LivePreviewTest::typedTextShowsWithResourcesFromTheDocumentsFolder()
{
    QTemporaryDir dir;
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(dir.filePath(QStringLiteral("red.png"))));
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.png"))).constData(),
                     0600) == 0);
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    writeFile(path, "<html><head><link rel=\"stylesheet\" href=\"look.css\"></head><body>\r\n"
                    "<img id=\"red\" src=\"red.png\"><img id=\"pipe\" src=\"pipe.png\">\r\n"
                    "<p id=\"t\">start</p>\r\n</body></html>\r\n");
    writeFile(dir.filePath(QStringLiteral("look.css")), "#t { margin-left: 37px }");
    m_doc->load(path);
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden);

    QVERIFY(openLiveView(m_frame, m_doc));
    QVERIFY(m_doc->menuAction(QStringLiteral("LivePreview"))->isChecked());
    EditorControl *ed = m_doc->editor();
    QCOMPARE(qobject_cast<QSplitter *>(m_doc->pageControl()->widget(0)),
             LivePreview::of(m_doc)->splitter());
    QCOMPARE(ed->parentWidget(), LivePreview::of(m_doc)->splitter());
    QVERIFY(ed->isVisible());
    QVERIFY(LivePreview::of(m_doc)->browser()->widget()->isVisible());
    QTRY_VERIFY(LivePreview::of(m_doc)->browser()->widget()->width() > 200);

    placeCaretAfter(ed, QStringLiteral("start"));
    QTest::keyClicks(ed, QStringLiteral(" typed"));
    QTRY_COMPARE_WITH_TIMEOUT(
        js(m_doc, QStringLiteral("document.getElementById('t').textContent")).toString(),
        QStringLiteral("start typed"), 5000);
    // Relative resources come from the document's folder; a FIFO there is
    // refused instead of read.
    QTRY_COMPARE(js(m_doc, QStringLiteral("document.getElementById('red').naturalWidth")).toInt(),
                 3);
    QCOMPARE(js(m_doc, QStringLiteral("getComputedStyle(document.getElementById('t')).marginLeft"))
                 .toString(),
             QStringLiteral("37px"));
    QTRY_VERIFY(js(m_doc, QStringLiteral("document.getElementById('pipe').complete")).toBool());
    QCOMPARE(js(m_doc, QStringLiteral("document.getElementById('pipe').naturalWidth")).toInt(), 0);
    QVERIFY(m_doc->isModified());
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden), before);

    // Closing gives the editor its tab back.
    QTest::keyClick(ed, Qt::Key_F12);
    QVERIFY(!LivePreview::of(m_doc));
    QCOMPARE(m_doc->pageControl()->widget(0), static_cast<QWidget *>(ed));
    QVERIFY(!m_doc->menuAction(QStringLiteral("LivePreview"))->isChecked());
}

void LivePreviewTest::scrollIsKeptAndTheViewFollowsTheCaret()
{
    EditorControl *ed = m_doc->editor();
    ed->setBytes(tallPage());
    m_doc->menuAction(QStringLiteral("LivePreviewFollowCaret"))->trigger();
    QVERIFY(!m_doc->menuAction(QStringLiteral("LivePreviewFollowCaret"))->isChecked());
    QVERIFY(openLiveView(m_frame, m_doc));

    js(m_doc, QStringLiteral("window.scrollTo(0, 1500)"));
    QTRY_COMPARE(js(m_doc, QStringLiteral("window.scrollY")).toInt(), 1500);
    QVERIFY(refreshAfter(m_doc, [&] {
        placeCaretAfter(ed, QStringLiteral("line 3"));
        QTest::keyClicks(ed, QStringLiteral("33"));
    }));
    // A load already under way when the keys arrive may report first; the
    // change follows in the load queued behind it.
    QTRY_COMPARE_WITH_TIMEOUT(
        js(m_doc, QStringLiteral("document.getElementsByTagName('p')[3].textContent")).toString(),
        QStringLiteral("line 333"), LoadTimeoutMs);
    QTRY_COMPARE(js(m_doc, QStringLiteral("window.scrollY")).toInt(), 1500);

    m_doc->menuAction(QStringLiteral("LivePreviewFollowCaret"))->trigger();
    const QString farVisible = QStringLiteral(
        "(function () { var r = document.getElementById('far').getBoundingClientRect();"
        " return r.top >= 0 && r.bottom <= window.innerHeight; })()");
    QVERIFY(!js(m_doc, farVisible).toBool());
    // The caret's last element is the one far down.
    QTest::keyClick(ed, Qt::Key_End, Qt::ControlModifier);
    QTRY_VERIFY(js(m_doc, farVisible).toBool());
}

void LivePreviewTest::loopingScriptIsGivenUpWhileTheEditorAnswers()
{
    EditorControl *ed = m_doc->editor();
    QVERIFY(openLiveView(m_frame, m_doc));
    LivePreview *live = LivePreview::of(m_doc);
    placeCaretAfter(ed, QStringLiteral("<BODY>"));
    ed->insertAtCaret(QStringLiteral("<script>while (true) {}</script>"));
    QTRY_VERIFY_WITH_TIMEOUT(live->gaveUp(), 4 * LivePreview::LoadLimitMs);
    QVERIFY(!live->browser());
    QVERIFY(live->messageLine()->isVisible());
    QVERIFY(live->messageLine()->text().contains(QLatin1String("did not answer")));

    // The editor goes on taking keys, and the view stays given up.
    QTest::keyClicks(ed, QStringLiteral("still typing"));
    QVERIFY(ed->plainText().contains(QLatin1String("still typing")));
    QVERIFY(!live->browser());

    // Another document's view works beside it, showing its own text.
    TEditForm *other = m_frame->start1();
    other->editor()->setBytes("<html><body><p id=\"own\">other page</p></body></html>");
    QVERIFY(openLiveView(m_frame, other));
    QCOMPARE(js(other, QStringLiteral("document.getElementById('own').textContent")).toString(),
             QStringLiteral("other page"));
    QVERIFY(LivePreview::of(m_doc)->gaveUp());
}

void LivePreviewTest::pageLeavingForAnotherSiteStaysAndSaysSo()
{
    EditorControl *ed = m_doc->editor();
    ed->setBytes("<html><body><p id=\"mine\">still here</p></body></html>");
    QVERIFY(openLiveView(m_frame, m_doc));
    LivePreview *live = LivePreview::of(m_doc);
    const QUrl shown = liveView(m_doc)->url();
    QVERIFY(refreshAfter(m_doc, [&] {
        ed->selectAll(true);
        ed->insertAtCaret(QStringLiteral(
            "<html><head><meta http-equiv=\"refresh\" content=\"0; url=http://example.invalid/\">"
            "</head><body><p id=\"mine\">still here</p></body></html>"));
    }));
    QTRY_VERIFY(live->messageLine()->isVisible());
    QVERIFY(live->messageLine()->text().contains(QLatin1String("example.invalid")));
    QCOMPARE(liveView(m_doc)->url(), shown);
    QCOMPARE(js(m_doc, QStringLiteral("document.getElementById('mine').textContent")).toString(),
             QStringLiteral("still here"));
}

void LivePreviewTest::splitterPlaceAndSideAreKept()
{
    QVERIFY(openLiveView(m_frame, m_doc));
    QSplitter *split = LivePreview::of(m_doc)->splitter();
    QCOMPARE(split->orientation(), Qt::Horizontal);
    const int whole = split->sizes().value(0) + split->sizes().value(1);
    split->setSizes({whole / 4, whole - whole / 4});
    const QList<int> chosen = split->sizes();
    m_doc->menuAction(QStringLiteral("LivePreview"))->trigger();
    QVERIFY(!LivePreview::of(m_doc));

    m_doc->menuAction(QStringLiteral("LivePreview"))->trigger();
    QVERIFY(LivePreview::of(m_doc));
    QCOMPARE(LivePreview::of(m_doc)->splitter()->sizes(), chosen);
    m_doc->menuAction(QStringLiteral("LivePreviewBelow"))->trigger();
    QCOMPARE(LivePreview::of(m_doc)->splitter()->orientation(), Qt::Vertical);
    QVERIFY(m_doc->menuAction(QStringLiteral("LivePreviewBelow"))->isChecked());
    // A window opened later shows the setting too.
    QVERIFY(m_frame->start1()->menuAction(QStringLiteral("LivePreviewBelow"))->isChecked());
}

// A web view draws through OpenGL, and Qt composes a whole window through
// OpenGL once such a widget is in it: every key typed in the editor would
// repaint that way. Web views live in windows of their own, embedded.
void LivePreviewTest::webViewsLeaveTheWindowsOwnSurfacePlain()
{
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
    {
        QSignalSpy loaded(m_doc->preview(), &PreviewPane::loadFinished);
        m_doc->pageControl()->setCurrentWidget(m_doc->previewTab());
        QVERIFY(loaded.wait(LoadTimeoutMs));
    }
    QWidget *preview = m_doc->preview()->browser()->widget();
    auto *previewView =
        qobject_cast<QWebEngineView *>(preview->property("webView").value<QObject *>());
    QVERIFY(previewView && previewView->isVisible());
    QVERIFY(previewView->window() != m_frame);
    QCOMPARE(previewView->window()->size(), preview->size());

    m_doc->pageControl()->setCurrentWidget(m_doc->editor());
    QVERIFY(openLiveView(m_frame, m_doc));
    QVERIFY(liveView(m_doc)->isVisible());
    QVERIFY(liveView(m_doc)->window() != m_frame);
    QCOMPARE(liveView(m_doc)->window()->size(),
             LivePreview::of(m_doc)->browser()->widget()->size());
    // The window is still whole after the view's window was embedded.
    QTest::keyClick(m_doc->editor(), Qt::Key_F12);
    QVERIFY(!LivePreview::of(m_doc));
    QVERIFY(m_doc->editor()->isVisible());
}

// A click in a web view makes its embedded window the focus window; the
// document window's keys must still work from there.
void LivePreviewTest::menuKeysActOnTheDocumentWhileAPageHasTheFocus()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    writeFile(path, "<html><body><p>saved</p></body></html>\r\n");
    m_doc->load(path);
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
    {
        QSignalSpy loaded(m_doc->preview(), &PreviewPane::loadFinished);
        m_doc->pageControl()->setCurrentWidget(m_doc->previewTab());
        QVERIFY(loaded.wait(LoadTimeoutMs));
    }
    auto *previewView = qobject_cast<QWebEngineView *>(
        m_doc->preview()->browser()->widget()->property("webView").value<QObject *>());
    QWindow *page = focusPage(previewView);
    QVERIFY(page);
    placeCaretAfter(m_doc->editor(), QStringLiteral("saved"));
    m_doc->editor()->insertAtCaret(QStringLiteral(" again"));
    QVERIFY(m_doc->isModified());
    QTest::keyClick(page, Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(!m_doc->isModified());
    QVERIFY(readFile(path).contains("saved again"));

    m_doc->pageControl()->setCurrentWidget(m_doc->editor());
    QVERIFY(openLiveView(m_frame, m_doc));
    page = focusPage(liveView(m_doc));
    QVERIFY(page);
    // A menu's mnemonic opens it.
    QTest::keyClick(page, Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("File"));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QTest::keyClick(page, Qt::Key_F12);
    QTRY_VERIFY(!LivePreview::of(m_doc));
    QVERIFY(!m_doc->menuAction(QStringLiteral("LivePreview"))->isChecked());

    // Ctrl+Tab goes to the other document, as it does from the editor.
    TEditForm *other = m_frame->start1();
    QVERIFY(openLiveView(m_frame, other));
    page = focusPage(liveView(other));
    QVERIFY(page);
    QCOMPARE(m_frame->activeDocument(), other);
    QTest::keyClick(page, Qt::Key_Tab, Qt::ControlModifier);
    QTRY_COMPARE(m_frame->activeDocument(), m_doc);
}

// Keys the page uses stay the page's and do not reach the document too.
void LivePreviewTest::keysThePageUsesStillReachIt()
{
    m_doc->editor()->setBytes("<html><body><input id=\"f\"></body></html>");
    m_doc->editor()->clearModified();
    QVERIFY(openLiveView(m_frame, m_doc));
    QWindow *page = focusPage(liveView(m_doc));
    QVERIFY(page);
    js(m_doc, QStringLiteral("document.getElementById('f').focus()"));
    for (char c : {'t', 'y', 'p', 'e', 'd'})
        QTest::keyClick(page, c);
    QTest::keyClick(page, Qt::Key_Left);
    QTest::keyClick(page, Qt::Key_Backspace);
    QTRY_COMPARE(js(m_doc, QStringLiteral("document.getElementById('f').value")).toString(),
                 QStringLiteral("typd"));
    QVERIFY(!m_doc->isModified());
    QVERIFY(!m_doc->editor()->plainText().contains(QLatin1String("typ")));
}

PAGELORN_GUI_TEST_MAIN(LivePreviewTest)
#include "test_live_preview.moc"
