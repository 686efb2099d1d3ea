#include "dialog_helpers.h"
#include "file_helpers.h"
#include "frame_fixture.h"
#include "gui_test_main.h"

#include "shell/frame_form.h"
#include "tools/file_tool/file_operator_form.h"

#include <QFileSystemModel>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>

using namespace pagelorn_test;

namespace {

QPushButton *button(TFileOperatorForm *form, const char *name)
{
    return form->findChild<QPushButton *>(QLatin1String(name));
}

QStringList listedFiles(TFileOperatorForm *form)
{
    QStringList names;
    auto *list = form->findChild<QListWidget *>(QStringLiteral("FileListBox2"));
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

// Selects a folder in one of the trees as a click on it would.
void chooseFolder(TFileOperatorForm *form, const char *tree, const QString &folder)
{
    auto *view = form->findChild<QTreeView *>(QLatin1String(tree));
    QVERIFY(view);
    auto *model = qobject_cast<QFileSystemModel *>(view->model());
    QVERIFY(model);
    const QModelIndex index = model->index(folder);
    QVERIFY(index.isValid());
    view->setCurrentIndex(index);
}

void clickFile(TFileOperatorForm *form, const QString &name)
{
    auto *list = form->findChild<QListWidget *>(QStringLiteral("FileListBox2"));
    const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found.first()).center());
    QVERIFY(found.first()->isSelected());
}

// Presses a button and returns the text of the message box it shows.
QString press(TFileOperatorForm *form, const char *name)
{
    QString text;
    answerMessageBox(QMessageBox::Ok, &text);
    QTest::mouseClick(button(form, name), Qt::LeftButton);
    // A message box that never came leaves text empty and fails the caller's check.
    (void)QTest::qWaitFor([&] { return !text.isEmpty(); }, 10000);
    return text;
}

} // namespace

class FileToolWindowTest : public QObject, private FrameFixture
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    // Opens the window from the document's Tools menu with fresh source and
    // target folders chosen, and runs action on it.
    void withFileTool(const std::function<void(TFileOperatorForm *)> &action)
    {
        QDir(path("src")).removeRecursively();
        QDir(path("dst")).removeRecursively();
        QVERIFY(QDir().mkpath(path("src")));
        QVERIFY(QDir().mkpath(path("dst")));
        writeFile(path("src/a.htm"), "page a");
        writeFile(path("src/b.htm"), "page b");
        const bool opened = openFromMenu<TFileOperatorForm>(
            m_doc, QStringLiteral("FileTool"), [&](TFileOperatorForm *form) {
                chooseFolder(form, "DirectoryListBox2", path("src"));
                chooseFolder(form, "DirectoryListBox1", path("dst"));
                QCOMPARE(listedFiles(form), QStringList({"a.htm", "b.htm"}));
                action(form);
            });
        QVERIFY(opened);
    }

