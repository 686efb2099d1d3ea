#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "frame_fixture.h"
#include "gui_helpers.h"
#include "gui_test_main.h"
#include "shell/app_paths.h"
#include "shell/frame_form.h"
#include "tags/grid_dialogs.h"
#include "tags/media_dialogs.h"
#include "tags/preview_pane.h"
#include "tags/tag_controls.h"
#include "tags/tag_dialog.h"

#include "editor/browser_view.h"
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <gif_lib.h>

#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

using namespace pagelorn_test;

namespace {

QString accessibleName(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// Qt reads GIF but cannot write it; giflib makes the fixture.
bool writeGif(const QString &path, int width, int height)
{
    int error = 0;
    GifFileType *gif = EGifOpenFileName(path.toLocal8Bit().constData(), false, &error);
    if (!gif)
        return false;
    GifColorType colours[2] = {{0, 0, 0}, {255, 255, 255}};
    ColorMapObject *map = GifMakeMapObject(2, colours);
    bool ok = EGifPutScreenDesc(gif, width, height, 1, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(width);
    for (int y = 0; ok && y < height; ++y) {
        for (int x = 0; x < width; ++x)
            line[x] = (x + y) % 2;
        ok = EGifPutLine(gif, line.data(), width) == GIF_OK;
    }
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    return ok;
}

// Screenshots for a person to look at, only when asked for.
void shot(QWidget *w, const char *name)
{
    const QString dir = qEnvironmentVariable("PAGELORN_SHOTS");
    if (!dir.isEmpty())
        w->grab().save(dir + '/' + QString::fromLatin1(name) + ".png");
}

QLineEdit *spinText(QWidget *spin)
{
    return spin->findChild<QLineEdit *>();
}

void retype(QWidget *spin, const QString &text)
{
    QLineEdit *edit = spinText(spin);
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

QString cell(QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

class TestMediaDialogs : public QObject, private FrameFixture
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void init() { openFrame({Document::Empty}); }
    void cleanup() { closeFrame(); }

    void okAtOnceInsertsTheEmptyTemplate_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("expected");
        const QString nine(9, ' ');
        QTest::newRow("picture")
            << "Picture"
            << "TPicture"
            << "Picture"
            << R"(<IMG SRC="" ALT="" USEMAP="#" WIDTH="0" HEIGHT="0" HSPACE="0" VSPACE="0" ALIGN="">)";
        QTest::newRow("image map") << "ImageMap"
                                   << "TMap"
                                   << "Map"
                                   << R"(<MAP NAME="">)";
        QTest::newRow("sound") << "Sound"
                               << "TSound"
                               << "Sound"
                               << R"(<SOUND SRC="" LOOP="" DELAY="0">)";
        QTest::newRow("bg sound") << "BGSound"
                                  << "TBGSound"
                                  << "BG Sound"
                                  << R"(<BGSOUND SRC="" LOOP="">)";
        QTest::newRow("embed") << "Embed"
                               << "TEmbed"
                               << "Embed"
                               << R"(<EMBED SRC="" WIDTH="0" HEIGHT="0" HIDDEN="">)";
        QTest::newRow("movie") << "Movie"
                               << "TMovie"
                               << "Movie"
                               << R"(<IMG DYNSRC="" LOOP="infinite" START="fileopen">)";
        QTest::newRow("marquee")
            << "Marquee"
            << "TMarquee"
            << "Marquee"
            << R"(<MARQUEE BGCOLOR="" WIDTH="0" HEIGHT="0" VSPACE="0" HSPACE="0" ALIGN="" DIRECTION="" SCROLLAMOUNT="0" SCROLLDELAY="0" BEHAVIOR=""></MARQUEE>)";
        QTest::newRow("table")
            << "TableEditor"
            << "Ttable"
            << "Table"
            << "<TABLE BORDER=\"0\" ALIGN=\"\" WIDTH=\"100%\" CELLPADDING=\"0\"  "
               "CELLSPACING=\"0\" BGCOLOR=\"\">\r\n<tr>\r\n" +
                   nine + "<TD></TD>\r\n</TR>\r\n</TABLE>";
        QTest::newRow("list") << "ListEditor"
                              << "TList"
                              << "List"
                              << "<OL TYPE=\"\">\r\n" + nine + "<LI></LI>\r\n</OL>\r\n";
        QTest::newRow("form") << "Form"
                              << "TForm0"
                              << "Form"
                              << R"(<FORM ACTION="" METHOD="" TARGET="" ENCTYPE=""></FORM>)";
        QTest::newRow("text")
            << "FormText"
            << "TFormText"
            << "Form Text"
            << R"(<INPUT TYPE="TEXT" NAME="" VALUE="" ALIGN="" Size="20" MAXLENGTH="20">)";
        QTest::newRow("textarea") << "FormTextarea"
                                  << "TFormTextArea"
                                  << "TextArea"
                                  << R"(<TEXTAREA NAME="" COLS="0" ROWS="0" WRAP=""></TEXTAREA>)";
        QTest::newRow("radio") << "FormRadio"
                               << "TRadio"
                               << "Radio"
                               << R"(<INPUT TYPE="RADIO" NAME="" VALUE="" ALIGN="">)";
        QTest::newRow("checkbox") << "FormCheckbox"
                                  << "TCheckbox"
                                  << "Checkbox"
                                  << R"(<INPUT TYPE="CHECKBOX" NAME="" VALUE="" ALIGN="">)";
        QTest::newRow("password")
            << "FormPassword"
            << "TPassword"
            << "Password"
            << R"(<INPUT TYPE="PASSWORD" NAME="" VALUE="" ALIGN="" Size="20" MAXLENGTH="20">)";
        QTest::newRow("image button")
            << "FormImage"
            << "TFormImage"
            << "Form Image"
            << R"(<INPUT TYPE="IMAGE" NAME="" SRC="" ALIGN="" BORDER="0" WIDTH="0" HEIGHT="0">)";
        QTest::newRow("submit") << "FormSubmit"
                                << "TSubMit"
                                << "Submit"
                                << R"(<INPUT TYPE="SUBMIT" NAME="" VALUE="" ALIGN="">)";
        QTest::newRow("reset") << "FormReset"
                               << "TFormReset"
                               << "Reset"
                               << R"(<INPUT TYPE="RESET" NAME="" VALUE="" ALIGN="">)";
        QTest::newRow("button") << "FormButton"
                                << "TFormButton"
                                << "Button"
                                << R"(<INPUT TYPE="BUTTON" NAME="" VALUE="" ALIGN="">)";
        QTest::newRow("file")
            << "FormFile"
            << "TFormFile"
            << "File"
            << R"(<INPUT TYPE="FILE" NAME="" VALUE="" ALIGN="" Size="20" MAXLENGTH="20" ACCEPT="">)";
        QTest::newRow("hidden") << "FormHidden"
                                << "TFormHidden"
                                << "Hidden"
                                << R"(<INPUT TYPE="HIDDEN" NAME="" VALUE="">)";
        QTest::newRow("combobox") << "FormCombobox"
                                  << "TFormCombobox"
                                  << "Combobox"
                                  << R"(<SELECT NAME="" SIZE=""></SELECT>)";
    }
    void okAtOnceInsertsTheEmptyTemplate()
    {
        QFETCH(QString, command);
        QFETCH(QString, className);
        QFETCH(QString, caption);
        QFETCH(QString, expected);
        selectWord();
        QVERIFY(open(command, [&](TTagDialog *dlg) {
            QCOMPARE(dlg->windowTitle(), caption);
            QCOMPARE(TTagDialog::current(className), dlg);
            for (QPushButton *b : dlg->findChildren<QPushButton *>())
                QVERIFY2(!b->isDefault() && !b->autoDefault(), qPrintable(b->text()));
            dlg->okButton()->click();
        }));
        QCOMPARE(m_doc->editor()->plainText(), "x" + expected + "y");
        m_doc->editor()->undo();
        QCOMPARE(m_doc->editor()->plainText(), QStringLiteral("xWORDy"));
    }

    void formsMenuListsTheDialogsInOrder()
    {
        QAction *form = m_doc->menuAction(QStringLiteral("Form"));
        QVERIFY(form);
        QMenu *menu = nullptr;
        for (QObject *o : form->associatedObjects())
            if ((menu = qobject_cast<QMenu *>(o)))
                break;
        QVERIFY(menu);
        QStringList entries;
        for (QAction *a : menu->actions()) {
            entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
            QVERIFY2(a->isSeparator() || a->isEnabled(), qPrintable(a->text()));
        }
        QCOMPARE(entries,
                 QStringList({"Form...", "-", "Text...", "Textarea...", "Radio...", "Checkbox...",
                              "Password...", "Image...", "Submit...", "Reset...", "Button...",
                              "File...", "Hidden...", "Combobox..."}));
    }

    void pictureReadsTheImageSize_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QSize>("size");
        QTest::newRow("gif") << "small.gif" << QSize(7, 5);
        QTest::newRow("png larger than the preview") << "wide.png" << QSize(640, 480);
        QTest::newRow("jpeg") << "photo.jpg" << QSize(30, 20);
        QTest::newRow("webp") << "pic.webp" << QSize(12, 34);
        QTest::newRow("svg") << "icon.svg" << QSize(33, 44);
        QTest::newRow("gif content behind a png name") << "gif.png" << QSize(9, 3);
    }
    void pictureReadsTheImageSize()
    {
        QFETCH(QString, fileName);
        QFETCH(QSize, size);
        const QString path = m_dir.filePath(fileName);
        if (fileName.endsWith(".gif") || fileName == "gif.png") {
            QVERIFY(writeGif(path, size.width(), size.height()));
        } else if (fileName.endsWith(".svg")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" "
                                   "height=\"%2\"><rect width=\"10\" height=\"10\"/></svg>")
                        .arg(size.width())
                        .arg(size.height())
                        .toUtf8());
        } else {
            QImage image(size, QImage::Format_RGB32);
            image.fill(Qt::red);
            QVERIFY(image.save(path));
        }
        QVERIFY(open<TPicture>(QStringLiteral("Picture"), [&](TPicture *dlg) {
            auto *url = qobject_cast<TFileEdit *>(dlg->field(QStringLiteral("URL")));
            answerFileDialog(path);
            url->browseButton()->click();
            QCOMPARE(url->text(), path);
            QVERIFY2(dlg->message()->text().isEmpty(), qPrintable(dlg->message()->text()));
            QCOMPARE(spinText(dlg->field("Width"))->text(), QString::number(size.width()));
            QCOMPARE(spinText(dlg->field("Height"))->text(), QString::number(size.height()));
            QVERIFY(!dlg->preview()->pixmap().isNull());
            QVERIFY(dlg->preview()->pixmap().width() <= dlg->preview()->width());
            if (fileName == "wide.png")
                shot(dlg, "picture");
            // Tabbing through the boxes keeps the numbers the builder writes.
            dlg->field("Width")->setFocus();
            dlg->field("Height")->setFocus();
            dlg->field("Hspace")->setFocus();
            dlg->okButton()->click();
        }));
        QCOMPARE(m_doc->editor()->plainText(),
                 QStringLiteral("<IMG SRC=\"%1\" ALT=\"\" USEMAP=\"#\" WIDTH=\"%2\" HEIGHT=\"%3\" "
                                "HSPACE=\"0\" VSPACE=\"0\" ALIGN=\"\">")
                     .arg(path)
                     .arg(size.width())
                     .arg(size.height()));
    }

