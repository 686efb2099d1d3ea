#include "editor/editor_control.h"
#include "gui_test_main.h"

#include <QScreen>
#include <QScrollBar>

#include <random>

// After an edit the editor lays a line out again only from the style run
// holding the change, keeps the unchanged end of the old layout, moved, and
// wraps again from the last subline the change cannot touch. Whatever the
// edits, every character must stand exactly where laying the whole text out
// afresh puts it. (Glyph advances are multiples of 1/64 pixel, so below 2^18
// pixels the sums are exact and the comparison can be too.)
class TestEditorLayout : public QObject
{
    Q_OBJECT
private:
    // Styles the whole text and paints, so the layout is made and kept.
    static void settle(EditorControl &ed)
    {
        ed.SendScintilla(QsciScintilla::SCI_COLOURISE, 0L, -1L);
        ed.viewport()->repaint();
        QCoreApplication::processEvents();
    }

    static void open(EditorControl &ed, const QByteArray &bytes, bool wrap)
    {
        ed.resize(700, 500);
        ed.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ed));
        ed.setBytes(bytes);
        ed.setWordWrapOn(wrap);
        settle(ed);
    }

    // Where each position of the text stands, from the top left of the text.
    static QList<QPoint> places(EditorControl &ed)
    {
        ed.SendScintilla(QsciScintilla::SCI_SETFIRSTVISIBLELINE, 0L);
        ed.SendScintilla(QsciScintilla::SCI_SETXOFFSET, 0L);
        const long length = ed.SendScintilla(QsciScintilla::SCI_GETLENGTH);
        QList<QPoint> out;
        out.reserve(length + 1);
        for (long pos = 0; pos <= length; ++pos)
            out << QPoint(int(ed.SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, pos)),
                          int(ed.SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, pos)));
        return out;
    }

    // The first position placed otherwise than in a fresh editor holding the
    // same text, or -1.
    static long firstMisplaced(EditorControl &ed, bool wrap)
    {
        const QList<QPoint> got = places(ed);
        EditorControl fresh;
        open(fresh, ed.bytes(), wrap);
        const QList<QPoint> want = places(fresh);
        if (got.size() != want.size())
            return 0;
        for (long i = 0; i < got.size(); ++i) {
            if (got[i] != want[i]) {
                qWarning("position %ld at (%d,%d), afresh (%d,%d)", i, got[i].x(), got[i].y(),
                         want[i].x(), want[i].y());
                return i;
            }
        }
        return -1;
    }

    // A long line of tags with attributes, text runs long enough to be
    // measured in pieces, and a tab near its start, between short lines.
    // The text is made of pairs the font kerns, so a run measured in other
    // pieces than a fresh layout measures it in shows: long runs are cut
    // into pieces before a full stop, between 'y' and '.'.
    static QByteArray page()
    {
        QByteArray line = "<P>\tstart ";
        for (int i = 0; line.size() < 20000; ++i) {
            line += "<A HREF=\"p" + QByteArray::number(i) + ".htm\">ToTo</A> ToToTo <B>ToTo</B> ";
            if (i % 50 == 0)
                line += QByteArray("Ty.").repeated(134) + ' ' + QByteArray("To").repeated(15) + ' ';
        }
        return "<HTML>\r\n<BODY>\r\n" + line + "</P>\r\n</BODY>\r\n</HTML>\r\n";
    }

    // One long line of text without tags: a single run of one style, cut
    // into pieces at blanks and full stops. With multi-byte letters the
    // pieces are cut in bytes, and a tab before or after the edits moves
    // what follows it.
    static QByteArray plainLine(bool multiByte, const QByteArray &beforeTab,
                                const QByteArray &afterTab)
    {
        const QByteArray words = multiByte ? QByteArray("To Å¼Ã³Åw Ty. â¬ ToToÃ© ")
                                           : QByteArray("To Ty. ToTo ToToTo. ");
        QByteArray line = beforeTab;
        for (int i = 0; line.size() < 30000; ++i) {
            line += words;
            if (i % 40 == 0)
                line += QByteArray("Ty.").repeated(60) + ' ';
        }
        return "<HTML>\r\n" + line + afterTab + "end\r\n</HTML>\r\n";
    }

    // The text area as the screen shows it (the scroll bars follow how far
    // the view has been scrolled before, not the text).
    static QImage shownText(EditorControl &ed)
    {
        const QRect area = ed.viewport()->geometry();
        return ed.screen()
            ->grabWindow(ed.winId(), area.x(), area.y(), area.width(), area.height())
            .toImage();
    }

    // What a window newly showing bytes shows with the caret at pos and the
    // view scrolled as it is now in ed.
    static QImage shownLike(EditorControl &ed, const QByteArray &bytes, long pos, bool wrap)
    {
        EditorControl fresh;
        open(fresh, bytes, wrap);
        fresh.SendScintilla(QsciScintilla::SCI_SETCARETSTYLE, QsciScintilla::CARETSTYLE_INVISIBLE);
        fresh.SendScintilla(QsciScintilla::SCI_GOTOPOS, pos);
        fresh.SendScintilla(QsciScintilla::SCI_SETFIRSTVISIBLELINE,
                            ed.SendScintilla(QsciScintilla::SCI_GETFIRSTVISIBLELINE));
        fresh.SendScintilla(QsciScintilla::SCI_SETXOFFSET,
                            ed.SendScintilla(QsciScintilla::SCI_GETXOFFSET));
        fresh.viewport()->repaint();
        QCoreApplication::processEvents();
        return shownText(fresh);
    }

