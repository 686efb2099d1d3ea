#include "editor/editor_control.h"
#include "editor/html_styler.h"
#include "gui_test_main.h"

#include <QClipboard>
#include <QGuiApplication>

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

    // A key in a long line restyles from shortly before it to where the
    // styling is back in step, not the rest of the line: a style planted far
    // past the key (as no styling would give it) is still there after the
    // key is typed and shown. Typed, pasted and with a line break before it,
    // in the last line and in one followed by others.
    void aKeyInALongLineRestylesOnlyAroundIt_data()
    {
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QString>("typed");
        QTest::newRow("last line, typed") << QByteArray() << QStringLiteral("x");
        QTest::newRow("last line, pasted") << QByteArray() << QStringLiteral("paste");
        QTest::newRow("line break typed") << QByteArray() << QStringLiteral("\r");
        QTest::newRow("lines after, typed") << QByteArray("\r\n</P>\r\n") << QStringLiteral("x");
        QTest::newRow("lines after, pasted") << QByteArray("\r\n</P>\r\n") << QStringLiteral("paste");
    }

    void aKeyInALongLineRestylesOnlyAroundIt()
    {
        QFETCH(QByteArray, after);
        QFETCH(QString, typed);
        EditorControl ed;
        ed.resize(600, 400);
        ed.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ed));
        // The window held text before, as when a file is opened into it.
        ed.setBytes("<P>\r\nold\r\n");
        ed.setBytes(longLine(64 * 1024) + after);
        styleToEnd(ed);
        const long length = ed.SendScintilla(QsciScintilla::SCI_GETLENGTH);
        const long planted = 40 * 1024;
        const long wrong = ed.SendScintilla(QsciScintilla::SCI_GETSTYLEAT, planted) ==
                                   HtmlStyler::Comment
                               ? HtmlStyler::Quoted
                               : HtmlStyler::Comment;
        ed.SendScintilla(QsciScintilla::SCI_STARTSTYLING, planted);
        ed.SendScintilla(QsciScintilla::SCI_SETSTYLING, 1L, wrong);
        ed.SendScintilla(QsciScintilla::SCI_STARTSTYLING, length);

        ed.setSelection(20, 0);
        if (typed == QLatin1String("paste")) {
            QGuiApplication::clipboard()->setText(QStringLiteral("<B>b</B>"));
            QTest::keyClick(&ed, Qt::Key_V, Qt::ControlModifier);
        } else if (typed == QLatin1String("\r")) {
            QTest::keyClick(&ed, Qt::Key_Return);
        } else {
            QTest::keyClicks(&ed, typed);
        }
        ed.viewport()->repaint();
        QCoreApplication::processEvents();
        const long moved = planted + ed.SendScintilla(QsciScintilla::SCI_GETLENGTH) - length;
        QCOMPARE(ed.SendScintilla(QsciScintilla::SCI_GETSTYLEAT, moved), wrong);
        QCOMPARE(firstWrongStyle(ed, moved), -1);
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
