#include "editor/browser_module.h"

#include "editor/browser_view.h"
#include "shell/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPluginLoader>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <utility>
#include <vector>

// Qt's own setter of the application-wide shared context, which the web engine
// and Qt Quick read; it has no public declaration.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

namespace {

QOpenGLContext *sharedContext = nullptr;

// Runs while the application object is destroyed.
void releaseSharedContext()
{
    if (QOpenGLContext::globalShareContext() == sharedContext)
        qt_gl_set_global_share_context(nullptr);
    delete sharedContext;
    sharedContext = nullptr;
}

const QString ModuleFile = QStringLiteral("pagelorn_webview.so");

QStringList moduleDirs()
{
    QStringList dirs;
    const QString env = qEnvironmentVariable("PAGELORN_MODULE_DIR");
    if (!env.isEmpty())
        dirs << env;
    if (QCoreApplication::instance()) {
        // Beside the binary in the build tree; relative to it once installed,
        // so a relocated installation finds its own module.
        const QString app = QCoreApplication::applicationDirPath();
        dirs << app << QDir::cleanPath(app + QStringLiteral("/../" PAGELORN_MODULE_RELDIR));
    }
    // Tests run from their own folders of the build tree.
    dirs << QStringLiteral(PAGELORN_BUILD_MODULE_DIR) << QStringLiteral(PAGELORN_MODULE_DIR);
    return dirs;
}

// The web engine renders through an OpenGL context shared with the widgets.
// The program does not ask for one at start-up (Qt::AA_ShareOpenGLContexts
// would create it with the application and load the GL driver, tens of MB,
// before the first window); it is created here, before the engine loads,
// which is what the engine checks for. Any thread may do this: the context
// is handed to the main thread, where it is used.
void prepareSharedContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    sharedContext = new QOpenGLContext;
    sharedContext->setFormat(QSurfaceFormat::defaultFormat());
    sharedContext->create();
    if (QThread::currentThread() != qApp->thread())
        sharedContext->moveToThread(qApp->thread());
    qt_gl_set_global_share_context(sharedContext);
    qAddPostRoutine(releaseSharedContext);
}

// Without a graphics processor (a software OpenGL driver, or none at all)
// drawing the web view through OpenGL costs the main thread far more than
// drawing it in software: the first frame alone holds the window for a
// quarter of a second. A choice the user made in the environment stands.
bool softwareRenderingWanted()
{
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        return false;
    if (!sharedContext || !sharedContext->isValid())
        return true;
    QOffscreenSurface surface;
    surface.setFormat(sharedContext->format());
    surface.create();
    if (!sharedContext->makeCurrent(&surface))
        return true;
    const auto *name =
        reinterpret_cast<const char *>(sharedContext->functions()->glGetString(GL_RENDERER));
    const QByteArray renderer = QByteArray(name ? name : "").toLower();
    sharedContext->doneCurrent();
    return renderer.contains("llvmpipe") || renderer.contains("softpipe") ||
           renderer.contains("software");
}

// Where the module was found and loaded, or why not.
struct ModuleLoad
{
    QString path;
    QString reason;
    QStringList tried;
};

// Maps the module with everything it links; the object in it is made later,
// on the main thread.
ModuleLoad loadModule()
{
    ModuleLoad result;
    for (const QString &dir : moduleDirs()) {
        const QString path = QDir(dir).filePath(ModuleFile);
        result.tried << path;
        if (!QFileInfo::exists(path))
            continue;
        QPluginLoader loader(path);
        loader.setLoadHints(QLibrary::PreventUnloadHint);
        if (loader.load()) {
            result.path = path;
            return result;
        }
        result.reason = loader.errorString();
    }
    return result;
}

// The module's loading as it stands; all of it is touched on the main
// thread only, except `loaded`, which the worker fills before it ends.
struct Preparation
{
    QThread *worker = nullptr;
    bool done = false;
    bool software = false;
    ModuleLoad loaded;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting;
};

