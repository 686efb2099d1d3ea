#include "shell/application.h"
#include "shell/command_line.h"
#include "shell/error_dialog.h"
#include "shell/frame_form.h"
#include "shell/maker.h"
#include "shell/splash.h"

#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    // The preview's browser shares OpenGL contexts with the widgets; Qt wants
    // this before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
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
    QApplication::setApplicationDisplayName(QString::fromLatin1(Maker::ApplicationTitle));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pagelorn.svg")));

    auto *splash = new TSplash;
    splash->show();
    splash->repaint();

    TFrameForm frame;
    frame.startUp(cl.files.isEmpty());
    frame.show();
    QTimer::singleShot(0, splash, &QWidget::close);

    for (const QString &file : cl.files) {
        try {
            frame.openFile(file);
        } catch (...) {
            TErrorDialog::reportCurrentException(QStringLiteral("CommandLine"));
        }
    }
    return app.exec();
}
