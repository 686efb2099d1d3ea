#include "gui_test_main.h"
#include "tools/compressor/compressor_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

#include <sys/stat.h>
#include <unistd.h>

class CompressorDialogTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void statusLine_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QByteArray>("written");

        QTest::newRow("compressed shows sizes and saving")
            << QByteArray("<p   align=\"center\">text</p>\r\n") << "out.htm"
            << "30 bytes before, 21 bytes after: 30.0% saved."
            << QByteArray("<center>text</center>");
        QTest::newRow("missing source shows the reason")
            << QByteArray() << "out.htm"
            << "The source file could not be read: " << QByteArray();
        QTest::newRow("empty source writes nothing")
            << QByteArray("") << "out.htm"
            << "The source file is empty; no target file was written." << QByteArray();
        QTest::newRow("unwritable target shows the reason")
            << QByteArray("<p>x</p>") << "missing/folder/out.htm"
            << "The target file could not be written: " << QByteArray();
    }

    void statusLine()
    {
        QFETCH(QByteArray, source);
        QFETCH(QString, target);
        QFETCH(QString, status);
        QFETCH(QByteArray, written);

        QTemporaryDir dir;
        const QString sourcePath = dir.filePath(QStringLiteral("in.htm"));
        if (!source.isNull()) {
            QFile f(sourcePath);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(source);
        }
        const QString targetPath = dir.filePath(target);

        TCompressor dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *edit1 = dialog.findChild<QLineEdit *>(QStringLiteral("Edit1"));
        auto *edit2 = dialog.findChild<QLineEdit *>(QStringLiteral("Edit2"));
        auto *button = dialog.findChild<QPushButton *>(QStringLiteral("CompressBtn"));
        auto *label = dialog.findChild<QLabel *>(QStringLiteral("StatusLabel"));
        QVERIFY(edit1 && edit2 && button && label);
        QTRY_COMPARE(QApplication::focusWidget(), edit1);

        QTest::keyClicks(edit1, sourcePath);
        QTest::keyClicks(edit2, targetPath);
        QSignalSpy done(&dialog, &TCompressor::compressionFinished);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(done.wait());

        QVERIFY2(label->text().startsWith(status), qPrintable(label->text()));
        if (status.endsWith(QLatin1String(": ")))
            QVERIFY2(label->text().size() > status.size(), "a failure must give its reason");
        QFile out(targetPath);
        QCOMPARE(out.exists(), !written.isNull());
        if (!written.isNull()) {
            QVERIFY(out.open(QIODevice::ReadOnly));
            QCOMPARE(out.readAll(), written);
        }
        QVERIFY(button->isEnabled());
    }

    // A pipe nobody writes to would block the reading and a device never
    // ends (until memory runs out): both are refused at once, and the dialog
    // still closes.
    void nonRegularSourceIsRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("says");
        QTest::newRow("named pipe") << QStringLiteral("pipe") << "not a regular file";
        QTest::newRow("device") << QStringLiteral("/dev/zero") << "not a regular file";
        QTest::newRow("folder") << QStringLiteral("folder") << "folder";
    }
    void nonRegularSourceIsRefusedAtOnce()
    {
        QFETCH(QString, source);
        QFETCH(QString, says);
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("folder"))));
        QCOMPARE(
            ::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
        const QString sourcePath = source.startsWith('/') ? source : dir.filePath(source);
        const QString targetPath = dir.filePath(QStringLiteral("out.htm"));

        ::alarm(20); // a hang (the worker, or Close waiting for it) ends the test
        {
            TCompressor dialog;
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            dialog.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(sourcePath);
            dialog.findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(targetPath);
            QSignalSpy done(&dialog, &TCompressor::compressionFinished);
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("CompressBtn")),
                              Qt::LeftButton);
            QVERIFY(done.wait(10000));
            const QString status =
                dialog.findChild<QLabel *>(QStringLiteral("StatusLabel"))->text();
            QVERIFY2(status.startsWith(QStringLiteral("The source file could not be read: ")) &&
                         status.contains(says),
                     qPrintable(status));
            QVERIFY(!QFile::exists(targetPath));
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("Button1")),
                              Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
        }
        ::alarm(0);
    }

    // The browse button opens a file dialog with the HTML filters; the file
    // chosen there lands in the source field.
    void browseFillsSource()
    {
        const QString chosen = path(QStringLiteral("page.html"));
        QFile f(chosen);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();

        TCompressor dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QStringList filters;
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(qobject_cast<QFileDialog *>(QApplication::activeModalWidget()));
            auto *files = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            filters = files->nameFilters();
            files->selectFile(chosen);
            QMetaObject::invokeMethod(files, "accept");
        });
        QTest::mouseClick(dialog.findChild<QToolButton *>(QStringLiteral("SpeedButton1")),
                          Qt::LeftButton);
        QCOMPARE(filters.size(), 2);
        QVERIFY(filters.at(0).contains(QStringLiteral("*.ephtm")));
        QCOMPARE(filters.at(1), QStringLiteral("All files (*.*)"));
        QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("Edit1"))->text(), chosen);
    }

    void closeButtonCloses()
    {
        TCompressor dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("Button1")),
                          Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
};

PAGELORN_GUI_TEST_MAIN(CompressorDialogTest)
#include "compressor_dialog_test.moc"
