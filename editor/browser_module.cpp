#include "editor/browser_module.h"

#include "editor/browser_view.h"
#include "shell/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QStringList>

namespace {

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

BrowserViewFactory *factory()
{
    // Loaded once and never unloaded: the web engine cannot start twice.
    static BrowserViewFactory *loaded = nullptr;
    if (loaded)
        return loaded;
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
