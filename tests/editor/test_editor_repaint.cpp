#include "editor/editor_control.h"
#include "gui_test_main.h"

#include <QElapsedTimer>
#include <QScrollBar>

// What the editor paints after a key: the lines the key changed, not the
// whole view again.
class TestEditorRepaint : public QObject
{
    Q_OBJECT
private:
    // Every rectangle of the regions the viewport is asked to paint.
    struct PaintLog : QObject
    {
        QList<QRect> rects;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                for (const QRect &r : static_cast<QPaintEvent *>(e)->region())
                    rects << r;
            return false;
        }
    };

    // Lines of tags and text, each far wider than the view.
    static QByteArray taggedPage(int lines, int lineBytes)
    {
        const QByteArray unit = "<A HREF=\"page.htm\">the word</A> and text ";
        QByteArray line;
        while (line.size() < lineBytes)
            line += unit;
        QByteArray page;
        for (int i = 0; i < lines; ++i)
            page += line + "\n";
        return page;
    }

private Q_SLOTS:
    // A key that makes the widest line wider grows the horizontal scroll
    // range shortly after it is painted; that must not paint the view again.
    void typingInALongLineRepaintsOnlyThatLine()
    {
        EditorControl ed;
        ed.resize(700, 400);
        ed.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ed));
        ed.setBytes(taggedPage(5, 200000));
        ed.setWordWrapOn(false);
        ed.SendScintilla(QsciScintilla::SCI_SETCARETPERIOD, 0L);
        ed.setFocus();
        // The caret near the start of the middle of five lines: the lines
        // around it are on screen too.
        const long line = 2;
        const long start = ed.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);
        const long at = start + 40;
        ed.SendScintilla(QsciScintilla::SCI_GOTOPOS, at);
        ed.SendScintilla(QsciScintilla::SCI_SETFIRSTVISIBLELINE, 0L);
        QScrollBar *bar = ed.horizontalScrollBar();
        // The scroll range starts narrow and grows to the widest line
        // painted; the keys typed widen the line past it. The caret stays
        // in view without scrolling sideways.
        ed.SendScintilla(QsciScintilla::SCI_SETSCROLLWIDTH, 1L);
        QSignalSpy widened(bar, &QScrollBar::rangeChanged);
        ed.viewport()->repaint();
        QVERIFY(widened.wait(2000));
        // The scroll bar shown made the view shorter: paint it all once more.
        QCoreApplication::sendPostedEvents();
        ed.viewport()->repaint();
        QCoreApplication::processEvents();
        const int lineHeight = int(ed.SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, line));
        const int lineTop = int(ed.SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, at));
        QVERIFY(lineTop > 0 && lineTop + 2 * lineHeight < ed.viewport()->height());

        PaintLog log;
        ed.viewport()->installEventFilter(&log);
        for (const char *key : {"<", "x", " "}) {
            log.rects.clear();
            QSignalSpy rangeGrew(bar, &QScrollBar::rangeChanged);
            QTest::keyClicks(&ed, QString::fromLatin1(key));
            QElapsedTimer waited;
            waited.start();
            while (log.rects.isEmpty() && waited.elapsed() < 5000)
                QCoreApplication::processEvents();
            QVERIFY(!log.rects.isEmpty());
            // The line grew wider than any seen before: the scroll range
            // follows on the next turn of the event loop after the paint,
            // not some time later, so the screen settles with the key.
            QCoreApplication::processEvents();
            QCOMPARE(rangeGrew.count(), 1);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            for (const QRect &r : std::as_const(log.rects)) {
                QVERIFY2(r.top() >= lineTop - 1 && r.bottom() <= lineTop + lineHeight + 1,
                         qPrintable(QStringLiteral("key %1 painted %2,%3 %4x%5 (line at %6)")
                                        .arg(QLatin1String(key))
                                        .arg(r.x())
                                        .arg(r.y())
                                        .arg(r.width())
                                        .arg(r.height())
                                        .arg(lineTop)));
            }
        }
        ed.viewport()->removeEventFilter(&log);
        QVERIFY(ed.bytes().contains("<x "));
    }

    // The caret blinking in a long wrapped line redraws where it stands, not
    // every subline of the line after it.
    void caretBlinkInAWrappedLineRepaintsItsSubline()
    {
        EditorControl ed;
        ed.resize(700, 400);
        ed.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ed));
        ed.setBytes(taggedPage(1, 200000));
        ed.setWordWrapOn(true);
        ed.setFocus();
        ed.viewport()->repaint();
        // The caret a few sublines down, as a click there leaves it.
        const int lineHeight = int(ed.SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, 0L));
        const long at = ed.SendScintilla(QsciScintilla::SCI_POSITIONFROMPOINT, 300UL,
                                         long(5 * lineHeight + lineHeight / 2));
        ed.SendScintilla(QsciScintilla::SCI_SETEMPTYSELECTION, at);
        ed.viewport()->repaint();
        QCoreApplication::processEvents();
        const int caretTop = int(ed.SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, at));
        QVERIFY(caretTop >= 2 * lineHeight && caretTop + 3 * lineHeight < ed.viewport()->height());

        // Whatever showing the text left to paint is painted first.
        QCoreApplication::sendPostedEvents();
        ed.viewport()->repaint();
        QCoreApplication::processEvents();
        PaintLog log;
        ed.viewport()->installEventFilter(&log);
        ed.SendScintilla(QsciScintilla::SCI_SETCARETPERIOD, 20L);
        QTRY_VERIFY(log.rects.size() >= 4);
        ed.viewport()->removeEventFilter(&log);
        for (const QRect &r : std::as_const(log.rects))
            QVERIFY2(r.top() >= caretTop - lineHeight - 1 &&
                         r.bottom() <= caretTop + lineHeight + 1,
                     qPrintable(QStringLiteral("painted %1,%2 %3x%4 (caret at %5)")
                                    .arg(r.x())
                                    .arg(r.y())
                                    .arg(r.width())
                                    .arg(r.height())
                                    .arg(caretTop)));
    }
};

PAGELORN_GUI_TEST_MAIN(TestEditorRepaint)
#include "test_editor_repaint.moc"
