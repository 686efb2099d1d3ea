#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "gui_helpers.h"
#include "gui_test_main.h"
#include "shell/frame_form.h"
#include "tools/gif/animator_form.h"
#include "tools/gif/converter_forms.h"
#include "tools/gif/preview_form.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QWindow>

#include <sys/stat.h>
#include <unistd.h>

using namespace pagelorn_test;

namespace {

GifFrame solid(int width, int height, const QList<QRgb> &table, int index = 0)
{
    GifFrame f;
    f.image = QImage(width, height, QImage::Format_Indexed8);
    f.image.setColorTable(table);
    f.image.fill(uint(index));
    return f;
}

const QList<QRgb> colours = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(9, 9, 9)};

// Saves an animation of n frames, frame i in colour i % 4.
QString writeAnimation(const QString &path, int frames, int delayMs = 100, int disposal = 0)
{
    TGifImage gif;
    for (int i = 0; i < frames; ++i) {
        GifFrame f = solid(8, 6, colours, i % 4);
        f.delayMs = delayMs;
        f.disposal = disposal;
        gif.addFrame(f);
    }
    gif.saveToFile(path);
    return path;
}

QString writePicture(const QString &path, QColor colour, QSize size = QSize(10, 8))
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    picture.save(path);
    return path;
}

} // namespace

class GifAnimatorTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

    static QTabWidget *tabs(TAnimatorForm &form) { return form.findChild<QTabWidget *>(); }