private Q_SLOTS:
    void aLongRunEditedAnywhereLooksLaidOutAfresh_data()
    {
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<QByteArray>("text");
        for (const bool wrap : {false, true}) {
            const char *how = wrap ? "wrapped" : "one line";
            QTest::addRow("%s, plain", how) << wrap << plainLine(false, {}, {});
            QTest::addRow("%s, multi-byte, tab before", how) << wrap << plainLine(true, "\t", {});
            QTest::addRow("%s, multi-byte, tab after", how) << wrap << plainLine(true, {}, "\t");
        }
    }

    void aLongRunEditedAnywhereLooksLaidOutAfresh()
    {
        QFETCH(bool, wrap);
        QFETCH(QByteArray, text);
        EditorControl ed;
        open(ed, text, wrap);
        // Only the focused window shows its caret.
        ed.SendScintilla(QsciScintilla::SCI_SETCARETSTYLE, QsciScintilla::CARETSTYLE_INVISIBLE);
        const long lineStart = ed.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, 1L);
        const long lineEnd = ed.SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, 1L);
        const QString typed[] = {QStringLiteral("x"), QStringLiteral(" "),
                                 QString::fromUtf8("\xc3\xa9"), QStringLiteral("Ty."),
                                 QStringLiteral("ToTo ToTo")};
        // The start, the middle, the end, and a blank's width before the
        // end, as a user adds words to the line.
        for (const long at : {lineStart + 2, (lineStart + lineEnd) / 2, lineEnd - 3, lineEnd - 1}) {
            long pos = ed.SendScintilla(QsciScintilla::SCI_POSITIONAFTER,
                                        ed.SendScintilla(QsciScintilla::SCI_POSITIONBEFORE, at));
            ed.SendScintilla(QsciScintilla::SCI_GOTOPOS, pos);
            for (int edit = 0; edit < 7; ++edit) {
                if (edit == 3 || edit == 6)
                    QTest::keyClick(&ed, Qt::Key_Backspace);
                else if (edit % 5 == 2)
                    QTest::sendKeyEvent(QTest::Click, &ed, Qt::Key_Eacute, typed[2],
                                        Qt::NoModifier);
                else
                    QTest::keyClicks(&ed, typed[edit % 5]);
                QCoreApplication::processEvents();
                pos = ed.SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
                const QImage got = shownText(ed);
                QCOMPARE(got, shownLike(ed, ed.bytes(), pos, wrap));
                QCOMPARE(firstMisplaced(ed, wrap), -1);
                ed.SendScintilla(QsciScintilla::SCI_GOTOPOS, pos);
            }
        }
    }

    void editsKeepEveryCharacterInPlace_data()
    {
        QTest::addColumn<bool>("wrap");
        QTest::newRow("one long line") << false;
        QTest::newRow("wrapped") << true;
    }

    void editsKeepEveryCharacterInPlace()
    {
        QFETCH(bool, wrap);
        EditorControl ed;
        open(ed, page(), wrap);
        const long lineStart = ed.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, 2L);
        const long lineEnd = ed.SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, 2L);

        // Typing at the end of the long line, as a user adds to it.
        ed.setSelection(lineEnd - 4, 0);
        for (const char *keys : {"x", "y", " <I>z", "\""}) {
            QTest::keyClicks(&ed, QString::fromLatin1(keys));
            QCoreApplication::processEvents();
            QCOMPARE(firstMisplaced(ed, wrap), -1);
        }

        // Then edits all over it, typed as a user would: quotes and angle
        // brackets restyle the rest of the line, letters and blanks only
        // their run, tabs move what follows to the next stop, Backspace and
        // Delete shorten, Return splits the line and Delete joins it again.
        std::mt19937 rng(7);
        const QString keys = QStringLiteral("\"<>x \tab");
        for (int edit = 0; edit < 30; ++edit) {
            const long end = ed.SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, 2L);
            const long at = std::uniform_int_distribution<long>(lineStart + 1, end - 1)(rng);
            ed.setSelection(at, 0);
            switch (edit % 6) {
            case 2:
                QTest::keyClick(&ed, Qt::Key_Backspace);
                break;
            case 4:
                QTest::keyClick(&ed, Qt::Key_Delete);
                break;
            case 5:
                // A split, checked as it stands, then joined again.
                QTest::keyClick(&ed, Qt::Key_Return);
                QCoreApplication::processEvents();
                QCOMPARE(firstMisplaced(ed, wrap), -1);
                QTest::keyClick(&ed, Qt::Key_Backspace);
                break;
            default:
                QTest::keyClicks(&ed, QString(keys.at(std::uniform_int_distribution<int>(
                                          0, int(keys.size()) - 1)(rng))));
            }
            QCoreApplication::processEvents();
            QCOMPARE(firstMisplaced(ed, wrap), -1);
        }

        // A paste of a long plain run into the middle, then typing inside it.
        ed.setSelection((lineStart + lineEnd) / 2, 0);
        ed.insertAtCaret(QString(700, QLatin1Char('m')));
        QCoreApplication::processEvents();
        QCOMPARE(firstMisplaced(ed, wrap), -1);
        ed.setSelection((lineStart + lineEnd) / 2 + 350, 0);
        QTest::keyClicks(&ed, QStringLiteral("n o"));
        QCoreApplication::processEvents();
        QCOMPARE(firstMisplaced(ed, wrap), -1);
    }

    // Only the sublines from the change on are painted again after an edit
    // in a wrapped line: what the screen shows must be what painting the
    // whole window shows.
    void theScreenShowsWhatAFullPaintShows()
    {
        EditorControl ed;
        open(ed, page(), true);
        ed.SendScintilla(QsciScintilla::SCI_SETCARETPERIOD, 0L);
        QScreen *screen = ed.screen();
        const auto shown = [&] {
            QCoreApplication::processEvents();
            return screen->grabWindow(ed.winId()).toImage();
        };
        const long lineEnd = ed.SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, 2L);
        for (const long at : {lineEnd - 6, lineEnd - 3000, lineEnd - 200}) {
            ed.setSelection(at, 0);
            QCoreApplication::processEvents();
            for (const char *keys : {"x", " ", "\"", "<", "ToTo"}) {
                QTest::keyClicks(&ed, QString::fromLatin1(keys));
                const QImage afterEdit = shown();
                ed.viewport()->update();
                QCOMPARE(afterEdit, shown());
            }
            QTest::keyClick(&ed, Qt::Key_Backspace);
            const QImage afterEdit = shown();
            ed.viewport()->update();
            QCOMPARE(afterEdit, shown());
        }
    }

    // A long wrapped line joined to the short line before it, with the view
    // scrolled down into it: until the line is wrapped again the scroll
    // range must not count it as the short line, or the scroll bar goes
    // and the view is pulled up to the top, away from the caret.
    void joiningALongLineKeepsTheViewOnIt()
    {
        EditorControl ed;
        open(ed, page(), true);
        const long lineStart = ed.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, 2L);
        const long lineEnd = ed.SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, 2L);
        ed.SendScintilla(QsciScintilla::SCI_GOTOPOS, lineEnd);
        QCoreApplication::processEvents();
        const long top = ed.SendScintilla(QsciScintilla::SCI_GETFIRSTVISIBLELINE);
        QVERIFY(top > 100);

        // The line break before it goes, the caret staying at its end.
        ed.SendScintilla(QsciScintilla::SCI_DELETERANGE, lineStart - 2, 2L);
        QCoreApplication::processEvents();
        QVERIFY(ed.verticalScrollBar()->isVisible());
        QVERIFY(ed.SendScintilla(QsciScintilla::SCI_GETFIRSTVISIBLELINE) > 100);
        const long caretY = ed.SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL,
                                             ed.SendScintilla(QsciScintilla::SCI_GETCURRENTPOS));
        QVERIFY(caretY >= 0 && caretY < ed.viewport()->height());
        QCOMPARE(firstMisplaced(ed, true), -1);
    }

    void aWiderWindowWrapsTheEditedLineAfresh()
    {
        EditorControl ed;
        open(ed, page(), true);
        const long lineEnd = ed.SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, 2L);
        ed.setSelection(lineEnd - 10, 0);
        QTest::keyClicks(&ed, QStringLiteral("abc"));
        QCoreApplication::processEvents();
        ed.resize(900, 500);
        QCoreApplication::processEvents();
        QTest::keyClicks(&ed, QStringLiteral("d"));
        QCoreApplication::processEvents();
        const QList<QPoint> got = places(ed);
        EditorControl fresh;
        open(fresh, ed.bytes(), true);
        fresh.resize(900, 500);
        QCoreApplication::processEvents();
        settle(fresh);
        QCOMPARE(got, places(fresh));
    }
};

PAGELORN_GUI_TEST_MAIN(TestEditorLayout)
#include "test_editor_layout.moc"
