#include "editor/completion/recent_documents.h"
#include "editor/completion/writing_help.h"
#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "frame_fixture.h"
#include "gui_helpers.h"
#include "gui_test_main.h"
#include "shell/frame_form.h"
#include "shell/settings_keys.h"
#include "shell/settings_store.h"
#include "tags/grid_dialogs.h"

#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

using namespace pagelorn_test;

// Writing by hand: every case types real keys into a document.
class TestWritingHelp : public QObject, private FrameFixture
{
    Q_OBJECT

    // The entries of the completion list on show, or none.
    QStringList listEntries() const
    {
        if (!editor()->SendScintilla(QsciScintilla::SCI_AUTOCACTIVE))
            return {};
        // Lists closed before wait for the event loop to go; the newest is last.
        const QList<QListWidget *> boxes = editor()->findChildren<QListWidget *>();
        if (boxes.isEmpty())
            return {};
        QStringList out;
        for (int i = 0; i < boxes.last()->count(); ++i)
            out << boxes.last()->item(i)->text();
        return out;
    }
    QString chosenEntry() const
    {
        char buffer[256] = {};
        editor()->SendScintilla(QsciScintilla::SCI_AUTOCGETCURRENTTEXT, 0UL, buffer);
        return QString::fromUtf8(buffer);
    }
    void type(const QString &keys) { QTest::keyClicks(editor(), keys); }
    QString textWithCaret() const
    {
        QString t = editor()->plainText();
        return t.insert(editor()->caretOffset(), '|');
    }
    void toggle(const char *command)
    {
        QAction *a = m_doc->menuAction(QString::fromLatin1(command));
        QVERIFY(a && a->isCheckable());
        a->trigger();
    }

private Q_SLOTS:
    void init()
    {
        openFrame({Document::Empty});
        editor()->setFocus();
    }
    void cleanup()
    {
        if (m_doc)
            editor()->SendScintilla(QsciScintilla::SCI_AUTOCCANCEL);
        closeFrame();
    }

    void elementNamesAfterAngle()
    {
        type(QStringLiteral("<ta"));
        const QStringList entries = listEntries();
        for (const char *e : {"table", "tbody", "td", "textarea"})
            QVERIFY2(entries.contains(QString::fromLatin1(e)), e);
        QVERIFY(!entries.contains(QStringLiteral("p")));
        QCOMPARE(chosenEntry(), QStringLiteral("table"));
        // Typing on moves the choice; Enter takes it and writes nothing else.
        type(QStringLiteral("b"));
        QCOMPARE(chosenEntry(), QStringLiteral("table"));
        QTest::keyClick(editor(), Qt::Key_Return);
        QCOMPARE(textWithCaret(), QStringLiteral("<table|"));
        QVERIFY(listEntries().isEmpty());
        // Upper case typed, upper case offered; Esc closes the list.
        type(QStringLiteral("><T"));
        QVERIFY(listEntries().contains(QStringLiteral("TR")));
        QTest::keyClick(editor(), Qt::Key_Escape);
        QVERIFY(listEntries().isEmpty());
        QCOMPARE(textWithCaret(), QStringLiteral("<table><T|</table>"));
    }

    void attributeNamesInAStartTag()
    {
        type(QStringLiteral("<img "));
        QStringList entries = listEntries();
        QVERIFY(entries.contains(QStringLiteral("src")));
        QVERIFY(entries.contains(QStringLiteral("alt")));
        QVERIFY(entries.contains(QStringLiteral("class")));
        QVERIFY(!entries.contains(QStringLiteral("href")));
        // Choosing a name writes it with its quotes, the caret between them.
        type(QStringLiteral("sr"));
        QTest::keyClick(editor(), Qt::Key_Tab);
        QCOMPARE(textWithCaret(), QStringLiteral("<img src=\"|\""));
        type(QStringLiteral("a.gif"));
        QTest::keyClick(editor(), Qt::Key_End);
        type(QStringLiteral(" "));
        entries = listEntries();
        QVERIFY(entries.contains(QStringLiteral("alt")));
        QVERIFY(!entries.contains(QStringLiteral("src")));
    }

