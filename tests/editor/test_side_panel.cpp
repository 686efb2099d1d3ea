#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "editor/side_panel/browse_tab.h"
#include "editor/side_panel/clip_book_tab.h"
#include "editor/side_panel/custom_tags_tab.h"
#include "editor/side_panel/favourites_tab.h"
#include "editor/side_panel/search_tab.h"
#include "editor/side_panel/side_panel.h"
#include "editor/side_panel/tags_tab.h"
#include "editor/side_panel/weight_tab.h"
#include "file_helpers.h"
#include "frame_fixture.h"
#include "gui_helpers.h"
#include "gui_test_main.h"
#include "shell/app_paths.h"
#include "shell/frame_form.h"
#include "shell/maker.h"

#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

using namespace pagelorn_test;

namespace {

QTreeWidgetItem *findPath(QTreeWidget *tree, const QStringList &path)
{
    QTreeWidgetItem *item = nullptr;
    for (const QString &text : path) {
        QTreeWidgetItem *next = nullptr;
        const int n = item ? item->childCount() : tree->topLevelItemCount();
        for (int i = 0; i < n && !next; ++i) {
            QTreeWidgetItem *c = item ? item->child(i) : tree->topLevelItem(i);
            if (c->text(0) == text)
                next = c;
        }
        if (!next)
            return nullptr;
        if (item)
            item->setExpanded(true);
        item = next;
    }
    return item;
}

// Double-clicks the node as a user would.
void doubleClick(QTreeWidget *tree, QTreeWidgetItem *item)
{
    tree->scrollToItem(item);
    tree->setCurrentItem(item);
    const QPoint at = tree->visualItemRect(item).center();
    // The view only takes a double-click on the item the first press hit;
    // QTest's double-click alone sends no press.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

class TestSidePanel : public QObject, private FrameFixture
{
    Q_OBJECT

private:
    SidePanel *panel(TEditForm *doc = nullptr) const { return SidePanel::of(doc ? doc : m_doc); }
    QString text() const { return m_doc->editor()->plainText(); }
    void clearText() { m_doc->editor()->setBytes(QByteArray()); }
    void showTab(const QString &caption, TEditForm *doc = nullptr)
    {
        QTabWidget *tabs = (doc ? doc : m_doc)->leftSide();
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == caption)
                tabs->setCurrentIndex(i);
    }
    TEditForm *newDocument()
    {
        TEditForm *doc = m_frame->start1();
        return doc;
    }
    void activate(TEditForm *doc)
    {
        m_frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(doc->parentWidget()));
    }

private Q_SLOTS:
    void init()
    {
        QFile::remove(AppPaths::clipBookFile());
        QFile::remove(AppPaths::customTagsFile());
        openFrame({.size = {1000, 700}});
    }

    void cleanup() { closeFrame(); }

    void eightTabs()
    {
        QStringList captions;
        for (int i = 0; i < m_doc->leftSide()->count(); ++i)
            captions.append(m_doc->leftSide()->tabText(i));
        QCOMPARE(captions, (QStringList{"Tags", "Browse", "ClipBook", "Link", "Email", "Search",
                                        "Custom Tags", "Document Weight"}));
    }

    void tagTreesInsert_data()
    {
        QTest::addColumn<int>("tree");
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("inserted");
        QTest::newRow("html tag") << 1 << QStringList{"<A>"} << "<A>";
        QTest::newRow("html pair") << 1 << QStringList{"<B></B>"} << "<B></B>";
        QTest::newRow("html attribute") << 1 << QStringList{"<A>", "HREF=\"\""} << "HREF=\"\"";
        QTest::newRow("js category") << 2 << QStringList{"Window"} << "";
        QTest::newRow("js member")
            << 2 << QStringList{"Window", "window.status"} << "window.status";
        QTest::newRow("js member with blanks")
            << 2 << QStringList{"Button", "button.type  "} << "button.type  ";
        QTest::newRow("vb category") << 3 << QStringList{"Reserved words"} << "";
        QTest::newRow("vb event") << 3 << QStringList{"Events", "onClick=\"\""} << "onClick=\"\"";
    }

    void tagTreesInsert()
    {
        QFETCH(int, tree);
        QFETCH(QStringList, path);
        QFETCH(QString, inserted);
        TagsTab *tab = panel()->tagsTab();
        if (tree == 3)
            tab->vbScriptButton()->click();
        QTreeWidget *w = tree == 1   ? tab->htmlTree()
                         : tree == 2 ? tab->javaScriptTree()
                                     : tab->vbScriptTree();
        QTreeWidgetItem *item = findPath(w, path);
        QVERIFY(item);
        clearText();
        doubleClick(w, item);
        QCOMPARE(text(), inserted);
    }

