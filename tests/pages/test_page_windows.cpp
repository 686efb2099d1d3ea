#include "dialog_helpers.h"
#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "frame_fixture.h"
#include "gui_helpers.h"
#include "gui_test_main.h"
#include "pages/page_builders.h"
#include "pages/page_dialogs.h"
#include "pages/page_tool_dialogs.h"
#include "pages/page_tools.h"
#include "pages/project_dialogs.h"
#include "pages/projects.h"
#include "pages/templates.h"
#include "shell/frame_form.h"
#include "shell/startup_dialog.h"
#include "tags/tag_controls.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWebEnginePage>

using namespace pagelorn_test;

namespace {

// A browser page that keeps what the page's scripts and the parser report.
class RecordingPage : public QWebEnginePage
{
public:
    QStringList messages;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int line,
                                  const QString &) override
    {
        messages.append(QStringLiteral("%1: %2").arg(line).arg(message));
    }
};

void setFieldText(QWidget *field, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->setText(text);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
        memo->setPlainText(text);
    else if (auto *file = qobject_cast<TFileEdit *>(field))
        file->setText(text);
    else if (auto *colour = qobject_cast<TColourEdit *>(field))
        colour->setText(text);
}

} // namespace

class TestPageWindows : public QObject, private FrameFixture
{
    Q_OBJECT
private:
    ThtmlStart *startDialog() const
    {
        return static_cast<ThtmlStart *>(TTagDialog::current(QStringLiteral("ThtmlStart")));
    }

    // Opens the channel dialog from the menu; the folder browser that comes up
    // as it is activated chooses folder, then action runs on the dialog.
    void runChannel(const QString &folder, std::function<void(TChannel *)> action)
    {
        bool browsed = false, ran = false;
        onNextModal<QFileDialog>([&](QFileDialog *browser) {
            browsed = true;
            QVERIFY(browser->windowTitle().contains(QStringLiteral("quorrel_channel.cdf")));
            browser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(folder);
            onNextModal<TChannel>([&](TChannel *dlg) {
                ran = true;
                QPointer<TChannel> guard(dlg);
                QCOMPARE(dlg->saveFolder(), folder);
                action(dlg);
                if (guard && guard->isVisible())
                    guard->reject();
            });
            static_cast<QDialog *>(browser)->accept();
        });
        m_doc->menuAction(QStringLiteral("Channel"))->trigger();
        QVERIFY(browsed);
        QVERIFY(ran);
    }

private Q_SLOTS:
    void init() { openFrame(); }
    void cleanup()
    {
        if (TTemplates1 *t = TTemplates1::current())
            delete t;
        closeFrame();
    }

