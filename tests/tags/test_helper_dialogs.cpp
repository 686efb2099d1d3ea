#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "file_helpers.h"
#include "frame_fixture.h"
#include "gui_helpers.h"
#include "gui_test_main.h"
#include "scripts/hand_over.h"
#include "shell/frame_form.h"
#include "tags/ex_characters.h"
#include "tags/filter_dialog.h"
#include "tags/frame_dialogs.h"
#include "tags/media_dialogs.h"
#include "tags/style_dialog.h"
#include "tags/tag_chooser.h"
#include "tags/tag_controls.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <sys/stat.h>
#include <unistd.h>

using namespace pagelorn_test;

namespace {

// Line breaks as LF, whatever convention the document uses.
QString lf(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Double-clicks a tree item as a user does.
void doubleClick(QTreeWidget *tree, QTreeWidgetItem *item)
{
    tree->scrollToItem(item);
    const QPoint at = tree->visualItemRect(item).center();
    // The view only takes a double-click on the item the first press hit.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
}

void click(QTreeWidget *tree, QTreeWidgetItem *item)
{
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

QTreeWidgetItem *findItem(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found =
        tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.constFirst();
}

QStringList topTexts(QTreeWidget *tree)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out.append(tree->topLevelItem(i)->text(0));
    return out;
}

} // namespace

class TestHelperDialogs : public QObject, private FrameFixture
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    QString text() const { return m_doc->editor()->plainText(); }

    // Closes every document without asking to save.
    bool closeAllDocuments()
    {
        discardChanges();
        m_frame->closeAll();
        m_doc = nullptr;
        return QTest::qWaitFor([this] { return m_frame->documents().isEmpty(); });
    }

    TTagchooser *showChooser()
    {
        m_doc->menuAction(QStringLiteral("TagChooser"))->trigger();
        TTagchooser *chooser = TTagchooser::instance();
        if (chooser)
            chooser->activateWindow();
        return chooser;
    }

private Q_SLOTS:
    void init() { openFrame({.document = Document::Empty, .startUp = true}); }
    void cleanup()
    {
        // The stored custom list path outlives the frame; every test starts without one.
        m_frame->gem()->clear();
        closeFrame();
    }

    void frameMenuHoldsTheFourDialogsWithItsSeparator()
    {
        QAction *iframe = m_doc->menuAction(QStringLiteral("IFrame"));
        QVERIFY(iframe);
        QMenu *menu = nullptr;
        for (QObject *o : iframe->associatedObjects())
            if ((menu = qobject_cast<QMenu *>(o)))
                break;
        QVERIFY(menu);
        QStringList entries;
        for (QAction *a : menu->actions())
            entries.append(a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(entries, QStringList({"IFrame...", "-", "Frameset...", "Frame...", "No Frames"}));
        for (QAction *a : menu->actions())
            QVERIFY2(a->isSeparator() || a->isEnabled(), qPrintable(a->text()));
    }

    void framesInsertTheirTemplates_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("expected");
        QTest::newRow("frameset at once") << "Frameset"
                                          << "Frameset"
                                          << R"(<FRAMESET ROWS="0%"></FRAMESET>)";
        QTest::newRow("frame at once")
            << "Frame"
            << "Frame"
            << R"(<FRAME NAME="" SRC="" MARGINWIDTH="100%" MARGINHEIGHT="100%" FRAMEBORDER="1" SCROLLING="">)";
        QTest::newRow("no frames empty") << "NoFrames"
                                         << "No Frames"
                                         << "<NOFRAMES></NOFRAMES>";
        QTest::newRow("inline frame at once")
            << "IFrame"
            << "IFrame"
            << R"(<IFRAME NAME="" WIDTH="20%" HEIGHT="20%" SRC=""></IFRAME>)";
        QTest::newRow("advanced attributes empty") << "AdvancedAttributes"
                                                   << "Advanced Attributes"
                                                   << R"(="")";
    }
    void framesInsertTheirTemplates()
    {
        QFETCH(QString, command);
        QFETCH(QString, caption);
        QFETCH(QString, expected);
        m_doc->editor()->setBytes("ab");
        m_doc->editor()->setSelection(1, 0);
        for (int round = 0; round < 2; ++round) {
            QVERIFY(open(command, [&](TTagDialog *dlg) {
                QCOMPARE(dlg->windowTitle(), caption);
                dlg->okButton()->click();
            }));
        }
        // Confirmed twice, inserted twice, each at the caret.
        QCOMPARE(text(), "a" + expected + expected + "b");
    }

