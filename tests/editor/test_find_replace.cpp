#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "editor/find_dialogs.h"
#include "editor/find_replace.h"
#include "frame_fixture.h"
#include "gui_helpers.h"
#include "gui_test_main.h"
#include "shell/frame_form.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace pagelorn_test;

namespace {

// Runs action and answers a message box it opens; returns the box's text
// (empty when none came). The watcher ends with the action, so it can never
// answer a box that belongs to a later step.
QString boxDuring(const std::function<void()> &action, QString *caption = nullptr)
{
    QString text;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            text = box->text();
            if (caption)
                *caption = box->windowTitle();
            box->button(QMessageBox::Ok)->click();
        }
    });
    timer.start();
    action();
    return text;
}

} // namespace

class TestFindReplace : public QObject, private FrameFixture
{
    Q_OBJECT

private:
    FindReplace *findReplace() const { return FindReplace::of(m_doc); }

    void setText(const QByteArray &text) { editor()->setBytes(text); }

    // Presses the find dialog's button, answering a "not found" box if one comes.
    QString pressFindNext(TFindDialog *dlg)
    {
        return boxDuring([dlg] { dlg->findNextButton()->click(); });
    }

    QString pressF3()
    {
        return boxDuring([this] { m_doc->menuAction(QStringLiteral("FindNext"))->trigger(); });
    }

private Q_SLOTS:
    void init()
    {
        openFrame();
        QVERIFY(findReplace());
    }

    void cleanup() { closeFrame(); }

    void prefill_data()
    {
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("expected");
        QTest::newRow("caret in a word") << 8 << 0 << QStringLiteral("bravo");
        QTest::newRow("short selection") << 0 << 5 << QStringLiteral("alpha");
        QTest::newRow("backward selection") << 5 << -5 << QStringLiteral("alpha");
        QTest::newRow("63 characters")
            << 0 << 63 << QString(63, 'x').prepend("alpha bravo ").left(63);
        QTest::newRow("64 characters keep the old text") << 0 << 64 << QStringLiteral("previous");
    }