    void htmlStartReplacesTheWholeDocument()
    {
        m_doc->editor()->setBytes("old text");
        m_doc->menuAction(QStringLiteral("HTMLStart"))->trigger();
        ThtmlStart *dlg = startDialog();
        QVERIFY(dlg && dlg->isVisible());
        QVERIFY(!dlg->isModal()); // opened from the menu it stays beside the documents
        auto *types = dlg->findChild<QComboBox *>(QStringLiteral("Com"));
        QCOMPARE(types->count(), 5);
        // Typed but not chosen: not used.
        types->setEditText(QStringLiteral("<!DOCTYPE typed>"));
        setFieldText(dlg->field(QStringLiteral("Edit1")), QStringLiteral("Hello"));
        setFieldText(dlg->field(QStringLiteral("c1")), QStringLiteral("#FFFFFF"));
        dlg->okButton()->click();
        QTRY_VERIFY(!startDialog());

        Pages::StartPageFields expected;
        expected.title = QStringLiteral("Hello");
        expected.backgroundColour = QStringLiteral("#FFFFFF");
        QCOMPARE(m_doc->editor()->plainText(), Pages::buildStartPage(expected));

        // A chosen item counts; one undo step brings the old text back.
        m_doc->menuAction(QStringLiteral("HTMLStart"))->trigger();
        startDialog()->findChild<QComboBox *>(QStringLiteral("Com"))->setCurrentIndex(1);
        startDialog()->okButton()->click();
        QVERIFY(m_doc->editor()->plainText().startsWith(
            QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\r\n<HTML>")));
        m_doc->editor()->undo();
        QVERIFY(m_doc->editor()->plainText().contains(QStringLiteral(" <TITLE>Hello</TITLE> ")));
    }

    void htmlStartCancelAndNoDocument()
    {
        m_doc->editor()->setBytes("kept");
        m_frame->runCommand(QStringLiteral("HTMLStart"));
        startDialog()->cancelButton()->click();
        QTRY_VERIFY(!startDialog());
        QCOMPARE(m_doc->editor()->plainText(), QStringLiteral("kept"));

        m_doc->editor()->clearModified();
        m_frame->closeAll();
        QTRY_VERIFY(m_frame->documents().isEmpty());
        m_frame->runCommand(QStringLiteral("HTMLStart"));
        setFieldText(startDialog()->field(QStringLiteral("Edit1")), QStringLiteral("Fresh"));
        startDialog()->okButton()->click();
        // The page appears in a new document rather than nowhere.
        QTRY_COMPARE(m_frame->documents().size(), 1);
        QVERIFY(m_frame->documents().first()->editor()->plainText().contains(
            QStringLiteral(" <TITLE>Fresh</TITLE> ")));
    }

    void wizardsInsertAtTheCaret_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("pageCount");
        QTest::newRow("index") << "WizardIndex"
                               << "Wizard - Homepage Index" << 8;
        QTest::newRow("personal") << "WizardPersonal"
                                  << "Wizard - Personal Homepage" << 5;
        QTest::newRow("company") << "WizardCompany"
                                 << "Wizard - Company" << 3;
    }
    void wizardsInsertAtTheCaret()
    {
        QFETCH(QString, command);
        QFETCH(QString, caption);
        QFETCH(int, pageCount);
        m_doc->editor()->setBytes("AB");
        m_doc->editor()->setSelection(1, 0);

        QString expected;
        QVERIFY(openFromMenu<TWizard>(m_doc, command, [&](TWizard *w) {
            QCOMPARE(w->windowTitle(), caption);
            QVERIFY(w->isModal());
            QCOMPARE(w->pages()->count(), pageCount);
            QCOMPARE(w->pages()->tabText(pageCount - 1), QStringLiteral("Page %1").arg(pageCount));
            QCOMPARE(w->cancelButton()->text(), QStringLiteral("&Close"));
            // Fill every field with its own name, a multi-line one with two lines.
            for (QWidget *f : w->findChildren<QWidget *>()) {
                if (f->objectName().isEmpty() || !w->field(f->objectName()))
                    continue;
                const bool multi = qobject_cast<QPlainTextEdit *>(f);
                setFieldText(f, f->objectName() + (multi ? QStringLiteral("\nsecond") : QString()));
            }
            expected = w->build();
            w->okButton()->click();
        }));
        QVERIFY(expected.contains(QStringLiteral("\r\nsecond")));
        QCOMPARE(m_doc->editor()->plainText(),
                 QStringLiteral("A") + expected + QStringLiteral("B"));

        // "&Close" leaves the document alone.
        const QString before = m_doc->editor()->plainText();
        QVERIFY(
            openFromMenu<TWizard>(m_doc, command, [](TWizard *w) { w->cancelButton()->click(); }));
        QCOMPARE(m_doc->editor()->plainText(), before);
    }

    void templatesClearAllAndAtCursor()
    {
        m_doc->editor()->setBytes("before");
        m_doc->menuAction(QStringLiteral("Templates"))->trigger();
        TTemplates1 *window = TTemplates1::current();
        QVERIFY(window && window->isVisible());
        QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(window->tree()->topLevelItemCount(), 11);
        QVERIFY(window->clearAll()->isChecked());
        auto *ok = window->findChild<QPushButton *>(QStringLiteral("Button1"));

        // Nothing selected: nothing happens.
        ok->click();
        QCOMPARE(m_doc->editor()->plainText(), QStringLiteral("before"));

        const QString normal = Pages::templateText(QStringLiteral("Normal"));
        QVERIFY(window->selectCaption(QStringLiteral("Normal")));
        ok->click();
        QCOMPARE(m_doc->editor()->plainText(), normal);
        QVERIFY(window->isVisible());

        // At the caret, twice: inserted twice, one after the other.
        m_doc->editor()->setBytes("<>");
        m_doc->editor()->setSelection(1, 0);
        window->atCursor()->setChecked(true);
        QVERIFY(window->selectCaption(QStringLiteral("Employee Directoy")));
        ok->click();
        ok->click();
        const QString page = Pages::templateText(QStringLiteral("Employee Directoy"));
        QVERIFY(page.contains(QStringLiteral("<title>Employee Directory </title>")));
        QCOMPARE(m_doc->editor()->plainText(),
                 QStringLiteral("<") + page + page + QStringLiteral(">"));

        // Each "&Ok" goes to the document active at the time.
        TEditForm *second = m_frame->start1();
        QTRY_COMPARE(m_frame->activeDocument(), second);
        second->editor()->setBytes("");
        ok->click();
        QCOMPARE(second->editor()->plainText(), page);

        window->findChild<QPushButton *>(QStringLiteral("Button3"))->click();
        QTRY_VERIFY(!TTemplates1::current());
    }

    void startupChoicesStartANewDocument()
    {
        TStartup *startup = m_frame->showStartupDialog();
        QVERIFY(startup);
        const qsizetype before = m_frame->documents().size();

        startup->choice(QStringLiteral("Quick Start..."))->setChecked(true);
        bool shown = false;
        onNextModal<ThtmlStart>([&shown](ThtmlStart *dlg) {
            shown = true;
            setFieldText(dlg->field(QStringLiteral("Edit1")), QStringLiteral("Quick"));
            dlg->okButton()->click();
        });
        startup->continueClicked();
        QVERIFY(shown);
        QCOMPARE(m_frame->documents().size(), before + 1);
        QVERIFY(m_frame->activeDocument()->editor()->plainText().contains(
            QStringLiteral(" <TITLE>Quick</TITLE> ")));
        QVERIFY(m_frame->activeDocument() != m_doc);

        startup->choice(QStringLiteral("Templates..."))->setChecked(true);
        startup->continueClicked();
        QCOMPARE(m_frame->documents().size(), before + 2);
        QVERIFY(TTemplates1::current() && TTemplates1::current()->isVisible());
        startup->close();
    }

    void projectPageForEveryNewDocumentUntilClosed()
    {
        const qsizetype before = m_frame->documents().size();
        bool ran = false;
        onNextModal<TTempStart>([&ran](TTempStart *project) {
            ran = true;
            QCOMPARE(project->windowTitle(), QStringLiteral("Project"));
            QVERIFY(project->layoutButton(1)->isChecked());
            project->layoutButton(3)->setChecked(true);
            project->continueButton()->click();
            TTempStart_Page *page = project->currentPage();
            QVERIFY(page && page->layout() == 3);
            QCOMPARE(page->border(QStringLiteral("Memo2"))->toPlainText(),
                     QString(Pages::borderDefault())
                         .replace(QLatin1String("\r\n"), QLatin1String("\n")));
            page->border(QStringLiteral("Memo1"))->setPlainText(QStringLiteral("TOP\nline"));
            page->okButton()->click();
        });
        m_doc->menuAction(QStringLiteral("ProjectStart"))->trigger();
        QVERIFY(ran);
        QCOMPARE(m_frame->startEdit()->text(), QStringLiteral("1"));
        QCOMPARE(m_frame->documents().size(), before + 1);

        const QString border = Pages::borderDefault();
        const QString expected = Pages::projectPage(
            Pages::layoutText(3, {QStringLiteral("TOP\r\nline"), border, border, QString()}));
        TEditForm *first = m_frame->activeDocument();
        QCOMPARE(first->editor()->plainText(), expected);
        QVERIFY(!first->isModified());

        // Every later New gives the same page, not modified.
        m_frame->runCommand(QStringLiteral("New"));
        QCOMPARE(m_frame->documents().size(), before + 2);
        QCOMPARE(m_frame->activeDocument()->editor()->plainText(), expected);
        QVERIFY(!m_frame->activeDocument()->isModified());

        m_frame->activeDocument()->menuAction(QStringLiteral("CloseProject"))->trigger();
        QCOMPARE(m_frame->startEdit()->text(), QStringLiteral("0"));
        m_frame->runCommand(QStringLiteral("New"));
        QCOMPARE(m_frame->activeDocument()->editor()->plainText(), m_doc->editor()->plainText());

        // "&Close" changes nothing.
        onNextModal<TTempStart>([](TTempStart *project) { project->closeButton()->click(); });
        m_frame->runCommand(QStringLiteral("ProjectStart"));
        QCOMPARE(m_frame->startEdit()->text(), QStringLiteral("0"));
    }

    void themesGiveTheirPageAndOpenTheArchive()
    {
        // A stand-in for the desktop's opener records what it was asked to open.
        QTemporaryDir bin;
        const QString record = bin.filePath(QStringLiteral("opened.txt"));
        QFile script(bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + record.toLocal8Bit() + "'\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit() + ':' + oldPath);

        for (int theme : {5, 2}) {
            bool ran = false;
            onNextModal<TTheme>([&ran, theme](TTheme *window) {
                ran = true;
                auto *use = window->findChild<QPushButton *>(QStringLiteral("Button1"));
                // The root does nothing.
                QVERIFY(window->selectTheme(0));
                use->click();
                QVERIFY(window->isVisible());
                QVERIFY(window->selectTheme(theme));
                QVERIFY(!window->preview()->pixmap().isNull());
                use->click();
            });
            m_frame->runCommand(QStringLiteral("ThemeStart"));
            QVERIFY(ran);
            QCOMPARE(m_frame->startEdit()->text(), QStringLiteral("1"));
            QCOMPARE(m_frame->activeDocument()->editor()->plainText(), Pages::themePage(theme));
            QCOMPARE(m_frame->activeDocument()->editor()->plainText().contains(
                         QStringLiteral("bgcolor=\"#000000\"")),
                     theme == 5);
        }
        qputenv("PATH", oldPath);
        QFile opened(record);
        QTRY_VERIFY(opened.exists() && opened.size() > 0);
        QTRY_VERIFY([&] {
            opened.open(QIODevice::ReadOnly);
            const QByteArray text = opened.readAll();
            opened.close();
            return text.contains("themes/theme05.zip\n") && text.contains("themes/theme02.zip\n");
        }());
    }

    void searchEngineAndLinkCombobox()
    {
        m_doc->editor()->setBytes("");
        QString expected;
        QVERIFY(openFromMenu<TSearch>(m_doc, QStringLiteral("SearchEngine"), [&](TSearch *dlg) {
            for (int i = 0; i < 3; ++i) {
                dlg->findChild<QLineEdit *>(QStringLiteral("Edit1"))
                    ->setText(QStringLiteral("D%1").arg(i));
                dlg->findChild<QLineEdit *>(QStringLiteral("Edit2"))
                    ->setText(QStringLiteral("k%1").arg(i));
                dlg->findChild<QLineEdit *>(QStringLiteral("Edit3"))
                    ->setText(QStringLiteral("u%1").arg(i));
                dlg->addButton()->click();
                QVERIFY(dlg->findChild<QLineEdit *>(QStringLiteral("Edit1"))->text().isEmpty());
            }
            expected = Pages::buildSearchEngine(
                Pages::searchEntry(0, QStringLiteral("D0"), QStringLiteral("k0"),
                                   QStringLiteral("u0")) +
                Pages::searchEntry(1, QStringLiteral("D1"), QStringLiteral("k1"),
                                   QStringLiteral("u1")) +
                Pages::searchEntry(2, QStringLiteral("D2"), QStringLiteral("k2"),
                                   QStringLiteral("u2")));
            dlg->okButton()->click();
        }));
        QCOMPARE(m_doc->editor()->plainText(), expected);

        m_doc->editor()->setBytes("");
        QVERIFY(openFromMenu<TLinkCombobox>(
            m_doc, QStringLiteral("LinkCombobox"), [&](TLinkCombobox *dlg) {
                for (const char *n : {"a", "b"}) {
                    dlg->findChild<QLineEdit *>(QStringLiteral("Edit1"))
                        ->setText(QString::fromLatin1(n) + ".htm");
                    dlg->findChild<QLineEdit *>(QStringLiteral("Edit2"))
                        ->setText(QString::fromLatin1(n).toUpper());
                    dlg->addButton()->click();
                }
                dlg->okButton()->click();
            }));
        QCOMPARE(m_doc->editor()->plainText(),
                 Pages::buildLinkCombobox(
                     Pages::linkOption(QStringLiteral("a.htm"), QStringLiteral("A")) +
                     Pages::linkOption(QStringLiteral("b.htm"), QStringLiteral("B"))));
    }

    void channelWritesTheFileThenInsertsTheLink()
    {
        QTemporaryDir dir;
        m_doc->editor()->setBytes("");
        runChannel(dir.path(), [](TChannel *dlg) {
            setFieldText(dlg->field(QStringLiteral("Title")), QStringLiteral("News"));
            setFieldText(dlg->field(QStringLiteral("Intro")), QStringLiteral("index.htm"));
            dlg->okButton()->click();
        });
        QCOMPARE(m_doc->editor()->plainText(), Pages::channelLink());
        QFile cdf(dir.filePath(QStringLiteral("quorrel_channel.cdf")));
        QVERIFY(cdf.open(QIODevice::ReadOnly));
        Pages::ChannelFields f;
        f.title = QStringLiteral("News");
        f.introduction = QStringLiteral("index.htm");
        QCOMPARE(QString::fromLatin1(cdf.readAll()), Pages::buildChannelFile(f));
    }

    void channelThatCannotBeWrittenInsertsNothing()
    {
        QTemporaryDir dir;
        // A folder stands where the file would go.
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("quorrel_channel.cdf"))));
        m_doc->editor()->setBytes("");
        QString message;
        runChannel(dir.path(), [&message](TChannel *dlg) {
            answerMessageBox(QMessageBox::Ok, &message);
            dlg->okButton()->click();
            QVERIFY(dlg->isVisible());
        });
        QVERIFY2(message.startsWith(QStringLiteral("Cannot create file ")), qPrintable(message));
        QVERIFY(m_doc->editor()->plainText().isEmpty());
    }

    void searchScriptFindsEntriesInABrowser()
    {
        const QString entries =
            Pages::searchEntry(0, QStringLiteral("Apples and pears"),
                               QStringLiteral("Apple Pear fruit"), QStringLiteral("fruit.htm")) +
            Pages::searchEntry(1, QStringLiteral("Car parts"), QStringLiteral("car engine"),
                               QStringLiteral("cars.htm"));
        const QString html = QStringLiteral("<HTML><HEAD><TITLE>Site</TITLE></HEAD><BODY>\r\n") +
                             Pages::buildSearchEngine(entries) + QStringLiteral("</BODY></HTML>");
        const auto search = [&](const QString &query, QString *text) {
            RecordingPage page;
            QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
            page.setHtml(html, QUrl(QStringLiteral("file:///site/index.htm")));
            QVERIFY(loaded.wait(30000));
            QCOMPARE(page.title(), QStringLiteral("Site"));
            page.runJavaScript(
                QStringLiteral("document.searchbox.vorn.value = '%1';"
                               "document.searchbox.querySelector('input[type=button]').click()")
                    .arg(query));
            QTRY_COMPARE_WITH_TIMEOUT(page.title(), QStringLiteral("Search Result!"), 10000);
            bool done = false;
            page.runJavaScript(QStringLiteral("document.body.innerText"), [&](const QVariant &v) {
                *text = v.toString();
                done = true;
            });
            QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
            QVERIFY2(page.messages.isEmpty(), qPrintable(page.messages.join(u'\n')));
        };
        QString text;
        search(QStringLiteral("FRUIT apple"), &text);
        QVERIFY2(text.contains(QStringLiteral("Apples and pears")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("fruit.htm")));
        QVERIFY(text.contains(QStringLiteral("fruit")) && text.contains(QStringLiteral("apple")));
        QVERIFY(!text.contains(QStringLiteral("Car parts")));
        search(QStringLiteral("boat"), &text);
        QVERIFY2(text.contains(QStringLiteral("0 Document found!")), qPrintable(text));
    }

    void everyTemplateLoadsCleanlyInABrowser()
    {
        for (const QString &caption : Pages::templateCaptions()) {
            RecordingPage page;
            QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
            page.setHtml(Pages::templateText(caption),
                         QUrl(QStringLiteral("file:///template.htm")));
            QVERIFY2(loaded.wait(30000), qPrintable(caption));
            QVERIFY(loaded.first().first().toBool());

            const QString html = Pages::templateText(caption);
            const qsizetype t = html.indexOf(QStringLiteral("<title>")) + 7;
            QCOMPARE(page.title(),
                     html.mid(t, html.indexOf(QStringLiteral("</title>")) - t).trimmed());

            // Every in-page link has its anchor, and the page shows text.
            QVariant result;
            bool done = false;
            page.runJavaScript(
                QStringLiteral(
                    "(function(){var bad=[];document.querySelectorAll('a[href^=\"#\"]')"
                    ".forEach(function(a){var n=a.getAttribute('href').slice(1);"
                    "if(!document.getElementsByName(n).length&&!document.getElementById(n))"
                    "bad.push(n);});return bad.join(',')+'|'+document.body.innerText.length;})()"),
                [&](const QVariant &v) {
                    result = v;
                    done = true;
                });
            QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
            const QStringList parts = result.toString().split(u'|');
            QVERIFY2(parts.value(0).isEmpty(),
                     qPrintable(caption + ": no anchor for " + parts.value(0)));
            if (caption != QLatin1String("Normal"))
                QVERIFY2(parts.value(1).toInt() > 100, qPrintable(caption));
            QVERIFY2(page.messages.isEmpty(),
                     qPrintable(caption + ": " + page.messages.join(u'\n')));
        }
    }
};

PAGELORN_GUI_TEST_MAIN(TestPageWindows)
#include "test_page_windows.moc"