private Q_SLOTS:
    void initTestCase()
    {
        openFrame();
        QVERIFY(m_doc);
    }
    void cleanupTestCase() { closeFrame(); }

    void opensAtHomeAndAsksForAFile()
    {
        // A file in the list that the user has not selected is not acted on.
        writeFile(QDir::home().filePath(QStringLiteral("home.htm")), "home");
        bool opened = openFromMenu<TFileOperatorForm>(
            m_doc, QStringLiteral("FileTool"), [&](TFileOperatorForm *form) {
                QCOMPARE(form->windowTitle(), QStringLiteral("File Operator"));
                QVERIFY(form->isModal());
                QCOMPARE(form->sourceFolder(), QDir::homePath());
                QCOMPARE(form->targetFolder(), QDir::homePath());
                QVERIFY(listedFiles(form).contains(QStringLiteral("home.htm")));
                QStringList labels;
                for (auto *label : form->findChildren<QLabel *>())
                    labels << label->text();
                QVERIFY(labels.contains(QStringLiteral("Source")));
                QVERIFY(labels.contains(QStringLiteral("Target")));
                for (const char *name : {"Button1", "Button2", "Button3", "Button4"})
                    QCOMPARE(press(form, name), QStringLiteral("Please select a file"));
                QCOMPARE(button(form, "Button5")->text(), QStringLiteral("C&lose"));
                QTest::mouseClick(button(form, "Button5"), Qt::LeftButton);
                QVERIFY(!form->isVisible());
            });
        QVERIFY(opened);
        QCOMPARE(readFile(QDir::home().filePath(QStringLiteral("home.htm"))), QByteArray("home"));
    }

    void moveTakesTheFileOutOfTheList()
    {
        withFileTool([&](TFileOperatorForm *form) {
            clickFile(form, "a.htm");
            QCOMPARE(press(form, "Button3"), QStringLiteral("Success Move"));
            QCOMPARE(listedFiles(form), QStringList({"b.htm"}));
            QCOMPARE(readFile(path("dst/a.htm")), QByteArray("page a"));
        });
    }

    void failedMoveSaysWhyAndKeepsTheFile()
    {
        withFileTool([&](TFileOperatorForm *form) {
            // A folder of the same name can never be replaced by the file.
            QVERIFY(QDir().mkpath(path("dst/a.htm")));
            clickFile(form, "a.htm");
            const QStringList lines = press(form, "Button3").split('\n');
            QCOMPARE(lines.first(), QStringLiteral("Fail Move"));
            QVERIFY(lines.size() == 2 && !lines.at(1).isEmpty());
            QCOMPARE(listedFiles(form), QStringList({"a.htm", "b.htm"}));
            QCOMPARE(readFile(path("src/a.htm")), QByteArray("page a"));
        });
    }

    void deleteMovesToTheTrash()
    {
        withFileTool([&](TFileOperatorForm *form) {
            clickFile(form, "b.htm");
            QCOMPARE(press(form, "Button2"), QStringLiteral("Success Delete"));
            QCOMPARE(listedFiles(form), QStringList({"a.htm"}));
            const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/files/b.htm";
            QCOMPARE(readFile(trash), QByteArray("page b"));
            QFile::remove(trash);
        });
    }

    void renameAsksForTheNewName()
    {
        withFileTool([&](TFileOperatorForm *form) {
            clickFile(form, "a.htm");
            QString title, prompt, proposed;
            onNextModal<QInputDialog>([&](QInputDialog *input) {
                title = input->windowTitle();
                prompt = input->labelText();
                proposed = input->textValue();
                input->setTextValue(path("src/index.htm"));
                input->accept();
            });
            QCOMPARE(press(form, "Button4"), QStringLiteral("Success Rename"));
            QCOMPARE(title, QStringLiteral("New Filename"));
            QCOMPARE(prompt, QStringLiteral("New Filename"));
            QCOMPARE(proposed, path("src/a.htm"));
            QCOMPARE(listedFiles(form), QStringList({"b.htm", "index.htm"}));
            QCOMPARE(readFile(path("src/index.htm")), QByteArray("page a"));

            // Cancelling renames nothing and reports nothing.
            clickFile(form, "b.htm");
            bool asked = false;
            onNextModal<QInputDialog>([&](QInputDialog *input) {
                asked = true;
                input->setTextValue(path("src/other.htm"));
                input->reject();
            });
            QTest::mouseClick(button(form, "Button4"), Qt::LeftButton);
            QVERIFY(asked);
            QCOMPARE(QApplication::activeModalWidget(), form);
            QCOMPARE(listedFiles(form), QStringList({"b.htm", "index.htm"}));
        });
    }

    void copyAsksBeforeReplacing()
    {
        withFileTool([&](TFileOperatorForm *form) {
            writeFile(path("dst/a.htm"), "old");
            clickFile(form, "a.htm");

            QString question;
            answerMessageBox(QMessageBox::No, &question);
            QTest::mouseClick(button(form, "Button1"), Qt::LeftButton);
            QVERIFY2(question.contains("a.htm") && question.contains("Replace"),
                     qPrintable(question));
            QCOMPARE(readFile(path("dst/a.htm")), QByteArray("old"));

            question.clear();
            QString result;
            onNextModal<QMessageBox>([&](QMessageBox *box) {
                question = box->text();
                answerMessageBox(QMessageBox::Ok, &result);
                box->button(QMessageBox::Yes)->click();
            });
            QTest::mouseClick(button(form, "Button1"), Qt::LeftButton);
            QTRY_COMPARE(result, QStringLiteral("Success Copy"));
            QVERIFY(question.contains("Replace"));
            QCOMPARE(readFile(path("dst/a.htm")), QByteArray("page a"));
            QCOMPARE(listedFiles(form), QStringList({"a.htm", "b.htm"}));
        });
    }
};

PAGELORN_GUI_TEST_MAIN(FileToolWindowTest)
#include "file_tool_window_test.moc"