    void valuesOfAFixedSet()
    {
        type(QStringLiteral("<input type=\"c"));
        QVERIFY(listEntries().contains(QStringLiteral("checkbox")));
        QVERIFY(listEntries().contains(QStringLiteral("color")));
        type(QStringLiteral("h"));
        QTest::keyClick(editor(), Qt::Key_Return);
        QCOMPARE(textWithCaret(), QStringLiteral("<input type=\"checkbox|"));
        editor()->setBytes({});
        type(QStringLiteral("<a href=\"x"));
        QVERIFY(listEntries().isEmpty());
    }

    void startTagIsClosed()
    {
        type(QStringLiteral("<p>"));
        QCOMPARE(textWithCaret(), QStringLiteral("<p>|</p>"));
        // One undo takes the end tag away, the typed tag stays.
        editor()->undo();
        QCOMPARE(editor()->plainText(), QStringLiteral("<p>"));
        editor()->setBytes({});
        type(QStringLiteral("<br>"));
        QCOMPARE(textWithCaret(), QStringLiteral("<br>|"));
        editor()->setBytes({});
        type(QStringLiteral("<IMG SRC=\"x\">"));
        QCOMPARE(textWithCaret(), QStringLiteral("<IMG SRC=\"x\">|"));
        // Not again when the end tag follows already.
        editor()->setBytes("</b>");
        type(QStringLiteral("<b>"));
        QCOMPARE(textWithCaret(), QStringLiteral("<b>|</b>"));
    }

    void endTagClosesTheInnermostOpenElement()
    {
        editor()->setBytes("<div><p>x</p>");
        editor()->setSelection(editor()->characterCount(), 0);
        type(QStringLiteral("</"));
        QCOMPARE(textWithCaret(), QStringLiteral("<div><p>x</p></div>|"));
        // With the switch off the list offers it first instead.
        toggle("CompleteEndTags");
        editor()->setBytes("<UL><LI>one");
        editor()->setSelection(editor()->characterCount(), 0);
        type(QStringLiteral("</"));
        QCOMPARE(listEntries().value(0), QStringLiteral("LI"));
        QCOMPARE(listEntries().value(1), QStringLiteral("UL"));
        QTest::keyClick(editor(), Qt::Key_Return);
        QCOMPARE(textWithCaret(), QStringLiteral("<UL><LI>one</LI>|"));
        toggle("CompleteEndTags");
    }

    void switchesAreKeptInTheStore()
    {
        toggle("CloseTags");
        QCOMPARE(SettingsStore::frameStore().read(QString::fromLatin1(SettingKeys::CloseTags.name)),
                 QStringLiteral("0"));
        type(QStringLiteral("<p>"));
        QCOMPARE(textWithCaret(), QStringLiteral("<p>|"));
        toggle("CloseTags");
        QVERIFY(m_doc->menuAction(QStringLiteral("CloseTags"))->isChecked());
        toggle("CompleteAsYouType");
        type(QStringLiteral("<ta"));
        QVERIFY(listEntries().isEmpty());
        toggle("CompleteAsYouType");
    }

    void characterReferences()
    {
        // A letter after "&" opens the list (all two thousand would be slow).
        type(QStringLiteral("5 &"));
        QVERIFY(listEntries().isEmpty());
        type(QStringLiteral("eu"));
        const QStringList entries = listEntries();
        QVERIFY(entries.contains(QStringLiteral("euro  ") + QChar(0x20AC)));
        type(QStringLiteral("r"));
        QTest::keyClick(editor(), Qt::Key_Return);
        QCOMPARE(textWithCaret(), QStringLiteral("5 &euro;|"));
        // An 8-bit page shows the characters as well.
        editor()->setBytes("<META CHARSET=\"iso-8859-1\">\xe9 ");
        editor()->setSelection(editor()->characterCount(), 0);
        type(QStringLiteral("&eu"));
        QVERIFY(listEntries().contains(QStringLiteral("euro  ") + QChar(0x20AC)));
        QTest::keyClick(editor(), Qt::Key_Escape);
    }

