#include "editor/doc_source_form.h"
#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "editor/side_panel/favourites_tab.h"
#include "editor/side_panel/side_panel.h"
#include "gui_test_main.h"
#include "shell/app_paths.h"
#include "shell/frame_form.h"
#include "shell/maker.h"
#include "shell/settings_keys.h"
#include "shell/settings_store.h"
#include "shell/store_binding.h"
#include "shell/window_position_saver.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>

#include <memory>

namespace {

QString iniValue(const QString &section, const QString &key)
{
    QSettings ini(AppPaths::iniFile(), QSettings::IniFormat);
    return ini.value(section + '/' + key, QStringLiteral("<missing>")).toString();
}

void setIniValue(const QString &section, const QString &key, const QString &value)
{
    QSettings ini(AppPaths::iniFile(), QSettings::IniFormat);
    ini.setValue(section + '/' + key, value);
}

FavouritesTab *links(TEditForm *doc)
{
    return SidePanel::of(doc)->linkTab();
}

void closeDocument(TEditForm *doc)
{
    doc->editor()->clearModified();
    auto *sub = qobject_cast<QMdiSubWindow *>(doc->parentWidget());
    QPointer<TEditForm> guard(doc);
    sub->close();
    QTRY_VERIFY(guard.isNull());
}

} // namespace