    void pictureKeepsTheSizeWhenAPathCannotBeRead()
    {
        const QString gif = m_dir.filePath(QStringLiteral("keep.gif"));
        QVERIFY(writeGif(gif, 16, 8));
        const QString text = m_dir.filePath(QStringLiteral("notes.gif"));
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not an image");
        f.close();

        ErrorRecorder errors;
        QVERIFY(open<TPicture>(QStringLiteral("Picture"), [&](TPicture *dlg) {
            auto *url = qobject_cast<TFileEdit *>(dlg->field(QStringLiteral("URL")));
            url->setText(gif);
            QCOMPARE(spinText(dlg->field("Width"))->text(), QStringLiteral("16"));
            // Typing on past a good name: every keystroke fails quietly.
            QTest::keyClicks(url->edit(), QStringLiteral(".bak"));
            QVERIFY(!dlg->message()->text().isEmpty());
            QCOMPARE(QApplication::activeModalWidget(), dlg);
            shot(dlg, "picture_unreadable");
            QCOMPARE(spinText(dlg->field("Width"))->text(), QStringLiteral("16"));
            QCOMPARE(spinText(dlg->field("Height"))->text(), QStringLiteral("8"));
            // A pipe would block the reading and a device never end: both
            // are refused at once.
            const QString pipe = m_dir.filePath(QStringLiteral("pipe.gif"));
            QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
            ::alarm(20);
            for (const QString &bad : {text, QStringLiteral("http://example.com/a.gif"),
                                       m_dir.path(), pipe, QStringLiteral("/dev/zero")}) {
                url->setText(bad);
                QVERIFY2(!dlg->message()->text().isEmpty(), qPrintable(bad));
                if (bad == pipe || bad.startsWith(QLatin1String("/dev/")))
                    QVERIFY2(dlg->message()->text().contains(QStringLiteral("not a regular file")),
                             qPrintable(dlg->message()->text()));
                QCOMPARE(spinText(dlg->field("Width"))->text(), QStringLiteral("16"));
            }
            ::alarm(0);
            url->setText(gif);
            QVERIFY(dlg->message()->text().isEmpty());
            url->setText({});
            QVERIFY(dlg->message()->text().isEmpty());
            dlg->cancelButton()->click();
        }));
        QVERIFY(errors.reports.isEmpty());
    }