    // The editor keeps one list window and fills it again for every list:
    // nothing of an earlier list may show or be chosen in a later one, the
    // keys still work in it, and it goes with its editor.
    void oneListWindowServesEveryList()
    {
        type(QStringLiteral("<ta"));
        QVERIFY(listEntries().contains(QStringLiteral("table")));
        const QList<QListWidget *> first = editor()->findChildren<QListWidget *>();
        QCOMPARE(first.size(), 1);
        const QPointer<QListWidget> box = first.first();
        QTest::keyClick(editor(), Qt::Key_Escape);
        QVERIFY(listEntries().isEmpty());
        // What deleteLater() would have done by the next key.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(box);
        QVERIFY(!box->isVisible());

        // A shorter list of another kind in the same window.
        type(QStringLiteral("> &eu"));
        QVERIFY(box && box->isVisible());
        QCOMPARE(editor()->findChildren<QListWidget *>().size(), 1);
        const QStringList entries = listEntries();
        QVERIFY(entries.contains(QStringLiteral("euro  ") + QChar(0x20AC)));
        // Only character references, each shown with its character.
        for (const QString &e : entries)
            QVERIFY2(e.contains(QStringLiteral("  ")), qPrintable(e));
        const int row = box->currentRow();
        QVERIFY(entries.value(row).startsWith(QStringLiteral("eu")));
        // Down and Enter choose from the new entries.
        QTest::keyClick(editor(), Qt::Key_Down);
        QCOMPARE(chosenEntry(), entries.value(row + 1));
        const QString next = entries.value(row + 1).section(u' ', 0, 0);
        QTest::keyClick(editor(), Qt::Key_Return);
        QCOMPARE(textWithCaret(), QStringLiteral("<ta> &") + next + QStringLiteral(";|</ta>"));
        QVERIFY(!box->isVisible());

        // Closed with a list on show, the window goes with the editor.
        type(QStringLiteral(" <b"));
        QVERIFY(box->isVisible());
        closeFrame();
        QVERIFY(!box);
    }

    void nothingOpensInCommentsScriptsOrText()
    {
        for (const char *page :
             {"<!-- <ta", "<!-- &eu", "<SCRIPT>if (a <b",
              "<script type=\"text/javascript\">s = '&am", "<style>p { } <b", "<p>plain text"}) {
            editor()->setBytes({});
            type(QString::fromLatin1(page));
            QVERIFY2(listEntries().isEmpty(), page);
        }
        editor()->setBytes({});
        type(QStringLiteral("<script>if (a<b>"));
        QCOMPARE(textWithCaret(), QStringLiteral("<script>if (a<b>|</script>"));
    }

