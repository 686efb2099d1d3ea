#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "frame_fixture.h"
#include "gui_helpers.h"
#include "gui_test_main.h"
#include "shell/frame_form.h"
#include "tags/colour_dialog.h"
#include "tags/file_dialog.h"
#include "tags/tag_controls.h"
#include "tags/tag_dialog.h"

#include <QAccessible>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>

#include <type_traits>

using namespace pagelorn_test;

namespace {

QString accessibleName(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

} // namespace

class TestTagDialogs : public QObject, private FrameFixture
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void init() { openFrame(); }
    void cleanup() { closeFrame(); }

    void okAtOnceInsertsTheEmptyTemplate_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("expected");
        QTest::newRow("link") << "Link"
                              << "TLink"
                              << "Link"
                              << R"(<A HREF="" TARGET="" NAME=""></A>)";
        QTest::newRow("email") << "Email"
                               << "TEmail"
                               << "Email"
                               << R"(<A HREF="mailto:?subject="></A>)";
        QTest::newRow("bookmark") << "Bookmark"
                                  << "TBookmark"
                                  << "Bookmark"
                                  << R"(<A NAME="">)";
        QTest::newRow("base font") << "BaseFont"
                                   << "TBase"
                                   << "Base Font"
                                   << R"(<BASEFONT SIZE="0" FACE="Arial">)";
        QTest::newRow("comment") << "Comment"
                                 << "TKommentar"
                                 << "Comment"
                                 << "<!---->";
        QTest::newRow("font") << "Font"
                              << "TSkrift"
                              << "Skrift"
                              << R"(<FONT FACE="" SIZE="" COLOR=""></FONT>)";
        QTest::newRow("meta") << "Meta"
                              << "TMeta"
                              << "Meta"
                              << R"(<META HTTP-EQUIV="" NAME="" CONTENT="">)";
        QTest::newRow("file removes the selection") << "InsertFile"
                                                    << "Tinsert"
                                                    << "File"
                                                    << "";
        QTest::newRow("color") << "Color"
                               << "TFarve1"
                               << "Color"
                               << "#C0C0C0";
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
            QCOMPARE(dlg->okButton()->text(), QStringLiteral("&Ok"));
            QCOMPARE(dlg->cancelButton()->text(), QStringLiteral("&Cancel"));
            for (QPushButton *b : dlg->findChildren<QPushButton *>())
                QVERIFY2(!b->isDefault() && !b->autoDefault(), qPrintable(b->text()));
            dlg->okButton()->click();
        }));
        verifyWordReplacedBy(expected);
        if (QTest::currentTestFailed())
            return;
        // A closed dialog is gone; the next opening starts afresh.
        QTRY_VERIFY(!TTagDialog::current(className));
    }

    void linkFilledAsAUserDoes()
    {
        selectWord();
        QVERIFY(open(QStringLiteral("Link"), [](TTagDialog *dlg) {
            auto *url = child<QComboBox>(dlg, "Url");
            QCOMPARE(url->currentText(), QString());
            url->setCurrentIndex(url->findText(QStringLiteral("File:// ")));
            QTest::keyClicks(child<QComboBox>(dlg, "target"), QStringLiteral("_top"));
            QTest::keyClicks(child<QLineEdit>(dlg, "name"), QStringLiteral("n1"));
            auto *description = child<QPlainTextEdit>(dlg, "description");
            QTest::keyClicks(description, QStringLiteral("one"));
            QTest::keyClick(description, Qt::Key_Return);
            QTest::keyClicks(description, QStringLiteral("two"));
            QVERIFY(dlg->isVisible());
            dlg->okButton()->click();
        }));
        QCOMPARE(
            m_doc->editor()->plainText(),
            QStringLiteral("x<A HREF=\"File:// \" TARGET=\"_top\" NAME=\"n1\">one\r\ntwo</A>y"));
    }

    // Fields take any length and any character a document holds: a line
    // edit cuts at 32767 characters unless told otherwise, and a NUL must
    // not cut the inserted tag short.
    void pastedLongAndNulTextsArriveWhole()
    {
        m_doc->editor()->setBytes({});
        const QString url = QStringLiteral("http://example.org/") + QString(1000000, u'a');
        const QString name = QStringLiteral("left") + QChar(0) + QStringLiteral("right");
        QVERIFY(open(QStringLiteral("Link"), [&](TTagDialog *dlg) {
            QLineEdit *address = child<QComboBox>(dlg, "Url")->lineEdit();
            QGuiApplication::clipboard()->setText(url);
            QTest::keyClick(address, Qt::Key_V, Qt::ControlModifier);
            QGuiApplication::clipboard()->setText(name);
            QTest::keyClick(child<QLineEdit>(dlg, "name"), Qt::Key_V, Qt::ControlModifier);
            dlg->okButton()->click();
        }));
        const QString text = m_doc->editor()->plainText();
        QCOMPARE(text.size(), url.size() + name.size() + 33);
        QCOMPARE(text, QStringLiteral("<A HREF=\"") + url +
                           QStringLiteral("\" TARGET=\"\" NAME=\"") + name +
                           QStringLiteral("\"></A>"));
    }

    void enterAndEscapeNeitherConfirmNorClose()
    {
        selectWord();
        QVERIFY(open(QStringLiteral("Link"), [](TTagDialog *dlg) {
            auto *name = child<QLineEdit>(dlg, "name");
            QTest::keyClicks(name, QStringLiteral("kept"));
            QTest::keyClick(name, Qt::Key_Return);
            QTest::keyClick(child<QComboBox>(dlg, "Url"), Qt::Key_Enter);
            QTest::keyClick(dlg->okButton(), Qt::Key_Return);
            QTest::keyClick(name, Qt::Key_Escape);
            QTest::keyClick(dlg, Qt::Key_Escape);
            QVERIFY(dlg->isVisible());
            QCOMPARE(child<QComboBox>(dlg, "Url")->count(), 8);
            QCOMPARE(name->text(), QStringLiteral("kept"));
            dlg->cancelButton()->click();
        }));
        QCOMPARE(m_doc->editor()->plainText(), QStringLiteral("xWORDy"));

        QVERIFY(open(QStringLiteral("Link"), [](TTagDialog *dlg) {
            QCOMPARE(child<QLineEdit>(dlg, "name")->text(), QString());
            dlg->close();
        }));
        QCOMPARE(m_doc->editor()->plainText(), QStringLiteral("xWORDy"));
    }

    void hiddenCommandBuildsFromTheCurrentInstance()
    {
        m_doc->editor()->setBytes({});
        QVERIFY(open(QStringLiteral("Bookmark"), [this](TTagDialog *dlg) {
            QTest::keyClicks(child<QLineEdit>(dlg, "BookmarkName"), QStringLiteral("top"));
            QVERIFY(m_frame->runCommand(QStringLiteral("Knap_Bookmark")));
            QCOMPARE(m_doc->editor()->plainText(), QStringLiteral("<A NAME=\"top\">"));
            dlg->cancelButton()->click();
        }));
        QCOMPARE(m_doc->editor()->plainText(), QStringLiteral("<A NAME=\"top\">"));
    }

    void withoutDocumentOkInsertsNothing()
    {
        ErrorRecorder errors;
        m_frame->closeAll();
        QTRY_VERIFY(m_frame->documents().isEmpty());
        bool ran = false;
        onNextModal<TTagDialog>([&ran](TTagDialog *dlg) {
            ran = true;
            dlg->okButton()->click();
        });
        QVERIFY(m_frame->commands().run(QStringLiteral("Meta"), nullptr));
        QVERIFY(ran);
        QVERIFY(m_frame->runCommand(QStringLiteral("Knap_Meta")));
        QVERIFY(errors.reports.isEmpty());
    }

    void fontColourPickerKeepsTextOnCancel()
    {
        m_doc->editor()->setBytes({});
        QVERIFY(open(QStringLiteral("Font"), [](TTagDialog *dlg) {
            auto *colour = qobject_cast<TColourEdit *>(dlg->field(QStringLiteral("Color")));
            QVERIFY(colour);
            QTest::keyClicks(colour->edit(), QStringLiteral("red"));
            onNextModal<QColorDialog>([](QColorDialog *cd) { cd->reject(); });
            colour->pickButton()->click();
            QCOMPARE(colour->text(), QStringLiteral("red"));

            onNextModal<QColorDialog>([](QColorDialog *cd) {
                cd->setCurrentColor(QColor(255, 0, 0));
                cd->accept();
            });
            colour->pickButton()->click();
            QCOMPARE(colour->text(), QStringLiteral("#FF0000"));

            // The dialog instance remembers the last colour.
            QColor shown;
            onNextModal<QColorDialog>([&shown](QColorDialog *cd) {
                shown = cd->currentColor();
                cd->reject();
            });
            colour->pickButton()->click();
            QCOMPARE(shown, QColor(255, 0, 0));
            QTest::keyClicks(child<QComboBox>(dlg, "Size"), QStringLiteral("-2"));
            dlg->okButton()->click();
        }));
        QCOMPARE(m_doc->editor()->plainText(),
                 QStringLiteral("<FONT FACE=\"\" SIZE=\"-2\" COLOR=\"#FF0000\"></FONT>"));
    }

    void fontListsHoldTheInstalledFonts()
    {
        QVERIFY(open(QStringLiteral("BaseFont"), [](TTagDialog *dlg) {
            auto *face = child<QComboBox>(dlg, "FontFace");
            QVERIFY(face->count() > 0);
            QCOMPARE(face->currentText(), QStringLiteral("Arial"));
            // A reload on activation keeps what the field shows.
            QEvent activate(QEvent::WindowActivate);
            QApplication::sendEvent(dlg, &activate);
            QCOMPARE(face->currentText(), QStringLiteral("Arial"));
            dlg->cancelButton()->click();
        }));
    }

    void colourDialogMixesWithTheBars()
    {
        m_doc->editor()->setBytes({});
        QVERIFY(open<TFarve1>(QStringLiteral("Color"), [](TFarve1 *dlg) {
            auto *red = child<QScrollBar>(dlg, "ScrollBarRed");
            QCOMPARE(child<QLineEdit>(dlg, "color2")->text(), QStringLiteral("#C0C0C0"));
            QCOMPARE(red->pageStep(), 25);
            red->triggerAction(QAbstractSlider::SliderToMaximum);
            child<QScrollBar>(dlg, "ScrollBarGreen")->setValue(0);
            child<QScrollBar>(dlg, "ScrollBarBlue")->setValue(0);
            QCOMPARE(child<QLineEdit>(dlg, "color2")->text(), QStringLiteral("#FF0000"));
            QStringList labels;
            for (QLabel *l : dlg->findChildren<QLabel *>())
                labels << l->text();
            QVERIFY2(labels.contains(QStringLiteral("Red: 255")), qPrintable(labels.join('|')));
            QVERIFY(labels.contains(QStringLiteral("Green: 0")));
            QCOMPARE(child<QWidget>(dlg, "Swatch")->palette().color(QPalette::Window),
                     QColor(255, 0, 0));

            child<QSlider>(dlg, "TrackBar1")->setValue(10);
            QCOMPARE(red->pageStep(), 10);
            QCOMPARE(child<QScrollBar>(dlg, "ScrollBarBlue")->pageStep(), 10);
            labels.clear();
            for (QLabel *l : dlg->findChildren<QLabel *>())
                labels << l->text();
            QVERIFY(labels.contains(QStringLiteral("Scroll by 10")));
            dlg->okButton()->click();
        }));
        QCOMPARE(m_doc->editor()->plainText(), QStringLiteral("#FF0000"));
    }

    void colourDialogTakesAWindowsColour()
    {
        m_doc->editor()->setBytes({});
        QVERIFY(open<TFarve1>(QStringLiteral("Color"), [](TFarve1 *dlg) {
            auto *pick = child<QPushButton>(dlg, "WindowsColors");
            QCOMPARE(pick->text(), QStringLiteral("Windows Colors..."));
            QColor preset;
            onNextModal<QColorDialog>([&preset](QColorDialog *cd) {
                preset = QColorDialog::customColor(7);
                cd->setCurrentColor(QColor(0, 128, 255));
                cd->accept();
            });
            pick->click();
            QCOMPARE(preset, QColor(0x33, 0x99, 0x00));
            QCOMPARE(child<QScrollBar>(dlg, "ScrollBarGreen")->value(), 128);
            QCOMPARE(child<QLineEdit>(dlg, "color2")->text(), QStringLiteral("#0080FF"));

            onNextModal<QColorDialog>([](QColorDialog *cd) {
                cd->setCurrentColor(QColor(1, 2, 3));
                cd->reject();
            });
            pick->click();
            QCOMPARE(child<QLineEdit>(dlg, "color2")->text(), QStringLiteral("#0080FF"));
            dlg->okButton()->click();
        }));
        QCOMPARE(m_doc->editor()->plainText(), QStringLiteral("#0080FF"));
    }

    void fileDialogInsertsTheChosenFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("part.htm"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<P>one</P>\r\n<P>two</P>");
        f.close();
        selectWord();
        QVERIFY(open<Tinsert>(QStringLiteral("InsertFile"), [path](Tinsert *dlg) {
            QVERIFY(dlg->viewer()->isReadOnly());
            answerFileDialog(QString());
            child<QPushButton>(dlg, "SelectFile")->click();
            QCOMPARE(dlg->viewer()->plainText(), QString());

            answerFileDialog(path);
            child<QPushButton>(dlg, "SelectFile")->click();
            QCOMPARE(dlg->viewer()->plainText(), QStringLiteral("<P>one</P>\r\n<P>two</P>"));

            ErrorRecorder errors;
            dlg->loadFile(path + QStringLiteral(".missing"));
            QCOMPARE(errors.reports.size(), 1);
            QCOMPARE(dlg->viewer()->plainText(), QStringLiteral("<P>one</P>\r\n<P>two</P>"));
            dlg->okButton()->click();
        }));
        QCOMPARE(m_doc->editor()->plainText(), QStringLiteral("x<P>one</P>\r\n<P>two</P>y"));
        m_doc->editor()->undo();
        QCOMPARE(m_doc->editor()->plainText(), QStringLiteral("xWORDy"));
    }

    void everyFieldIsNamedForAssistiveTools_data()
    {
        QTest::addColumn<QString>("command");
        for (const char *c : {"Link", "Email", "Bookmark", "BaseFont", "Comment", "Font", "Meta",
                              "InsertFile", "Color"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void everyFieldIsNamedForAssistiveTools()
    {
        QFETCH(QString, command);
        QVERIFY(open(command, [](TTagDialog *dlg) {
            QVERIFY(!accessibleName(dlg).isEmpty());
            for (QWidget *w : dlg->findChildren<QWidget *>()) {
                // Parts of a combo or spin box are named by their owner.
                if (qobject_cast<QComboBox *>(w->parentWidget()) ||
                    qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
                    continue;
                const bool input =
                    qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
                    qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w) ||
                    qobject_cast<QAbstractSlider *>(w) || qobject_cast<QAbstractButton *>(w) ||
                    qobject_cast<QsciScintilla *>(w);
                if (!input || qobject_cast<QScrollBar *>(w->parentWidget()))
                    continue;
                if (qobject_cast<QScrollBar *>(w) && !w->objectName().startsWith("ScrollBar"))
                    continue; // a scroll area's own bar
                QVERIFY2(!accessibleName(w).isEmpty(),
                         qPrintable(QStringLiteral("%1 (%2)").arg(
                             w->objectName(), QString::fromLatin1(w->metaObject()->className()))));
            }
            for (QLabel *label : dlg->findChildren<QLabel *>()) {
                QWidget *buddy = label->buddy();
                if (!buddy)
                    continue;
                QVERIFY(buddy->focusPolicy() != Qt::NoFocus);
            }
            dlg->cancelButton()->click();
        }));
    }

    void labelsAreBuddiesAndNames()
    {
        QVERIFY(open(QStringLiteral("Link"), [](TTagDialog *dlg) {
            QStringList pairs;
            for (QLabel *label : dlg->findChildren<QLabel *>())
                if (label->buddy())
                    pairs << label->text() + "=" + label->buddy()->objectName() + "=" +
                                 accessibleName(label->buddy());
            pairs.sort();
            QCOMPARE(pairs, QStringList({"Description=description=Description", "Name=name=Name",
                                         "Target=target=Target", "URL=Url=URL"}));
            dlg->cancelButton()->click();
        }));
    }

    void editorExposesItsTextToAssistiveTools()
    {
        m_doc->editor()->setBytes("<P>caf\xe9</P>\r\nline two");
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(m_doc->editor());
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Editor"));
        QAccessibleTextInterface *text = iface->textInterface();
        QVERIFY(text);
        const QString plain = m_doc->editor()->plainText();
        QCOMPARE(text->characterCount(), plain.size());
        QCOMPARE(text->text(0, text->characterCount()), plain);
        m_doc->editor()->setSelection(3, 4);
        int start = -1, end = -1;
        text->selection(0, &start, &end);
        QCOMPARE(start, 3);
        QCOMPARE(end, 7);
    }
};

PAGELORN_GUI_TEST_MAIN(TestTagDialogs)
#include "test_tag_dialogs.moc"
