#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "frame_fixture.h"
#include "gui_helpers.h"
#include "gui_test_main.h"
#include "shell/frame_form.h"
#include "shell/menu_spec.h"
#include "shell/settings_keys.h"
#include "shell/settings_store.h"
#include "shell/startup_dialog.h"
#include "shell/toolbar.h"
#include "shell/toolbar_setup.h"
#include "tags/filter_dialog.h"
#include "tags/frame_dialogs.h"
#include "tags/tag_list.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace pagelorn_test;

namespace {

QString nameOf(const QString &caption, const QString &section)
{
    for (const ToolbarButton &b : ToolbarButtons::all())
        if (b.caption == caption && b.section == section)
            return b.name;
    return QString();
}

void collectCommands(const QList<MenuEntry> &entries, QStringList &out)
{
    for (const MenuEntry &e : entries) {
        if (!e.command.isEmpty() && !e.command.startsWith('@'))
            out.append(e.command);
        collectCommands(e.children, out);
    }
}

// Drops a button onto a widget the way a drag does: it enters, moves to the
// drop point and is dropped there.
void dropButton(QWidget *target, const QString &name, const QPoint &pos)
{
    QMimeData mime;
    mime.setData(SpeedBar::MimeType, name.toUtf8());
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(QPointF(pos), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
}

#define DROP_BUTTON(target, name, pos)                                                             \
    do {                                                                                           \
        dropButton(target, name, pos);                                                             \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

} // namespace

class TestToolbar : public QObject, private FrameFixture
{
    Q_OBJECT
private:
    static constexpr FrameStart Start{.document = Document::None, .size = {1100, 700}};

    TFrameForm *restart()
    {
        m_frame->close();
        closeFrame();
        openFrame(Start);
        return m_frame;
    }
    SpeedBar *bar() const { return m_frame->speedBar(); }
    QStringList designButtons() const { return ToolbarButtons::defaultLayout(bar()->buttons()); }

private Q_SLOTS:
    void init()
    {
        // Every test starts from the design layout.
        ToolbarLayouts::store().remove(QString::fromLatin1(SettingKeys::Toolbar::Version));
        openFrame(Start);
        QVERIFY(QTest::qWaitForWindowExposed(m_frame));
    }
    void cleanup() { closeFrame(); }

    // Every button, pressed on the bar, runs the command its table row names.
    void everyButtonRunsItsCommand()
    {
        m_frame->start1();
        QStringList ran;
        QStringList missing;
        for (const ToolbarButton &b : bar()->buttons()) {
            if (!m_frame->commands().contains(b.command)) {
                missing.append(b.name + QLatin1Char('=') + b.command);
                continue;
            }
            const QString command = b.command;
            m_frame->commands().add(command, [&ran, command](TEditForm *) { ran.append(command); });
        }
        bar()->setDocumentCount(int(m_frame->documents().size()));
        for (const ToolbarButton &b : bar()->buttons()) {
            bar()->setVisibleButtons({b.name});
            QToolButton *w = bar()->buttonWidget(b.name);
            QVERIFY2(w, qPrintable(b.name));
            ran.clear();
            QTest::mouseClick(w, Qt::LeftButton);
            if (m_frame->commands().contains(b.command))
                QCOMPARE(ran, QStringList{b.command});
        }
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("buttons without a command: ") + missing.join(' ')));
    }