    // Opening a list paints the line typed in (and the lines after it whose
    // colours the key changes, here the next), not the whole view again;
    // what is on the screen then is what a full paint shows.
    void listsOpenWithoutRepaintingTheView()
    {
        struct PaintLog : QObject
        {
            QList<QRect> rects;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Paint)
                    for (const QRect &r : static_cast<QPaintEvent *>(e)->region())
                        rects << r;
                return false;
            }
        };
        const struct
        {
            const char *line; // the caret at its end
            const char *keys;
            const char *offered;
        } cases[] = {
            // The text after the tag ran on into the next line until "<".
            {"<P>Line of <B>text</B></P>", "<", "table"},
            {"<P>Line of <B>text</B></P>", "<ta", "table"},
            {"<P>Line <IMG", " ", "src"},
            {"<P>Fish &amp; chips", " &e", "euro  \u20ac"},
        };
        QByteArray page;
        for (int i = 0; i < 60; ++i)
            page += i == 6 ? QByteArray("plain words, no tag\r\n")
                           : "<P>Line " + QByteArray::number(i) + " of <B>text</B></P>\r\n";
        editor()->setBytes(page);
        editor()->SendScintilla(QsciScintilla::SCI_SETCARETPERIOD, 0L);
        QWidget *view = editor()->viewport();
        QTRY_VERIFY(editor()->verticalScrollBar()->isVisible());
        for (const auto &c : cases) {
            // The line is rewritten in place: the view keeps its size.
            editor()->SendScintilla(
                QsciScintilla::SCI_SETTARGETRANGE,
                editor()->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, 5L),
                editor()->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, 5L));
            editor()->SendScintilla(QsciScintilla::SCI_REPLACETARGET, -1L, c.line);
            const long at = editor()->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, 5L);
            editor()->SendScintilla(QsciScintilla::SCI_GOTOPOS, at);
            QCoreApplication::sendPostedEvents();
            view->repaint();
            QCoreApplication::processEvents();
            const int lineHeight = int(editor()->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, 0L));
            const int lineTop =
                int(editor()->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, at));
            QVERIFY(lineTop > 0 && lineTop + 4 * lineHeight < view->height());

            PaintLog log;
            view->installEventFilter(&log);
            type(QString::fromLatin1(c.keys));
            QVERIFY2(listEntries().contains(QString::fromUtf8(c.offered)), c.keys);
            QTRY_VERIFY(!log.rects.isEmpty());
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            view->removeEventFilter(&log);
            for (const QRect &r : std::as_const(log.rects))
                // A changed range is drawn to the start of the line after it.
                QVERIFY2(r.top() >= lineTop && r.bottom() < lineTop + 3 * lineHeight,
                         qPrintable(QStringLiteral("\"%1\" painted %2,%3 %4x%5 (line at %6)")
                                        .arg(QLatin1String(c.keys))
                                        .arg(r.x())
                                        .arg(r.y())
                                        .arg(r.width())
                                        .arg(r.height())
                                        .arg(lineTop)));
            // Nothing stale is left on the screen: the window holds what a
            // paint of everything shows.
            const QPoint origin = view->mapTo(view->window(), QPoint());
            const QImage shown = view->screen()
                                     ->grabWindow(view->window()->winId(), origin.x(), origin.y(),
                                                  view->width(), view->height())
                                     .toImage()
                                     .convertToFormat(QImage::Format_RGB32);
            const QImage full = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QCOMPARE(shown.size(), full.size());
            QVERIFY2(shown == full, c.keys);
            QTest::keyClick(editor(), Qt::Key_Escape);
        }
    }

    void brokenAndHugePagesStayQuick()
    {
        // A megabyte line of stray "<" and quotes, then ten thousand open
        // elements: each key still does what it would in a small page.
        QByteArray page;
        for (int i = 0; i < 100000; ++i)
            page += "<a \"x=<'";
        page += "\n";
        for (int i = 0; i < 10000; ++i)
            page += "<div>";
        editor()->setBytes(page);
        editor()->setSelection(editor()->characterCount(), 0);
        type(QStringLiteral("</"));
        QCOMPARE(editor()->plainText().right(6), QStringLiteral("</div>"));
        type(QStringLiteral("<b>x"));
        QCOMPARE(editor()->plainText().right(14), QStringLiteral("</div><b>x</b>"));
        QCOMPARE(editor()->characterCount(), page.size() + 14);
    }

    void matchingTagIsMarkedAndReached()
    {
        editor()->setBytes("<div>\r\n<p>x</p>\r\n</div>\r\nend</b>");
        editor()->setSelection(1, 0);
        const auto marked = [this](int indicator, long pos) {
            return editor()->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, indicator, pos) !=
                   0;
        };
        const WritingHelp *help = WritingHelp::of(m_doc);
        const int pair = help->pairIndicator();
        const int unmatched = help->unmatchedIndicator();
        QVERIFY(pair != unmatched);
        QTRY_VERIFY(marked(pair, 0));
        const long endDiv = long(editor()->plainText().indexOf(QStringLiteral("</div>")));
        QVERIFY(marked(pair, endDiv + 2));
        QVERIFY(!marked(pair, 8));
        // Ctrl+M, as a keyboard gives it.
        QVERIFY(QTest::qWaitForWindowActive(m_frame));
        editor()->setFocus();
        QTest::keyClick(editor(), Qt::Key_M, Qt::ControlModifier);
        QCOMPARE(editor()->caretOffset(), endDiv);
        QTest::keyClick(editor(), Qt::Key_M, Qt::ControlModifier);
        QCOMPARE(editor()->caretOffset(), 0);
        // An end tag with no start tag is marked as such.
        const long stray = long(editor()->plainText().indexOf(QStringLiteral("</b>")));
        editor()->setSelection(stray + 2, 0);
        QTRY_VERIFY(marked(unmatched, stray + 1));
        QVERIFY(!marked(pair, 0));
    }

    void lowerCaseNamesInProgramInsertions()
    {
        toggle("LowerCaseTags");
        QVERIFY(open<Ttable>(QStringLiteral("TableEditor"), [](Ttable *dlg) {
            dlg->grid()->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Text IN Cell")));
            dlg->okButton()->click();
        }));
        const QString nine(9, ' ');
        QCOMPARE(editor()->plainText(),
                 "<table border=\"0\" align=\"\" width=\"100%\" cellpadding=\"0\"  "
                 "cellspacing=\"0\" bgcolor=\"\">\r\n<tr>\r\n" +
                     nine + "<td>Text IN Cell</td>\r\n</tr>\r\n</table>");
        editor()->setBytes("<!-- x\r\n");
        editor()->setSelection(editor()->characterCount(), 0);
        m_doc->menuAction(QStringLiteral("Center"))->trigger();
        editor()->setSelection(0, 0);
        m_doc->menuAction(QStringLiteral("Center"))->trigger();
        // Inside a comment the text goes in as the program writes it.
        QCOMPARE(editor()->plainText(),
                 QStringLiteral("<p align=\"CENTER\"></p><!-- x\r\n<P ALIGN=\"CENTER\"></P>"));
        toggle("LowerCaseTags");
        editor()->setBytes({});
        m_doc->menuAction(QStringLiteral("Center"))->trigger();
        QCOMPARE(editor()->plainText(), QStringLiteral("<P ALIGN=\"CENTER\"></P>"));
    }

    void recentFilesAndSessionAcrossARestart()
    {
        QTemporaryDir dir;
        QStringList paths;
        for (const char *name : {"a.htm", "b.htm", "gone.htm"}) {
            const QString path = dir.filePath(QString::fromLatin1(name));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<html>\r\nline 1\r\nline 2\r\nline 3\r\n</html>\r\n");
            paths << path;
        }
        QList<TEditForm *> opened;
        for (const QString &p : paths)
            opened << m_frame->openFile(p);
        opened[1]->editor()->setCursorPosition(3, 0);
        QMenu *recent =
            m_frame->activeDocument()->findChild<QMenu *>(QStringLiteral("RecentFiles"));
        QVERIFY(recent);
        Q_EMIT recent->aboutToShow();
        QCOMPARE(recent->actions().size(), 3);
        QVERIFY(recent->actions().at(0)->text().endsWith(QStringLiteral("gone.htm")));
        QVERIFY(recent->actions().at(2)->text().endsWith(QStringLiteral("a.htm")));

        // A real restart: the frame closes, a new one starts without files.
        discardChanges();
        QVERIFY(m_frame->close());
        delete m_frame;
        m_frame = nullptr;
        m_doc = nullptr;
        QVERIFY(QFile::remove(paths[2]));
        openFrame({Document::None});
        // With no document open the frame's own File menu lists them.
        QMenu *frameRecent = nullptr;
        QTRY_VERIFY((frameRecent = m_frame->findChild<QMenu *>(QStringLiteral("RecentFiles"))));
        QTRY_VERIFY(frameRecent->property("recentHooked").toBool());
        Q_EMIT frameRecent->aboutToShow();
        QCOMPARE(frameRecent->actions().size(), 3);
        QString message;
        answerMessageBox(QMessageBox::Ok, &message);
        reopenLastDocuments(*m_frame);
        QVERIFY2(message.contains(paths[2]), qPrintable(message));
        const QList<TEditForm *> docs = m_frame->documents();
        QCOMPARE(docs.size(), 2);
        QCOMPARE(docs[0]->fileName(), paths[0]);
        QCOMPARE(docs[1]->fileName(), paths[1]);
        QCOMPARE(docs[0]->editor()->caretParagraph(), 0);
        QCOMPARE(docs[1]->editor()->caretParagraph(), 3);

        // Choosing a file that is gone takes it off the list, with a word.
        m_doc = docs[1];
        recent = m_doc->findChild<QMenu *>(QStringLiteral("RecentFiles"));
        Q_EMIT recent->aboutToShow();
        QVERIFY(recent->actions().at(0)->text().endsWith(QStringLiteral("b.htm")));
        QAction *gone = nullptr;
        for (QAction *a : recent->actions())
            if (a->text().endsWith(QStringLiteral("gone.htm")))
                gone = a;
        QVERIFY(gone);
        answerMessageBox(QMessageBox::Ok, &message);
        gone->trigger();
        QVERIFY(message.contains(QStringLiteral("no longer exists")));
        Q_EMIT recent->aboutToShow();
        QCOMPARE(recent->actions().size(), 2);
        recent->actions().at(1)->trigger();
        QCOMPARE(m_frame->documents().size(), 3);
        QCOMPARE(m_frame->activeDocument()->fileName(), paths[0]);
    }
};

PAGELORN_GUI_TEST_MAIN(TestWritingHelp)
#include "test_writing_help.moc"