    void scriptToggles()
    {
        TagsTab *tab = panel()->tagsTab();
        QVERIFY(tab->javaScriptButton()->isChecked());
        QVERIFY(tab->javaScriptTree()->isVisibleTo(tab));
        QVERIFY(!tab->vbScriptTree()->isVisibleTo(tab));
        QTest::mouseClick(tab->vbScriptButton(), Qt::LeftButton);
        QVERIFY(!tab->javaScriptButton()->isChecked());
        QVERIFY(!tab->javaScriptTree()->isVisibleTo(tab));
        QVERIFY(tab->vbScriptTree()->isVisibleTo(tab));
        QTest::mouseClick(tab->javaScriptButton(), Qt::LeftButton);
        QVERIFY(tab->javaScriptTree()->isVisibleTo(tab));
        QVERIFY(!tab->vbScriptTree()->isVisibleTo(tab));
    }

    void browseListsMaskedFilesOpensAndLinks()
    {
        QTemporaryDir dir;
        for (const char *name : {"b.htm", "a.txt", "pic.gif", "tool.EXE"})
            writeFile(dir.filePath(QString::fromLatin1(name)), "<P>x</P>");
        QDir(dir.path()).mkdir(QStringLiteral("sub.htm"));
        showTab(QStringLiteral("Browse"));
        BrowseTab *tab = panel()->browseTab();
        tab->showFolder(dir.path());
        QListView *list = tab->fileList();
        QCOMPARE(list->model()->rowCount(list->rootIndex()), 3);
        QStringList shown;
        for (int r = 0; r < 3; ++r)
            shown.append(list->model()->index(r, 0, list->rootIndex()).data().toString());
        shown.sort();
        QCOMPARE(shown, (QStringList{"a.txt", "b.htm", "tool.EXE"}));

        list->selectAll();
        const QModelIndex bIndex = list->model()
                                       ->match(list->model()->index(0, 0), Qt::DisplayRole,
                                               QStringLiteral("b.htm"), 1, Qt::MatchExactly)
                                       .value(0);
        QVERIFY(bIndex.isValid());
        list->selectionModel()->setCurrentIndex(bIndex, QItemSelectionModel::NoUpdate);
        clearText();
        tab->fileMenu()->actions().at(1)->trigger();
        QCOMPARE(text(), QStringLiteral("<A HREF=\"b.htm\">b.htm</A>"));

        ErrorRecorder errors;
        tab->fileMenu()->actions().at(0)->trigger();
        for (const ErrorReport &r : errors.reports)
            qWarning() << r.message;
        QVERIFY(errors.reports.isEmpty());
        QStringList opened;
        for (TEditForm *doc : m_frame->documents())
            opened.append(doc->fileName());
        QCOMPARE(opened.size(), 4);
        QVERIFY(opened.contains(dir.filePath("b.htm")));
        QVERIFY(opened.contains(dir.filePath("tool.EXE")));
    }

    void clipBookInsertSaveAndPaste()
    {
        showTab(QStringLiteral("ClipBook"));
        ClipBookTab *tab = panel()->clipBookTab();
        QVERIFY2(QFile::exists(AppPaths::clipBookFile()), "a missing clip book is created");
        tab->memo()->setPlainText(QStringLiteral("<HR>\n<BR>"));
        clearText();
        QTest::mouseClick(tab->insertButton(), Qt::LeftButton);
        QCOMPARE(m_doc->editor()->bytes(), QByteArray("<HR>\r\n<BR>"));
        clearText();
        m_doc->menuAction(QStringLiteral("PasteFromClipbook"))->trigger();
        QCOMPARE(m_doc->editor()->bytes(), QByteArray("<HR>\r\n<BR>"));
        QTest::mouseClick(tab->saveButton(), Qt::LeftButton);
        QCOMPARE(readFile(AppPaths::clipBookFile()), QByteArray("<HR>\r\n<BR>\r\n"));
    }

