#include "editor/editor_control.h"
#include "editor/html_styler.h"
#include "gui_test_main.h"

#include <algorithm>
#include <random>

// The editor styles lazily: only what is shown, from the last place whose
// state it knows (a line start, or a restart point inside a long line), and
// far jumps are coloured in idle time. Whatever the path, the colours must end
// up those of styling the whole text at once.
class TestEditorStyling : public QObject
{
    Q_OBJECT
private:
    // Styles everything not yet styled, the way a paint far down would ask.
    static void styleToEnd(EditorControl &ed)
    {
        const long length = ed.SendScintilla(QsciScintilla::SCI_GETLENGTH);
        ed.SendScintilla(QsciScintilla::SCI_COLOURISE, length, -1L);
    }

    // Offset of the first byte whose style differs from styling the whole
    // text, or -1.
    static qsizetype firstWrongStyle(EditorControl &ed, qsizetype upTo = -1)
    {
        const QByteArray text = ed.bytes();
        const HtmlStyler::Result expected =
            HtmlStyler::style(text.constData(), text.size(), HtmlStyler::NoSpan);
        const qsizetype end = upTo < 0 ? text.size() : upTo;
        for (qsizetype i = 0; i < end; ++i) {
            if (ed.SendScintilla(QsciScintilla::SCI_GETSTYLEAT, long(i)) != expected.styles[i])
                return i;
        }
        return -1;
    }

    static QByteArray longLine(int bytes)
    {
        QByteArray line;
        while (line.size() < bytes)
            line += "<A HREF=\"x\">w</A> <SCRIPT>{s}</SCRIPT> <!-- c --> t ";
        return line;
    }

private Q_SLOTS:
    void editsInALongLineRestyleLikeAWholeRestyle()
    {
        EditorControl ed;
        ed.resize(600, 400);
        ed.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ed));
        ed.setBytes("<P>\r\n" + longLine(64 * 1024) + "\r\n</P>\r\n");
        styleToEnd(ed);
        QCOMPARE(firstWrongStyle(ed), -1);

        // Edits all over the line, many of them right beside the places where
        // styling starts again, typed as a user would.
        std::mt19937 rng(12);
        const QString keys = QStringLiteral("\"<>/-!{}x");
        for (int edit = 0; edit < 40; ++edit) {
            const qsizetype length = ed.characterCount();
            const qsizetype base = std::uniform_int_distribution<qsizetype>(1, 15)(rng) * 4096;
            const qsizetype at = std::clamp<qsizetype>(
                base + std::uniform_int_distribution<int>(-20, 20)(rng), 0, length - 10);
            ed.setSelection(at, 0);
            if (edit % 3 == 2) {
                QTest::keyClick(&ed, Qt::Key_Backspace);
            } else {
                const QChar c = keys.at(std::uniform_int_distribution<int>(0, 8)(rng));
                QTest::keyClicks(&ed, QString(c));
            }
            QCoreApplication::processEvents();
            styleToEnd(ed);
            QCOMPARE(firstWrongStyle(ed), -1);
        }
    }

    void jumpToTheEndOfALargePageIsColouredInTheEnd()
    {
        EditorControl ed;
        ed.resize(600, 400);
        ed.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ed));
        // A comment opened at the top and closed near the end colours all the
        // lines between; the end can only be right once all before it is done.
        QByteArray page = "<HTML><!-- open\r\n";
        while (page.size() < 3 * 1024 * 1024)
            page += "<P CLASS=\"x\">text</P>\r\n";
        page += "--> <B>\"q\"</B>\r\n</HTML>\r\n";
        ed.setBytes(page);
        QTest::keyClick(&ed, Qt::Key_End, Qt::ControlModifier);
        const long length = ed.SendScintilla(QsciScintilla::SCI_GETLENGTH);
        QCOMPARE(ed.SendScintilla(QsciScintilla::SCI_GETCURRENTPOS), length);
        QTRY_VERIFY_WITH_TIMEOUT(ed.SendScintilla(QsciScintilla::SCI_GETENDSTYLED) >= length,
                                 30000);
        QCOMPARE(firstWrongStyle(ed), -1);
    }
};

PAGELORN_GUI_TEST_MAIN(TestEditorStyling)
#include "test_editor_styling.moc"
