// Opening a 10 MB page and typing in it: prints the time until the document is
// shown highlighted and the window answers input, and the cost of a keystroke
// near the end of the large document against the same in a 10 KB one.
#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "shell/frame_form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

QByteArray generatePage(qsizetype size)
{
    QByteArray out = "<HTML>\r\n<HEAD><TITLE>Bench</TITLE></HEAD>\r\n<BODY>\r\n";
    int i = 0;
    while (out.size() < size) {
        out += "<DIV CLASS=\"row\"><A HREF=\"page" + QByteArray::number(i) +
               ".htm\">Link number " + QByteArray::number(i) +
               "</A> some text <!-- note --> <B>bold</B></DIV>\r\n";
        if (++i % 20000 == 0) // a few very long lines
            out += "<P>" + QByteArray(120000, 'x') + "</P>\r\n";
    }
    out += "</BODY>\r\n</HTML>\r\n";
    return out;
}

// Lets every queued event run, then checks the window answers a posted event.
double settleMs(QElapsedTimer &t)
{
    QCoreApplication::processEvents();
    bool answered = false;
    QTimer::singleShot(0, [&answered] { answered = true; });
    while (!answered)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return double(t.nsecsElapsed()) / 1e6;
}

double keystrokeUs(TEditForm *doc, int keys)
{
    EditorControl *ed = doc->editor();
    ed->setSelection(ed->characterCount() - 20, 0);
    ed->viewport()->repaint();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < keys; ++i) {
        QTest::keyClick(ed, Qt::Key_A);
        ed->viewport()->repaint(); // restyle and paint as the user would see it
    }
    return double(t.nsecsElapsed()) / 1e3 / keys;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.htm"));
    const QString small = dir.filePath(QStringLiteral("small.htm"));
    {
        QFile f(big);
        f.open(QIODevice::WriteOnly);
        f.write(generatePage(10 << 20));
        QFile g(small);
        g.open(QIODevice::WriteOnly);
        g.write(generatePage(10 << 10));
    }
    TFrameForm frame;
    frame.resize(1200, 800);
    frame.show();
    QCoreApplication::processEvents();

    QElapsedTimer t;
    t.start();
    TEditForm *bigDoc = frame.openFile(big);
    bigDoc->editor()->viewport()->repaint();

    const double openMs = settleMs(t);

    // Jump to the end: everything before it is styled once.
    t.restart();
    bigDoc->editor()->setSelection(bigDoc->editor()->characterCount(), 0);
    bigDoc->editor()->viewport()->repaint();
    const double endMs = settleMs(t);

    const int keys = 200;
    const double bigKey = keystrokeUs(bigDoc, keys);
    TEditForm *smallDoc = frame.openFile(small);
    smallDoc->editor()->viewport()->repaint();
    const double smallKey = keystrokeUs(smallDoc, keys);

    std::printf("open 10 MB until shown highlighted and answering: %.0f ms\n", openMs);
    std::printf("jump to the end of 10 MB (styles all before it):  %.0f ms\n", endMs);
    std::printf("keystroke near the end of 10 MB: %.0f us\n", bigKey);
    std::printf("keystroke near the end of 10 KB: %.0f us\n", smallKey);
    std::printf("keystroke ratio 10 MB / 10 KB: %.2f (goal <= 2)\n", bigKey / smallKey);
    for (TEditForm *d : frame.documents())
        d->editor()->clearModified();
    return 0;
}
