// The browser gets ready while the pointer rests on the Preview tab. A process
// of its own: nothing may have loaded the web engine before.
#include "gui_test_main.h"

#include "editor/browser_view.h"
#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "editor/preview_pane.h"
#include "shell/frame_form.h"

#include <QComboBox>
#include <QDir>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>

#include <unistd.h>

namespace {

// The web engine starts slowly on a loaded two-core machine.
constexpr int LoadTimeoutMs = 30000;

bool webEngineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// The renderer processes among this process's descendants.
int rendererCount()
{
    const auto field = [](const QString &pid, const char *file) {
        QFile f(QStringLiteral("/proc/%1/%2").arg(pid, QLatin1String(file)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const auto parentOf = [&](const QString &pid) {
        // "pid (name) state ppid ...": the name may hold spaces.
        const QByteArray stat = field(pid, "stat");
        return QString::fromLatin1(stat.mid(stat.lastIndexOf(')') + 4).split(' ').value(0));
    };
    const QString self = QString::number(::getpid());
    int count = 0;
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (!field(pid, "cmdline").contains("--type=renderer"))
            continue;
        for (QString up = parentOf(pid); !up.isEmpty() && up != QLatin1String("0");
             up = parentOf(up))
            if (up == self) {
                ++count;
                break;
            }
    }
    return count;
}

void pointAt(TEditForm *doc, QWidget *tab)
{
    QTabBar *tabs = doc->pageControl()->tabBar();
    QTest::mouseMove(tabs, tabs->tabRect(doc->pageControl()->indexOf(tab)).center());
}

} // namespace

class PreviewWarmUpTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pointerOnThePreviewTabGetsTheBrowserReady();
};

void PreviewWarmUpTest::pointerOnThePreviewTabGetsTheBrowserReady()
{
    TFrameForm frame;
    frame.startUp(false);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    TEditForm *doc = frame.start1();
    doc->editor()->selectAll(true);
    doc->editor()->insertAtCaret(
        QStringLiteral("<HTML><HEAD><TITLE>Warm</TITLE></HEAD><BODY>Text</BODY></HTML>"));

    // Over the editor's own tab the pointer asks for nothing.
    pointAt(doc, doc->editor());
    QVERIFY(!QTest::qWaitFor(webEngineMapped, 1000));

    // Over the Preview tab: the engine loads and a renderer process starts,
    // but nothing is shown or built in the tab until the user switches.
    pointAt(doc, doc->previewTab());
    QVERIFY(
        QTest::qWaitFor([] { return webEngineMapped() && rendererCount() == 1; }, LoadTimeoutMs));
    QVERIFY(!doc->preview()->browser());
    QVERIFY(!doc->preview()->addressBox());
    QCOMPARE(doc->pageControl()->currentWidget(), doc->editor());

    // The switch shows the page in the view that took that renderer.
    QSignalSpy loaded(doc->preview(), &PreviewPane::loadFinished);
    doc->pageControl()->setCurrentWidget(doc->previewTab());
    QVERIFY(loaded.count() > 0 || loaded.wait(LoadTimeoutMs));
    QCOMPARE(loaded.first().first().toBool(), true);
    QCOMPARE(doc->preview()->browser()->title(), QStringLiteral("Warm"));
    QCOMPARE(rendererCount(), 1);
    // Only the document is in the browser's history, not the page it was
    // made with.
    QVERIFY(!doc->preview()->button(QStringLiteral("Goback"))->isEnabled());
}

PAGELORN_GUI_TEST_MAIN(PreviewWarmUpTest)
#include "test_preview_warm_up.moc"
