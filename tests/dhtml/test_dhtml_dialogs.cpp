#include "editor/browser_view.h"
#include "editor/document_text.h"
#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "frame_fixture.h"
#include "gui_helpers.h"
#include "gui_test_main.h"
#include "scripts/dhtml_animation.h"
#include "scripts/dhtml_animation_dialog.h"
#include "scripts/dhtml_assistants.h"
#include "scripts/dhtml_assistants_dialog.h"
#include "scripts/dhtml_samples.h"
#include "scripts/dhtml_samples_dialog.h"
#include "shell/app_paths.h"
#include "shell/frame_form.h"
#include "tags/tag_controls.h"

#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

using namespace pagelorn_test;

namespace {

// The visible top-level window of type T (the non-modal DHTML windows).
template <typename T> QList<T *> openWindows()
{
    QList<T *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
            out.append(t);
    return out;
}

void shot(QWidget *w, const char *name)
{
    const QString dir = qEnvironmentVariable("PAGELORN_SHOTS");
    if (!dir.isEmpty())
        w->grab().save(dir + '/' + QString::fromLatin1(name) + ".png");
}

} // namespace

class TestDhtmlDialogs : public QObject, private FrameFixture
{
    Q_OBJECT
private:
    QString docText(TEditForm *doc = nullptr) const
    {
        return (doc ? doc : m_doc)->editor()->plainText();
    }

