#include "gui_test_main.h"
#include "scripts/dhtml_animation.h"
#include "scripts/dhtml_assistants.h"
#include "scripts/dhtml_samples.h"
#include "web_console.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace pagelorn_test;

namespace {

// Hovers over every element that reacts to the mouse, as a visitor would.
const char HoverEverything[] = R"(
(function () {
  var all = document.getElementsByTagName("*");
  var hovered = 0;
  for (var i = 0; i < all.length; i++) {
    var el = all[i];
    if (!el.getAttribute("onmouseover") && !el.getAttribute("onmouseout"))
      continue;
    var target = el.getElementsByTagName("input")[0] || el;
    var r = target.getBoundingClientRect();
    var at = { bubbles: true, clientX: r.left + 2, clientY: r.top + 2 };
    target.dispatchEvent(new MouseEvent("mouseover", at));
    target.dispatchEvent(new MouseEvent("mousemove", at));
    target.dispatchEvent(new MouseEvent("mouseout", at));
    hovered++;
  }
  return hovered;
})())";

} // namespace

class TestDhtmlInBrowser : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    bool loadPage(ConsolePage &browser, const QString &name, const QString &html)
    {
        return browser.loadFile(m_dir.filePath(name), html.toLatin1());
    }

private Q_SLOTS:
    // The checks below are only worth something if a failing script shows.
    void consoleReportsUncaughtErrors()
    {
        ConsolePage browser;
        QVERIFY(loadPage(
            browser, QStringLiteral("broken.htm"),
            QStringLiteral("<script>setTimeout(function () { noSuchFunction() }, 10)</script>")));
        QVERIFY(browser.settle(50));
        QCOMPARE(browser.errors().size(), 1);
        QVERIFY2(browser.errors().first().contains(QLatin1String("noSuchFunction")),
                 qPrintable(browser.errors().first()));
    }

    void everyEffectAnimatesToItsPlace()
    {
        // The script once ("Max"), then one paragraph per effect ("Min"), as
        // a user builds such a page; a watcher records every inline style
        // each animated element passes through.
        const QStringList effects = Dhtml::animationEffects();
        QString body;
        for (const QString &effect : effects) {
            Dhtml::AnimationFields f{effect, effect + QStringLiteral(" moves <b>these</b> words"),
                                     body.isEmpty() ? Dhtml::AnimationCode::Max
                                                    : Dhtml::AnimationCode::Min};
            body += *Dhtml::buildAnimation(f) + QStringLiteral("\r\n");
        }
        const QString page =
            QStringLiteral(
                "<html><head><title>Animation</title><script>\r\n"
                "var seen = new Map();\r\n"
                "new MutationObserver(function (records) {\r\n"
                "  records.forEach(function (r) {\r\n"
                "    var s = r.target.style, key = s.left + '/' + s.top + '/' + s.fontSize;\r\n"
                "    if (!seen.has(r.target)) seen.set(r.target, new Set());\r\n"
                "    seen.get(r.target).add(key);\r\n"
                "  });\r\n"
                "}).observe(document, {subtree: true, attributes: true, attributeFilter: "
                "['style']});\r\n"
                "</script></head><body>\r\n") +
            body + QStringLiteral("</body></html>\r\n");

        ConsolePage browser;
        QVERIFY(loadPage(browser, QStringLiteral("animation.htm"), page));
        QVERIFY2(browser.waitFor(QStringLiteral("animateElements.length > 0 && "
                                                "currentElement >= animateElements.length"),
                                 60000),
                 qPrintable(browser.errors().join('\n')));
        const QJsonObject report = QJsonDocument::fromJson(browser
                                                               .run(QStringLiteral(R"(
            (function () {
              var out = {};
              animateElements.forEach(function (el) {
                var effect = el.getAttribute(dynamicanimAttr);
                var states = seen.has(el) ? seen.get(el).size : 0;
                var home = el.style.left == '0px' && el.style.top == '0px' && el.style.fontSize == '';
                var o = out[effect] || { elements: 0, fewestStates: 1e9, allHome: true };
                o.elements++;
                o.fewestStates = Math.min(o.fewestStates, states);
                o.allHome = o.allHome && home;
                out[effect] = o;
              });
              return JSON.stringify(out);
            })())"))
                                                               .toString()
                                                               .toUtf8())
                                       .object();

        for (const QString &effect : effects) {
            const QJsonObject o = report.value(effect).toObject();
            QVERIFY2(!o.isEmpty(), qPrintable(effect));
            const bool word = effect.endsWith(QLatin1String("Word"));
            // The word effects move each word (and the bold one) on its own.
            QVERIFY2(o.value("elements").toInt() == (word ? 4 : 1), qPrintable(effect));
            QVERIFY2(o.value("fewestStates").toInt() >= 6, qPrintable(effect));
            QVERIFY2(o.value("allHome").toBool(), qPrintable(effect));
        }
        QVERIFY2(browser.errors().isEmpty(), qPrintable(browser.errors().join('\n')));
    }

    void samplesRunWithoutErrors_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("functions");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("probe");
        struct Expected
        {
            QStringList functions;
            QString probe;
            QString action = {};
        };
        const QHash<QString, Expected> expected = {
            {"Blink Table",
             {{"flashit"}, "document.getElementById('flashtable').style.borderColor != 'red'"}},
            {"Blink Button", {{"change", "jumpto2"}, ""}},
            {"Bookmark", {{"addbookmark"}, "", "addbookmark()"}},
            {"Calculator",
             {{"calculate", "calculateresult", "pn"},
              "document.calc.display.value == '42'",
              "pn('7'); pn('*'); pn('6'); calculateresult()"}},
            {"Clock 1",
             {{"show5"},
              "/\\d+:\\d\\d:\\d\\d/.test(document.getElementById('liveclock').textContent)"}},
            {"Clock 2", {{"show2", "loadclock"}, "document.clockform.face.value.length > 10"}},
            {"Credit 1",
             {{"scroller"}, "document.getElementById('credittext').style.top != '120px'"}},
            {"Credit 2",
             {{"regenerate", "regenerate2", "intializemarquee", "scrollit"},
              "parseInt(scroller.style.top) < marqueeheight"}},
            {"Credit 3",
             {{"regenerate", "regenerate2", "intializemarquee", "scrollit"},
              "parseInt(scroller.style.top) < marqueeheight"}},
            {"Glow Text",
             {{"glowit", "glowit2", "startglowing"},
              "document.getElementById('glowtext').style.textShadow != ''"}},
            {"Highlight Table", {{"changeto", "changeback"}, ""}},
            {"Link", {{"mover", "mout"}, ""}},
            {"Menu",
             {{"movemenu", "up", "down"},
              "document.getElementById('slidemenu').style.left == '0px' && menutop < 0",
              "movemenu(); down()"}},
            {"Navigation 1", {{"get_cookie", "check", "change"}, "get_cookie('nothing') === ''"}},
            {"Navigation 2", {{"doit"}, ""}},
            {"Page Enter 1",
             {{"openit", "gogo"},
              "document.getElementById('curtainleft').style.display == 'none'"}},
            {"Page Enter 2",
             {{"openit", "gogo"}, "document.getElementById('curtaintop').style.display == 'none'"}},
            {"Page Enter 3",
             {{"openit", "gogo"}, "document.getElementById('pagecover').style.display == 'none'"}},
            {"Page Enter 4",
             {{"openit", "gogo"}, "document.getElementById('pagecover').style.display == 'none'"}},
            {"Page Enter 5", {{"dropit2", "dropit", "hidemenu", "hidemenu2"}, "droptop == 80"}},
            {"Pop Out", {{"init", "hidepoptext"}, ""}},
            {"Print", {{"printit"}, ""}},
            {"Update Scroll",
             {{"motor"}, "document.getElementById('updatebox').textContent.length > 1"}},
            {"Up Down Text",
             {{"move1", "move2", "move3", "move4", "startscroll"},
              "document.getElementById('updown0').style.top != '0px'"}},
            {"Zoom 1", {{"zoom", "fadeIt", "hideIt", "init", "go"}, "zoomsize > 1"}},
            {"Zoom 2", {{"position_at_top", "expand"}, "boxheight == boxfull"}},
        };
        for (const Dhtml::Sample &s : Dhtml::samples1() + Dhtml::samples2()) {
            QVERIFY2(expected.contains(s.caption), qPrintable(s.caption));
            const Expected e = expected.value(s.caption);
            QTest::newRow(qPrintable(s.caption)) << s.file << e.functions << e.action << e.probe;
        }
    }

    void samplesRunWithoutErrors()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, functions);
        QFETCH(QString, action);
        QFETCH(QString, probe);
        const Dhtml::Sample sample{{}, file};
        ConsolePage browser;
        QVERIFY(loadPage(browser, QStringLiteral("sample.htm"), Dhtml::sampleText(sample)));
        for (const QString &f : functions)
            QVERIFY2(browser.run(QStringLiteral("typeof %1").arg(f)).toString() ==
                         QLatin1String("function"),
                     qPrintable(f));
        QVERIFY(browser.settle(1500));
        browser.run(QString::fromLatin1(HoverEverything));
        if (!action.isEmpty())
            browser.run(action);
        if (!probe.isEmpty())
            QVERIFY2(browser.waitFor(probe), qPrintable(probe));
        QVERIFY2(browser.errors().isEmpty(), qPrintable(browser.errors().join('\n')));
    }

    void assistantOutputsWork_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("probe");

        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        const QString image = m_dir.filePath(QStringLiteral("menu.png"));
        QVERIFY(picture.save(image));

        QTest::newRow("Bookmark")
            << Dhtml::buildBookmark({"Add this page", "Http://", "www.example.org", "Example"})
            << "addbookmark()"
            << "bookmarkurl == 'Http://www.example.org' && bookmarktitle == 'Example'";
        QTest::newRow("Color Button")
            << Dhtml::buildColorButton(
                   {"#C0C0C0", "#FF0000", "#0000FF", "Go", "Http://", "example.org"})
            << "var b = document.querySelector('input'); b.dispatchEvent(new "
               "MouseEvent('mouseover', {bubbles: true}))"
            << "document.querySelector('input').style.backgroundColor == 'rgb(255, 0, 0)'";
        Dhtml::MarqueeFields marquee;
        marquee.contents = "Breaking news";
        QTest::newRow("Marquee")
            << Dhtml::buildMarquee(marquee) << ""
            << "document.querySelector('marquee').textContent == 'Breaking news'";
        QTest::newRow("Menu Builder")
            << Dhtml::buildMenu({image, Dhtml::menuItem("a.htm", "First") + "\r\n" +
                                            Dhtml::menuItem("b.htm", "Second")})
            << "showHideLayerSwitch('Menu01')"
            << "getComputedStyle(document.getElementById('Menu01')).visibility == 'visible' && "
               "document.getElementById('Menu01').getElementsByTagName('a').length == 2";
        QString items;
        for (int i = 0; i < 3; ++i)
            items += Dhtml::fadedMenuItem(i, QStringLiteral("p%1.htm").arg(i),
                                          QStringLiteral("Page %1").arg(i)) +
                     "\r\n";
        items.chop(2);
        QTest::newRow("Faded DropDown Menu")
            << Dhtml::buildFadedMenu({"Pages", items})
            << "document.getElementById('iewrap2').click()"
            << "getComputedStyle(document.getElementById('dropmenu03')).visibility == 'visible' && "
               "document.getElementById('dropmenu03').getElementsByTagName('a').length == 3";
        QTest::newRow("ToolTip")
            << Dhtml::buildTooltip({"http://example.org/", "Point here", "A scrolling tip"})
            << "document.querySelector('a[onmouseover]').dispatchEvent(new MouseEvent('mouseover', "
               "{bubbles: true, clientX: 5, clientY: 5}))"
            << "document.getElementById('tooltip2').style.visibility == 'visible' && "
               "document.getElementById('tooltip2').textContent == 'A scrolling tip'";
    }

    void assistantOutputsWork()
    {
        QFETCH(QString, html);
        QFETCH(QString, action);
        QFETCH(QString, probe);
        ConsolePage browser;
        QVERIFY(loadPage(browser, QStringLiteral("dhtml_test.htm"), html));
        QVERIFY(browser.settle(300));
        if (!action.isEmpty())
            browser.run(action);
        QVERIFY2(browser.waitFor(probe), qPrintable(probe));
        browser.run(QString::fromLatin1(HoverEverything));
        QVERIFY(browser.settle(300));
        QVERIFY2(browser.errors().isEmpty(), qPrintable(browser.errors().join('\n')));
    }
};

PAGELORN_GUI_TEST_MAIN(TestDhtmlInBrowser)
#include "test_dhtml_in_browser.moc"
