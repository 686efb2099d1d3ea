// Times the start-up path, the first switch to the "Preview" tab (which loads
// the web engine) and later switches, each until the page has finished loading.
// Run without a display it uses the offscreen platform.

#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "editor/preview_pane.h"
#include "shell/frame_form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

bool webEngineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// Milliseconds from switching tabs until the preview finished its load.
double switchTo(TEditForm *doc, QWidget *tab)
{
    QEventLoop loop;
    bool finished = false;
    const auto c = QObject::connect(doc->preview(), &PreviewPane::loadFinished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    QElapsedTimer t;
    t.start();
    doc->pageControl()->setCurrentWidget(tab);
    if (!finished)
        loop.exec();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    QObject::disconnect(c);
    if (!finished)
        std::fprintf(stderr, "timed out\n");
    return ms;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer process;
    process.start();
    QTemporaryDir home;
    for (const char *var :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        qputenv(var, home.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10;

    QElapsedTimer t;
    t.start();
    TFrameForm frame;
    frame.startUp(false);
    frame.show();
    TEditForm *doc = frame.start1();
    QCoreApplication::processEvents();
    const double startUp = double(t.nsecsElapsed()) / 1e6;
    std::printf("start-up (frame + first document shown): %.1f ms (process %.1f ms)\n", startUp,
                double(process.nsecsElapsed()) / 1e6);
    std::printf("web engine mapped before the first preview: %s\n",
                webEngineMapped() ? "YES" : "no");

    std::printf("first switch to Preview (loads the engine): %.1f ms\n",
                switchTo(doc, doc->previewTab()));
    QList<double> toPreview;
    QList<double> toEditor;
    for (int i = 0; i < rounds; ++i) {
        toEditor << switchTo(doc, doc->editor());
        toPreview << switchTo(doc, doc->previewTab());
    }
    std::printf("later switches to Preview: median %.1f ms, max %.1f ms (%d rounds)\n",
                median(toPreview), *std::max_element(toPreview.begin(), toPreview.end()), rounds);
    std::printf("switches back to Editor (preview refreshed behind): median %.1f ms\n",
                median(toEditor));

    TEditForm *second = frame.start1();
    std::printf("first switch to Preview of a second document: %.1f ms\n",
                switchTo(second, second->previewTab()));
    return 0;
}
