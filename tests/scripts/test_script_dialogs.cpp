#include "dialog_helpers.h"
#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "frame_fixture.h"
#include "gui_test_main.h"
#include "scripts/asp_samples.h"
#include "scripts/hand_over.h"
#include "scripts/javascript_editor.h"
#include "scripts/javascript_snippets.h"
#include "scripts/sample_catalogue.h"
#include "scripts/sample_libraries.h"
#include "scripts/sample_library_dialog.h"
#include "scripts/snippet_commands.h"
#include "scripts/vbscript_builder.h"
#include "shell/frame_form.h"
#include "tags/tag_controls.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace pagelorn_test;

namespace {

QTreeWidgetItem *findItem(QTreeWidget *tree, const QString &caption)
{
    const QList<QTreeWidgetItem *> found =
        tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

void doubleClick(QTreeWidget *tree, QTreeWidgetItem *item)
{
    tree->scrollToItem(item);
    const QPoint at = tree->visualItemRect(item).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
}

QPushButton *buttonStartingWith(QWidget *parent, const QString &caption)
{
    for (QPushButton *b : parent->findChildren<QPushButton *>())
        if (b->text().startsWith(caption))
            return b;
    return nullptr;
}

} // namespace

class TestScriptDialogs : public QObject, private FrameFixture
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
            {"DocumentWrite", "document.write(\"\")"},
            {"Noscript", "<NOSCRIPT></NOSCRIPT>"},
            {"FunctionTemplate", "function name(){\r\n}\r\n"},
            {"IfElseCondition", "if ( ) {\r\n}\r\nelse {\r\n}\r\n"},
            {"ScriptHeader",
             "<SCRIPT LANGUAGE=\"JavaScript\">\r\n<!-- \r\n\r\n\r\n\r\n// -->\r\n</SCRIPT>\r\n"},
            {"ASPIncludes", "<!--#INCLUDE FILE=\"\"-->"},
            {"ASPTag", "<%  %>"},
            {"ASPOutput", "<%=  %>"},
            {"ASPIf", "<% IF  %>"},
            {"ASPElse", "<% ELSE  %>"},
            {"ASPEnd", "<% END  %>"},
        };
        for (const auto &r : rows)
            QTest::newRow(r[0]) << QString::fromLatin1(r[0]) << QString::fromLatin1(r[1]);
    }
    // A literal ends with the caret behind it; a block with the caret at the
    // start of the line below it, where "y" now stands.
    void menuEntryReplacesSelection()
    {
        QFETCH(QString, command);
        QFETCH(QString, text);
        selectWord();
        QAction *entry = m_doc->menuAction(command);
        QVERIFY(entry);
        QVERIFY(entry->isEnabled());
        entry->trigger();
        verifyWordReplacedBy(text);
    }

    // Every stored script is on its menu and goes in whole, each time chosen.
    void everySnippetCommandIsOnTheMenuAndInsertsTwice()
    {
        const QList<Scripts::SnippetCommand> commands = Scripts::snippetCommands();
        QCOMPARE(commands.size(), 33);
        for (const Scripts::SnippetCommand &c : commands) {
            QAction *entry = m_doc->menuAction(c.command);
            QVERIFY2(entry && entry->isEnabled(), qPrintable(c.command));
            editor()->setBytes({});
            entry->trigger();
            entry->trigger();
            QVERIFY2(editor()->plainText() == c.text + c.text, qPrintable(c.command));
        }
    }

    void handOverTwiceInsertsTwice()
    {
        editor()->setBytes({});
        HandOverMemo *memo = m_frame->handOverMemo(QStringLiteral("ASP_Memo"));
        memo->setText(QStringLiteral("<%\nx\n%>"));
        memo->setText(QStringLiteral("<%\nx\n%>"));
        QCOMPARE(editor()->plainText(), QStringLiteral("<%\r\nx\r\n%><%\r\nx\r\n%>"));
    }

    void javaScriptEditorComposesAndInserts()
    {
        editor()->setBytes("<BODY></BODY>");
        editor()->setSelection(6, 0);
        QString composed;
        QVERIFY(openFromMenu<TJavaScript>(
            m_doc, QStringLiteral("JavaScriptEditor"), [&](TJavaScript *dlg) {
                QCOMPARE(dlg->windowTitle(), QStringLiteral("JavaScript Editor"));
                EditorControl *ed = dlg->editor();
                QCOMPARE(ed->plainText(), Scripts::javaScriptEditorInitialText());

                // A category adds nothing.
                doubleClick(dlg->tree(), findItem(dlg->tree(), QStringLiteral("Building Blocks")));
                QCOMPARE(ed->plainText(), Scripts::javaScriptEditorInitialText());

                // The selection stays and the snippet follows it.
                const qsizetype at = ed->plainText().indexOf(QStringLiteral("// Here"));
                ed->setSelection(at, 24);
                doubleClick(dlg->tree(), findItem(dlg->tree(), QStringLiteral("Alert")));
                composed = Scripts::javaScriptEditorInitialText();
                composed.insert(at + 24, QStringLiteral("alert(\"\")\r\n"));
                QCOMPARE(ed->plainText(), composed);
                QCOMPARE(ed->caretOffset(), at + 24 + 11);

                QTest::mouseClick(dlg->okButton(), Qt::LeftButton);
            }));
        QCOMPARE(editor()->plainText(), "<BODY>" + composed + "</BODY>");
    }

    void javaScriptEditorOkWithoutChangesInsertsTheInitialText()
    {
        editor()->setBytes({});
        QVERIFY(openFromMenu<TJavaScript>(
            m_doc, QStringLiteral("JavaScriptEditor"),
            [](TJavaScript *dlg) { QTest::mouseClick(dlg->okButton(), Qt::LeftButton); }));
        QCOMPARE(editor()->plainText(), Scripts::javaScriptEditorInitialText());
    }

    void sampleLibrariesShowTheirSamples_data()
    {
        QTest::addColumn<int>("library");
        const QList<Scripts::SampleLibrary> libs = Scripts::sampleLibraries();
        for (int i = 0; i < libs.size(); ++i)
            QTest::newRow(qPrintable(libs[i].caption)) << i;
    }
    void sampleLibrariesShowTheirSamples()
    {
        QFETCH(int, library);
        const Scripts::SampleLibrary lib = Scripts::sampleLibraries().at(library);
        const QList<Scripts::Sample> samples = Scripts::librarySamples(lib);
        selectWord();
        QVERIFY(
            openFromMenu<TJavaScriptSamples>(m_doc, lib.openCommand, [&](TJavaScriptSamples *dlg) {
                QCOMPARE(dlg->windowTitle(), lib.caption);
                const QList<QRadioButton *> buttons = dlg->sampleButtons();
                QCOMPARE(buttons.size(), samples.size());
                for (int i = 0; i < buttons.size(); ++i) {
                    QCOMPARE(buttons[i]->text(), samples[i].caption);
                    QVERIFY(!buttons[i]->isChecked());
                }
                QVERIFY(dlg->preview()->plainText().isEmpty());
                // Typed text gives way to the chosen sample.
                dlg->preview()->insertAtCaret(QStringLiteral("typed"));
                buttons.last()->click();
                QCOMPARE(dlg->preview()->plainText(), Scripts::storedText(samples.last().file));
                buttons.first()->click();
                QCOMPARE(dlg->preview()->plainText(), Scripts::storedText(samples.first().file));
                // Edits made after choosing go in with the sample.
                dlg->preview()->insertAtCaret(QStringLiteral("<!-- mine -->"));
                QTest::mouseClick(dlg->okButton(), Qt::LeftButton);
            }));
        QCOMPARE(editor()->plainText(),
                 "x<!-- mine -->" + Scripts::storedText(samples.first().file) + "y");
    }

    void sampleLibraryOkBeforeChoosingOnlyRemovesTheSelection()
    {
        selectWord();
        QVERIFY(openFromMenu<TJavaScriptSamples>(
            m_doc, QStringLiteral("JavaScriptSamples3"),
            [](TJavaScriptSamples *dlg) { QTest::mouseClick(dlg->okButton(), Qt::LeftButton); }));
        QCOMPARE(editor()->plainText(), QStringLiteral("xy"));
    }

    void vbScriptBuilderStaysOpenAndInsertsEachTime()
    {
        editor()->setBytes({});
        m_doc->menuAction(QStringLiteral("VBScript"))->trigger();
        QPointer<TVBScript> dlg = TVBScript::current();
        QVERIFY(dlg && dlg->isVisible());
        QVERIFY(!dlg->isModal());
        QCOMPARE(dlg->list()->topLevelItemCount(), 27);

        // Nothing chosen: nothing to insert.
        QTest::mouseClick(dlg->insertButton(), Qt::LeftButton);
        QVERIFY(editor()->plainText().isEmpty());

        const QList<Scripts::Sample> samples = Scripts::vbScriptSamples();
        dlg->list()->setCurrentItem(findItem(dlg->list(), QStringLiteral("Browser detect")));
        QTest::mouseClick(dlg->insertButton(), Qt::LeftButton);
        QTest::mouseClick(dlg->insertButton(), Qt::LeftButton);
        const QString sample = Scripts::storedText(samples[2].file);
        QVERIFY(sample.contains(QStringLiteral("Sub PrintAppName")));
        QCOMPARE(editor()->plainText(), sample + sample);
        QVERIFY(dlg->isVisible());

        QTest::mouseClick(dlg->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!dlg);
    }

    void appletBuildsItsTemplate()
    {
        editor()->setBytes({});
        QVERIFY(openFromMenu(m_doc, QStringLiteral("Applet"), [](TTagDialog *dlg) {
            QCOMPARE(dlg->windowTitle(), QStringLiteral("Applet"));
            static_cast<TFileEdit *>(dlg->field(QStringLiteral("Url")))
                ->setText(QStringLiteral("Clock.class"));
            auto *add = dlg->findChild<QPushButton *>(QStringLiteral("AddButton"));
            QTest::mouseClick(add, Qt::LeftButton);
            QTest::mouseClick(add, Qt::LeftButton);
            QCOMPARE(
                static_cast<QPlainTextEdit *>(dlg->field(QStringLiteral("Memo1")))->toPlainText(),
                QStringLiteral("<PARAM NAME=\"\" VALUE=\"\">\n<PARAM NAME=\"\" VALUE=\"\">\n"));
            static_cast<QLineEdit *>(dlg->field(QStringLiteral("Edit1")))
                ->setText(QStringLiteral("No Java"));
            QTest::mouseClick(dlg->okButton(), Qt::LeftButton);
        }));
        QCOMPARE(editor()->plainText(),
                 QStringLiteral(
                     "<APPLET CODE=\"Clock.class\" WIDTH=\"200%\" HEIGHT=\"200%\"  VSPACE=\"1\" "
                     "HSPACE=\"1\" ALIGN=\"\"><PARAM NAME=\"\" VALUE=\"\">\r\n<PARAM NAME=\"\" "
                     "VALUE=\"\">\r\nNo Java</APPLET>"));
    }

    // "Add" after a typed last line without a line break starts a new line;
    // after one that has it (or in an empty box) it adds no empty line.
    void appletAddStartsANewLineAfterATypedOne()
    {
        editor()->setBytes({});
        QVERIFY(openFromMenu(m_doc, QStringLiteral("Applet"), [](TTagDialog *dlg) {
            auto *memo = static_cast<QPlainTextEdit *>(dlg->field(QStringLiteral("Memo1")));
            auto *add = dlg->findChild<QPushButton *>(QStringLiteral("AddButton"));
            QTest::keyClicks(memo, QStringLiteral("<PARAM NAME=\"a\" VALUE=\"1\">"));
            QTest::mouseClick(add, Qt::LeftButton);
            QTest::mouseClick(add, Qt::LeftButton);
            QCOMPARE(memo->toPlainText(),
                     QStringLiteral("<PARAM NAME=\"a\" VALUE=\"1\">\n<PARAM NAME=\"\" VALUE=\"\">\n"
                                    "<PARAM NAME=\"\" VALUE=\"\">\n"));
            QTest::mouseClick(dlg->okButton(), Qt::LeftButton);
        }));
        QVERIFY(editor()->plainText().contains(
            QStringLiteral("ALIGN=\"\"><PARAM NAME=\"a\" VALUE=\"1\">\r\n<PARAM NAME=\"\" "
                           "VALUE=\"\">\r\n<PARAM NAME=\"\" VALUE=\"\">\r\n</APPLET>")));
    }

    void serverVariablesDialogIsModelessAndInserts()
    {
        editor()->setBytes({});
        m_doc->menuAction(QStringLiteral("ASPServerVariables"))->trigger();
        QPointer<TTagDialog> dlg = TTagDialog::current(QStringLiteral("TASP"));
        QVERIFY(dlg && dlg->isVisible());
        QVERIFY(!dlg->isModal());
        QCOMPARE(dlg->windowTitle(), QStringLiteral("ASP Server Variables"));
        auto *box = static_cast<QComboBox *>(dlg->field(QStringLiteral("ComboBox1")));
        QVERIFY(box->currentText().isEmpty());
        box->setCurrentIndex(box->findText(QStringLiteral("REMOTE_ADDR")));
        QTest::mouseClick(dlg->okButton(), Qt::LeftButton);
        QCOMPARE(editor()->plainText(),
                 QStringLiteral("<%= Request.ServerVariables(\"REMOTE_ADDR\") %>"));
        QTRY_VERIFY(!dlg);
    }

    void aspSamplesHandOverAndSave()
    {
        editor()->setBytes({});
        QTemporaryDir dir;
        const QList<Scripts::AspSampleTab> tabs = Scripts::aspSampleTabs();
        QString saved;
        QVERIFY(
            openFromMenu<TASP_Samples>(m_doc, QStringLiteral("ASPSamples"), [&](TASP_Samples *dlg) {
                QCOMPARE(dlg->windowTitle(), QStringLiteral("ASP Samples"));
                QCOMPARE(dlg->tabs()->count(), 6);
                for (int i = 0; i < tabs.size(); ++i)
                    QCOMPARE(dlg->tabs()->tabText(i), tabs[i].caption);

                QWidget *counter = dlg->tabs()->widget(0);
                QTest::mouseClick(
                    buttonStartingWith(counter, QStringLiteral("Insert into the document")),
                    Qt::LeftButton);
                QVERIFY(dlg->isVisible());

                // "count" is proposed; the file gets the filter's extension.
                answerFileDialog(dir.filePath(QStringLiteral("count")));
                QTest::mouseClick(buttonStartingWith(counter, QStringLiteral("Save as")),
                                  Qt::LeftButton);
                QFile f(dir.filePath(QStringLiteral("count.txt")));
                QVERIFY(f.open(QIODevice::ReadOnly));
                saved = QString::fromLatin1(f.readAll());

                // A folder that has gone away: the message, nothing written, still open.
                ErrorRecorder errors;
                const QString gone = dir.filePath(QStringLiteral("gone/yes.asp"));
                answerFileDialog(gone);
                dlg->saveCompanion(tabs[5]);
                QCOMPARE(errors.reports.size(), 1);
                QCOMPARE(errors.reports[0].message, "Cannot create file " + gone);
                QVERIFY(!QFile::exists(gone));
                QVERIFY(dlg->isVisible());

                // A cancelled file dialog writes nothing.
                answerFileDialog(QString());
                dlg->saveCompanion(tabs[3]);
                QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("links.txt"))));
                QTest::mouseClick(dlg->closeButton(), Qt::LeftButton);
            }));
        QCOMPARE(editor()->plainText(), Scripts::storedText(tabs[0].codeFile));
        QCOMPARE(saved, QStringLiteral("1\r\n"));
    }
};

PAGELORN_GUI_TEST_MAIN(TestScriptDialogs)
#include "test_script_dialogs.moc"