    // A no-break space stays one, in the page and in the file.
    void clipBookKeepsEveryCharacter()
    {
        showTab(QStringLiteral("ClipBook"));
        ClipBookTab *tab = panel()->clipBookTab();
        const QString clip = QStringLiteral("<P>a") + QChar(0x00A0) + QStringLiteral("b\tc</P>");
        const QByteArray stored = (clip + QStringLiteral("\r\n<BR>\r\n")).toUtf8();
        QFile file(AppPaths::clipBookFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(stored), stored.size());
        file.close();
        tab->reload();
        clearText();
        QTest::mouseClick(tab->insertButton(), Qt::LeftButton);
        QCOMPARE(m_doc->editor()->plainText(), clip + QStringLiteral("\r\n<BR>"));
        QTest::mouseClick(tab->saveButton(), Qt::LeftButton);
        QCOMPARE(readFile(AppPaths::clipBookFile()), stored);
    }

    void clipBookTextWithANulIsPastedWhole()
    {
        panel()->clipBookTab()->memo()->setPlainText(QStringLiteral("<A>left") + QChar(0) +
                                                     QStringLiteral("right</A>"));
        clearText();
        m_doc->menuAction(QStringLiteral("PasteFromClipbook"))->trigger();
        QCOMPARE(m_doc->editor()->bytes(), QByteArray("<A>left\0right</A>", 17));
    }

    void editsSurviveActivation()
    {
        panel()->clipBookTab()->memo()->setPlainText(QStringLiteral("typed, not saved"));
        panel()->customTagsTab()->textEdit()->setText(QStringLiteral("mine"));
        panel()->customTagsTab()->addDir();

        TEditForm *second = newDocument();
        QCOMPARE(panel(second)->clipBookTab()->memo()->toPlainText(),
                 QStringLiteral("typed, not saved"));
        QCOMPARE(panel(second)->customTagsTab()->tree()->topLevelItemCount(), 1);
        panel(second)->clipBookTab()->memo()->setPlainText(QStringLiteral("from the second"));

        activate(m_doc);
        QCOMPARE(panel()->clipBookTab()->memo()->toPlainText(), QStringLiteral("from the second"));
        QCOMPARE(panel()->customTagsTab()->tree()->topLevelItem(0)->text(0),
                 QStringLiteral("mine"));
        // Typing alone reaches the file shortly after.
        panel()->clipBookTab()->memo()->setPlainText(QStringLiteral("later"));
        QTRY_COMPARE(readFile(AppPaths::clipBookFile()), QByteArray("later\r\n"));
    }

    void favouritesInsertLinks()
    {
        FavouritesTab *links = panel()->linkTab();
        links->description(1)->setText(QStringLiteral("Docs"));
        links->address(1)->setText(QStringLiteral("http://example.org/d"));
        clearText();
        QTest::mouseClick(links->insertButton(1), Qt::LeftButton);
        QCOMPARE(text(), QStringLiteral("<A HREF=\"http://example.org/d\">Docs</A>"));

        clearText();
        QTest::mouseClick(panel()->emailTab()->insertButton(0), Qt::LeftButton);
        QCOMPARE(text(), QStringLiteral("<A HREF=\"mailto:%1\">Mail Tormlund about Pagelorn</A>")
                             .arg(QLatin1String(Maker::Email)));
    }

