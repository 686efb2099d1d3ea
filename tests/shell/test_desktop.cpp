#include "editor/edit_form.h"
#include "frame_fixture.h"
#include "gui_test_main.h"
#include "shell/application.h"
#include "shell/frame_form.h"
#include "shell/maker.h"
#include "shell/splash.h"

#include <QFile>
#include <QImage>
#include <QMdiSubWindow>

using namespace pagelorn_test;

namespace {

// The caption the X11 and Wayland platforms give a window with this title: Qt
// appends the application's display name, when one was set, unless the
// title already ends with it. (The offscreen platform shows no titles.)
QString platformTitle(const QString &title)
{
    const QString name = QCoreApplication::applicationName();
    // An unset display name follows the application name.
    QCoreApplication::setApplicationName(name + QStringLiteral("-probe"));
    const QString display = QGuiApplication::applicationDisplayName();
    const bool displayNameSet = display != QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(name);
    if (!displayNameSet || title.endsWith(display))
        return title;
    return title + QStringLiteral(" \u2014 ") + display;
}

// Whether any pixel of the column is close to white.
bool hasLightPixel(const QImage &image, int x, int top, int bottom)
{
    for (int y = top; y < bottom; ++y)
        if (qGray(image.pixel(x, y)) > 200)
            return true;
    return false;
}

// The libraries mapped into this process whose path contains any of names.
QStringList mapped(const QList<QByteArray> &names)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    QStringList out;
    if (maps.open(QIODevice::ReadOnly))
        for (const QByteArray &line : maps.readAll().split('\n'))
            for (const QByteArray &name : names)
                if (line.contains(name) && !out.contains(QString::fromLatin1(name)))
                    out << QString::fromLatin1(name);
    return out;
}

} // namespace

class TestDesktop : public QObject, private FrameFixture
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { TApplication::setIdentity(); }

    // Start-up stays cheap: the main window shows without loading what only
    // later work needs: every image format plugin (with their libraries),
    // which Qt loads to learn what a bitmap icon of the style is, the
    // network library with its TLS stack, which only the FTP and e-mail tools
    // use, and the web engine with Qt Quick, which wait for a sign that the
    // user wants a preview. Runs first, before anything else could load
    // them.
    void frameShowsWithoutLoadingWhatItDoesNotUseYet()
    {
        const QList<QByteArray> later{"/imageformats/",   "libcurl",         "libgnutls",
                                      "pagelorn_webview", "libQt6WebEngine", "libQt6Quick."};
        QCOMPARE(mapped(later), QStringList());
        TApplication::installStyle();
        TFrameForm frame;
        frame.startUp(false);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCOMPARE(mapped(later), QStringList());
    }

    // Captions stand as the program writes them, with nothing appended.
    void windowCaptionsStandAlone()
    {
        openFrame({Document::Default});
        const QList<QWidget *> windows{m_frame, m_doc->parentWidget()};
        for (QWidget *w : windows) {
            QVERIFY(!w->windowTitle().isEmpty());
            QCOMPARE(platformTitle(w->windowTitle()), w->windowTitle());
        }
        QCOMPARE(platformTitle(QStringLiteral("Audio - tone.wav")),
                 QStringLiteral("Audio - tone.wav"));
        // The desktop still finds the program's entry and icon.
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("pagelorn"));
        QVERIFY(!QGuiApplication::windowIcon().isNull());
        closeFrame();
    }

    // The splash holds the whole program name, with room on both sides.
    void splashShowsTheWholeTitle()
    {
        TSplash splash;
        const QString title = QString::fromLatin1(Maker::FrameCaption);
        const QRect r = splash.titleRect();
        QVERIFY(splash.rect().contains(r));
        QVERIFY2(QFontMetrics(splash.titleFont()).horizontalAdvance(title) <= r.width(),
                 qPrintable(QStringLiteral("%1 > %2")
                                .arg(QFontMetrics(splash.titleFont()).horizontalAdvance(title))
                                .arg(r.width())));
        QCOMPARE(splash.titleFont().pointSize(), 22);
        // No white title stroke reaches the splash's edges.
        const QImage image = splash.grab().toImage();
        const int sx = image.width() / splash.width();
        for (const int x : {0, 1, 2, image.width() - 3, image.width() - 2, image.width() - 1})
            QVERIFY2(!hasLightPixel(image, x, r.top() * sx, r.bottom() * sx),
                     qPrintable(QString::number(x)));
        // The title itself is drawn.
        bool drawn = false;
        for (int x = 0; x < image.width() && !drawn; ++x)
            drawn = hasLightPixel(image, x, r.top() * sx, r.bottom() * sx);
        QVERIFY(drawn);
    }
};

PAGELORN_GUI_TEST_MAIN(TestDesktop)
#include "test_desktop.moc"
