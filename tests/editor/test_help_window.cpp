#include "gui_helpers.h"
#include "gui_test_main.h"

#include "editor/browser_view.h"
#include "editor/edit_form.h"
#include "editor/help_window.h"
#include "shell/frame_form.h"

#include <QAction>
#include <QTemporaryDir>

using namespace pagelorn_test;

namespace {

QList<THelpfile1 *> helpWindows()
{
    QList<THelpfile1 *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *h = qobject_cast<THelpfile1 *>(w); h && h->isVisible())
            out << h;
    return out;
}

} // namespace

class HelpWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void contentOpensANewHelpWindowEachTime();
    void missingHelpFileIsReported();
};

void HelpWindowTest::contentOpensANewHelpWindowEachTime()
{
    TFrameForm frame;
    frame.show();
    TEditForm *doc = frame.start1();
    QVERIFY(doc->menuAction(QStringLiteral("HelpContent"))->isEnabled());
    doc->menuAction(QStringLiteral("HelpContent"))->trigger();
    QCOMPARE(helpWindows().size(), 1);
    THelpfile1 *help = helpWindows().first();
    QCOMPARE(help->windowTitle(), QStringLiteral("Pagelorn Professional - Help"));
    QVERIFY(help->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(help->browser());
    QTRY_COMPARE_WITH_TIMEOUT(help->browser()->title(), QStringLiteral("Pagelorn Help"), 30000);
    QCOMPARE(help->browser()->url(), QUrl::fromLocalFile(THelpfile1::helpFile()));

    doc->menuAction(QStringLiteral("HelpContent"))->trigger();
    QCOMPARE(helpWindows().size(), 2);
    help->close();
    QTRY_COMPARE(helpWindows().size(), 1);
}

void HelpWindowTest::missingHelpFileIsReported()
{
    QTemporaryDir empty;
    const QByteArray saved = qgetenv("PAGELORN_DATA_DIR");
    qputenv("PAGELORN_DATA_DIR", empty.path().toLocal8Bit());
    TFrameForm frame;
    frame.show();
    TEditForm *doc = frame.start1();
    for (THelpfile1 *h : helpWindows())
        h->close();
    QString text;
    answerMessageBox(QMessageBox::Ok, &text);
    doc->menuAction(QStringLiteral("HelpContent"))->trigger();
    qputenv("PAGELORN_DATA_DIR", saved);
    QCOMPARE(text, QStringLiteral("Help file not found"));
    QTRY_COMPARE(helpWindows().size(), 1);
    QVERIFY(!helpWindows().first()->browser());
}

PAGELORN_GUI_TEST_MAIN(HelpWindowTest)
#include "test_help_window.moc"
