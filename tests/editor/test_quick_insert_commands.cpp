#include "editor/document_text.h"
#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "editor/quick_inserts.h"
#include "frame_fixture.h"
#include "gui_helpers.h"
#include "gui_test_main.h"
#include "shell/frame_form.h"

#include <QDateTime>
#include <QLocale>
#include <QMenu>

using namespace pagelorn_test;

class TestQuickInsertCommands : public QObject, private FrameFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init() { openFrame(); }
    void cleanup() { closeFrame(); }

    void menuEntryReplacesSelection_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("text");
        const char *const rows[][2] = {
            {"LineBreak", "<BR>"},
            {"HorizontalLine", "<HR>"},
            {"NoBreak", "&nbsp;"},
            {"H1", "<H1></H1>"},
            {"H2", "<H2></H2>"},
            {"H3", "<H3></H3>"},
            {"H4", "<H4></H4>"},
            {"H5", "<H5></H5>"},
            {"H6", "<H6></H6>"},
            {"Bold", "<B></B>"},
            {"Italic", "<I></I>"},
            {"Underline", "<U></U>"},
            {"Strike", "<STRIKE></STRIKE>"},
            {"Left", "<P ALIGN=\"LEFT\"></P>"},
            {"Center", "<P ALIGN=\"CENTER\"></P>"},
            {"Right", "<P ALIGN=\"RIGHT\"></P>"},
            {"Justify", "<P ALIGN=\"JUSTIFY\"></P>"},
            {"FontSizePlus", "<FONT SIZE=\"+1\"></FONT>"},
            {"FontSizeMinus", "<FONT SIZE=\"-1\"></FONT>"},
            {"Preformatted", "<PRE></PRE>"},
            {"Teletype", "<TT></TT>"},
            {"Address", "<ADDRESS></ADDRESS>"},
            {"Insertion", "<INS></INS>"},
            {"Emphasis", "<EM></EM>"},
            {"Samp", "<SAMP></SAMP>"},
            {"Code", "<CODE></CODE>"},
            {"Strong", "<STRONG></STRONG>"},
            {"Var", "<VAR></VAR>"},
            {"BlockQuote", "<BLOCKQUOTE></BLOCKQUOTE>"},
            {"SubScript", "<SUB></SUB>"},
            {"SuperScript", "<SUP></SUP>"},
            {"Object", "<OBJECT></OBJECT>"},
            {"Table", "<TABLE></TABLE>"},
            {"TableRow", "<TR></TR>"},
            {"TableData", "<TD></TD>"},
            {"TableCaption", "<CAPTION></CAPTION>"},
            {"UnorderedList", "<UL></UL>"},
            {"OrderedList", "<OL></OL>"},
            {"ListItem", "<LI></LI>"},
            {"DefinitionList", "<DL><DT><DD></DL>"},
            {"DefinitionTerm", "<DT>"},
            {"Definition", "<DD>"},
            {"Menu", "<MENU></MENU>"},
        };
        for (const auto &r : rows)
            QTest::newRow(r[0]) << QString::fromLatin1(r[0]) << QString::fromLatin1(r[1]);
    }
    void menuEntryReplacesSelection()
    {
        QFETCH(QString, command);
        QFETCH(QString, text);
        selectWord();
        QAction *entry = m_doc->menuAction(command);
        QVERIFY(entry);
        QVERIFY(entry->isEnabled());
        entry->trigger();
        QCOMPARE(m_doc->editor()->selLength(), 0);
        verifyWordReplacedBy(text);
    }

    void paragraphCommandForTheToolbar()
    {
        selectWord();
        QVERIFY(m_frame->runCommand(QStringLiteral("Paragraph")));
        QCOMPARE(m_doc->editor()->plainText(), QStringLiteral("x<P>y"));
    }

    void timeStampNamesTodayAndTheVersion()
    {
        m_doc->editor()->setBytes({});
        const QString before = QuickInserts::timeStamp(QDate::currentDate(), QLocale());
        m_doc->menuAction(QStringLiteral("TimeStamp"))->trigger();
        const QString after = QuickInserts::timeStamp(QDate::currentDate(), QLocale());
        const QString got = m_doc->editor()->plainText();
        QVERIFY2(got == before || got == after, qPrintable(got));
        QVERIFY(got.startsWith(QStringLiteral("Last updated ")));
        QVERIFY(got.endsWith(QStringLiteral("  with Pagelorn 3")));
    }

    void creditLinkIsTheDefaultPagesThreeLines()
    {
        const QString credit = DocumentText::creditLink();
        QCOMPARE(credit.count(QStringLiteral("\r\n")), 3);
        QVERIFY(credit.endsWith(QStringLiteral("\r\n")));
        QVERIFY(DocumentText::defaultPage().contains(credit));
        for (QAction *entry :
             {m_doc->menuAction(QStringLiteral("LinkToPagelorn")),
              m_doc->contextMenu()->findChild<QAction *>(QStringLiteral("LinkToPagelorn"))}) {
            QVERIFY(entry);
            selectWord();
            entry->trigger();
            QCOMPARE(m_doc->editor()->plainText(), "x" + credit + "y");
        }
    }

    void dateTimeEntriesShowTheMomentInEachFormat()
    {
        QMenu *menu = m_doc->contextPlaceholder(QStringLiteral("InsertDateTime"));
        QVERIFY(menu);
        const QList<QAction *> entries = menu->actions();
        QCOMPARE(entries.size(), 11);
        for (QAction *a : entries)
            a->setText(QStringLiteral("stale"));

        const QDateTime before = QDateTime::currentDateTime();
        menu->popup(QPoint(0, 0));
        const QDateTime after = QDateTime::currentDateTime();
        menu->hide();
        for (int i = 0; i < entries.size(); ++i) {
            const QString caption = entries[i]->text();
            QVERIFY2(caption == QuickInserts::formatDateTime(i, before, QLocale()) ||
                         caption == QuickInserts::formatDateTime(i, after, QLocale()),
                     qPrintable(QStringLiteral("entry %1: %2").arg(i + 1).arg(caption)));
        }
    }

    void dateTimeEntryInsertsThroughTheRelayEachTime()
    {
        m_doc->editor()->setBytes({});
        QAction *numericDate =
            m_doc->contextPlaceholder(QStringLiteral("InsertDateTime"))->actions().value(8);
        QVERIFY(numericDate);
        numericDate->trigger();
        numericDate->trigger();
        const QString date = QLocale().toString(QDate::currentDate(), QStringLiteral("d.MM.yyyy"));
        QCOMPARE(m_doc->editor()->plainText(), date + date);
        QVERIFY(m_doc->tagRelay()->text().isEmpty());
    }

    void withoutDocumentNothingHappens()
    {
        ErrorRecorder errors;
        for (const char *command : {"Bold", "TimeStamp", "LinkToPagelorn"})
            QVERIFY(m_frame->commands().run(QString::fromLatin1(command), nullptr));
        QVERIFY(errors.reports.isEmpty());
        QCOMPARE(m_doc->editor()->plainText(), DocumentText::defaultPage());
    }
};

PAGELORN_GUI_TEST_MAIN(TestQuickInsertCommands)
#include "test_quick_insert_commands.moc"
