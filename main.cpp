#include "editor/completion/recent_documents.h"
#include "shell/application.h"
#include "shell/command_line.h"
#include "shell/error_dialog.h"
#include "shell/frame_form.h"
#include "shell/splash.h"

#include <QFile>
#include <QTimer>
#include <QWindow>

#include <functional>

#include <cstdio>
#include <ctime>

namespace {

// For the start-up benchmark: report when the frame is first shown and the
// memory in use then, and quit.
void reportStartupProbe()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    QFile status(QStringLiteral("/proc/self/status"));
    QByteArray rss = "0";
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                rss = line.mid(6).trimmed().split(' ').value(0);
    QFile maps(QStringLiteral("/proc/self/maps"));
    const bool webengine = maps.open(QIODevice::ReadOnly) && maps.readAll().contains("WebEngine");
    std::printf("shown_at_ns=%lld rss_kb=%s webengine_loaded=%s\n",
                (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec, rss.constData(),
                webengine ? "yes" : "no");
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

// Runs fn once window has been shown on screen and drawn.
void whenFirstExposed(QWindow *window, std::function<void()> fn)
{
    class Watch : public QObject
    {
    public:
        Watch(QWindow *w, std::function<void()> f) : QObject(w), m_fn(std::move(f)) {}
        bool eventFilter(QObject *watched, QEvent *e) override
        {
            if (e->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
                watched->removeEventFilter(this);
                // After the window has handled the event, which draws it.
                QTimer::singleShot(0, watched, std::move(m_fn));
                deleteLater();
            }
            return false;
        }

    private:
        std::function<void()> m_fn;
    };
    window->installEventFilter(new Watch(window, std::move(fn)));
}

} // namespace

int main(int argc, char **argv)
{
    // No Qt::AA_ShareOpenGLContexts here: it would create the shared OpenGL
    // context with the application and load the GL driver before the first
    // window. The browser module creates it before the web engine loads.
    QCoreApplication::setOrganizationName(QStringLiteral("Pagelorn"));
    QCoreApplication::setApplicationName(QStringLiteral("Pagelorn"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PAGELORN_VERSION));

    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine cl = parseCommandLine(args);
    if (!cl.error.isEmpty()) {
        std::fprintf(stderr, "pagelorn: %s\n\n%s", qPrintable(cl.error), qPrintable(cl.helpText));
        return 2;
    }
    if (cl.showHelp) {
        std::printf("%s", qPrintable(cl.helpText));
        return 0;
    }
    if (cl.showVersion) {
        std::printf("pagelorn %s\n", PAGELORN_VERSION);
        return 0;
    }

    TApplication app(argc, argv);
    TApplication::setIdentity();

    auto *splash = new TSplash;
    splash->show();
    splash->repaint();

    TFrameForm frame;
    frame.startUp(cl.files.isEmpty());
    frame.show();
    QTimer::singleShot(0, splash, &QWidget::close);
    if (qEnvironmentVariableIsSet("PAGELORN_STARTUP_PROBE"))
        QTimer::singleShot(0, &frame, [] { reportStartupProbe(); });

    // Documents are opened once the frame has been drawn: reading a large
    // file first would leave the window blank meanwhile.
    whenFirstExposed(frame.windowHandle(), [&frame, files = cl.files] {
        for (const QString &file : files) {
            try {
                frame.openFile(file);
            } catch (...) {
                TErrorDialog::reportCurrentException(QStringLiteral("CommandLine"));
            }
        }
        if (files.isEmpty())
            reopenLastDocuments(frame);
        // Text a crash left in backups is offered back.
        frame.offerLeftBackups();
    });
    return app.exec();
}