    void framesetColsHidesRowsAndWritesColumns()
    {
        QVERIFY(open<TFrameset>(QStringLiteral("Frameset"), [](TFrameset *dlg) {
            QVERIFY(dlg->rowsButton()->isChecked());
            QVERIFY(dlg->rowsBox()->isVisible());
            QVERIFY(!dlg->colsBox()->isVisible());
            QTest::keyClicks(dlg->rowsBox(), QStringLiteral("5"));
            dlg->colsButton()->click();
            QVERIFY(!dlg->rowsBox()->isVisible());
            QVERIFY(dlg->colsBox()->isVisible());
            dlg->colsBox()->setText(QString());
            QTest::keyClicks(dlg->colsBox(), QStringLiteral("30"));
            dlg->okButton()->click();
        }));
        QCOMPARE(text(), QStringLiteral(R"(<FRAMESET COLS="30%"></FRAMESET>)"));
    }

    void filledFramesKeepAttributeOrder()
    {
        QVERIFY(open(QStringLiteral("Frame"), [](TTagDialog *dlg) {
            QTest::keyClicks(child<QLineEdit>(dlg, "Name"), QStringLiteral("main"));
            QTest::keyClicks(child<QLineEdit>(dlg, "URL"), QStringLiteral("a.htm"));
            auto *scrolling = child<QComboBox>(dlg, "Scrolling");
            QCOMPARE(scrolling->currentText(), QString());
            scrolling->setCurrentIndex(scrolling->findText(QStringLiteral("AUTO")));
            dlg->okButton()->click();
        }));
        QCOMPARE(
            text(),
            QStringLiteral(
                R"(<FRAME NAME="main" SRC="a.htm" MARGINWIDTH="100%" MARGINHEIGHT="100%" FRAMEBORDER="1" SCROLLING="AUTO">)"));

        m_doc->editor()->setBytes({});
        QVERIFY(open(QStringLiteral("NoFrames"), [](TTagDialog *dlg) {
            auto *memo = child<QPlainTextEdit>(dlg, "Memo1");
            QTest::keyClicks(memo, QStringLiteral("one"));
            QTest::keyClick(memo, Qt::Key_Return);
            QTest::keyClicks(memo, QStringLiteral("two"));
            dlg->okButton()->click();
        }));
        QCOMPARE(lf(text()), QStringLiteral("<NOFRAMES>one\ntwo</NOFRAMES>"));

        m_doc->editor()->setBytes({});
        QVERIFY(open<TIFrame>(QStringLiteral("IFrame"), [](TIFrame *dlg) {
            QTest::keyClicks(child<QLineEdit>(dlg, "Name"), QStringLiteral("f"));
            qobject_cast<TFileEdit *>(dlg->field(QStringLiteral("URL")))->setText("b.htm");
            QVERIFY(!dlg->memo()->isVisible());
            dlg->okButton()->click();
            QCOMPARE(dlg->memo()->toPlainText(),
                     QStringLiteral(
                         R"(<IFRAME NAME="f" WIDTH="20%" HEIGHT="20%" SRC="b.htm"></IFRAME>)"));
        }));
        QCOMPARE(text(), QStringLiteral(
                             R"(<IFRAME NAME="f" WIDTH="20%" HEIGHT="20%" SRC="b.htm"></IFRAME>)"));
    }