Preparation &preparation()
{
    static Preparation p;
    return p;
}

// Back on the main thread once the worker has ended.
void finishPreparing()
{
    Preparation &p = preparation();
    if (p.done)
        return;
    if (p.worker) {
        p.worker->wait();
        delete p.worker;
        p.worker = nullptr;
    } else {
        prepareSharedContext();
        p.loaded = loadModule();
    }
    p.done = true;
    p.software = softwareRenderingWanted();
    for (auto &[context, ready] : std::exchange(p.waiting, {}))
        if (context)
            ready();
}

BrowserViewFactory *factory()
{
    // Loaded once and never unloaded: the web engine cannot start twice.
    static BrowserViewFactory *loaded = nullptr;
    if (loaded)
        return loaded;
    // Called while the worker still runs, this waits for it.
    finishPreparing();
    const ModuleLoad &load = preparation().loaded;
    QString reason = load.reason;
    if (!load.path.isEmpty()) {
        QPluginLoader loader(load.path);
        loader.setLoadHints(QLibrary::PreventUnloadHint);
        loaded = qobject_cast<BrowserViewFactory *>(loader.instance());
        if (loaded) {
            if (preparation().software)
                loaded->useSoftwareRendering();
            return loaded;
        }
        reason = loader.errorString();
    }
    throw PagelornError(QStringLiteral("The web browser module could not be loaded.\n%1\nLooked "
                                       "for: %2")
                            .arg(reason, load.tried.join(QStringLiteral(", "))));
}

} // namespace

void prepareBrowserModule(QObject *context, std::function<void()> ready)
{
    Preparation &p = preparation();
    if (p.done) {
        ready();
        return;
    }
    p.waiting.emplace_back(context, std::move(ready));
    if (p.worker)
        return;
    p.worker = QThread::create([] {
        prepareSharedContext();
        preparation().loaded = loadModule();
    });
    p.worker->setObjectName(QStringLiteral("BrowserModuleLoader"));
    QObject::connect(p.worker, &QThread::finished, qApp, &finishPreparing, Qt::QueuedConnection);
    // The program may end while the worker still maps libraries.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, p.worker, [] {
        if (preparation().worker)
            preparation().worker->wait();
    });
    p.worker->start();
}

namespace {

// The steps after the module's loading, and who waits for them.
struct BrowserPreparation
{
    bool started = false;
    bool done = false;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting;
};

BrowserPreparation &browserPreparation()
{
    static BrowserPreparation p;
    return p;
}

// Runs step on a later turn of the event loop, so that the keys and paints
// that came in meanwhile go first.
void nextTurn(void (*step)())
{
    QTimer::singleShot(0, qApp, step);
}

void finishBrowser()
{
    BrowserPreparation &p = browserPreparation();
    p.done = true;
    for (auto &[context, ready] : std::exchange(p.waiting, {}))
        if (context)
            ready();
}

void startRenderer()
{
    try {
        factory()->startRenderer();
    } catch (...) {
        // Reported by createBrowserView.
    }
    nextTurn(finishBrowser);
}

void startEngine()
{
    try {
        factory()->startEngine();
    } catch (...) {
        nextTurn(finishBrowser);
        return;
    }
    nextTurn(startRenderer);
}

} // namespace

bool browserReady()
{
    return browserPreparation().done;
}

void prepareBrowser(QObject *context, std::function<void()> ready)
{
    BrowserPreparation &p = browserPreparation();
    if (p.done) {
        if (ready)
            ready();
        return;
    }
    if (ready)
        p.waiting.emplace_back(context, std::move(ready));
    if (std::exchange(p.started, true))
        return;
    prepareBrowserModule(qApp, [] { nextTurn(startEngine); });
}

BrowserView *createBrowserView(QWidget *parent)
{
    return factory()->create(parent);
}

BrowserView *createLiveBrowserView(QWidget *parent)
{
    return factory()->createLive(parent);
}
