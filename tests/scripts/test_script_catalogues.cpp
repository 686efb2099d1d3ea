#include "scripts/javascript_snippets.h"
#include "scripts/sample_catalogue.h"
#include "scripts/sample_libraries.h"
#include "scripts/script_tags.h"
#include "scripts/snippet_commands.h"
#include "shell/errors.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace Scripts;

namespace {

QString text(const Scripts::SnippetCommand &c)
{
    return c.text;
}

QString commandText(const QString &command)
{
    for (const SnippetCommand &c : snippetCommands())
        if (c.command == command)
            return text(c);
    ADD_FAILURE() << "no command " << command.toStdString();
    return {};
}

QStringList lines(const QString &crlfText)
{
    QStringList out = crlfText.split(QStringLiteral("\r\n"));
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

// Names of the functions a script declares ("function name(" or "Sub name").
QSet<QString> declared(const QString &script, const QString &pattern)
{
    QSet<QString> out;
    QRegularExpressionMatchIterator it = QRegularExpression(pattern).globalMatch(script);
    while (it.hasNext())
        out.insert(it.next().captured(1));
    return out;
}

QSet<QString> jsFunctions(const QString &script)
{
    return declared(script, QStringLiteral(R"(\bfunction\s+([A-Za-z_0-9]+)\s*\()"));
}

QSet<QString> vbProcedures(const QString &script)
{
    return declared(script, QStringLiteral(R"((?:^|\n)\s*(?:Sub|Function)\s+([A-Za-z_0-9]+))"));
}

void expectDeclares(const QSet<QString> &found, const QString &names, const std::string &where)
{
    for (const QString &name : names.split(' ', Qt::SkipEmptyParts))
        EXPECT_TRUE(found.contains(name)) << where << " does not declare " << name.toStdString();
}

void collectLeaves(const QList<CatalogueNode> &nodes, QStringList &captions, QStringList &files)
{
    for (const CatalogueNode &n : nodes) {
        if (n.children.isEmpty()) {
            captions.append(n.caption);
            files.append(QStringLiteral("javascript_editor/") + n.column(0));
        }
        collectLeaves(n.children, captions, files);
    }
}

int countNodes(const QList<CatalogueNode> &nodes)
{
    int n = 0;
    for (const CatalogueNode &node : nodes)
        n += 1 + countNodes(node.children);
    return n;
}

} // namespace

TEST(Catalogue, ParsesNestingAndColumnsAndRejectsSkippedLevels)
{
    const QList<CatalogueNode> tree =
        parseCatalogue(QStringLiteral("# comment\nA\ta.txt\n\tB\n\t\t C \tc.txt\tx\n\tD\r\n\nE\n"));
    ASSERT_EQ(tree.size(), 2);
    EXPECT_EQ(tree[0].column(0), QStringLiteral("a.txt"));
    ASSERT_EQ(tree[0].children.size(), 2);
    const CatalogueNode &c = tree[0].children[0].children.at(0);
    EXPECT_EQ(c.caption, QStringLiteral(" C ")); // captions keep their blanks
    EXPECT_EQ(c.columns, QStringList({QStringLiteral("c.txt"), QStringLiteral("x")}));
    EXPECT_EQ(tree[0].children[1].caption, QStringLiteral("D"));
    EXPECT_EQ(tree[1].caption, QStringLiteral("E"));

    EXPECT_THROW(parseCatalogue(QStringLiteral("A\n\t\tB\n")), PagelornError);
    EXPECT_THROW(loadCatalogue(QStringLiteral("no/such/index.txt")), PagelornError);
}

TEST(Catalogue, StoredTextIsEachLineFollowedByCrLf)
{
    EXPECT_EQ(crlfLines(QStringLiteral("a\nb\n")), QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(crlfLines(QStringLiteral("a\r\nb")), QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(crlfLines(QStringLiteral("a\n\n")), QStringLiteral("a\r\n\r\n"));
    EXPECT_EQ(crlfLines(QStringLiteral("\n")), QStringLiteral("\r\n"));
    EXPECT_EQ(crlfLines(QString()), QString());
}

// Every caption of every catalogue has its file, and every file is used by a
// catalogue: a sample written but never listed is as wrong as a missing one.
TEST(Catalogue, EveryCaptionHasItsFileAndEveryFileIsListed)
{
    QSet<QString> used = {QStringLiteral("commands.txt"),
                          QStringLiteral("javascript_editor/tree.txt"),
                          QStringLiteral("javascript_editor/initial_text.txt"),
                          QStringLiteral("vbscript/index.txt"), QStringLiteral("asp/tabs.txt")};
    const auto use = [&used](const QString &file, const QString &caption) {
        EXPECT_FALSE(file.isEmpty()) << caption.toStdString() << " names no file";
        EXPECT_FALSE(resourceText(file).trimmed().isEmpty())
            << caption.toStdString() << ": " << file.toStdString() << " is empty";
        used.insert(file);
    };
    for (const CatalogueNode &row : loadCatalogue(QStringLiteral("commands.txt")))
        if (row.column(0) == QLatin1String("file"))
            use(row.column(1), row.caption);
    QStringList captions, files;
    collectLeaves(javaScriptTree(), captions, files);
    for (qsizetype i = 0; i < files.size(); ++i)
        use(files[i], captions[i]);
    for (const SampleLibrary &lib : sampleLibraries()) {
        used.insert(lib.folder + QStringLiteral("/index.txt"));
        for (const Sample &s : librarySamples(lib))
            use(s.file, s.caption);
    }
    for (const Sample &s : vbScriptSamples())
        use(s.file, s.caption);
    for (const AspSampleTab &tab : aspSampleTabs()) {
        use(tab.codeFile, tab.caption);
        if (!tab.saveCaption.isEmpty())
            use(tab.saveFile, tab.saveCaption);
    }

    QDirIterator it(QStringLiteral(":/scripts"), QDir::Files, QDirIterator::Subdirectories);
    int files_seen = 0;
    while (it.hasNext()) {
        const QString file = it.next().mid(QStringLiteral(":/scripts/").size());
        ++files_seen;
        EXPECT_TRUE(used.contains(file)) << file.toStdString() << " is in no catalogue";
    }
    EXPECT_EQ(files_seen, used.size());
}

TEST(ScriptCommands, LiteralsAndSkeletons)
{
    const QList<std::pair<const char *, QString>> rows = {
        {"DocumentWrite", QStringLiteral("document.write(\"\")")},
        {"Noscript", QStringLiteral("<NOSCRIPT></NOSCRIPT>")},
        {"ASPIncludes", QStringLiteral("<!--#INCLUDE FILE=\"\"-->")},
        {"ASPTag", QStringLiteral("<%  %>")},
        {"ASPOutput", QStringLiteral("<%=  %>")},
        {"ASPIf", QStringLiteral("<% IF  %>")},
        {"ASPElse", QStringLiteral("<% ELSE  %>")},
        {"ASPEnd", QStringLiteral("<% END  %>")},
        {"ScriptHeader", QStringLiteral("<SCRIPT LANGUAGE=\"JavaScript\">\r\n<!-- \r\n\r\n\r\n\r\n"
                                        "// -->\r\n</SCRIPT>\r\n")},
        {"FunctionTemplate", QStringLiteral("function name(){\r\n}\r\n")},
        {"ForLoop", QStringLiteral("for ( ; ; ) {\r\n}\r\n")},
        {"WhileLoop", QStringLiteral("while ( condition ) {\r\n}\r\n")},
        {"WithLoop", QStringLiteral("with ( Object ) {\r\n}\r\n")},
        {"IfCondition", QStringLiteral("if ( ) {\r\n}\r\n")},
        {"IfElseCondition", QStringLiteral("if ( ) {\r\n}\r\nelse {\r\n}\r\n")},
        {"SwitchCondition",
         QStringLiteral(
             "switch ( expression ) {\r\ncase label :\r\nstatement;\r\nbreak;\r\n"
             "case label :\r\nstatement;\r\nbreak;\r\ndefault :\r\nstatement;\r\n}\r\n")},
    };
    for (const auto &[command, expected] : rows)
        EXPECT_EQ(commandText(QString::fromLatin1(command)), expected) << command;
}

TEST(ScriptCommands, CookieScriptsKeepTheirFramingAndFunctions)
{
    const QString hide = QStringLiteral("  <!-- Hide from older browsers");
    struct Row
    {
        const char *command;
        QString first, second, last;
        const char *functions;
    };
    const QString script = QStringLiteral("<script language=\"JavaScript\">");
    const QString endScript = QStringLiteral("  </script>");
    const QList<Row> rows = {
        {"BakeCookie", script, QStringLiteral("<!--bake cookie start -->"),
         QStringLiteral("</Script>"), "bakecookie"},
        {"TryCookie", script, QStringLiteral("<!--Try cookie start -->"),
         QStringLiteral("</Script>"), "trycookie"},
        {"TasteCookie", script, QStringLiteral("<!--Taste cookie start -->"),
         QStringLiteral("</Script>"), "tastecookie"},
        {"CookieLastVisit", script, QStringLiteral("  <!-- Hide from older browers"), endScript,
         "getCookie"},
        {"CookieFirstVisit", script, hide, QString(), "getCookie"},
        {"CookieGreeting", script, hide, endScript, "getCookie setCookie"},
        {"CookieHitCounter", QStringLiteral("<!--"), QString(), QStringLiteral("// -->"),
         "setCookie getCookie deleteCookie fixDate"},
        {"CookieView", script, hide, QString(), "getCookie setCookie"},
        {"CookieDelete", script, hide, endScript, "getCookie setCookie deleteCookie"},
        {"CookieColor", script, hide, QString(), "getCookie setCookie"},
    };
    for (const Row &r : rows) {
        const QStringList l = lines(commandText(QString::fromLatin1(r.command)));
        ASSERT_GE(l.size(), 3) << r.command;
        EXPECT_EQ(l.first(), r.first) << r.command;
        if (!r.second.isNull()) {
            EXPECT_EQ(l.at(1), r.second) << r.command;
        }
        if (!r.last.isNull()) {
            EXPECT_EQ(l.last(), r.last) << r.command;
        }
        expectDeclares(jsFunctions(l.join('\n')), QString::fromLatin1(r.functions), r.command);
    }
    EXPECT_TRUE(
        commandText(QStringLiteral("BakeCookie")).contains("<!--bake cookie end -->\r\n</Script>"));
    EXPECT_TRUE(commandText(QStringLiteral("CookieHitCounter"))
                    .contains("Cookie exceeds 4KB and will be cut!"));
    EXPECT_TRUE(commandText(QStringLiteral("CookieColor")).contains("\"white!Visitor!1\""));
    EXPECT_TRUE(commandText(QStringLiteral("CookieColor")).contains("<form name=\"cookieTest\">"));
    EXPECT_TRUE(commandText(QStringLiteral("CookieView")).contains(">Your Cookie</a>"));
    // The first-visit message ends in one empty line.
    EXPECT_TRUE(commandText(QStringLiteral("CookieFirstVisit")).endsWith("  </script>\r\n\r\n"));
}

TEST(ScriptCommands, TheTwoRememberEntriesDifferByTwoEmptyLines)
{
    const QStringList lastVisit = lines(commandText(QStringLiteral("CookieLastVisit")));
    QStringList nameCount = lines(commandText(QStringLiteral("CookieNameCount")));
    ASSERT_EQ(nameCount.size(), lastVisit.size() + 2);
    EXPECT_TRUE(nameCount.at(2).isEmpty());
    EXPECT_TRUE(nameCount.last().isEmpty());
    nameCount.removeAt(2);
    nameCount.removeLast();
    EXPECT_EQ(nameCount, lastVisit);
}

TEST(ScriptCommands, SearchFormsNameTheirEngine)
{
    struct Row
    {
        const char *command, *function, *form, *label, *query;
    };
    const Row rows[] = {
        {"NetAltavista", "doSearchAltaVista", "searchaltavista",
         "Search AltaVista for:", "/cgi-bin/query?pg=q&kl=XX&q=\" + words"},
        {"NetExcite", "doSearchExcite", "searchexcite",
         "Search Excite for:", "/search.gw?search=\" + words"},
        {"NetInfoseek", "doSearchInfoseek", "searchinfoseek",
         "Search Infoseek for:", "/Titles?qt=\" + words + \"&col=WW&sv=IS&lk=noframes&nh=10\""},
        {"NetLycos", "doSearchLycos", "searchlycos",
         "Search Lycos for:", "/cgi-bin/pursuit?matchmode=and&cat=lycos&query=\" + words"},
        {"NetWebCrawler", "doSearchWebcrawler", "searchwebcrawler",
         "Search WebCrawler for:", "/cgi-bin/WebQuery?searchText=\" + words"},
        {"NetYahoo", "doSearchYahoo", "searchyahoo",
         "Search Yahoo for:", "/bin/search?p=\" + words"},
    };
    for (const Row &r : rows) {
        const QString t = commandText(QString::fromLatin1(r.command));
        const QStringList l = lines(t);
        ASSERT_GE(l.size(), 4) << r.command;
        EXPECT_EQ(l.first(), QStringLiteral("<script language=\"Javascript\">")) << r.command;
        EXPECT_EQ(l.at(l.size() - 3), QStringLiteral("</script>")) << r.command;
        EXPECT_TRUE(l.at(l.size() - 2).isEmpty()) << r.command;
        const QString form = l.last();
        EXPECT_TRUE(form.startsWith(QStringLiteral("<form name=\"%1\" action=\"javascript:%2()\"")
                                        .arg(QLatin1String(r.form), QLatin1String(r.function))))
            << r.command;
        EXPECT_TRUE(form.contains(QStringLiteral("<font face=\"Arial\" size=\"2\"><b>%1</b></font>")
                                      .arg(QLatin1String(r.label))))
            << r.command;
        EXPECT_TRUE(form.contains("<input type=\"text\" name=\"searchwords\" size=\"30\">"));
        EXPECT_TRUE(form.contains("<input type=\"submit\" name=\"submit\" value=\"Search\">"));
        EXPECT_TRUE(t.contains(QLatin1String(r.query))) << r.command;
        expectDeclares(jsFunctions(t), QString::fromLatin1(r.function), r.command);
    }
}

TEST(JavaScriptEditor, TreeHasItsCaptionsInOrder)
{
    const QList<CatalogueNode> tree = javaScriptTree();
    EXPECT_EQ(countNodes(tree), 39);
    QStringList top;
    for (const CatalogueNode &n : tree)
        top.append(n.caption);
    EXPECT_EQ(top, QStringList({"JavaScript Start", "Building Blocks", "Browser & Cookies",
                                "System Functions", "Forms & Data", "User Interface",
                                "REVA Vadodivivozu", "JavaScript End"}));
    QStringList captions, files;
    collectLeaves(tree, captions, files);
    EXPECT_EQ(captions, QStringList({"JavaScript Start",
                                     "Arrays",
                                     "Browser Flags",
                                     "Get Cookie Function",
                                     "Set Cookie Function",
                                     "Delete Cookie Function",
                                     "Check for Netscape",
                                     "Check for IE",
                                     "Full browser check",
                                     "Delete Cookie",
                                     "Get Cookie Value",
                                     "Set Cookie Value",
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
                                     "Statusbar Wiper",
                                     "Time Today",
                                     "Altavista",
                                     "Excite",
                                     "Infoseek",
                                     "Lycos",
                                     "WebCrawler",
                                     "Yahoo!",
                                     "JavaScript End"}));
    EXPECT_EQ(tree[3].children[2].caption, QStringLiteral("Messagebox"));
    EXPECT_EQ(tree[6].children[1].caption, QStringLiteral("Search"));
}

TEST(JavaScriptEditor, SnippetsByCaption)
{
    EXPECT_EQ(javaScriptEditorInitialText(),
              QStringLiteral("<SCRIPT LANGUAGE=\"JAVASCRIPT\">\r\n<!--\r\n\r\n\r\n"
                             "// Here goes your script\r\n\r\n\r\n-->\r\n</SCRIPT>\r\n"));
    const QList<std::pair<const char *, QString>> fixed = {
        {"JavaScript Start", QStringLiteral("<SCRIPT LANGUAGE=\"Javascript\">\r\n<!--\r\n")},
        {"JavaScript End", QStringLiteral("-->\r\n</SCRIPT>\r\n")},
        {"Check for Netscape", QStringLiteral("if (Browser.netscape) { \r\n}\r\n")},
        {"Check for IE", QStringLiteral("if (Browser.ie) { \r\n}\r\n")},
        {"Delete Cookie", QStringLiteral("DeleteCookie(\"\");\r\n")},
        {"Get Cookie Value", QStringLiteral("var newCookie = GetCookie(\"\");\r\n")},
        {"Set Cookie Value",
         QStringLiteral("var expDate = new Date()\r\nexpDate.setTime(expDate.getTime() + "
                        "(0*24*60*60*1000))\r\nSetCookie (\"\",\"\",expDate)\r\n")},
        {"Window.Open()",
         QStringLiteral("newWindow = window.open(\"\",\"\",\"toolbar,menubar,scrollbars,resizable,"
                        "status,location,directories,copyhistory,height=100,width=100\")\r\n")},
        {"Document.Write()", QStringLiteral("document.write('your text here')\r\n")},
        {"Alert", QStringLiteral("alert(\"\")\r\n")},
        {"Confirm", QStringLiteral("confirm(\"\")\r\n")},
        {"Prompt", QStringLiteral("prompt(\"\",\"\")\r\n")},
    };
    for (const auto &[caption, expected] : fixed)
        EXPECT_EQ(javaScriptSnippet(QString::fromLatin1(caption)), expected) << caption;

    // Categories and near misses carry nothing.
    for (const char *caption : {"Building Blocks", "Messagebox", "Search", "alert", "Alert ", ""})
        EXPECT_TRUE(javaScriptSnippet(QString::fromLatin1(caption)).isNull()) << caption;
}

TEST(JavaScriptEditor, FunctionSnippetsOpenWithTheirHeader)
{
    const QString dashes = QStringLiteral("// ") + QString(65, '-');
    struct Row
    {
        const char *caption, *functions;
        int headerAt;
    };
    const Row rows[] = {
        {"Arrays", "CreateArray", 0},
        {"Browser Flags", "BrowserDetection", 1},
        {"Get Cookie Function", "getCookieVal GetCookie", 0},
        {"Set Cookie Function", "SetCookie", 0},
        {"Delete Cookie Function", "DeleteCookie", 0},
        {"Full browser check", "", 0},
        {"Validate Email", "IsEmailValid", 0},
        {"Validate Form", "IsFormComplete", 0},
        {"Get Optionbox", "valuePullDown", 0},
        {"Swap Images", "imageSwap", 0},
        {"Preload Images", "preloadImages", 0},
        {"Statusbar Wiper", "Wiper wiperINT", 0},
        {"Altavista", "doSearchAltaVista", 1},
        {"Excite", "doSearchExcite", 1},
        {"Infoseek", "doSearchInfoseek", 1},
        {"Lycos", "doSearchLycos", 1},
        {"WebCrawler", "doSearchWebcrawler", 1},
        {"Yahoo!", "doSearchYahoo", 1},
    };
    for (const Row &r : rows) {
        const QString snippet = javaScriptSnippet(QString::fromLatin1(r.caption));
        const QStringList l = lines(snippet);
        ASSERT_GT(l.size(), r.headerAt + 4) << r.caption;
        EXPECT_EQ(l[r.headerAt], dashes) << r.caption;
        EXPECT_TRUE(l[r.headerAt + 1].startsWith(QStringLiteral("// Function    : "))) << r.caption;
        EXPECT_TRUE(l[r.headerAt + 2].startsWith(QStringLiteral("// Description : "))) << r.caption;
        EXPECT_EQ(l[r.headerAt + 3], dashes) << r.caption;
        expectDeclares(jsFunctions(snippet), QString::fromLatin1(r.functions), r.caption);
    }
    EXPECT_TRUE(lines(javaScriptSnippet(QStringLiteral("Browser Flags"))).first().isEmpty());
    EXPECT_TRUE(javaScriptSnippet(QStringLiteral("Browser Flags"))
                    .endsWith(QStringLiteral("Browser = new BrowserDetection()\r\n")));
    EXPECT_EQ(javaScriptSnippet(QStringLiteral("Statusbar Wiper")).count(dashes), 4);
    EXPECT_EQ(lines(javaScriptSnippet(QStringLiteral("Yahoo!"))).first(),
              QStringLiteral("<script language=\"Javascript\">"));
}

TEST(SampleLibraries, CaptionsInOrderAndTheFunctionsEachDeclares)
{
    // caption, then the functions the sample declares.
    const QList<QList<std::pair<const char *, const char *>>> libraries = {
        {{" Agecount", "lifetimer"},
         {" Browser Detect", "getBrowserName getBrowserVersion getBrowserCodeName "
                             "getBrowserUserAgent getBrowserNameVersion"},
         {" Drip", "drip drop"},
         {" Fade Color", "cols cycle"},
         {" Falling", "fallout fall"},
         {" Navigator Day", "initArray"},
         {" Your Self", "getHeight getWeight printResult convertInput"},
         {" Plugin", ""},
         {" Search", "search4 search2 stringPlus numChecked computeFrameSrc Results"},
         {" Status", "Minutes Seconds Down DownRepeat D DRepeat faketake fakeformat"},
         {" View Source", ""},
         {" Zipper", "zipOut zip"},
         {" About Your Self", "OldEnough process BuildInsult RandomNumber"},
         {" Casette labeler", "clearLabel makeLabel checkForEmpties"},
         {" Count Down 2000", "showtime stopclock startclock"},
         {" Modem Speed", "cpscalc"},
         {" Day of Birth", "MakeArray compute"},
         {" Past Text", "passText"},
         {" Perodic Table", "moveover fillitin"},
         {" Quiz", "scorequiz clearquiz msg"}},
        {{" Animated St. Line", "capswitch"},
         {" Animated Text", "welcometext showstatustext anim"},
         {" Color Changing", ""},
         {" Color Selection", "convert addChar clear changeBackground"},
         {" Background Color", ""},
         {" Bounded Text", "pingpong"},
         {" Browser Exit", "clickclose"},
         {" Calculator", "Oblicz"},
         {" Cool Text", "anim start"},
         {" Current Date", "getdate gettime"},
         {" Days Left", ""},
         {" Funny Button", "theytyped touched_frog compute initArray"},
         {" Information", ""},
         {" Printing Text", "textlist textticker"},
         {" Site Navigator", ""},
         {" Smart Button", "StartShow FillSpaces StopShow ShowLine GotoUrl"},
         {" Stering Scroll", "stop banner_main"}},
        {{"Message box", "MsgBox"},
         {"Box show", "PopIt popHelp"},
         {"Text window", "MyWindow"},
         {"Database", "initArray dataBase"}},
        {{"Simple colors", "changecolor"},
         {"Advanced colors", "changeBackground num2hex changeBackground2"},
         {"Blink", "blinkOn blinkOff blinkit"},
         {"Color box", ""},
         {"Color cube", "r l"},
         {"Sunset", "cols cycle"},
         {"Random Color", "backcolor randombackground getColor"},
         {"Pick a color", "clear display upred downred upgreen downgreen upblue downblue"}},
        {{"Bounce", "Bouncer"},
         {"Faded text", "MakeArray ToHex fadein"},
         {"Rotate", "initArray parsemenuItem startTimer stopTimer showTimer goToUrl"},
         {"Scroll text", "banner"}},
        {{"Point", "welcometext showstatustext anim"},
         {"Mouse over", "overtext outtext"},
         {"Flash", "flash"},
         {"Scroller", "statusMessageObject clearMessage scroller"}},
    };
    const QList<SampleLibrary> libs = sampleLibraries();
    ASSERT_EQ(libs.size(), libraries.size());
    for (qsizetype l = 0; l < libs.size(); ++l) {
        const QList<Sample> samples = librarySamples(libs[l]);
        ASSERT_EQ(samples.size(), libraries[l].size()) << libs[l].caption.toStdString();
        QSet<QString> texts;
        for (qsizetype i = 0; i < samples.size(); ++i) {
            const auto &[caption, functions] = libraries[l][i];
            EXPECT_EQ(samples[i].caption, QString::fromLatin1(caption));
            const QString t = storedText(samples[i].file);
            expectDeclares(jsFunctions(t), QString::fromLatin1(functions), caption);
            texts.insert(t);
            if (l == 1) {
                EXPECT_TRUE(t.startsWith(QStringLiteral("<!-- part of the HEAD section -->\r\n")))
                    << caption;
            }
        }
        EXPECT_EQ(texts.size(), samples.size()) << "two samples share a text";
    }
    const QString advanced = storedText(librarySamples(libs[3])[1].file);
    EXPECT_TRUE(advanced.startsWith(QStringLiteral("<SCRIPT LANGUAGE=\"LiveScript\">")));
    const QString sunset = storedText(librarySamples(libs[3])[5].file);
    for (const char *scheme : {"Rainbow", "Fade To Black", "Greens", "Sunset", "Psychedelic"})
        EXPECT_TRUE(sunset.contains(QStringLiteral("\"%1\"").arg(QLatin1String(scheme))));
    EXPECT_FALSE(storedText(librarySamples(libs[0])[10].file).contains("<SCRIPT"))
        << "View Source is a form without a script element";
}

TEST(VbScriptSamples, CaptionsInOrderAndTheProceduresEachDeclares)
{
    const std::pair<const char *, const char *> rows[] = {
        {"Alert", "cmdShowAlert_OnClick"},
        {"Audio greetings", ""},
        {"Browser detect", "PrintAppName"},
        {"Changing back- and foreground", "cmdChangeBGColor_OnClick cmdChangeFGColor_OnClick"},
        {"Combo links 1", "btnGoRelocate_onClick"},
        {"Combo links 2", "SecondList_OnChange"},
        {"Counting to new year", ""},
        {"Creadit card validation", "VerifyCard GoodDate VerifyAmex VerifyV VerifyMC CleanString"},
        {"Document footer", ""},
        {"Email with validation", "pressed"},
        {"Fade text1", "FadeText"},
        {"Fade text2", "FadeText"},
        {"Fade1", ""},
        {"Letter animation", "Window_onload Seq_OnInit"},
        {"Link description - alert", "link1_onClick"},
        {"Link description in listbox", "ShowLink"},
        {"Link description on label", "ShowLink LinkTo_onMouseMove ClearDesc"},
        {"Listbox links 2", "PAGETARGET_onDblClick"},
        {"Mouselink - statusbar", "link1_OnMouseOver"},
        {"New window", "cmdOpenIt_OnClick"},
        {"Quiz", "B1_OnClick B7_OnClick B14_OnClick"},
        {"Random MIDI player", "findrand"},
        {"Revel transition", "Window_onLoad"},
        {"Simple alert  - 3 buttons",
         "cmdButton1_OnClick cmdButton2_OnClick cmdButton3_OnClick showAlertBox"},
        {"Simple alert on onload", "Window_onLoad"},
        {"Timed-based greetings", "PrintWelcome"},
        {"2D letter animation", "B1_OnClick"},
    };
    const QList<Sample> samples = vbScriptSamples();
    ASSERT_EQ(samples.size(), 27);
    for (qsizetype i = 0; i < samples.size(); ++i) {
        EXPECT_EQ(samples[i].caption, QString::fromLatin1(rows[i].first));
        const QString t = storedText(samples[i].file);
        EXPECT_TRUE(t.contains(QStringLiteral("<SCRIPT LANGUAGE=\"VBScript\">"))) << rows[i].first;
        expectDeclares(vbProcedures(t), QString::fromLatin1(rows[i].second), rows[i].first);
    }
    EXPECT_EQ(storedText(samples[26].file), storedText(samples[20].file));
    const QString audio = storedText(samples[1].file);
    for (const char *wav : {"\"morning.wav\"", "\"afternoon.wav\"", "\"evening.wav\""})
        EXPECT_TRUE(audio.contains(QLatin1String(wav)));
}

TEST(AspSamples, TabsButtonsAndCompanionFiles)
{
    const QList<AspSampleTab> tabs = aspSampleTabs();
    ASSERT_EQ(tabs.size(), 6);
    const char *const captions[] = {"Counter",  "Counter 2", "Chat",
                                    "Add Link", "Send Mail", "Password"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(tabs[i].caption, QString::fromLatin1(captions[i]));
    EXPECT_EQ(tabs[2].insertCaption,
              QStringLiteral("Insert into the document - This file must be saved as \"chat.asp\""));
    EXPECT_EQ(tabs[0].saveCaption, QStringLiteral("Save as \"count.txt\""));
    EXPECT_EQ(tabs[0].saveFilter, QStringLiteral("Text Files|*.txt"));
    EXPECT_EQ(tabs[0].proposedName, QStringLiteral("count"));
    EXPECT_EQ(storedText(tabs[0].saveFile), QStringLiteral("1\r\n"));
    EXPECT_EQ(storedText(tabs[3].saveFile), QStringLiteral("1\r\n"));
    EXPECT_EQ(tabs[5].saveFilter, QStringLiteral("ASP Files|*.asp"));
    EXPECT_EQ(tabs[5].proposedName, QStringLiteral("yes"));
    const QString yes = storedText(tabs[5].saveFile);
    EXPECT_TRUE(yes.contains("Session(\"Valid\")") && yes.contains("\"default.asp\"") &&
                yes.contains("Congratulation you came in "));
    for (int i : {1, 2, 4})
        EXPECT_TRUE(tabs[i].saveCaption.isEmpty());
    EXPECT_TRUE(storedText(tabs[0].codeFile).contains("/eng/asp/count.txt"));
}

TEST(ScriptTags, AppletTemplate)
{
    AppletFields f;
    f.url = QStringLiteral("Clock.class");
    f.width = f.height = QStringLiteral("200");
    f.hspace = f.vspace = QStringLiteral("1");
    EXPECT_EQ(buildApplet(f),
              QStringLiteral("<APPLET CODE=\"Clock.class\" WIDTH=\"200%\" HEIGHT=\"200%\"  "
                             "VSPACE=\"1\" HSPACE=\"1\" ALIGN=\"\"></APPLET>"));
    f.parameters = appletParameterLine() + QStringLiteral("\r\n");
    f.message = QStringLiteral("No Java");
    f.align = QStringLiteral("LEFT");
    f.vspace = QStringLiteral("5");
    EXPECT_EQ(buildApplet(f),
              QStringLiteral("<APPLET CODE=\"Clock.class\" WIDTH=\"200%\" HEIGHT=\"200%\"  "
                             "VSPACE=\"5\" HSPACE=\"1\" ALIGN=\"LEFT\"><PARAM NAME=\"\" "
                             "VALUE=\"\">\r\nNo Java</APPLET>"));
    EXPECT_EQ(buildApplet({}), QStringLiteral("<APPLET CODE=\"\" WIDTH=\"%\" HEIGHT=\"%\"  "
                                              "VSPACE=\"\" HSPACE=\"\" ALIGN=\"\"></APPLET>"));
}

TEST(ScriptTags, ServerVariableTemplate)
{
    EXPECT_EQ(buildServerVariable({QStringLiteral("REMOTE_ADDR")}),
              QStringLiteral("<%= Request.ServerVariables(\"REMOTE_ADDR\") %>"));
    EXPECT_EQ(buildServerVariable({QStringLiteral("typed")}),
              QStringLiteral("<%= Request.ServerVariables(\"typed\") %>"));
    const Tags::TagForm form = serverVariablesForm();
    ASSERT_EQ(form.fields.size(), 1);
    EXPECT_EQ(form.fields[0].items.size(), 19);
    EXPECT_EQ(form.fields[0].items.first(), QStringLiteral("ALL_HTTP"));
    EXPECT_EQ(form.fields[0].items.last(), QStringLiteral("SERVER_SOFTWARE"));
}