    void movieAviPlayerOpensThePlayer()
    {
        QPointer<QWidget> player;
        QVERIFY(open<TMovie>(QStringLiteral("Movie"), [&player](TMovie *dlg) {
            QCOMPARE(dlg->aviPlayerButton()->text(), QStringLiteral("AVI Player..."));
            QVERIFY(dlg->aviPlayerButton()->isEnabled());
            dlg->aviPlayerButton()->click();
            // The player is reached through the command registry; it must take
            // input while the Movie dialog is still up.
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->isVisible() && w->windowTitle() == QLatin1String("AVI Player"))
                    player = w;
            }
            QVERIFY(player);
            // A click reaches a window only when no modal dialog blocks it.
            auto *stretch = player->findChild<QCheckBox *>(QStringLiteral("Stretch"));
            QVERIFY(stretch);
            QVERIFY(QTest::qWaitForWindowExposed(player));
            QTest::mouseClick(stretch, Qt::LeftButton, {}, QPoint(5, stretch->height() / 2));
            QVERIFY(stretch->isChecked());
            dlg->cancelButton()->click();
        }));
        // The player stays open when the Movie dialog closes.
        QVERIFY(player);
        QVERIFY(player->isVisible());
        player->close();
    }

    void comboboxNewOptionAtTheMemoCaret()
    {
        QVERIFY(open(QStringLiteral("FormCombobox"), [](TTagDialog *dlg) {
            auto *memo = child<QPlainTextEdit>(dlg, "Option");
            auto *button = child<QPushButton>(dlg, "NewOption");
            QCOMPARE(button->text(), QStringLiteral("New option..."));
            button->click();
            button->click();
            QCOMPARE(memo->toPlainText(),
                     QStringLiteral("<OPTION VALUE=\"\">\n<OPTION VALUE=\"\">\n"));
            // The user fills in the first line; a new option replaces a selection.
            QTextCursor c = memo->textCursor();
            c.setPosition(17);
            memo->setTextCursor(c);
            QTest::keyClicks(memo, QStringLiteral("One"));
            c = memo->textCursor();
            c.movePosition(QTextCursor::End);
            c.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, 18);
            memo->setTextCursor(c);
            button->click();
            QTest::keyClicks(child<QLineEdit>(dlg, "Size"), QStringLiteral("abc"));
            shot(dlg, "combobox");
            dlg->okButton()->click();
        }));
        QCOMPARE(m_doc->editor()->plainText(),
                 QStringLiteral("<SELECT NAME=\"\" SIZE=\"abc\"><OPTION VALUE=\"\">One\r\n"
                                "<OPTION VALUE=\"\">\r\n</SELECT>"));
    }

    void tableGridFollowsTheCountBoxes()
    {
        ErrorRecorder errors;
        QVERIFY(open<Ttable>(QStringLiteral("TableEditor"), [](Ttable *dlg) {
            QTableWidget *grid = dlg->grid();
            QWidget *cols = child<QWidget>(dlg, "Edit1");
            QWidget *rows = child<QWidget>(dlg, "Edit2");
            QCOMPARE(grid->columnCount(), 1);
            QCOMPARE(grid->rowCount(), 1);
            retype(cols, QStringLiteral("3"));
            retype(rows, QStringLiteral("2"));
            QCOMPARE(grid->columnCount(), 3);
            QCOMPARE(grid->rowCount(), 2);

            // Typing into the grid as a keyboard does (through the window, so
            // the first key opens the cell with that key); Tab moves on.
            grid->setFocus();
            grid->setCurrentCell(0, 0);
            QWindow *window = dlg->windowHandle();
            QTest::keyClick(window, Qt::Key_A);
            QTest::keyClick(window, Qt::Key_Tab);
            QCOMPARE(grid->currentColumn(), 1);
            QTest::keyClick(window, Qt::Key_B);
            QTest::keyClick(window, Qt::Key_Tab);
            QCOMPARE(grid->currentColumn(), 2);
            grid->setItem(1, 2, new QTableWidgetItem(QStringLiteral("gone")));
            QCOMPARE(cell(grid, 0, 0), QStringLiteral("a"));

            // An emptied or half-typed count leaves the grid alone, quietly.
            retype(cols, QString());
            QCOMPARE(grid->columnCount(), 3);
            QTest::keyClicks(spinText(cols), QStringLiteral("-"));
            QCOMPARE(grid->columnCount(), 3);
            QCOMPARE(QApplication::activeModalWidget(), dlg);
            retype(cols, QStringLiteral("2"));
            QCOMPARE(grid->columnCount(), 2);
            retype(rows, QStringLiteral("0"));
            QCOMPARE(grid->rowCount(), 1);
            retype(cols, QStringLiteral("4"));
            retype(rows, QStringLiteral("2"));
            QCOMPARE(cell(grid, 0, 0), QStringLiteral("a"));
            QCOMPARE(cell(grid, 0, 1), QStringLiteral("b"));
            QCOMPARE(cell(grid, 1, 2), QString());
            retype(cols, QStringLiteral("2"));
            dlg->okButton()->click();
        }));
        QVERIFY(errors.reports.isEmpty());
        const QString nine(9, ' ');
        QCOMPARE(m_doc->editor()->plainText(),
                 "<TABLE BORDER=\"0\" ALIGN=\"\" WIDTH=\"100%\" CELLPADDING=\"0\"  "
                 "CELLSPACING=\"0\" BGCOLOR=\"\">\r\n<tr>\r\n" +
                     nine + "<TD>a</TD>\r\n" + nine + "<TD>b</TD>\r\n</TR>\r\n<tr>\r\n" + nine +
                     "<TD></TD>\r\n" + nine + "<TD></TD>\r\n</TR>\r\n</TABLE>");
    }

    void tablePreviewShowsTheBlock()
    {
        const QString file = AppPaths::previewFile();
        QFile::remove(file);
        QString previewed;
        QVERIFY(open<Ttable>(QStringLiteral("TableEditor"), [&](Ttable *dlg) {
            retype(child<QWidget>(dlg, "Edit1"), QStringLiteral("2"));
            retype(child<QWidget>(dlg, "Edit2"), QStringLiteral("2"));
            const char *texts[] = {"a", "b", "c", "caf\xc3\xa9"};
            for (int i = 0; i < 4; ++i)
                dlg->grid()->setItem(i / 2, i % 2,
                                     new QTableWidgetItem(QString::fromUtf8(texts[i])));
            retype(child<QWidget>(dlg, "border"), QStringLiteral("1"));
            QVERIFY(!dlg->previewPane()->view());
            shot(dlg, "table");

            dlg->pages()->setCurrentIndex(1);
            BrowserView *view = dlg->previewPane()->view();
            QVERIFY(view);
            QSignalSpy loaded(dlg->previewPane(), &TPreviewPane::loadFinished);
            QVERIFY(loaded.wait(30000));
            QVERIFY(loaded.constLast().at(0).toBool());
            QCOMPARE(view->url(), QUrl::fromLocalFile(file));
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            previewed = QString::fromLatin1(f.readAll());
            f.close();
            QVERIFY(previewed.contains(QString::fromUtf8("<TD>caf\xc3\xa9</TD>")));

            // The browser's own copy of the page holds the four cells.
            QString shown;
            view->toHtml([&shown](const QString &html) { shown = html; });
            QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 30000);
            static const QRegularExpression cell(QStringLiteral("<td>([^<]*)</td>"),
                                                 QRegularExpression::CaseInsensitiveOption);
            QStringList cells;
            for (auto it = cell.globalMatch(shown); it.hasNext();)
                cells << it.next().captured(1);
            QCOMPARE(cells.join('|'), QString::fromUtf8("a|b|c|caf\xc3\xa9"));
            shot(dlg, "table_preview");

            // Back to the grid: the file is written again.
            dlg->grid()->setItem(0, 0, new QTableWidgetItem(QStringLiteral("z")));
            dlg->pages()->setCurrentIndex(0);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(QString::fromLatin1(f.readAll()).contains(QStringLiteral("<TD>z</TD>")));
            f.close();
            dlg->grid()->setItem(0, 0, new QTableWidgetItem(QStringLiteral("a")));
            dlg->pages()->setCurrentIndex(1);
            QVERIFY(f.open(QIODevice::ReadOnly));
            previewed = QString::fromLatin1(f.readAll());
            dlg->okButton()->click();
        }));
        QCOMPARE(m_doc->editor()->plainText(), previewed);
    }

    void listChoosesTheTypeBoxByRadio()
    {
        QVERIFY(open<TList>(QStringLiteral("ListEditor"), [](TList *dlg) {
            auto *orderedType = child<QComboBox>(dlg, "ComboBox1");
            auto *unorderedType = child<QComboBox>(dlg, "ComboBox2");
            auto *unordered = child<QRadioButton>(dlg, "RadioButton2");
            QVERIFY(child<QRadioButton>(dlg, "RadioButton1")->isChecked());
            QVERIFY(orderedType->isVisible());
            QVERIFY(!unorderedType->isVisible());
            orderedType->setCurrentIndex(orderedType->findText(QStringLiteral("a")));
            unordered->click();
            QVERIFY(!orderedType->isVisible());
            QVERIFY(unorderedType->isVisible());
            unorderedType->setCurrentIndex(unorderedType->findText(QStringLiteral("square ")));
            retype(child<QWidget>(dlg, "Edit1"), QStringLiteral("3"));
            QCOMPARE(dlg->grid()->rowCount(), 3);
            shot(dlg, "list");
            QCOMPARE(dlg->grid()->columnCount(), 1);
            for (int r = 0; r < 3; ++r)
                dlg->grid()->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
            const QString nine(9, ' ');
            QCOMPARE(dlg->build(), "<UL TYPE=\"square \">\r\n" + nine + "<LI>1</LI>\r\n" + nine +
                                       "<LI>2</LI>\r\n" + nine + "<LI>3</LI>\r\n</UL>\r\n");
            // Each box keeps its own text across the choice.
            child<QRadioButton>(dlg, "RadioButton1")->click();
            QCOMPARE(orderedType->currentText(), QStringLiteral("a"));

            dlg->pages()->setCurrentIndex(1);
            QVERIFY(dlg->previewPane()->view());
            QSignalSpy loaded(dlg->previewPane(), &TPreviewPane::loadFinished);
            QVERIFY(loaded.wait(30000));
            QFile f(AppPaths::previewFile());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromLatin1(f.readAll()), dlg->build());
            dlg->okButton()->click();
        }));
        const QString nine(9, ' ');
        QCOMPARE(m_doc->editor()->plainText(), "<OL TYPE=\"a\">\r\n" + nine + "<LI>1</LI>\r\n" +
                                                   nine + "<LI>2</LI>\r\n" + nine +
                                                   "<LI>3</LI>\r\n</OL>\r\n");
    }

    void everyFieldIsNamedForAssistiveTools_data()
    {
        QTest::addColumn<QString>("command");
        for (const char *c :
             {"Picture",    "ImageMap",     "Sound",       "BGSound",      "Embed",
              "Movie",      "Marquee",      "TableEditor", "ListEditor",   "Form",
              "FormText",   "FormTextarea", "FormRadio",   "FormCheckbox", "FormPassword",
              "FormImage",  "FormSubmit",   "FormReset",   "FormButton",   "FormFile",
              "FormHidden", "FormCombobox"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void everyFieldIsNamedForAssistiveTools()
    {
        QFETCH(QString, command);
        QVERIFY(open(command, [](TTagDialog *dlg) {
            for (QWidget *w : dlg->findChildren<QWidget *>()) {
                if (qobject_cast<QComboBox *>(w->parentWidget()) ||
                    qobject_cast<QAbstractSpinBox *>(w->parentWidget()) ||
                    qobject_cast<QScrollBar *>(w) || qobject_cast<QTabBar *>(w->parentWidget()) ||
                    // hidden behind the hidden headers of a grid
                    QByteArray(w->metaObject()->className()) == "QTableCornerButton")
                    continue;
                const bool input =
                    qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
                    qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w) ||
                    qobject_cast<QAbstractButton *>(w) || qobject_cast<QTableWidget *>(w);
                if (!input)
                    continue;
                QVERIFY2(!accessibleName(w).isEmpty(),
                         qPrintable(QStringLiteral("%1 (%2)").arg(
                             w->objectName(), QString::fromLatin1(w->metaObject()->className()))));
            }
            dlg->cancelButton()->click();
        }));
    }
};

PAGELORN_GUI_TEST_MAIN(TestMediaDialogs)
#include "test_media_dialogs.moc"