    void styleSheetAtOnceInsertsThirtyLines()
    {
        QVERIFY(open<TStyle>(QStringLiteral("StyleSheetEditor"), [](TStyle *dlg) {
            QCOMPARE(dlg->windowTitle(), QStringLiteral("Style Sheet"));
            QStringList tabs;
            for (int i = 0; i < dlg->tabs()->count(); ++i)
                tabs.append(dlg->tabs()->tabText(i));
            QCOMPARE(tabs, QStringList({"Font", "Text", "Margins", "Position"}));
            dlg->okButton()->click();
        }));
        const QStringList lines = text().split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 31); // 30 lines, each ending in a break
        QCOMPARE(lines[0], QStringLiteral("<STYLE> {"));
        QCOMPARE(lines[1], QStringLiteral("      font-family: Arial;"));
        QCOMPARE(lines[2], QStringLiteral("      font-size: ;"));
        QCOMPARE(lines[28], QStringLiteral("      overflow: ;"));
        QCOMPARE(lines[29], QStringLiteral("}  </STYLE>"));
        QCOMPARE(lines[30], QString());
    }

    void styleSheetFieldsReachTheirLines()
    {
        QVERIFY(open<TStyle>(QStringLiteral("StyleSheetEditor"), [](TStyle *dlg) {
            QTest::keyClicks(child<QComboBox>(dlg, "Element"), QStringLiteral("H1"));
            auto *units = child<QComboBox>(dlg, "Fsize1");
            QStringList unitItems;
            for (int i = 0; i < units->count(); ++i)
                unitItems.append(units->itemText(i));
            QCOMPARE(unitItems,
                     QStringList({"pt", "cm", "pt", "ex", "pt", "in", "mm", "pc", "px"}));
            child<QComboBox>(dlg, "Fsize")->setEditText(QStringLiteral("12"));
            units->setCurrentIndex(0);
            auto *decoration = child<QComboBox>(dlg, "Tdecoration");
            decoration->setCurrentIndex(decoration->findText(QStringLiteral("line-through ")));
            dlg->tabs()->setCurrentIndex(3);
            QTest::keyClicks(child<QLineEdit>(dlg, "pz"), QStringLiteral("5"));
            QTest::keyClicks(child<QLineEdit>(dlg, "pw"), QStringLiteral("100"));
            child<QComboBox>(dlg, "pw1")->setCurrentIndex(8);
            child<TColourEdit>(dlg, "FColor")->setText(QStringLiteral("#FF0000"));
            dlg->okButton()->click();
        }));
        const QStringList lines = text().split(QStringLiteral("\r\n"));
        QCOMPARE(lines[0], QStringLiteral("<STYLE>H1 {"));
        QCOMPARE(lines[2], QStringLiteral("      font-size: 12pt;"));
        QCOMPARE(lines[6], QStringLiteral("      color: #FF0000;"));
        QCOMPARE(lines[9], QStringLiteral("      text-decoration: line-through ;"));
        QCOMPARE(lines[25], QStringLiteral("      width: 100px;"));
        QCOMPARE(lines[27], QStringLiteral("      z-index: 5;"));
    }

    void filtersInsertOnceEachTime()
    {
        // Spooky goes through the hand-over memo, Blur through the frame's builder.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(open<TFilter>(QStringLiteral("IEFilter"), [](TFilter *dlg) {
                QCOMPARE(dlg->checkedEffect(), 0);
                QCOMPARE(dlg->effects()->button(0)->text(), QStringLiteral(" Blur"));
                dlg->effects()->button(7)->click();
                QTest::keyClicks(dlg->textEdit(), QStringLiteral("Hello"));
                dlg->okButton()->click();
            }));
        }
        const QString spooky = QStringLiteral(
            "<span STYLE=\"position:relative; width:50; height:10; filter:Shadow (Color=Gray, "
            "Direction=20)\">\nHello</Span>");
        QCOMPARE(lf(text()), spooky + spooky);

        m_doc->editor()->setBytes({});
        QVERIFY(open<TFilter>(QStringLiteral("IEFilter"), [](TFilter *dlg) {
            QTest::keyClicks(dlg->textEdit(), QStringLiteral("x"));
            dlg->okButton()->click();
        }));
        QCOMPARE(text(),
                 QStringLiteral("<SPAN STYLE=\"position:relative; width:30; height:10; "
                                "filter:blur(Add=1,Direction=135,Strength=4)\">\r\nx</SPAN>"));
    }

    void attributeIsWrittenBare()
    {
        m_doc->editor()->setBytes("<P >");
        m_doc->editor()->setSelection(3, 0);
        QVERIFY(open(QStringLiteral("AdvancedAttributes"), [](TTagDialog *dlg) {
            auto *name = child<QComboBox>(dlg, "ComboBox1");
            name->setCurrentIndex(name->findText(QStringLiteral("ID")));
            QTest::keyClicks(child<QLineEdit>(dlg, "Edit1"), QStringLiteral("x1"));
            dlg->okButton()->click();
        }));
        QCOMPARE(text(), QStringLiteral(R"(<P ID="x1">)"));
    }

    void handOverMemosInsertEveryTime()
    {
        ErrorRecorder errors;
        for (const char *name : {"Memo1", "ASP_Memo", "DHTML_Memo"}) {
            m_doc->editor()->setBytes({});
            HandOverMemo *memo = m_frame->handOverMemo(QString::fromLatin1(name));
            QVERIFY(memo);
            memo->setText(QStringLiteral("<B>"));
            memo->setText(QStringLiteral("<B>"));
            QCOMPARE(text(), QStringLiteral("<B><B>"));
        }
        QVERIFY(closeAllDocuments());
        m_frame->handOverMemo(QStringLiteral("Memo1"))->setText(QStringLiteral("<I>"));
        // With no document nothing happens, and the next document gets nothing stale.
        m_doc = m_frame->start1();
        m_doc->editor()->setBytes({});
        m_frame->handOverMemo(QStringLiteral("Memo1"))->setText(QStringLiteral("<U>"));
        QCOMPARE(text(), QStringLiteral("<U>"));
        QVERIFY(errors.reports.isEmpty());
    }

    void extendedCharactersKeepTheLastCodeAndInsertEachTime()
    {
        m_doc->menuAction(QStringLiteral("ExtendedCharacters"))->trigger();
        QPointer<TExCharacters> first = TExCharacters::current();
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QVERIFY(!first->isModal());
        QVERIFY(first->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(first->windowTitle(), QStringLiteral("Extended Characters"));
        const QList<QPushButton *> buttons = first->characterButtons();
        QCOMPARE(buttons.size(), 65);
        QCOMPARE(first->codeEdit()->text(), QString());
        const auto button = [&buttons](const QString &code) -> QPushButton * {
            for (QPushButton *b : buttons)
                if (b->accessibleName() == code)
                    return b;
            return nullptr;
        };
        QTest::mouseClick(button(QStringLiteral("&Egrave;")), Qt::LeftButton);
        QCOMPARE(first->codeEdit()->text(), QStringLiteral("&Egrave;"));
        QTest::mouseClick(button(QStringLiteral("&eacute;")), Qt::LeftButton);
        QCOMPARE(first->codeEdit()->text(), QStringLiteral("&eacute;"));
        first->insertButton()->click();
        first->insertButton()->click();
        QCOMPARE(text(), QStringLiteral("&eacute;&eacute;"));
        QVERIFY(first->isVisible());

        // A second window of its own, inserting its own code into the active document.
        m_doc->menuAction(QStringLiteral("ExtendedCharacters"))->trigger();
        QPointer<TExCharacters> second = TExCharacters::current();
        QVERIFY(second && second != first);
        TEditForm *other = m_frame->start1();
        other->editor()->setBytes({});
        QTest::mouseClick(second->characterButtons().at(3), Qt::LeftButton);
        second->insertButton()->click();
        QCOMPARE(other->editor()->plainText(), QStringLiteral("<SUP>tm</SUP>"));
        first->insertButton()->click();
        QCOMPARE(other->editor()->plainText(), QStringLiteral("<SUP>tm</SUP>&eacute;"));

        // With no document the window inserts nothing and does not fail.
        ErrorRecorder errors;
        QVERIFY(closeAllDocuments());
        first->insertButton()->click();
        QVERIFY(errors.reports.isEmpty());
        first->closeButton()->click();
        QTRY_VERIFY(!first);
    }

    void tagChooserIsCreatedHiddenAndBuildsItsListsWhenShown()
    {
        TTagchooser *chooser = TTagchooser::instance();
        QVERIFY(chooser);
        QVERIFY(!chooser->isVisible());
        QCOMPARE(chooser->categories()->topLevelItemCount(), 0);

        QCOMPARE(showChooser(), chooser);
        QVERIFY(chooser->isVisible());
        QVERIFY(chooser->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(chooser->windowTitle(), QStringLiteral("Tag Chooser"));
        QCOMPARE(topTexts(chooser->categories()),
                 QStringList({"Page Composition", "Formatting and layout", "Forms", "List",
                              "Tables", "Custom"}));
        QCOMPARE(chooser->tags()->topLevelItemCount(), 25);
        QCOMPARE(chooser->tags()->topLevelItem(0)->text(0), QStringLiteral("<A>"));

        click(chooser->categories(), chooser->categories()->topLevelItem(2));
        QCOMPARE(topTexts(chooser->tags()),
                 QStringList({"<FORM>", "<INPUT>", "<OPTION>", "<SELECT>", "<TEXTAREA>"}));
        // The list went through the category file in the data folder.
        QCOMPARE(readFile(TTagchooser::categoryFile()),
                 QByteArray("<FORM>\r\n<INPUT>\r\n<OPTION>\r\n<SELECT>\r\n<TEXTAREA>\r\n"));
        QVERIFY(TTagchooser::categoryFile().startsWith(qEnvironmentVariable("XDG_DATA_HOME")));

        // Hiding keeps the state.
        chooser->close();
        QVERIFY(!chooser->isVisible());
        QCOMPARE(showChooser(), chooser);
        QCOMPARE(chooser->tags()->topLevelItemCount(), 5);
        QCOMPARE(chooser->categories()->currentItem()->text(0), QStringLiteral("Forms"));
    }

    void tagChooserInsertsOrOpensTheDialog()
    {
        TTagchooser *chooser = showChooser();
        m_doc->editor()->setBytes("ab");
        m_doc->editor()->setSelection(1, 0);
        doubleClick(chooser->tags(), findItem(chooser->tags(), QStringLiteral("<HR>")));
        QCOMPARE(text(), QStringLiteral("a<HR>b"));

        bool opened = false;
        onNextModal<TPicture>([&opened](TPicture *dlg) {
            opened = true;
            dlg->cancelButton()->click();
        });
        doubleClick(chooser->tags(), findItem(chooser->tags(), QStringLiteral("<IMG>")));
        QTRY_VERIFY(opened);
        QCOMPARE(text(), QStringLiteral("a<HR>b"));

        // From the chooser with no document: the dialog opens, its "&Ok" inserts nothing.
        ErrorRecorder errors;
        QVERIFY(closeAllDocuments());
        opened = false;
        onNextModal<TTagDialog>([&opened](TTagDialog *dlg) {
            opened = dlg->windowTitle() == QLatin1String("Link");
            dlg->okButton()->click();
        });
        doubleClick(chooser->tags(), findItem(chooser->tags(), QStringLiteral("<A>")));
        QTRY_VERIFY(opened);
        doubleClick(chooser->tags(), findItem(chooser->tags(), QStringLiteral("<BR>")));
        QVERIFY(errors.reports.isEmpty());
    }

    void customListFileWithDepthAndExactMatch()
    {
        const QString path = m_dir.filePath(QStringLiteral("mine.txt"));
        writeFile(path, "Mine\r\n\t<img>\r\n\t<A>\r\n  \r\nOther\n\tSub\n \t<DEEP>\n");
        TTagchooser *chooser = showChooser();
        QTreeWidgetItem *custom = chooser->categories()->topLevelItem(5);

        // With an empty field, "Custom" keeps the previous category's tags.
        QCOMPARE(chooser->customFile()->text(), QString());
        click(chooser->categories(), custom);
        QCOMPARE(chooser->tags()->topLevelItemCount(), 25);
        QVERIFY(!chooser->message()->isVisible());

        // Enter in the file field reads the list while "Custom" is chosen.
        QTest::keyClicks(chooser->customFile()->edit(), path);
        QCOMPARE(m_frame->gem()->text(), path);
        QCOMPARE(chooser->tags()->topLevelItemCount(), 25);
        QTest::keyClick(chooser->customFile()->edit(), Qt::Key_Return);
        QCOMPARE(topTexts(chooser->tags()), QStringList({"Mine", "Other"}));
        QTreeWidgetItem *mine = chooser->tags()->topLevelItem(0);
        QCOMPARE(mine->childCount(), 2);
        QCOMPARE(mine->child(0)->text(0), QStringLiteral("<img>"));
        QCOMPARE(chooser->tags()->topLevelItem(1)->child(0)->child(0)->text(0),
                 QStringLiteral("<DEEP>"));

        // Lower case is not the Picture dialog's tag: it is inserted as written.
        doubleClick(chooser->tags(), mine->child(0));
        QCOMPARE(text(), QStringLiteral("<img>"));
        bool linkOpened = false;
        onNextModal<TTagDialog>([&linkOpened](TTagDialog *dlg) {
            linkOpened = dlg->windowTitle() == QLatin1String("Link");
            dlg->cancelButton()->click();
        });
        doubleClick(chooser->tags(), mine->child(1));
        QTRY_VERIFY(linkOpened);
        QCOMPARE(text(), QStringLiteral("<img>"));
    }

    void badCustomListsLeaveAMessageAndTheFileAlone_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("create");
        QTest::addColumn<QString>("says");
        QTest::newRow("missing") << QByteArray() << false << "does not exist";
        QTest::newRow("binary") << QByteArray("GIF89a\0\0\x01\x02", 10) << true << "binary";
        QTest::newRow("two levels deeper") << QByteArray("<A>\n\t\t<B>\n") << true << "Line 2";
        QTest::newRow("indented first line") << QByteArray("  <A>\n") << true << "Line 1";
    }
    void badCustomListsLeaveAMessageAndTheFileAlone()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, create);
        QFETCH(QString, says);
        const QString path = m_dir.filePath(QStringLiteral("bad.txt"));
        QFile::remove(path);
        if (create)
            writeFile(path, bytes);
        const QDateTime written = QFileInfo(path).lastModified();

        ErrorRecorder errors;
        TTagchooser *chooser = showChooser();
        chooser->customFile()->setText(path);
        click(chooser->categories(), chooser->categories()->topLevelItem(5));
        QVERIFY(chooser->message()->isVisible());
        QVERIFY2(chooser->message()->text().contains(says), qPrintable(chooser->message()->text()));
        QVERIFY(chooser->message()->text().contains(path));
        // The tag tree keeps what it showed.
        QCOMPARE(chooser->tags()->topLevelItemCount(), 25);
        QCOMPARE(QFileInfo::exists(path), create);
        QCOMPARE(readFile(path), bytes);
        QCOMPARE(QFileInfo(path).lastModified(), written);

        // The built-in categories still work, and the message goes.
        click(chooser->categories(), chooser->categories()->topLevelItem(4));
        QCOMPARE(chooser->tags()->topLevelItemCount(), 7);
        QVERIFY(!chooser->message()->isVisible());
        QVERIFY(errors.reports.isEmpty());
    }

    // A pipe nobody writes to would block the read and a device never ends;
    // both are refused at once, like a folder.
    void pipesDevicesAndFoldersAreRefusedAsCustomLists_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("says");
        QTest::newRow("named pipe") << QStringLiteral("pipe") << "not a regular file";
        QTest::newRow("device") << QStringLiteral("/dev/zero") << "not a regular file";
        QTest::newRow("folder") << QStringLiteral("folder") << "is a folder";
    }
    void pipesDevicesAndFoldersAreRefusedAsCustomLists()
    {
        QFETCH(QString, name);
        QFETCH(QString, says);
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("folder"))));
        const QString pipe = m_dir.filePath(QStringLiteral("pipe"));
        if (!QFileInfo::exists(pipe))
            QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString path = name.startsWith('/') ? name : m_dir.filePath(name);

        TTagchooser *chooser = showChooser();
        chooser->customFile()->setText(path);
        ::alarm(20); // a hang ends the test instead of holding it
        click(chooser->categories(), chooser->categories()->topLevelItem(5));
        ::alarm(0);
        QVERIFY(chooser->message()->isVisible());
        QVERIFY2(chooser->message()->text().contains(says), qPrintable(chooser->message()->text()));
        QVERIFY(chooser->message()->text().contains(path));
        QCOMPARE(chooser->tags()->topLevelItemCount(), 25);
    }

    void unwritableCategoryFileKeepsTheTree()
    {
        TTagchooser *chooser = showChooser();
        const QString path = TTagchooser::categoryFile();
        QFile::remove(path);
        QVERIFY(QDir().mkpath(path)); // a folder where the file should be
        click(chooser->categories(), chooser->categories()->topLevelItem(3));
        QVERIFY(chooser->message()->isVisible());
        QCOMPARE(chooser->tags()->topLevelItemCount(), 25);
        QVERIFY(QDir().rmdir(path));
        click(chooser->categories(), chooser->categories()->topLevelItem(3));
        QCOMPARE(chooser->tags()->topLevelItemCount(), 9);
        QVERIFY(!chooser->message()->isVisible());
    }

    void customPathSurvivesARestart()
    {
        const QString path = m_dir.filePath(QStringLiteral("kept.txt"));
        writeFile(path, "<KEPT>\n");
        TTagchooser *chooser = showChooser();
        chooser->customFile()->setText(path);
        QCOMPARE(m_frame->gem()->text(), path);

        discardChanges();
        m_frame->close();
        closeFrame();
        QVERIFY(!TTagchooser::instance());

        openFrame({.startUp = true});
        QCOMPARE(m_frame->gem()->text(), path);
        chooser = showChooser();
        QCOMPARE(chooser->customFile()->text(), path);
        click(chooser->categories(), chooser->categories()->topLevelItem(5));
        QCOMPARE(topTexts(chooser->tags()), QStringList({"<KEPT>"}));
    }
};

PAGELORN_GUI_TEST_MAIN(TestHelperDialogs)
#include "test_helper_dialogs.moc"
