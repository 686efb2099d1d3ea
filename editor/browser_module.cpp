#include "editor/browser_module.h"

#include "editor/browser_view.h"
#include "shell/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <QStringList>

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
// before the first window); it is created here, just before the engine loads,
// which is what the engine checks for.
void prepareSharedContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    sharedContext = new QOpenGLContext;
    sharedContext->setFormat(QSurfaceFormat::defaultFormat());
    sharedContext->create();
    qt_gl_set_global_share_context(sharedContext);
    qAddPostRoutine(releaseSharedContext);
}

BrowserViewFactory *factory()
{
    // Loaded once and never unloaded: the web engine cannot start twice.
    static BrowserViewFactory *loaded = nullptr;
    if (loaded)
        return loaded;
    prepareSharedContext();
    QStringList tried;
    QString reason;
    for (const QString &dir : moduleDirs()) {
        const QString path = QDir(dir).filePath(ModuleFile);
        if (!QFileInfo::exists(path)) {
            tried << path;
            continue;
        }
        QPluginLoader loader(path);
        loader.setLoadHints(QLibrary::PreventUnloadHint);
        QObject *root = loader.instance();
        if (auto *f = qobject_cast<BrowserViewFactory *>(root)) {
            loaded = f;
            return loaded;
        }
        reason = loader.errorString();
        tried << path;
    }
    throw PagelornError(QStringLiteral("The web browser module could not be loaded.\n%1\nLooked "
                                       "for: %2")
                            .arg(reason, tried.join(QStringLiteral(", "))));
}

} // namespace

BrowserView *createBrowserView(QWidget *parent)
{
    return factory()->create(parent);
}

BrowserView *createLiveBrowserView(QWidget *parent)
{
    return factory()->createLive(parent);
}