    void searchAccumulatesAndOpens()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("Sub"));
        for (const char *name : {"b.htm", "A.htm", "skip.txt", "Sub/c.htm"})
            writeFile(dir.filePath(QString::fromLatin1(name)), "<P>found</P>");
        showTab(QStringLiteral("Search"));
        SearchTab *tab = panel()->searchTab();
        QCOMPARE(tab->maskEdit()->text(), QStringLiteral("*.htm"));
        tab->directoryEdit()->setText(dir.path());
        QSignalSpy done(tab, &SearchTab::searchFinished);
        QTest::mouseClick(tab->searchButton(), Qt::LeftButton);
        QTest::mouseClick(tab->searchButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 2, 30000);
        QStringList results;
        for (int i = 0; i < tab->results()->count(); ++i)
            results.append(tab->results()->item(i)->text());
        const QStringList once{dir.filePath("A.htm"), dir.filePath("b.htm"),
                               dir.filePath("Sub/c.htm")};
        QCOMPARE(results, once + once);

        QListWidgetItem *item = tab->results()->item(2);
        tab->results()->scrollToItem(item);
        QTest::mouseClick(tab->results()->viewport(), Qt::LeftButton, {},
                          tab->results()->visualItemRect(item).center());
        QCOMPARE(m_frame->edit2()->text(), dir.filePath("Sub/c.htm"));
        clearText();
        tab->resultMenu()->actions().at(1)->trigger();
        QCOMPARE(text(), QStringLiteral("<A HREF=\"%1\">%1</A>").arg(dir.filePath("Sub/c.htm")));
        tab->resultMenu()->actions().at(0)->trigger();
        QCOMPARE(m_frame->activeDocument()->fileName(), dir.filePath("Sub/c.htm"));
    }

    void customTagsBuildSaveAndInsert()
    {
        showTab(QStringLiteral("Custom Tags"));
        CustomTagsTab *tab = panel()->customTagsTab();
        QVERIFY2(QFile::exists(AppPaths::customTagsFile()), "a missing file is created");
        const auto add = [tab](const QString &t, QPushButton *button) {
            tab->textEdit()->setText(t);
            QTest::mouseClick(button, Qt::LeftButton);
        };
        add(QStringLiteral("Group"), tab->addDirButton());
        add(QStringLiteral("<B>"), tab->addSubButton());
        add(QStringLiteral("<I>"), tab->addDirButton());
        tab->tree()->setCurrentItem(tab->tree()->topLevelItem(0));
        add(QStringLiteral("Other"), tab->addDirButton());
        tab->tree()->setCurrentItem(nullptr);
        add(QStringLiteral("Top"), tab->addSubButton());
        const QByteArray expected("Group\r\n\t<B>\r\n\t<I>\r\nOther\r\nTop\r\n");
        QCOMPARE(readFile(AppPaths::customTagsFile()), expected);
        QFile::remove(AppPaths::customTagsFile());
        QTest::mouseClick(tab->saveButton(), Qt::LeftButton);
        QCOMPARE(readFile(AppPaths::customTagsFile()), expected);

        clearText();
        doubleClick(tab->tree(), findPath(tab->tree(), {"Group", "<I>"}));
        QCOMPARE(text(), QStringLiteral("<I>"));
    }

    void customTagsBadFileKeepsWhatWasRead()
    {
        const QByteArray bad("a\r\n\tb\r\n\t\t\tdeep\r\nc\r\n");
        writeFile(AppPaths::customTagsFile(), bad);
        ErrorRecorder errors;
        TEditForm *doc = newDocument();
        QVERIFY(!errors.reports.isEmpty());
        QCOMPARE(errors.reports.at(0).message,
                 QStringLiteral("Invalid level (3) for item \"deep\""));
        CustomTagsTab *tab = panel(doc)->customTagsTab();
        QCOMPARE(tab->tree()->topLevelItemCount(), 1);
        QCOMPARE(tab->tree()->topLevelItem(0)->childCount(), 1);
        // An edit must not overwrite the lines the tree could not show.
        tab->textEdit()->setText(QStringLiteral("new"));
        tab->addDir();
        QCOMPARE(readFile(AppPaths::customTagsFile()), bad);
    }

    void documentWeight()
    {
        showTab(QStringLiteral("Document Weight"));
        WeightTab *tab = panel()->weightTab();
        QTest::mouseClick(tab->calculateAllButton(), Qt::LeftButton);
        QCOMPARE(tab->bytesLabel()->text(), QString());

        QString box;
        answerMessageBox(QMessageBox::Ok, &box);
        QTest::mouseClick(tab->calculateButton(0), Qt::LeftButton);
        QCOMPARE(box, QStringLiteral("You must save your document"));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("w.htm"));
        writeFile(path, QByteArray(10000, 'x'));
        m_doc->load(path);
        QTest::mouseClick(tab->calculateAllButton(), Qt::LeftButton);
        QCOMPARE(tab->bytesLabel()->text(), QStringLiteral("10000"));
        QCOMPARE(tab->kilobytesLabel()->text(), QStringLiteral("10"));
        QCOMPARE(tab->timeLabel(0)->text(), QStringLiteral("6 sec"));
        QCOMPARE(tab->timeLabel(1)->text(), QStringLiteral("3 sec"));
        QCOMPARE(tab->timeLabel(2)->text(), QStringLiteral("1.60000002384186 sec"));
        QCOMPARE(tab->timeLabel(3)->text(), QStringLiteral("0.999989986419678 sec"));

        writeFile(path, QByteArray(3000, 'x'));
        QTest::mouseClick(tab->calculateAllButton(), Qt::LeftButton);
        QCOMPARE(tab->timeLabel(1)->text(), QStringLiteral("0.899999976158142 sec"));

        QFile::remove(path);
        ErrorRecorder errors;
        QTest::mouseClick(tab->calculateAllButton(), Qt::LeftButton);
        QCOMPARE(errors.reports.size(), 1);
        QCOMPARE(tab->bytesLabel()->text(), QStringLiteral("3000"));
    }
};

PAGELORN_GUI_TEST_MAIN(TestSidePanel)
#include "test_side_panel.moc"