class TestSettingsGui : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs first: nothing has been stored yet.
    void firstStartDefaults()
    {
        QVERIFY(!QFile::exists(AppPaths::iniFile()));
        TFrameForm frame;
        QCOMPARE(frame.startupEdit()->text(), QStringLiteral("1"));
        TEditForm *doc = frame.start1();
        FavouritesTab *l = links(doc);
        FavouritesTab *e = SidePanel::of(doc)->emailTab();
        QCOMPARE(l->description(0)->text(), QStringLiteral("Pagelorn's Homepage"));
        QCOMPARE(l->address(0)->text(), QString::fromLatin1(Maker::HomePage));
        QCOMPARE(e->description(0)->text(), QStringLiteral("Mail Tormlund about Pagelorn"));
        QCOMPARE(e->address(0)->text(), QString::fromLatin1(Maker::Email));
        for (int row = 1; row < 4; ++row) {
            QCOMPARE(l->description(row)->text(), QString());
            QCOMPARE(l->address(row)->text(), QString());
            QCOMPARE(e->description(row)->text(), QString());
            QCOMPARE(e->address(row)->text(), QString());
        }
        QCOMPARE(l->description(0)->objectName(), QStringLiteral("Desc1"));
        QCOMPARE(e->address(2)->objectName(), QStringLiteral("Eemail3"));
        closeDocument(doc);
        QCOMPARE(iniValue("TagChooser", "desc1"), QStringLiteral("Pagelorn's Homepage"));
        QCOMPARE(iniValue("TagChooser", "email4"), QString());
    }

    void favouritesWrittenByTwoWindows()
    {
        TFrameForm frame;
        TEditForm *older = frame.start1();
        TEditForm *writer = frame.start1();
        links(writer)->address(2)->setText(QStringLiteral("http://three.example/"));
        QCOMPARE(iniValue("TagChooser", "url3"), QStringLiteral("http://three.example/"));

        TEditForm *newer = frame.start1();
        QCOMPARE(links(newer)->address(2)->text(), QStringLiteral("http://three.example/"));
        QCOMPARE(links(older)->address(2)->text(), QString());

        // The older window writes its own value back as it closes: last writer wins.
        closeDocument(older);
        QCOMPARE(iniValue("TagChooser", "url3"), QString());
        TEditForm *latest = frame.start1();
        QCOMPARE(links(latest)->address(2)->text(), QString());
        for (TEditForm *doc : frame.documents())
            doc->editor()->clearModified();
    }

    void literalErrorCountsAsMissing()
    {
        setIniValue("TagChooser", "desc1", "Error");
        setIniValue("TagChooser", "url2", "Error");
        setIniValue("TagChooser", "desc2", "kept");
        TFrameForm frame;
        TEditForm *doc = frame.start1();
        QCOMPARE(links(doc)->description(0)->text(), QStringLiteral("Pagelorn's Homepage"));
        QCOMPARE(links(doc)->address(1)->text(), QString());
        QCOMPARE(links(doc)->description(1)->text(), QStringLiteral("kept"));
        doc->editor()->clearModified();
    }

    void boundControlsWriteOnChangeAndAtTheEnd()
    {
        auto store = std::make_unique<SettingsStore>(
            SettingsStore::Kind::Ini, QStringLiteral("binding.ini"), QStringLiteral("S"));
        auto edit = std::make_unique<QLineEdit>(QStringLiteral("default"));
        auto box = std::make_unique<QCheckBox>();
        box->setChecked(true);
        StoreBinding::bind(edit.get(), store.get(), QStringLiteral("text"));
        StoreBinding::bind(box.get(), store.get(), QStringLiteral("flag"));
        QCOMPARE(box->isChecked(), true); // nothing stored: the design-time state stays
        QCOMPARE(store->read("text"), SettingsStore::ErrorValue);

        edit->setText(QStringLiteral("typed"));
        QCOMPARE(store->read("text"), QStringLiteral("typed"));
        box->click();
        QCOMPARE(store->read("flag"), QStringLiteral("0"));

        // The value written at the end is the control's last one, even when
        // someone else changed the store in between.
        store->write("text", QStringLiteral("other"));
        edit.reset();
        QCOMPARE(store->read("text"), QStringLiteral("typed"));

        // A store going first receives the last value and is then forgotten.
        auto late = std::make_unique<QLineEdit>();
        StoreBinding::bind(late.get(), store.get(), QStringLiteral("late"));
        late->setText(QStringLiteral("kept"));
        store->write("late", QStringLiteral("changed"));
        store.reset();
        late->setText(QStringLiteral("after the store"));
        late.reset();
        SettingsStore reader(SettingsStore::Kind::Ini, QStringLiteral("binding.ini"),
                             QStringLiteral("S"));
        QCOMPARE(reader.read("late"), QStringLiteral("kept"));

        auto reloaded = std::make_unique<QCheckBox>();
        reloaded->setChecked(true);
        StoreBinding::bind(reloaded.get(), &reader, QStringLiteral("flag"));
        QCOMPARE(reloaded->isChecked(), false);
    }

    void windowPositionsSurviveARestart()
    {
        const QRect normal(90, 70, 720, 510);
        {
            TFrameForm frame;
            frame.setGeometry(normal);
            frame.show();
            QVERIFY(QTest::qWaitForWindowExposed(&frame));
            frame.showMaximized();
            QTRY_VERIFY(frame.isMaximized());
            QVERIFY(frame.close());
        }
        QCOMPARE(iniValue("position", "TFrameForm_WindowState"), QStringLiteral("3"));
        QCOMPARE(iniValue("position", "TFrameForm_Left"), QStringLiteral("90"));
        QCOMPARE(iniValue("position", "TFrameForm_Top"), QStringLiteral("70"));
        QCOMPARE(iniValue("position", "TFrameForm_Width"), QStringLiteral("720"));
        QCOMPARE(iniValue("position", "TFrameForm_Height"), QStringLiteral("510"));
        QCOMPARE(iniValue("position", "TFrameForm_Visible"), QStringLiteral("1"));

        TFrameForm again;
        again.show();
        QTRY_VERIFY(again.isMaximized());
        QCOMPARE(again.normalGeometry(), normal);
        again.showNormal();
        QTRY_COMPARE(again.geometry(), normal);
    }

    void hiddenWindowsStayHiddenWhateverWasStored()
    {
        // Stored by a run in which the user had the document source open.
        SettingsStore::positionStore().writeBool(
            QStringLiteral("TDocSourceFrm") + QLatin1String(SettingKeys::Position::Visible), true);
        SettingsStore::positionStore().sync();
        TFrameForm frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        TDocSourceFrm *source = TDocSourceFrm::instance();
        QVERIFY(source);
        QVERIFY2(!source->isVisible(), "a window the user did not open appeared at start-up");
    }

    void onlyTheProgramsOwnWindowsAreKept()
    {
        TFrameForm frame;
        QMenu menu;
        QMessageBox box;
        QVERIFY(WindowPositions::isKept(&frame));
        QVERIFY(!WindowPositions::isKept(&menu));
        QVERIFY(!WindowPositions::isKept(&box));
        TEditForm *doc = frame.start1();
        QVERIFY(!WindowPositions::isKept(doc));
        doc->editor()->clearModified();
    }
};

PAGELORN_GUI_TEST_MAIN(TestSettingsGui)
#include "test_settings_gui.moc"
