#include "gui_test_main.h"
#include "scripts/javascript_snippets.h"
#include "scripts/sample_catalogue.h"
#include "scripts/sample_libraries.h"
#include "scripts/snippet_commands.h"
#include "web_console.h"

#include <QTemporaryDir>
#include <QUrlQuery>

using namespace pagelorn_test;

namespace {

// A sample as a user's page holds it.
QByteArray page(const QString &body)
{
    return (QStringLiteral("<HTML>\r\n<HEAD><TITLE>Sample</TITLE></HEAD>\r\n<BODY>\r\n") + body +
            QStringLiteral("</BODY>\r\n</HTML>\r\n"))
        .toUtf8();
}

// Long enough for the samples' timers to run a few rounds.
constexpr int TimersRunMs = 400;

} // namespace

class TestScriptSamplesBrowser : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    void expectNoErrors(const QString &html)
    {
        ConsolePage page;
        QVERIFY(page.loadFile(m_dir.filePath(QStringLiteral("sample.htm")), ::page(html)));
        QTest::qWait(TimersRunMs);
        QVERIFY2(page.errors().isEmpty(), qPrintable(page.errors().join('\n')));
    }

private Q_SLOTS:
    // The checks below mean something only if a failing script is noticed.
    void aScriptErrorIsSeen()
    {
        ConsolePage page;
        QVERIFY(page.loadFile(m_dir.filePath(QStringLiteral("broken.htm")),
                              ::page(QStringLiteral("<SCRIPT>setTimeout(function () { "
                                                    "noSuchFunction(); }, 10);</SCRIPT>"))));
        QTRY_COMPARE(page.errors().size(), 1);
        QVERIFY(page.errors().first().contains(QStringLiteral("noSuchFunction")));
    }

    void javaScriptSamplesRunWithoutErrors_data()
    {
        QTest::addColumn<QString>("text");
        for (const Scripts::SampleLibrary &lib : Scripts::sampleLibraries())
            for (const Scripts::Sample &s : Scripts::librarySamples(lib))
                QTest::newRow(qPrintable(lib.caption + " /" + s.caption))
                    << Scripts::storedText(s.file);
        for (const Scripts::SnippetCommand &c : Scripts::snippetCommands()) {
            if (!c.command.startsWith(QLatin1String("Cookie")) &&
                !c.command.endsWith(QLatin1String("Cookie")) &&
                !c.command.startsWith(QLatin1String("Net")))
                continue;
            // The hit counter is the inside of a script element.
            const QString text =
                c.command == QLatin1String("CookieHitCounter")
                    ? "<SCRIPT LANGUAGE=\"JavaScript\">\r\n" + c.text + "</SCRIPT>\r\n"
                    : c.text;
            QTest::newRow(qPrintable(c.command)) << text;
        }
        for (const char *caption :
             {"Time Today", "Altavista", "Excite", "Infoseek", "Lycos", "WebCrawler", "Yahoo!"})
            QTest::newRow(caption) << Scripts::javaScriptSnippet(QString::fromLatin1(caption));

        // The editor's snippets as a user composes them: between the start
        // and end leaves, the flags first since the checks use them.
        QString composed = Scripts::javaScriptSnippet(QStringLiteral("JavaScript Start"));
        for (const char *caption : {"Browser Flags",
                                    "Arrays",
                                    "Get Cookie Function",
                                    "Set Cookie Function",
                                    "Delete Cookie Function",
                                    "Check for Netscape",
                                    "Check for IE",
                                    "Full browser check",
                                    "Set Cookie Value",
                                    "Get Cookie Value",
                                    "Delete Cookie",
                                    "Window.Open()",
                                    "Document.Write()",
                                    "Alert",
                                    "Confirm",
                                    "Prompt",
                                    "Validate Email",
                                    "Validate Form",
                                    "Get Optionbox",
                                    "Swap Images",
                                    "Preload Images",
                                    "Statusbar Wiper"})
            composed += Scripts::javaScriptSnippet(QString::fromLatin1(caption));
        composed += "Wiper(\"Hello\");\r\nCreateArray(3);\r\n";
        composed += Scripts::javaScriptSnippet(QStringLiteral("JavaScript End"));
        QTest::newRow("JavaScript Editor snippets") << composed;
    }
    void javaScriptSamplesRunWithoutErrors()
    {
        QFETCH(QString, text);
        expectNoErrors(text);
    }

    // Some samples act only when used: press their buttons too.
    void samplesWorkWhenUsed_data()
    {
        QTest::addColumn<int>("library");
        QTest::addColumn<int>("sample");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("check");
        QTest::newRow("Your Self")
            << 0 << 6
            << "var f = document.forms['selfform']; f.height.value = '180'; f.weight.value = '75';"
               " printResult();"
            << "document.forms['selfform'].result.value.indexOf('23.1') != -1";
        QTest::newRow("Day of Birth")
            << 0 << 16
            << "var f = document.forms['birthform']; f.day.value = '1'; f.month.value = '1';"
               " f.year.value = '2000'; compute(f);"
            << "document.forms['birthform'].result.value == 'You were born on a Saturday.'";
        QTest::newRow("Quiz")
            << 0 << 19
            << "var f = document.forms['quizform']; f.q0[1].checked = true; f.q1[0].checked = true;"
               " scorequiz(f);"
            << "document.forms['quizform'].result.value == 'You got 2 of 3 right.'";
        QTest::newRow("Calculator")
            << 1 << 7
            << "document.forms['calc'].display.value = '(2+3)*4'; Oblicz(document.forms['calc']);"
            << "document.forms['calc'].display.value == '20'";
        QTest::newRow("Color Selection")
            << 1 << 3
            << "var f = document.forms['colorform']; f.red.value = '255'; f.green.value = '0';"
               " f.blue.value = '128'; changeBackground(f);"
            << "document.forms['colorform'].code.value == 'FF0080'";
        QTest::newRow("Database")
            << 2 << 3
            << "document.forms['dbform'].name.value = 'clara'; dataBase(document.forms['dbform']);"
            << "document.forms['dbform'].result.value.indexOf('555-0103') != -1";
        QTest::newRow("Pick a color")
            << 3 << 7 << "downred(); downblue(); window.clear(); downgreen();"
            << "document.forms['pickform'].code.value == '#FFEEFF'";
        QTest::newRow("Rotate") << 4 << 2 << ""
                                << "document.forms['rotateform'].go.value.replace(/ /g, '') != ''";
    }
    void samplesWorkWhenUsed()
    {
        QFETCH(int, library);
        QFETCH(int, sample);
        QFETCH(QString, action);
        QFETCH(QString, check);
        const Scripts::Sample s =
            Scripts::librarySamples(Scripts::sampleLibraries().at(library)).at(sample);
        ConsolePage page;
        QVERIFY(page.loadFile(m_dir.filePath(QStringLiteral("used.htm")),
                              ::page(Scripts::storedText(s.file))));
        page.run(action);
        QTRY_VERIFY2(page.run(check).toBool(), qPrintable(s.caption));
        QVERIFY2(page.errors().isEmpty(), qPrintable(page.errors().join('\n')));
    }

    // Typed words go to the engine lower-cased and joined by "+"; a blank
    // typed first stays and stops the joining.
    void searchFormJoinsTheTypedWords_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("three words") << "NetYahoo"
                                     << "searchyahoo"
                                     << "Red Green BLUE"
                                     << "https://search.yahoo.com/bin/search?p=red+green+blue";
        QTest::newRow("leading blank")
            << "NetLycos"
            << "searchlycos"
            << " Two Words"
            << "https://www.lycos.com/cgi-bin/pursuit?matchmode=and&cat=lycos&query= two words";
        QTest::newRow("words before the rest of the query")
            << "NetInfoseek"
            << "searchinfoseek"
            << "a b"
            << "https://www.infoseek.com/Titles?qt=a+b&col=WW&sv=IS&lk=noframes&nh=10";
    }
    void searchFormJoinsTheTypedWords()
    {
        QFETCH(QString, command);
        QFETCH(QString, form);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QString text;
        for (const Scripts::SnippetCommand &c : Scripts::snippetCommands())
            if (c.command == command)
                text = c.text;
        ConsolePage page;
        QVERIFY(page.loadFile(m_dir.filePath(QStringLiteral("search.htm")), ::page(text)));
        // As a user does: type into the field, press the button.
        page.run(QStringLiteral("var f = document.forms['%1']; f.searchwords.value = '%2';"
                                " f.elements['submit'].click();")
                     .arg(form, typed));
        QTRY_COMPARE(page.navigations().size(), 1);
        QCOMPARE(page.navigations().first().toString(QUrl::FullyDecoded), expected);
        QVERIFY2(page.errors().isEmpty(), qPrintable(page.errors().join('\n')));
    }
};

PAGELORN_GUI_TEST_MAIN(TestScriptSamplesBrowser)
#include "test_script_samples_browser.moc"
