#include "editor/completion/writing_help.h"
#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "editor/find_dialogs.h"
#include "editor/find_replace.h"
#include "editor/spelling/spell_dictionary.h"
#include "editor/spelling/spelling.h"
#include "frame_fixture.h"
#include "gui_test_main.h"
#include "spelling_page.h"

#include <QContextMenuEvent>
#include <QMenu>

using namespace pagelorn_test;

namespace {

struct Mark
{
    long start;
    long length;
    bool operator==(const Mark &o) const { return start == o.start && length == o.length; }
};

QDebug operator<<(QDebug d, const Mark &m)
{
    return d << m.start << m.length;
}

} // namespace

class TestSpelling : public QObject, private FrameFixture
{
    Q_OBJECT

private:
    SpellChecking *spelling() const { return SpellChecking::of(m_doc); }

    QList<Mark> marks() const
    {
        EditorControl *ed = editor();
        const int ind = spelling()->indicator();
        const long length = ed->SendScintilla(QsciScintilla::SCI_GETLENGTH);
        QList<Mark> out;
        for (long p = 0; p < length;) {
            const long end = ed->SendScintilla(QsciScintilla::SCI_INDICATOREND, ind, p);
            if (ed->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, ind, p))
                out.append({p, end - p});
            if (end <= p)
                break;
            p = end;
        }
        return out;
    }

    QStringList markedWords() const
    {
        const QByteArray text = editor()->bytes();
        QStringList out;
        for (const Mark &m : marks())
            out << QString::fromUtf8(text.mid(m.start, m.length));
        return out;
    }

    void load(const QByteArray &page)
    {
        editor()->setBytes(page);
        QTRY_VERIFY(spelling()->isIdle());
    }

    // Right-clicks the editor on a byte position, as the user does.
    QMenu *rightClick(long pos)
    {
        EditorControl *ed = editor();
        const QPoint at(int(ed->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0, pos)) + 2,
                        int(ed->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0, pos)) + 4);
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, ed->viewport()->mapToGlobal(at));
        QApplication::sendEvent(ed->viewport(), &e);
        return m_doc->contextMenu();
    }

    static QAction *entry(QMenu *menu, const QString &name, const QString &text = {})
    {
        for (QAction *a : menu->actions())
            if (a->objectName() == name && (text.isEmpty() || a->text() == text))
                return a;
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A second, tiny dictionary the user installed for themselves.
        const QString dir = qEnvironmentVariable("XDG_CONFIG_HOME") + "/enchant/hunspell";
        QVERIFY(QDir().mkpath(dir));
        QFile aff(dir + "/la_VA.aff");
        QVERIFY(aff.open(QIODevice::WriteOnly));
        aff.write("SET UTF-8\nTRY aeiouverbmlng\n");
        aff.close();
        QFile dic(dir + "/la_VA.dic");
        QVERIFY(dic.open(QIODevice::WriteOnly));
        dic.write("2\nverbum\nlingua\n");
        dic.close();
    }

    void init()
    {
        openFrame();
        QVERIFY(spelling());
    }

    void cleanup() { closeFrame(); }

    void marksOnlyTheMisspeltWordsOfTheReadableText()
    {
        load(Page);
        QCOMPARE(spelling()->language(), QStringLiteral("en_US"));
        const auto at = [](const char *context, int skip) {
            return Mark{long(Page.indexOf(context) + skip), 7};
        };
        const QList<Mark> expected = {at("<title>Speling", 7), at("A mistaek", 2),
                                      at("a speling error", 2), at("\"Mistaek title", 1)};
        QCOMPARE(markedWords().join(u' '),
                 QStringList({"Speling", "mistaek", "speling", "Mistaek"}).join(u' '));
        QCOMPARE(marks(), expected);

        // The tag matching of the same editor marks with an indicator of its
        // own: the caret in a tag leaves the spelling marks as they are.
        const int pair = WritingHelp::of(m_doc)->pairIndicator();
        QVERIFY(pair != spelling()->indicator());
        editor()->setSelection(editor()->plainText().indexOf(QStringLiteral("<title>")) + 2, 0);
        QTRY_VERIFY(editor()->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, pair,
                                            long(Page.indexOf("<title>") + 1)));
        QCOMPARE(marks(), expected);

        // Typing rechecks the line; opening a comment before it unmarks it.
        const qsizetype p = editor()->plainText().indexOf(QStringLiteral("A mistaek"));
        editor()->setSelection(p, 0);
        QTest::keyClicks(editor(), QStringLiteral("Wrng "));
        QTRY_COMPARE(markedWords().join(u' '),
                     QStringList({"Speling", "Wrng", "mistaek", "speling", "Mistaek"}).join(u' '));
        editor()->setSelection(p, 0);
        QTest::keyClicks(editor(), QStringLiteral("<!--"));
        QTRY_COMPARE(markedWords().join(u' '), QStringList({"Speling"}).join(u' '));
    }

    void aSuggestionReplacesTheWordInOneUndoStep()
    {
        load(Page);
        const long pos = long(Page.indexOf("A mistaek") + 4);
        QMenu *menu = rightClick(pos);
        QTRY_VERIFY(menu->isVisible());
        QAction *fix = entry(menu, "SpellSuggestion", "mistake");
        QVERIFY(fix);
        int suggestions = 0;
        for (QAction *a : menu->actions())
            suggestions += a->objectName() == "SpellSuggestion";
        QVERIFY(suggestions <= 8);
        QCOMPARE(menu->actions().first()->objectName(), QStringLiteral("SpellSuggestion"));
        QVERIFY(entry(menu, "SpellAdd"));
        QVERIFY(entry(menu, "SpellIgnore"));
        menu->hide();
        fix->trigger();
        QVERIFY(editor()->plainText().contains("A mistake here"));
        QTRY_COMPARE(markedWords().join(u' '),
                     QStringList({"Speling", "speling", "Mistaek"}).join(u' '));
        editor()->undo();
        QCOMPARE(editor()->bytes(), Page);

        // A right-click elsewhere offers no spelling entries.
        menu = rightClick(long(Page.indexOf("<body>") + 2));
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(!entry(menu, "SpellAdd"));
        menu->hide();
    }

    void languageFromThePageElseTheChosenDefault()
    {
        const QByteArray body = "<body><p>verbum house</p></body>";
        load("<html lang=\"la\">" + body);
        QCOMPARE(spelling()->language(), QStringLiteral("la_VA"));
        QCOMPARE(markedWords().join(u' '), QStringList({"house"}).join(u' '));

        load("<html>" + body);
        QCOMPARE(spelling()->language(), QStringLiteral("en_US"));
        QCOMPARE(markedWords().join(u' '), QStringList({"verbum"}).join(u' '));

        // Tools > Spelling lists the dictionaries; choosing one makes it the
        // default for pages without a language of their own.
        QMenu *menu = m_doc->menuPlaceholder(QStringLiteral("Spelling"));
        QVERIFY(menu);
        Q_EMIT menu->aboutToShow();
        QAction *la = menu->findChild<QAction *>("SpellDictionary_la_VA");
        QVERIFY(la);
        QVERIFY(menu->findChild<QAction *>("SpellDictionary_en_US")->isChecked());
        la->trigger();
        QTRY_COMPARE(spelling()->language(), QStringLiteral("la_VA"));
        QTRY_COMPARE(markedWords().join(u' '), QStringList({"house"}).join(u' '));
        load("<html lang=en-US>" + body);
        QCOMPARE(spelling()->language(), QStringLiteral("en_US"));

        // Turned off, nothing is marked; the choice is kept in the settings.
        Q_EMIT menu->aboutToShow();
        QAction *toggle = menu->findChild<QAction *>("SpellAsYouType");
        QVERIFY(toggle->isChecked());
        toggle->trigger();
        QTRY_COMPARE(marks(), QList<Mark>());
        QVERIFY(!spelling()->isActive());
        closeFrame();
        openFrame();
        QMenu *again = m_doc->menuPlaceholder(QStringLiteral("Spelling"));
        Q_EMIT again->aboutToShow();
        QVERIFY(!again->findChild<QAction *>("SpellAsYouType")->isChecked());
        QVERIFY(again->findChild<QAction *>("SpellDictionary_la_VA")->isChecked());
        again->findChild<QAction *>("SpellAsYouType")->trigger();
        again->findChild<QAction *>("SpellDictionary_en_US")->trigger();
        load(Page);
        QCOMPARE(marks().size(), 4);
    }

    // Replace-all changes lines far from the caret, off screen: a comment
    // opened there hides the misspelt words after it, a word made misspelt
    // or correct is marked or unmarked, and they are right once shown.
    void replaceAllFarFromTheCaret()
    {
        QByteArray page = "<html><body>\r\n";
        for (int i = 0; i < 200; ++i)
            page += "<p>plain fine text</p>\r\n";
        page += "<p>start</p>\r\n<p>mistaek inside</p>\r\n<p>end --></p>\r\n"
                "<p>house here</p>\r\n<p>wrod</p>\r\n</body></html>\r\n";
        load(page);
        QCOMPARE(markedWords().join(u' '), QStringList({"mistaek", "wrod"}).join(u' '));
        editor()->setSelection(0, 0);
        TReplaceDialog *dlg = FindReplace::of(m_doc)->replaceDialog();
        for (const auto &[find, replace] :
             {std::pair{"start", "<!--"}, std::pair{"house", "speling"},
              std::pair{"wrod", "word"}}) {
            dlg->findEdit()->setText(QString::fromLatin1(find));
            dlg->replaceEdit()->setText(QString::fromLatin1(replace));
            dlg->replaceAllButton()->click();
            QCOMPARE(dlg->status(), QStringLiteral("1 occurrence replaced"));
        }
        QCOMPARE(editor()->caretOffset(), 0);
        QTRY_VERIFY(spelling()->isIdle());
        QCOMPARE(markedWords().join(u' '), QStringList({"speling"}).join(u' '));
        // Shown, they stay so.
        editor()->setSelection(editor()->plainText().indexOf(QStringLiteral("speling")), 0);
        editor()->SendScintilla(QsciScintilla::SCI_SCROLLCARET);
        QTRY_VERIFY(spelling()->isIdle());
        QCOMPARE(markedWords().join(u' '), QStringList({"speling"}).join(u' '));
        // So does undoing them, the caret far away again.
        for (int i = 0; i < 3; ++i)
            editor()->undo();
        editor()->setSelection(0, 0);
        QTRY_VERIFY(spelling()->isIdle());
        QCOMPARE(markedWords().join(u' '), QStringList({"mistaek", "wrod"}).join(u' '));
    }

    // In a long line only the words a key touches are checked again, unless
    // the key changes how the rest of the line reads.
    void typingInTheMiddleOfALongLine()
    {
        QByteArray half;
        for (int i = 0; i < 4000; ++i)
            half += "word ";
        load("<p>" + half + "wrod " + half + "</p>");
        QCOMPARE(markedWords().join(u' '), QStringList({"wrod"}).join(u' '));
        editor()->setSelection(editor()->plainText().indexOf(QStringLiteral("wrod")), 0);
        QTest::keyClicks(editor(), QStringLiteral("mistaek "));
        QTRY_VERIFY(spelling()->isIdle());
        QCOMPARE(markedWords().join(u' '), QStringList({"mistaek", "wrod"}).join(u' '));
        // A comment opened here hides the rest of the line; closed, it shows.
        QTest::keyClicks(editor(), QStringLiteral("<!-- "));
        QTRY_VERIFY(spelling()->isIdle());
        QCOMPARE(markedWords().join(u' '), QStringList({"mistaek"}).join(u' '));
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(editor(), Qt::Key_Backspace);
        QTRY_VERIFY(spelling()->isIdle());
        QCOMPARE(markedWords().join(u' '), QStringList({"mistaek", "wrod"}).join(u' '));
        // Letters that make a tag of a "<" before them.
        QTest::keyClicks(editor(), QStringLiteral("< "));
        QTest::keyClick(editor(), Qt::Key_Left);
        QTest::keyClicks(editor(), QStringLiteral("b"));
        QTRY_VERIFY(spelling()->isIdle());
        QCOMPARE(markedWords().join(u' '), QStringList({"mistaek"}).join(u' '));
    }

    // Keys before the last tag the scan passed in a long line check only the
    // words they touch too, and later keys still read the line rightly.
    void typingBeforeTheLastTagOfALongLine()
    {
        QByteArray half;
        for (int i = 0; i < 4000; ++i)
            half += "word ";
        load("<p>Lead <b>bold</b> " + half + "wrod " + half + "</p>");
        QCOMPARE(markedWords().join(u' '), QStringList({"wrod"}).join(u' '));
        editor()->setSelection(3, 0);
        QTest::keyClicks(editor(), QStringLiteral("mistaek "));
        editor()->viewport()->repaint();
        // The paint that reports the new text has the words checked, and
        // nothing is left for the idle pass: the rest of the line stands.
        QVERIFY(spelling()->isIdle());
        QCOMPARE(markedWords().join(u' '), QStringList({"mistaek", "wrod"}).join(u' '));
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(editor(), Qt::Key_Backspace);
        editor()->viewport()->repaint();
        QVERIFY(spelling()->isIdle());
        QCOMPARE(markedWords().join(u' '), QStringList({"wrod"}).join(u' '));
        QTest::keyClicks(editor(), QStringLiteral("Thsi "));
        editor()->setSelection(editor()->plainText().indexOf(QStringLiteral("wrod")), 0);
        QTest::keyClicks(editor(), QStringLiteral("speling "));
        QTRY_VERIFY(spelling()->isIdle());
        QCOMPARE(markedWords().join(u' '), QStringList({"Thsi", "speling", "wrod"}).join(u' '));
        // Starting a tag before it still rereads the line.
        editor()->setSelection(3, 0);
        QTest::keyClicks(editor(), QStringLiteral("<i "));
        QTRY_VERIFY(spelling()->isIdle());
        QCOMPARE(markedWords().join(u' '), QStringList({"speling", "wrod"}).join(u' '));
    }

    void addToDictionaryLastsIgnoreAllDoesNot()
    {
        load(Page);
        QMenu *menu = rightClick(long(Page.indexOf("a speling error") + 4));
        QTRY_VERIFY(menu->isVisible());
        menu->hide();
        entry(menu, "SpellAdd")->trigger();
        // The personal list keeps the word as written: only "speling" counts.
        QTRY_COMPARE(markedWords().join(u' '),
                     QStringList({"Speling", "mistaek", "Mistaek"}).join(u' '));

        menu = rightClick(long(Page.indexOf("A mistaek") + 4));
        QTRY_VERIFY(menu->isVisible());
        menu->hide();
        entry(menu, "SpellIgnore")->trigger();
        QTRY_COMPARE(markedWords().join(u' '), QStringList({"Speling", "Mistaek"}).join(u' '));

        // What a later run reads back.
        SpellBroker later;
        SpellDictionary *dict = later.dictionary(QStringLiteral("en_US"));
        QVERIFY(dict);
        QVERIFY(dict->isCorrect(QStringLiteral("speling")));
        QVERIFY(!dict->isCorrect(QStringLiteral("mistaek")));
    }
};

PAGELORN_GUI_TEST_MAIN(TestSpelling)
#include "test_spelling.moc"