    // Menus and buttons name commands the frame has; a button runs what a menu
    // entry runs (the paragraph has no menu entry of its own).
    void everyEntryPointNamesARegisteredCommand()
    {
        QStringList menuCommands;
        for (const char *table :
             {":/menus/frame.txt", ":/menus/document.txt", ":/menus/editor_context.txt"})
            collectCommands(MenuSpec::load(QString::fromLatin1(table)), menuCommands);
        QStringList unknown;
        for (const QString &c : std::as_const(menuCommands))
            if (!m_frame->commands().contains(c))
                unknown.append(c);
        QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(' ')));
        QStringList notInMenus;
        for (const ToolbarButton &b : bar()->buttons())
            if (!menuCommands.contains(b.command) && b.command != QLatin1String("Paragraph"))
                notInMenus.append(b.name);
        QVERIFY2(notInMenus.isEmpty(), qPrintable(notInMenus.join(' ')));

        // The tag chooser opens a tag's dialog through the same commands.
        QStringList chooserUnknown;
        for (const Tags::TagCategory &category : Tags::builtInTagCategories())
            for (const QString &tag : category.tags) {
                const QString c = Tags::tagChooserCommand(tag);
                if (!c.isEmpty() && !m_frame->commands().contains(c))
                    chooserUnknown.append(tag + QLatin1Char('=') + c);
            }
        QVERIFY2(chooserUnknown.isEmpty(), qPrintable(chooserUnknown.join(' ')));
    }

    // Each choice of the start-up dialog runs a registered command on
    // "Continue...".
    void everyStartupChoiceRunsACommand()
    {
        QStringList ran;
        for (const QString &name : m_frame->commands().names())
            m_frame->commands().add(name, [&ran, name](TEditForm *) { ran.append(name); });
        TStartup *dlg = m_frame->showStartupDialog();
        QPushButton *cont = nullptr;
        for (QPushButton *b : dlg->findChildren<QPushButton *>())
            if (b->text() == QLatin1String("Continue..."))
                cont = b;
        QVERIFY(cont);
        const QList<QRadioButton *> choices = dlg->findChildren<QRadioButton *>();
        QCOMPARE(choices.size(), 7);
        for (QRadioButton *choice : choices) {
            choice->click();
            ran.clear();
            cont->click();
            QVERIFY2(ran.size() == 1, qPrintable(choice->text()));
        }
    }

    // The real commands behind a few buttons: a quick insert and two dialogs.
    void buttonsReachTheDocumentAndTheDialogs()
    {
        TEditForm *doc = m_frame->start1();
        doc->editor()->selectAll(true);
        doc->insertText(QString());
        bar()->setVisibleButtons({nameOf("Bold", "Formatting"), nameOf("IE Filter", "Standard"),
                                  nameOf("IFrame", "Standard")});
        QTest::mouseClick(bar()->buttonWidget(nameOf("Bold", "Formatting")), Qt::LeftButton);
        QVERIFY2(doc->editor()->plainText().contains(QLatin1String("<B>")),
                 qPrintable(doc->editor()->plainText()));

        const QList<std::pair<const char *, std::function<bool(QWidget *)>>> dialogs{
            {"IE Filter", [](QWidget *w) { return qobject_cast<TFilter *>(w) != nullptr; }},
            {"IFrame", [](QWidget *w) { return qobject_cast<TIFrame *>(w) != nullptr; }},
        };
        for (const auto &[caption, isExpected] : dialogs) {
            bool seen = false;
            onNextModal<QDialog>([&seen, isExpected](QDialog *d) {
                seen = isExpected(d);
                d->reject();
            });
            QTest::mouseClick(bar()->buttonWidget(nameOf(QString::fromLatin1(caption), "Standard")),
                              Qt::LeftButton);
            QVERIFY2(seen, caption);
        }
    }

    void enablingFollowsTheNumberOfDocuments()
    {
        bar()->setVisibleButtons(designButtons());
        const auto check = [this](bool anyDocument) {
            for (const ToolbarButton &b : bar()->buttons()) {
                const bool always =
                    b.command == QLatin1String("New") || b.command == QLatin1String("Open");
                const bool expected =
                    (always || anyDocument) && m_frame->commands().contains(b.command);
                if (bar()->buttonAction(b.name)->isEnabled() != expected)
                    return b.name;
            }
            for (const char *cmd :
                 {"Tile", "Cascade", "ArrangeIcons", "MinimizeAll", "CloseProject"})
                if (QAction *a = frameMenuAction(m_frame, QString::fromLatin1(cmd));
                    a && a->isEnabled() != anyDocument)
                    return QString::fromLatin1(cmd);
            return QString();
        };
        QCOMPARE(check(false), QString());
        QVERIFY(bar()->buttonWidget(nameOf("New", "File"))->isEnabled());
        QVERIFY(!bar()->buttonWidget(nameOf("Cut", "Edit"))->isEnabled());

        TEditForm *first = m_frame->start1();
        QCOMPARE(check(true), QString());
        QVERIFY(bar()->buttonWidget(nameOf("Cut", "Edit"))->isEnabled());
        TEditForm *second = m_frame->start1();
        second->parentWidget()->close();
        QTRY_COMPARE(int(m_frame->documents().size()), 1);
        QCOMPARE(check(true), QString());
        first->parentWidget()->close();
        QTRY_VERIFY(!bar()->buttonWidget(nameOf("Cut", "Edit"))->isEnabled());
        QCOMPARE(check(false), QString());
    }

    void layoutSurvivesARestart()
    {
        const QStringList chosen{nameOf("Help", "Help"), nameOf("H2", "Formatting"),
                                 nameOf("Bake Cookie", "Cookies")};
        bar()->setVisibleButtons(chosen);
        m_frame->addToolBar(Qt::LeftToolBarArea, bar());
        restart();
        QCOMPARE(bar()->visibleButtons(), chosen);
        QCOMPARE(m_frame->toolBarArea(bar()), Qt::LeftToolBarArea);
        QCOMPARE(bar()->orientation(), Qt::Vertical);
    }

    // Saved on a screen of another resolution: the side stays, the rest is
    // the design. A damaged count keeps the design's buttons too.
    void otherResolutionOrDamageGivesTheDesign()
    {
        const QList<std::pair<const char *, const char *>> spoilers{
            {"PixelsPerInch", "120"}, {"Count", "lots"}, {"Button1", ",,,"}};
        for (const auto &[key, value] : spoilers) {
            bar()->setVisibleButtons({nameOf("Help", "Help")});
            m_frame->addToolBar(Qt::BottomToolBarArea, bar());
            m_frame->close();
            ToolbarLayouts::store().write(QString::fromLatin1(key), QString::fromLatin1(value));
            closeFrame();
            openFrame({Document::None});
            QCOMPARE(bar()->visibleButtons(), designButtons());
            QCOMPARE(m_frame->toolBarArea(bar()), Qt::BottomToolBarArea);
        }
    }

    void setupWindowFromDoubleClickAndContextMenu()
    {
        QTest::mouseDClick(bar(), Qt::LeftButton, Qt::NoModifier,
                           QPoint(bar()->width() - 5, bar()->height() / 2));
        TToolbarSetup *setup = bar()->setupWindow();
        QVERIFY(setup && setup->isVisible());
        QVERIFY(bar()->isCustomizing());
        QStringList categories;
        for (int i = 0; i < setup->categories()->count(); ++i)
            categories.append(setup->categories()->item(i)->text());
        QCOMPARE(categories, ToolbarButtons::sections(bar()->buttons()));
        QVERIFY(setup->findChild<QLabel *>(QStringLiteral("HintLabel"))->text() ==
                TToolbarSetup::Instructions);
        setup->categories()->setCurrentRow(int(categories.indexOf("Cookies")));
        QCOMPARE(setup->buttonList()->count(), 11);
        QCOMPARE(setup->buttonList()->item(0)->text(), QStringLiteral("Bake Cookie"));
        // Ticking a button puts it at the end of the bar, unticking takes it off.
        QListWidgetItem *tryCookie = setup->buttonList()->item(1);
        QCOMPARE(tryCookie->checkState(), Qt::Unchecked);
        tryCookie->setCheckState(Qt::Checked);
        QCOMPARE(bar()->visibleButtons(), designButtons() << nameOf("Try Cookie", "Cookies"));
        tryCookie->setCheckState(Qt::Unchecked);
        QCOMPARE(bar()->visibleButtons(), designButtons());
        setup->close();
        QVERIFY(!bar()->isCustomizing());

        bool offered = false;
        QTimer::singleShot(0, this, [&offered] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QCOMPARE(menu->actions().size(), 1);
            offered = menu->actions().constFirst()->text() == QLatin1String("Customize...");
            menu->actions().constFirst()->trigger();
            menu->close();
        });
        Q_EMIT bar()->customContextMenuRequested(QPoint(bar()->width() - 5, 5));
        QVERIFY(offered);
        QTRY_VERIFY(bar()->isCustomizing());
        QCOMPARE(bar()->toolTip(), QStringLiteral("Double-click to customize the speedbar."));
    }

    // A button dragged from the setup window onto the gap between two
    // buttons, or onto either half of one, lands there.
    void dropLandsBetweenTheButtons()
    {
        bar()->customize();
        const QStringList design = designButtons();
        const QString cookie = nameOf("Bake Cookie", "Cookies");
        const auto gapBefore = [this](const QString &name) {
            const QRect r = bar()->buttonWidget(name)->geometry();
            return QPoint(r.left() - 1, r.center().y());
        };
        const QList<std::tuple<const char *, std::function<QPoint()>, qsizetype>> rows{
            {"before the first", [&] { return QPoint(1, bar()->height() / 2); }, 0},
            {"between the first two", [&] { return gapBefore(design.at(1)); }, 1},
            {"between two in the middle", [&] { return gapBefore(design.at(8)); }, 8},
            {"on a button's right half",
             [&] { return bar()->buttonWidget(design.at(4))->geometry().center() + QPoint(3, 0); },
             5},
            {"between the last two", [&] { return gapBefore(design.last()); }, design.size() - 1},
        };
        for (const auto &[label, where, index] : rows) {
            bar()->setVisibleButtons(design);
            QApplication::processEvents();
            DROP_BUTTON(bar(), cookie, where());
            QStringList expected = design;
            expected.insert(index, cookie);
            QVERIFY2(bar()->visibleButtons() == expected,
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(label),
                                                             bar()->visibleButtons().join(' '))));
        }
    }

    // A button dragged from the setup window lands where it is dropped; one
    // dragged off the bar onto the setup window leaves it, also after a restart.
    void dragOntoAndOffTheBar()
    {
        TToolbarSetup *setup = bar()->customize();
        const QString cookie = nameOf("Bake Cookie", "Cookies");
        const QString cut = nameOf("Cut", "Edit");
        const QString copy = nameOf("Copy", "Edit");
        QToolButton *copyButton = bar()->buttonWidget(copy);
        DROP_BUTTON(bar(), cookie, copyButton->geometry().center() - QPoint(5, 0));
        QStringList expected = designButtons();
        expected.insert(expected.indexOf(copy), cookie);
        QCOMPARE(bar()->visibleButtons(), expected);

        // The list hands out the button's name.
        setup->categories()->setCurrentRow(
            int(ToolbarButtons::sections(bar()->buttons()).indexOf("Cookies")));
        std::unique_ptr<QMimeData> mime(
            setup->buttonList()->model()->mimeData({setup->buttonList()->model()->index(0, 0)}));
        QCOMPARE(QString::fromUtf8(mime->data(SpeedBar::MimeType)), cookie);
        QCOMPARE(setup->buttonList()->item(0)->checkState(), Qt::Checked);

        // While customising, pressing a bar button does not run it.
        bool ran = false;
        m_frame->commands().add(QStringLiteral("Cut"), [&ran](TEditForm *) { ran = true; });
        m_frame->start1();
        QTest::mouseClick(bar()->buttonWidget(cut), Qt::LeftButton);
        QVERIFY(!ran);

        DROP_BUTTON(setup, cut, QPoint(10, 10));
        expected.removeAll(cut);
        QCOMPARE(bar()->visibleButtons(), expected);
        discardChanges();
        restart();
        QCOMPARE(bar()->visibleButtons(), expected);
    }
};

PAGELORN_GUI_TEST_MAIN(TestToolbar)
#include "test_toolbar.moc"