    void prefill()
    {
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, expected);
        setText("alpha bravo " + QByteArray(100, 'x'));
        TFindDialog *dlg = findReplace()->findDialog();
        dlg->setFindText(QStringLiteral("previous"));
        editor()->setSelection(selStart, selLength);
        m_doc->menuAction(QStringLiteral("Find"))->trigger();
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->findText(), expected);
    }

    void findDownUpAndNoWrap()
    {
        QAction *f3 = m_doc->menuAction(QStringLiteral("FindNext"));
        QVERIFY2(!f3->isEnabled(), "Find Next waits for a first search");
        setText("one two One\r\nthree one");
        editor()->setSelection(0, 0);
        m_doc->menuAction(QStringLiteral("Find"))->trigger();
        TFindDialog *dlg = findReplace()->findDialog();
        QCOMPARE(dlg->findText(), QStringLiteral("one"));

        QCOMPARE(pressFindNext(dlg), QString());
        QVERIFY2(!dlg->isVisible(), "the dialog closes after a search");
        QVERIFY(f3->isEnabled());
        QCOMPARE(editor()->selStart(), 0);
        QCOMPARE(editor()->selLength(), 3);
        QCOMPARE(pressF3(), QString());
        // without match case "One" is found
        QCOMPARE(editor()->selStart(), 8);
        QCOMPARE(pressF3(), QString());
        QCOMPARE(editor()->selStart(), 19);
        // going down the caret ends after the match
        QCOMPARE(editor()->caretOffset(), 22);
        QCOMPARE(pressF3(), QStringLiteral("Search string not found!"));
        // a failed search keeps the selection
        QCOMPARE(editor()->selStart(), 19);

        dlg->upButton()->setChecked(true);
        dlg->matchCaseBox()->setChecked(true);
        QCOMPARE(pressF3(), QString());
        // match case skips "One"
        QCOMPARE(editor()->selStart(), 0);
        // going up the caret stands at the match's start
        QCOMPARE(editor()->caretOffset(), 0);
        QCOMPARE(pressF3(), QStringLiteral("Search string not found!"));
    }

    void notFoundBoxHasTheCaption()
    {
        setText("abc");
        m_doc->menuAction(QStringLiteral("Find"))->trigger();
        TFindDialog *dlg = findReplace()->findDialog();
        dlg->setFindText(QStringLiteral("zzz"));
        QString caption;
        QCOMPARE(boxDuring([dlg] { dlg->findNextButton()->click(); }, &caption),
                 QStringLiteral("Search string not found!"));
        QCOMPARE(caption, QStringLiteral("Pagelorn"));
    }

    void wholeWordUsesTheEditorSeparators()
    {
        setText("concat <cat> cat;");
        editor()->setSelection(0, 0);
        TFindDialog *dlg = findReplace()->findDialog();
        dlg->setFindText(QStringLiteral("cat"));
        dlg->wholeWordBox()->setChecked(true);
        QCOMPARE(pressFindNext(dlg), QString());
        QCOMPARE(editor()->selStart(), 13);
    }

    void replaceNextFollowsTheSwitchesAndMovesOn()
    {
        setText("Ab ab ab");
        editor()->setSelection(0, 0);
        m_doc->menuAction(QStringLiteral("Replace"))->trigger();
        TReplaceDialog *dlg = findReplace()->replaceDialog();
        QVERIFY(dlg->isVisible());
        dlg->findEdit()->setText(QStringLiteral("ab"));
        dlg->replaceEdit()->setText(QStringLiteral("[ab]"));
        dlg->matchCaseBox()->setChecked(true);
        dlg->replaceButton()->click();
        QCOMPARE(editor()->plainText(), QStringLiteral("Ab [ab] ab"));
        // The replacement holds the find text: the next press must not
        // replace it again.
        dlg->replaceButton()->click();
        QCOMPARE(editor()->plainText(), QStringLiteral("Ab [ab] [ab]"));
        QVERIFY(dlg->isVisible());

        QCOMPARE(boxDuring([dlg] { dlg->replaceButton()->click(); }),
                 QStringLiteral("Could not find \"ab\""));
        QCOMPARE(editor()->plainText(), QStringLiteral("Ab [ab] [ab]"));
    }

    void replaceAllIsOneUndoStepAndCounts()
    {
        setText("cat concat cat\r\ncat");
        editor()->setSelection(10, 0);
        TReplaceDialog *dlg = findReplace()->replaceDialog();
        dlg->findEdit()->setText(QStringLiteral("cat"));
        dlg->replaceEdit()->setText(QStringLiteral("dog"));
        dlg->wholeWordBox()->setChecked(true);
        dlg->replaceAllButton()->click();
        QCOMPARE(editor()->plainText(), QStringLiteral("dog concat dog\r\ndog"));
        QCOMPARE(dlg->status(), QStringLiteral("3 occurrences replaced"));
        editor()->undo();
        QCOMPARE(editor()->plainText(), QStringLiteral("cat concat cat\r\ncat"));

        dlg->findEdit()->setText(QStringLiteral("bird"));
        QCOMPARE(boxDuring([dlg] { dlg->replaceAllButton()->click(); }),
                 QStringLiteral("Could not find \"bird\""));
    }

    void regularExpressionReplaceInAUtf8Document()
    {
        setText("x=1; \xc3\xa9=22; \xf0\x9f\x98\x80=333;");
        TReplaceDialog *dlg = findReplace()->replaceDialog();
        QVERIFY(!dlg->regularExpressionBox()->isChecked());
        dlg->regularExpressionBox()->setChecked(true);
        dlg->findEdit()->setText(QStringLiteral("(\\S+)=(\\d+)"));
        dlg->replaceEdit()->setText(QStringLiteral("\\2=\\1"));
        dlg->replaceAllButton()->click();
        QCOMPARE(editor()->bytes(), QByteArray("1=x; 22=\xc3\xa9; 333=\xf0\x9f\x98\x80;"));

        dlg->findEdit()->setText(QStringLiteral("(unclosed"));
        const QString box = boxDuring([dlg] { dlg->replaceAllButton()->click(); });
        QVERIFY2(box.startsWith(QLatin1String("Invalid regular expression")), qPrintable(box));
    }
};

PAGELORN_GUI_TEST_MAIN(TestFindReplace)
#include "test_find_replace.moc"