private Q_SLOTS:
    void init() { QApplication::clipboard()->clear(); }

    // Insert builds the animation, Save As writes it, and the buttons follow.
    void insertSaveAndReopen()
    {
        TAnimatorForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(!tabs(form)->isTabVisible(1) && !tabs(form)->isTabVisible(2));
        for (const char *caption : {"Save", "SaveAs", "Cut", "Copy", "Paste", "Delete", "Move Up",
                                    "Move Down", "Preview"})
            QVERIFY2(!form.action(caption)->isEnabled(), caption);
        QVERIFY(!form.action("Grayscale")->isVisible());
        QVERIFY(!form.action("About")->isVisible());
        QCOMPARE(form.findChild<QLabel *>("StatusText")->text(), QStringLiteral("Ready"));

        answerFileDialog(writePicture(path("red.png"), Qt::red));
        form.action("Insert")->trigger();
        QCOMPARE(form.image().count(), 1);
        QCOMPARE(form.image().version(), QStringLiteral("87a"));
        QVERIFY(tabs(form)->isTabVisible(1) && tabs(form)->isTabVisible(2));
        answerFileDialog(writePicture(path("blue.bmp"), Qt::blue, QSize(4, 12)));
        form.action("Insert")->trigger();
        QCOMPARE(form.image().version(), QStringLiteral("89a"));
        QCOMPARE(form.image().currentIndex(), 1);
        QCOMPARE(form.image().screenWidth(), 10);
        QCOMPARE(form.image().screenHeight(), 12);
        QVERIFY(form.isModified());
        QVERIFY(form.action("Move Up")->isEnabled());
        QVERIFY(!form.action("Move Down")->isEnabled());
        QVERIFY2(!form.action("Save")->isEnabled(), "no file name yet");

        const QString saved = path("built.gif");
        answerFileDialog(saved);
        form.action("SaveAs")->trigger();
        QVERIFY(!form.isModified());
        QCOMPARE(form.fileName(), saved);
        QVERIFY(form.windowTitle().endsWith("built.gif"));
        QVERIFY(form.action("Save")->isEnabled());

        TAnimatorForm again;
        QVERIFY(again.openFile(saved));
        QCOMPARE(again.image().count(), 2);
        QCOMPARE(again.image().frame(1).image.pixel(0, 0), qRgb(0, 0, 255));
        QVERIFY(!again.isModified());
    }

    void fieldRules_data()
    {
        QTest::addColumn<int>("storedDelay");
        QTest::addColumn<int>("storedDisposal");
        QTest::addColumn<int>("shownDuration");
        QTest::addColumn<QString>("shownUndraw");
        QTest::addColumn<QString>("typedDuration");
        QTest::addColumn<int>("delayAfter");

        QTest::newRow("stored 255 ms shows 25") << 255 << 1 << 25 << "Leave"
                                                << "" << 255;
        QTest::newRow("typing 25 stores 250 ms") << 100 << 0 << 10 << "Undefined"
                                                 << "25" << 250;
        QTest::newRow("undraw above 3 shows Undefined") << 0 << 5 << 0 << "Undefined"
                                                        << "" << 0;
        QTest::newRow("restore background") << 0 << 2 << 0 << "Restore Background"
                                            << "" << 0;
    }

    void fieldRules()
    {
        QFETCH(int, storedDelay);
        QFETCH(int, storedDisposal);
        QFETCH(int, shownDuration);
        QFETCH(QString, shownUndraw);
        QFETCH(QString, typedDuration);
        QFETCH(int, delayAfter);

        TAnimatorForm form;
        QVERIFY(form.openFile(writeAnimation(path("fields.gif"), 1, 0, storedDisposal)));
        // Files hold hundredths of a second; the model holds milliseconds.
        form.image().setFrameDelay(storedDelay);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        tabs(form)->setCurrentIndex(2);
        auto *duration = form.findChild<QSpinBox *>("Duration");
        QCOMPARE(duration->value(), shownDuration);
        QCOMPARE(form.findChild<QComboBox *>("UndrawMethod")->currentText(), shownUndraw);
        QVERIFY(!form.isModified());
        if (!typedDuration.isEmpty()) {
            duration->setFocus();
            duration->selectAll();
            QTest::keyClicks(duration, typedDuration);
            QCOMPARE(duration->value(), typedDuration.toInt());
            QVERIFY(form.isModified());
        }
        QCOMPARE(form.image().frame(0).delayMs, delayAfter);
    }

    void transparencyAndLooping()
    {
        TAnimatorForm form;
        {
            TGifImage gif;
            GifFrame f = solid(4, 4, colours);
            f.transparentIndex = 2;
            gif.addFrame(f);
            gif.saveToFile(path("clear.gif"));
        }
        QVERIFY(form.openFile(path("clear.gif")));
        form.show();
        auto *box = form.findChild<QCheckBox *>("Transparency");
        QVERIFY(box->isChecked());
        QVERIFY(form.findChild<QWidget *>("TransparentColor")->isEnabled());
        box->click();
        QVERIFY(!form.image().frame(0).transparentColor().has_value());
        QVERIFY(!form.findChild<QWidget *>("TransparentColor")->isEnabled());
        box->click();
        QVERIFY2(!form.image().frame(0).transparentColor().has_value(),
                 "re-checking waits for a colour");
        QVERIFY(form.findChild<QWidget *>("TransparentColor")->isEnabled());

        auto *looping = form.findChild<QCheckBox *>("Looping");
        auto *foreverBox = form.findChild<QCheckBox *>("RepeatForever");
        auto *count = form.findChild<QSpinBox *>("RepeatCount");
        QVERIFY(!looping->isChecked() && !foreverBox->isEnabled() && !count->isEnabled());
        looping->click();
        QVERIFY(form.image().looping());
        QVERIFY(foreverBox->isEnabled() && foreverBox->isChecked() && !count->isEnabled());
        foreverBox->click();
        QVERIFY(count->isEnabled());
        count->setValue(3);
        QCOMPARE(form.image().repeatCount(), 3);
        QVERIFY(!foreverBox->isChecked());
        count->setValue(0);
        QVERIFY2(foreverBox->isChecked(), "a count of 0 means for ever");
        QCOMPARE(form.image().repeatCount(), 0);
    }

    // Four boxes show a window of frames that follows the current one.
    void thumbnailsScroll()
    {
        TAnimatorForm form;
        QVERIFY(form.openFile(writeAnimation(path("seven.gif"), 7)));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.firstThumbnail(), 0);
        form.findChild<QScrollBar *>("ScrollBar")->setValue(5);
        QCOMPARE(form.image().currentIndex(), 5);
        QCOMPARE(form.firstThumbnail(), 2);
        QStringList numbers;
        for (int k = 1; k <= 4; ++k)
            numbers << form.findChild<QLabel *>(QStringLiteral("FrameNumber%1").arg(k))->text();
        QCOMPARE(numbers, QStringList({"3", "4", "5", "6"}));
        // Clicking the first box selects frame 3 without scrolling.
        QTest::mouseClick(form.findChild<QWidget *>("Thumbnail1"), Qt::LeftButton);
        QCOMPARE(form.image().currentIndex(), 2);
        QCOMPARE(form.firstThumbnail(), 2);

        // Deleting the last frame makes the one before it current.
        form.findChild<QScrollBar *>("ScrollBar")->setValue(6);
        form.action("Delete")->trigger();
        QCOMPARE(form.image().count(), 6);
        QCOMPARE(form.image().currentIndex(), 5);
        QVERIFY(form.isModified());

        TAnimatorForm two;
        QVERIFY(two.openFile(writeAnimation(path("two.gif"), 2)));
        two.show();
        QVERIFY(two.findChild<QWidget *>("Thumbnail2")->isVisible());
        QVERIFY(!two.findChild<QWidget *>("Thumbnail3")->isVisible());
    }

    void optionsAreRemembered()
    {
        {
            TAnimatorForm form;
            QVERIFY(form.findChild<QCheckBox *>("ThumbnailsBox")->isChecked());
            QVERIFY(form.findChild<QCheckBox *>("FlatBtns")->isChecked());
            QVERIFY(!form.findChild<QCheckBox *>("AlwaysOnTop")->isChecked());
            form.findChild<QCheckBox *>("ThumbnailsBox")->click();
            form.findChild<QCheckBox *>("AlwaysOnTop")->click();
        }
        TAnimatorForm again;
        QVERIFY(!again.findChild<QCheckBox *>("ThumbnailsBox")->isChecked());
        QVERIFY(again.findChild<QCheckBox *>("FlatBtns")->isChecked());
        QVERIFY(again.findChild<QCheckBox *>("AlwaysOnTop")->isChecked());
        QVERIFY(again.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        again.findChild<QCheckBox *>("ThumbnailsBox")->click();
        again.findChild<QCheckBox *>("AlwaysOnTop")->click();
    }

    // The window runs modally, as its command shows it; switching "Always On
    // Top" on and off changes the stacking and leaves the window, its modal
    // loop and the unsaved animation as they were.
    void alwaysOnTopKeepsTheModalWindowAndItsAnimation()
    {
        TAnimatorForm form;
        QVERIFY(form.openFile(writeAnimation(path("top.gif"), 3)));
        form.action("Move Down")->trigger();
        QList<bool> onTop;
        bool stillModal = false;
        onNextModal<TAnimatorForm>([&](TAnimatorForm *shown) {
            tabs(*shown)->setCurrentIndex(0);
            auto *box = shown->findChild<QCheckBox *>("AlwaysOnTop");
            for (int i = 0; i < 2; ++i) {
                QTest::mouseClick(box, Qt::LeftButton);
                onTop << (shown->windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
                          shown->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
            }
            // Runs only if the modal loop is still going after the clicks.
            QTimer::singleShot(0, shown, [&stillModal, shown] {
                stillModal = shown->isVisible() && QApplication::activeModalWidget() == shown;
                shown->done(QDialog::Accepted);
            });
        });
        QCOMPARE(form.exec(), int(QDialog::Accepted));
        QVERIFY(stillModal);
        QCOMPARE(onTop, (QList<bool>{true, false}));
        QCOMPARE(form.image().count(), 3);
        QCOMPARE(form.image().currentIndex(), 1);
        QVERIFY(form.isModified());
    }

    void askToSaveBeforeNew()
    {
        TAnimatorForm form;
        QVERIFY(form.openFile(writeAnimation(path("ask.gif"), 2)));
        form.show();
        form.action("Move Down")->trigger();
        QVERIFY(form.isModified());

        QString asked;
        answerMessageBox(QMessageBox::Cancel, &asked);
        form.action("New")->trigger();
        QCOMPARE(asked, QStringLiteral("Save changes to current animation?"));
        QCOMPARE(form.image().count(), 2);

        answerMessageBox(QMessageBox::No);
        form.action("New")->trigger();
        QVERIFY(form.image().isEmpty());
        QVERIFY(!form.isModified());
        QVERIFY(form.fileName().isEmpty());
        QVERIFY(!tabs(form)->isTabVisible(1));
    }

    void copyAndPasteKeepTheFrame()
    {
        TAnimatorForm form;
        {
            TGifImage gif;
            GifFrame f = solid(5, 3, colours, 1);
            f.transparentIndex = 3;
            f.topLeft = QPoint(2, 1);
            gif.addFrame(f);
            gif.saveToFile(path("copy.gif"));
        }
        QVERIFY(form.openFile(path("copy.gif")));
        form.show();
        QVERIFY(!form.action("Paste")->isEnabled());
        form.action("Copy")->trigger();
        QVERIFY(form.action("Paste")->isEnabled());
        form.action("Paste")->trigger();
        QCOMPARE(form.image().count(), 2);
        const GifFrame &pasted = form.image().frame(1);
        QCOMPARE(pasted.image.pixel(4, 2), qRgb(0, 255, 0));
        QCOMPARE(pasted.transparentIndex, 3);

        // A plain bitmap on the clipboard becomes a frame too.
        QImage bitmap(6, 6, QImage::Format_RGB32);
        bitmap.fill(Qt::yellow);
        QApplication::clipboard()->setImage(bitmap);
        QTRY_VERIFY(form.action("Paste")->isEnabled());
        form.action("Paste")->trigger();
        QCOMPARE(form.image().count(), 3);
        QCOMPARE(form.image().frame(2).image.pixel(0, 0), qRgb(255, 255, 0));
    }

    void damagedAndBadFiles()
    {
        const QString good = writeAnimation(path("whole.gif"), 3);
        QFile in(good);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        QFile cut(path("cut.gif"));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(bytes.left(bytes.size() - 12));
        cut.close();

        TAnimatorForm form;
        ErrorRecorder errors;
        QVERIFY(form.openFile(cut.fileName()));
        QVERIFY(form.image().count() >= 1 && form.image().count() < 3);
        QVERIFY2(form.isModified(), "a damaged image counts as changed");
        QVERIFY(errors.reports.isEmpty());

        QFile junk(path("junk.gif"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("GIF89a but nothing else of use");
        junk.close();
        QVERIFY(!form.openFile(junk.fileName()));
        QVERIFY(form.image().isEmpty());
        QVERIFY(form.fileName().isEmpty());
        QCOMPARE(errors.reports.size(), 1);
        QCOMPARE(form.findChild<QLabel *>("StatusText")->text(), QStringLiteral("Ready"));
    }

    // Open and Insert refuse a pipe (which would block), a device (which
    // never ends) and a folder at once, saying why.
    void pipesDevicesAndFoldersAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("says");
        QTest::newRow("named pipe") << QStringLiteral("pipe.gif") << "not a regular file";
        QTest::newRow("device") << QStringLiteral("/dev/zero") << "not a regular file";
        QTest::newRow("folder") << QStringLiteral("folder.gif") << "folder";
    }
    void pipesDevicesAndFoldersAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, says);
        QVERIFY(QDir().mkpath(path(QStringLiteral("folder.gif"))));
        const QString pipe = path(QStringLiteral("pipe.gif"));
        if (!QFileInfo::exists(pipe))
            QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString file = name.startsWith('/') ? name : path(name);

        TAnimatorForm form;
        ErrorRecorder errors;
        ::alarm(20); // a hang ends the test instead of holding it
        QVERIFY(!form.openFile(file));
        QCOMPARE(errors.reports.size(), 1);
        QVERIFY2(errors.reports.constFirst().message.contains(says),
                 qPrintable(errors.reports.constFirst().message));
        QVERIFY(form.fileName().isEmpty());

        QVERIFY(!form.insertFile(file));
        ::alarm(0);
        const QString status = form.findChild<QLabel *>("StatusText")->text();
        QVERIFY2(status.contains(says), qPrintable(status));
        QVERIFY(form.image().isEmpty());
    }

    // The preview plays at each frame's own pace and obeys its keys.
    void previewPlaysAndStops()
    {
        TAnimatorForm form;
        QVERIFY(form.openFile(writeAnimation(path("play.gif"), 3, 150)));
        form.image().setLooping(true);
        form.show();
        bool checked = false;
        onNextModal<TPreviewForm>([&](TPreviewForm *preview) {
            // A failed check leaves early; the window must not stay open.
            struct Closer
            {
                QPointer<TPreviewForm> window;
                ~Closer()
                {
                    if (window && window->isVisible())
                        window->reject();
                }
            } closer{preview};
            QVERIFY(preview->isPlaying());
            QVERIFY(!preview->action("Play")->isEnabled());
            QVERIFY(preview->action("Stop")->isEnabled());
            QSignalSpy shown(preview, &TPreviewForm::frameShown);
            QVERIFY(shown.wait(5000));
            QElapsedTimer clock;
            clock.start();
            QVERIFY(shown.wait(5000));
            QVERIFY2(clock.elapsed() >= 140, "a frame stays for its delay");
            // Looping wraps from the last frame to the first.
            QTRY_VERIFY_WITH_TIMEOUT(preview->index() == 0 && shown.count() >= 3, 10000);
            QCOMPARE(preview->shownImage().pixel(0, 0), qRgb(255, 0, 0));

            QTest::keyClick(preview, Qt::Key_Escape);
            QVERIFY(!preview->isPlaying());
            QVERIFY(preview->isVisible());
            QVERIFY(preview->action("Play")->isEnabled());
            preview->showFrame(0);
            QVERIFY(!preview->action("Rewind")->isEnabled());
            QVERIFY2(preview->action("Back One Frame")->isEnabled(), "looping wraps back");
            preview->action("Back One Frame")->trigger();
            QCOMPARE(preview->index(), 2);
            QVERIFY(!preview->action("Fast Forward")->isEnabled());
            QTest::keyClick(preview, Qt::Key_F9);
            QVERIFY(preview->isPlaying());
            QTest::keyClick(preview, Qt::Key_Escape);
            QTest::keyClick(preview, Qt::Key_Escape);
            QVERIFY(!preview->isVisible());
            checked = true;
        });
        form.action("Preview")->trigger();
        QVERIFY(checked);
    }

    void paletteGrid_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cell");
        QTest::newRow("sixteen colours") << 16 << 8 << 2 << 31;
        QTest::newRow("seventeen colours") << 17 << 16 << 2 << 18;
        QTest::newRow("full palette") << 256 << 16 << 16 << 18;
        QTest::newRow("oversized palette is cut") << 300 << 16 << 16 << 18;
    }

    void paletteGrid()
    {
        QFETCH(int, entries);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(int, cell);
        QList<QRgb> palette;
        for (int i = 0; i < entries; ++i)
            palette.append(qRgb(i % 256, 7, 7));
        TPaletteForm form(palette, QColor(5, 8, 8));
        QCOMPARE(form.columns(), columns);
        QCOMPARE(form.rows(), rows);
        QCOMPARE(form.cellSize(), cell);
        QCOMPARE(form.selected(), 5);
        QCOMPARE(form.selectedColor(), QColor(5, 7, 7));
        QVERIFY(form.width() >= columns * cell && form.height() >= rows * cell);
        if (std::min(entries, 256) % columns) {
            form.setSelected(columns * rows - 1);
            QCOMPARE(form.selectedColor(), QColor(128, 128, 128));
        }
    }

    void converters_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("message");

        QTest::newRow("gif to bitmap") << "giftobmp"
                                       << "anim.gif"
                                       << "GIF Converted. Success!";
        QTest::newRow("missing gif") << "giftobmp"
                                     << "missing.gif"
                                     << "Load Failed. Error Code = 7 [File not Found]";
        QTest::newRow("de-animation") << "deanimation"
                                      << "anim.gif"
                                      << "Animation Saved. Success!";
        QTest::newRow("de-animation of no gif")
            << "deanimation"
            << "picture.bmp"
            << "Load Failed. Error Code = 3 [Invalid File Format]";
        QTest::newRow("bitmap to gif") << "bmptogif"
                                       << "picture.bmp"
                                       << "GIF Saved. Success!";
    }

    void converters()
    {
        QFETCH(QString, kind);
        QFETCH(QString, input);
        QFETCH(QString, message);
        QTemporaryDir dir;
        writeAnimation(dir.filePath("anim.gif"), 3);
        writePicture(dir.filePath("picture.bmp"), Qt::darkCyan);

        std::unique_ptr<TGifConverterForm> form;
        QString output;
        if (kind == "giftobmp") {
            form = std::make_unique<Tgiftobmp>();
            output = dir.filePath("out.bmp");
        } else if (kind == "deanimation") {
            form = std::make_unique<Tdeanimation>();
            output = dir.path();
        } else {
            form = std::make_unique<Tbmptogif>();
            output = dir.filePath("out.gif");
        }
        form->show();
        QTest::keyClicks(form->input(), dir.filePath(input));
        QTest::keyClicks(form->output(), output);
        QString shown;
        answerMessageBox(QMessageBox::Ok, &shown);
        QTest::mouseClick(form->goButton(), Qt::LeftButton);
        QCOMPARE(shown, message);
        if (message.contains("Success")) {
            if (kind == "deanimation")
                QVERIFY(QFile::exists(dir.filePath("Frame003.bmp")));
            else
                QVERIFY(QFile::exists(output));
        }
    }

    // The Tools menu opens each window, modal.
    void menuEntriesOpenTheWindows()
    {
        TFrameForm frame;
        frame.show();
        TEditForm *doc = frame.start1();
        const auto opens = [&](const QString &command, auto *tag) {
            using Window = std::remove_pointer_t<decltype(tag)>;
            bool seen = false;
            onNextModal<Window>([&seen](Window *w) {
                seen = true;
                w->reject();
            });
            QAction *entry = doc->menuAction(command);
            if (!entry || !entry->isEnabled())
                return false;
            entry->trigger();
            return seen;
        };
        QVERIFY(opens("GifAnimator", static_cast<TAnimatorForm *>(nullptr)));
        QVERIFY(opens("BmpToGif", static_cast<Tbmptogif *>(nullptr)));
        QVERIFY(opens("GifToBmp", static_cast<Tgiftobmp *>(nullptr)));
        QVERIFY(opens("GifDeAnimation", static_cast<Tdeanimation *>(nullptr)));
        doc->editor()->clearModified();
    }

    void unreadableBitmapGoesToTheErrorBox()
    {
        QTemporaryDir dir;
        Tbmptogif form;
        form.show();
        ErrorRecorder errors;
        QTest::keyClicks(form.input(), dir.filePath("nothing.bmp"));
        QTest::keyClicks(form.output(), dir.filePath("out.gif"));
        QTest::mouseClick(form.goButton(), Qt::LeftButton);
        QCOMPARE(errors.reports.size(), 1);
        QCOMPARE(errors.reports[0].type, QStringLiteral("EFileError"));
        QVERIFY(form.isVisible());
    }
};

PAGELORN_GUI_TEST_MAIN(GifAnimatorTest)
#include "gif_animator_test.moc"