    template <typename T> T *openWindow(const QString &command)
    {
        QAction *entry = m_doc->menuAction(command);
        if (!entry || !entry->isEnabled())
            return nullptr;
        const QList<T *> before = openWindows<T>();
        entry->trigger();
        QList<T *> opened = openWindows<T>();
        opened.removeIf([&before](T *w) { return before.contains(w); });
        return opened.size() == 1 ? opened.first() : nullptr;
    }

private Q_SLOTS:
    void init() { openFrame({Document::Empty}); }
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TAnimation *>(w) || qobject_cast<TDhtmlSampleLibrary *>(w))
                w->close();
        closeFrame();
    }

    void animationInsertsOnlyOnceMinOrMaxIsChosen()
    {
        QPointer<TAnimation> dlg = openWindow<TAnimation>(QStringLiteral("DHTMLAnimation"));
        QVERIFY(dlg);
        QCOMPARE(dlg->windowTitle(), QStringLiteral("DHTML Animation"));
        QVERIFY(!dlg->isModal());
        QVERIFY(dlg->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(dlg->effectBox()->count(), 13);
        QCOMPARE(dlg->effectBox()->currentIndex(), -1);
        QVERIFY(!dlg->effectBox()->isEditable());
        QCOMPARE(child<QPlainTextEdit>(dlg, "Memo3")->toPlainText(),
                 Dhtml::animationScript().replace("\r\n", "\n"));

        dlg->effectBox()->setCurrentText(QStringLiteral("spiral"));
        QTest::keyClicks(dlg->textEdit(), QStringLiteral("Hello"));
        dlg->okButton()->click();
        QVERIFY2(dlg && dlg->isVisible(), "no choice of Min or Max: the dialog stays");
        QCOMPARE(docText(), QString());

        shot(dlg, "animation");
        dlg->minButton()->click();
        dlg->okButton()->click();
        QTRY_VERIFY(!dlg);
        QCOMPARE(docText(),
                 QStringLiteral("<p dynamicanimation=\"spiral\" style=\"position: "
                                "relative !important; left: 10000 !important\">Hello</p>"));
    }

    void animationMaxPutsTheScriptInFront()
    {
        QPointer<TAnimation> dlg = openWindow<TAnimation>(QStringLiteral("DHTMLAnimation"));
        QVERIFY(dlg);
        dlg->effectBox()->setCurrentText(QStringLiteral("zoomOut"));
        QTest::keyClicks(dlg->textEdit(), QStringLiteral("Big news"));
        dlg->maxButton()->click();
        dlg->okButton()->click();
        QTRY_VERIFY(!dlg);
        QCOMPARE(docText(),
                 *Dhtml::buildAnimation({"zoomOut", "Big news", Dhtml::AnimationCode::Max}));
        QVERIFY(docText().startsWith(QStringLiteral(
            "<body onload=\"PagelornAnimation()\"> <SCRIPT LANGUAGE=\"JavaScript\">\r\n")));
    }

    void sampleLibraryShowsAndInsertsTheChosenSample_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("onTop");
        QTest::addColumn<QStringList>("captions");
        QStringList first, second;
        for (const Dhtml::Sample &s : Dhtml::samples1())
            first << s.caption;
        for (const Dhtml::Sample &s : Dhtml::samples2())
            second << s.caption;
        QTest::newRow("samples 1") << "DHTMLSamples1"
                                   << "DHTML Samples 1" << true << first;
        QTest::newRow("samples 2") << "DHTMLSamples2"
                                   << "DHTML Samples 2" << false << second;
    }

    void sampleLibraryShowsAndInsertsTheChosenSample()
    {
        QFETCH(QString, command);
        QFETCH(QString, caption);
        QFETCH(bool, onTop);
        QFETCH(QStringList, captions);
        QPointer<TDhtmlSampleLibrary> dlg = openWindow<TDhtmlSampleLibrary>(command);
        QVERIFY(dlg);
        QCOMPARE(dlg->windowTitle(), caption);
        QVERIFY(!dlg->isModal());
        QCOMPARE(bool(dlg->windowFlags() & Qt::WindowStaysOnTopHint), onTop);
        QStringList shown;
        for (QRadioButton *b : dlg->sampleButtons()) {
            shown << b->text();
            QVERIFY(!b->isChecked());
        }
        QCOMPARE(shown, captions);
        QCOMPARE(dlg->previewText(), QString());

        // A second document opened meanwhile is the one that receives.
        TEditForm *second = m_frame->start1();
        second->editor()->setBytes({});
        QCOMPARE(m_frame->activeDocument(), second);

        dlg->sampleButtons().at(1)->click();
        const QList<Dhtml::Sample> samples =
            command.endsWith('1') ? Dhtml::samples1() : Dhtml::samples2();
        QCOMPARE(dlg->previewText(), Dhtml::sampleText(samples.at(1)));
        dlg->preview()->insertAtCaret(QStringLiteral("<!-- mine -->\r\n"));
        shot(dlg, qPrintable(caption));
        child<QPushButton>(dlg, "OkButton")->click();
        QTRY_VERIFY(!dlg);
        QCOMPARE(docText(second), "<!-- mine -->\r\n" + Dhtml::sampleText(samples.at(1)));
        QCOMPARE(docText(m_doc), QString());
    }

    void pressedLibraryIsTheOneThatInserts()
    {
        QPointer<TDhtmlSampleLibrary> older = openWindow<TDhtmlSampleLibrary>("DHTMLSamples1");
        QPointer<TDhtmlSampleLibrary> newer = openWindow<TDhtmlSampleLibrary>("DHTMLSamples1");
        QVERIFY(older && newer && older != newer);
        older->sampleButtons().at(0)->click();
        newer->sampleButtons().at(3)->click();
        child<QPushButton>(older, "OkButton")->click();
        QCOMPARE(docText(), Dhtml::sampleText(Dhtml::samples1().at(0)));
        QVERIFY(newer->isVisible());
        // Choosing another sample discards what was typed into the preview.
        newer->preview()->insertAtCaret(QStringLiteral("typed"));
        newer->sampleButtons().at(2)->click();
        QCOMPARE(newer->previewText(), Dhtml::sampleText(Dhtml::samples1().at(2)));
    }

    void assistantsOpenWithTheirCaptionsAndTabs_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("description");
        QTest::newRow("bookmark") << "AssistBookmark"
                                  << "DHTML Assistant - Bookmark"
                                  << "favorites";
        QTest::newRow("color button") << "AssistColorButton"
                                      << "DHTML Assistant - Color Button"
                                      << "A script that makes any form button change background "
                                         "color\r\nas the mouse moves over it.";
        QTest::newRow("marquee") << "AssistMarquee"
                                 << "DHTML Assistant - Marquee"
                                 << "scrolls";
        QTest::newRow("menu") << "AssistMenuBuilder"
                              << "DHTML Assistant - Menu Builder"
                              << "";
        QTest::newRow("faded") << "AssistFadedMenu"
                               << "DHTML Assistant - Faded DropDown Menu"
                               << "";
        QTest::newRow("tooltip") << "AssistToolTip"
                                 << "DHTML Assistant - Tool Tip"
                                 << "";
    }

    void assistantsOpenWithTheirCaptionsAndTabs()
    {
        QFETCH(QString, command);
        QFETCH(QString, caption);
        QFETCH(QString, description);
        QVERIFY(open<TDhtmlAssistant>(command, [&](TDhtmlAssistant *dlg) {
            QCOMPARE(dlg->windowTitle(), caption);
            QVERIFY(dlg->isModal());
            QCOMPARE(dlg->pages()->count(), 3);
            QCOMPARE(dlg->pages()->tabText(0), QStringLiteral("The Code"));
            QCOMPARE(dlg->pages()->tabText(1), QStringLiteral("Preview"));
            QCOMPARE(dlg->pages()->tabText(2), QStringLiteral("Source"));
            QCOMPARE(dlg->okButton()->text(), QStringLiteral("&Ok"));
            QCOMPARE(dlg->closeButton()->text(), QStringLiteral("&Close"));
            QCOMPARE(dlg->closeButton()->toolTip(), QStringLiteral("Close this dialog"));
            QLabel *text = child<QLabel>(dlg, "Description");
            if (description.isEmpty()) {
                QVERIFY(!text);
            } else {
                QVERIFY(text);
                QVERIFY2(text->text().contains(description), qPrintable(text->text()));
            }
            shot(dlg, qPrintable(command));
            dlg->closeButton()->click();
        }));
        QCOMPARE(docText(), QString());
    }

    void tabSwitchesRegenerateAndOkHandsTheSourceOver()
    {
        const QString testFile = AppPaths::dhtmlTestFile();
        QFile::remove(testFile);
        QVERIFY(open<TDhtmlAssistant>("AssistBookmark", [&](TDhtmlAssistant *dlg) {
            auto *scheme = child<QComboBox>(dlg, "Url");
            QCOMPARE(scheme->currentText(), QStringLiteral("Http://"));
            QCOMPARE(scheme->count(), 8);
            scheme->setCurrentIndex(2);
            QCOMPARE(scheme->currentText(), QStringLiteral("Ftp:// "));
            QTest::keyClicks(child<QLineEdit>(dlg, "Edit1"), QStringLiteral("Keep us"));
            QTest::keyClicks(child<QLineEdit>(dlg, "Edit2"), QStringLiteral("ftp.example.org"));
            QTest::keyClicks(child<QLineEdit>(dlg, "Edit3"), QStringLiteral("Files"));
            QCOMPARE(dlg->regenerations(), 0);

            QSignalSpy loaded(dlg, &TDhtmlAssistant::previewLoaded);
            dlg->pages()->setCurrentIndex(1);
            dlg->pages()->setCurrentIndex(0);
            QCOMPARE(dlg->regenerations(), 2);
            const QString expected =
                Dhtml::buildBookmark({"Keep us", "Ftp:// ", "ftp.example.org", "Files"});
            QCOMPARE(dlg->source()->plainText(), expected);
            QCOMPARE(QString::fromLatin1(DocumentText::readFile(testFile)), expected);
            QVERIFY(dlg->previewBrowser());
            QVERIFY(loaded.wait(60000) || !loaded.isEmpty());
            QCOMPARE(dlg->previewBrowser()->url(), QUrl::fromLocalFile(testFile));

            // A change after the last switch still reaches the document.
            QTest::keyClicks(child<QLineEdit>(dlg, "Edit3"), QStringLiteral("!"));
            dlg->okButton()->click();
            QCOMPARE(dlg->regenerations(), 3);
        }));
        QCOMPARE(docText(),
                 Dhtml::buildBookmark({"Keep us", "Ftp:// ", "ftp.example.org", "Files!"}));
    }

    void addItemNumbersFadedEntriesFromZeroPerDialog()
    {
        for (int round = 0; round < 2; ++round) {
            QVERIFY(open<TDhtmlItemAssistant>("AssistFadedMenu", [&](TDhtmlItemAssistant *dlg) {
                auto *url = child<QLineEdit>(dlg, "Edit1");
                auto *description = child<QLineEdit>(dlg, "Edit2");
                QCOMPARE(url->text(), QStringLiteral("http://"));
                const int presses = round == 0 ? 3 : 1;
                for (int i = 0; i < presses; ++i) {
                    QTest::keyClicks(url, QStringLiteral("p%1.htm").arg(i));
                    QTest::keyClicks(description, QStringLiteral("Page %1").arg(i));
                    dlg->addItemButton()->click();
                    QCOMPARE(url->text(), QStringLiteral("http://"));
                    QCOMPARE(description->text(), QString());
                }
                QStringList expected;
                for (int i = 0; i < presses; ++i)
                    expected << Dhtml::fadedMenuItem(i, QStringLiteral("http://p%1.htm").arg(i),
                                                     QStringLiteral("Page %1").arg(i));
                QCOMPARE(child<QPlainTextEdit>(dlg, "Memo3")->toPlainText(), expected.join('\n'));
                dlg->closeButton()->click();
            }));
        }
        QCOMPARE(docText(), QString());
    }

    void menuBuilderAddsLinkLines()
    {
        QVERIFY(open<TDhtmlItemAssistant>("AssistMenuBuilder", [&](TDhtmlItemAssistant *dlg) {
            QVERIFY(child<TFileEdit>(dlg, "AHMFileLookup1"));
            child<TFileEdit>(dlg, "AHMFileLookup1")->setText(QStringLiteral("menu.gif"));
            QTest::keyClicks(child<QLineEdit>(dlg, "Edit1"), QStringLiteral("a.org"));
            QTest::keyClicks(child<QLineEdit>(dlg, "Edit2"), QStringLiteral("A"));
            dlg->addItemButton()->click();
            dlg->addItemButton()->click();
            QCOMPARE(
                child<QPlainTextEdit>(dlg, "Memo3")->toPlainText(),
                QStringLiteral("<A HREF=\"http://a.org\">A</A><br>\n<A HREF=\"http://\"></A><br>"));
            dlg->okButton()->click();
        }));
        QCOMPARE(docText(), Dhtml::buildMenu({"menu.gif", "<A HREF=\"http://a.org\">A</A><br>\r\n"
                                                          "<A HREF=\"http://\"></A><br>"}));
    }

    void marqueeStartsFromItsDefaults()
    {
        QVERIFY(open<TDhtmlAssistant>("AssistMarquee", [&](TDhtmlAssistant *dlg) {
            for (const auto &[name, value] :
                 {std::pair{"Width", "300"}, std::pair{"Height", "20"}, std::pair{"Speed", "6"}}) {
                auto *spin = child<TSpinEdit>(dlg, name);
                QVERIFY(spin);
                QCOMPARE(spin->text(), QString::fromLatin1(value));
                QCOMPARE(spin->minimum(), 0);
                QCOMPARE(spin->maximum(), 100000);
            }
            dlg->okButton()->click();
        }));
        QVERIFY(docText().contains(
            QStringLiteral("var marqueewidth=300\r\nvar marqueeheight=20\r\nvar speed=6\r\n")));
    }

    void colourFieldsShareOneColourDialog()
    {
        QVERIFY(open<TDhtmlAssistant>("AssistColorButton", [&](TDhtmlAssistant *dlg) {
            auto *start = child<TColourEdit>(dlg, "color");
            auto *over = child<TColourEdit>(dlg, "Color1");
            QVERIFY(start && over && child<TColourEdit>(dlg, "Color2"));
            over->setText(QStringLiteral("typed"));
            onNextModal<QColorDialog>([](QColorDialog *cd) {
                cd->setCurrentColor(QColor(0xAB, 0x0C, 0xEF));
                cd->accept();
            });
            start->pickButton()->click();
            QCOMPARE(start->text(), QStringLiteral("#AB0CEF"));
            QColor shown;
            onNextModal<QColorDialog>([&shown](QColorDialog *cd) {
                shown = cd->currentColor();
                cd->reject();
            });
            over->pickButton()->click();
            QCOMPARE(shown, QColor(0xAB, 0x0C, 0xEF));
            QCOMPARE(over->text(), QStringLiteral("typed"));
            dlg->okButton()->click();
        }));
        QVERIFY(docText().contains(QStringLiteral("background-color:#AB0CEF}")));
        QVERIFY(docText().contains(QStringLiteral("onMouseover=\"change('typed')\"")));
    }

    // No-break spaces and line separators arrive as they are; characters
    // past Latin-1 arrive as themselves in a UTF-8 page and as references
    // only where the page's 8-bit set cannot hold them. The page's own line
    // breaks (LF here) replace those of the template.
    void assistantsHandOverEveryCharacterByThePagesRule_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("arrives");
        const QString spaced = QString::fromUtf8("a\u00A0b\u2028c");
        const QString title = QString::fromUtf8("Café ☕ Ж");
        QTest::newRow("tool tip, utf-8 page") << "AssistToolTip"
                                              << "Edit3" << QByteArray("x\n") << spaced
                                              << QByteArray("'a\xc2\xa0"
                                                            "b\xe2\x80\xa8"
                                                            "c')\"");
        QTest::newRow("menu items memo, utf-8 page") << "AssistMenuBuilder"
                                                     << "Memo3" << QByteArray("x\n") << spaced
                                                     << QByteArray("\na\xc2\xa0"
                                                                   "b\xe2\x80\xa8"
                                                                   "c\n</tr>");
        QTest::newRow("bookmark, utf-8 page")
            << "AssistBookmark"
            << "Edit3" << QByteArray("x\n") << title
            << QByteArray("var bookmarktitle=\"Caf\xc3\xa9 \xe2\x98\x95 \xd0\x96\"\n");
        QTest::newRow("bookmark, latin-1 page")
            << "AssistBookmark"
            << "Edit3" << QByteArray("\xe9\n") << title
            << QByteArray("var bookmarktitle=\"Caf\xe9 &#9749; &#1046;\"\n");
    }
    void assistantsHandOverEveryCharacterByThePagesRule()
    {
        QFETCH(QString, command);
        QFETCH(QString, field);
        QFETCH(QByteArray, page);
        QFETCH(QString, typed);
        QFETCH(QByteArray, arrives);
        m_doc->editor()->setBytes(page);
        QVERIFY(open<TDhtmlAssistant>(command, [&](TDhtmlAssistant *dlg) {
            QWidget *w = dlg->findChild<QWidget *>(field);
            if (auto *edit = qobject_cast<QLineEdit *>(w))
                edit->setText(typed);
            else if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
                memo->insertPlainText(typed);
            else
                QFAIL("no such field");
            dlg->pages()->setCurrentIndex(2);
            QVERIFY2(dlg->source()->plainText().contains(typed),
                     "the source tab shows the text as typed");
            dlg->okButton()->click();
        }));
        const QByteArray bytes = m_doc->editor()->bytes();
        QVERIFY2(bytes.contains(arrives), bytes.constData());
        QVERIFY(!bytes.contains('\r'));
    }

    void animationHandsOverEveryCharacter()
    {
        m_doc->editor()->setBytes("x\n");
        QPointer<TAnimation> dlg = openWindow<TAnimation>(QStringLiteral("DHTMLAnimation"));
        QVERIFY(dlg);
        dlg->textEdit()->setText(QString::fromUtf8("a\u00A0b\u2028c ☕"));
        dlg->minButton()->click();
        dlg->okButton()->click();
        QTRY_VERIFY(!dlg);
        QVERIFY(m_doc->editor()->bytes().contains("!important\">a\xc2\xa0"
                                                  "b\xe2\x80\xa8"
                                                  "c \xe2\x98\x95</p>"));
    }

    void unwritableTestFileStopsTheHandOver()
    {
        const QString testFile = AppPaths::dhtmlTestFile();
        QFile::remove(testFile);
        QVERIFY(QDir().mkpath(testFile + QStringLiteral("/blocker")));
        ErrorRecorder errors;
        QVERIFY(open<TDhtmlAssistant>("AssistToolTip", [&](TDhtmlAssistant *dlg) {
            QTest::keyClicks(child<QLineEdit>(dlg, "Edit3"), QStringLiteral("tip"));
            dlg->pages()->setCurrentIndex(2);
            QCOMPARE(errors.reports.size(), 1);
            QCOMPARE(errors.reports.first().message,
                     QStringLiteral("Cannot create file ") + testFile);
            QVERIFY(dlg->source()->plainText().contains(QStringLiteral("'tip'")));
            QVERIFY(!dlg->previewBrowser());
            dlg->okButton()->click();
            QCOMPARE(errors.reports.size(), 2);
            QVERIFY(dlg->isVisible());
            dlg->closeButton()->click();
        }));
        QCOMPARE(docText(), QString());
        QVERIFY(QDir(testFile).removeRecursively());
    }
};

PAGELORN_GUI_TEST_MAIN(TestDhtmlDialogs)
#include "test_dhtml_dialogs.moc"
