#include "gui_helpers.h"
#include "gui_test_main.h"
#include "tags/tag_controls.h"
#include "tags/tag_form.h"

#include <QColorDialog>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace pagelorn_test;

class TestTagControls : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void spinBoxAppliesItsRulesOnFocusLoss_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty becomes zero") << 100 << ""
                                            << "0";
        QTest::newRow("above range gives the top") << 100 << "150"
                                                   << "100";
        QTest::newRow("below range gives the bottom") << 100 << "-5"
                                                      << "0";
        QTest::newRow("in range stays as typed") << 100 << "+7"
                                                 << "+7";
        QTest::newRow("no number stays as typed") << 100 << "5-"
                                                  << "5-";
        QTest::newRow("letters are refused") << 100 << "a4b2"
                                             << "42";
        QTest::newRow("huge number gives the top") << 100 << "99999999999"
                                                   << "100";
        QTest::newRow("unbounded keeps big numbers") << Tags::Unbounded << "640000"
                                                     << "640000";
    }
    void spinBoxAppliesItsRulesOnFocusLoss()
    {
        QFETCH(int, maximum);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *spin = new TSpinEdit;
        auto *other = new QLineEdit;
        layout->addWidget(spin);
        layout->addWidget(other);
        spin->setRange(0, maximum);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(spin->text(), QStringLiteral("0"));

        spin->setFocus();
        QTRY_VERIFY(spin->hasFocus());
        spin->selectAll();
        QTest::keyClick(spin, Qt::Key_Backspace);
        QTest::keyClicks(spin, typed);
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QCOMPARE(spin->text(), shown);
    }

    void spinBoxArrowsStepWithinRange()
    {
        TSpinEdit spin;
        spin.setRange(0, 100);
        spin.setText(QStringLiteral("99"));
        QTest::keyClick(&spin, Qt::Key_Up);
        QCOMPARE(spin.text(), QStringLiteral("100"));
        QTest::keyClick(&spin, Qt::Key_Up);
        QCOMPARE(spin.text(), QStringLiteral("100"));
        spin.setText(QStringLiteral("1"));
        spin.stepBy(-3);
        QCOMPARE(spin.text(), QStringLiteral("0"));
    }

    void fileFieldBrowsesWithItsFilter()
    {
        const QString path = m_dir.filePath(QStringLiteral("a.gif"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        TFileEdit field(QStringLiteral("Gif Files|*.gif|All Files|*.*"));
        field.setText(QStringLiteral("typed.gif"));

        QStringList filters;
        QString proposed;
        onNextModal<QFileDialog>([&](QFileDialog *dlg) {
            filters = dlg->nameFilters();
            proposed = dlg->selectedFiles().value(0);
            dlg->reject();
        });
        field.browseButton()->click();
        QCOMPARE(filters, QStringList({"Gif Files (*.gif)", "All Files (*)"}));
        QVERIFY2(proposed.endsWith(QStringLiteral("typed.gif")), qPrintable(proposed));
        QCOMPARE(field.text(), QStringLiteral("typed.gif"));

        answerFileDialog(path);
        field.browseButton()->click();
        QCOMPARE(field.text(), path);
    }

    void colourPickerStartsWithPresetsAndLastColour()
    {
        QColor last = Qt::black;
        TColourEdit field(&last);
        QList<QColor> customs;
        QColor initial;
        onNextModal<QColorDialog>([&](QColorDialog *dlg) {
            for (int i = 0; i < 16; ++i)
                customs << QColorDialog::customColor(i);
            initial = dlg->currentColor();
            dlg->setCurrentColor(QColor(192, 192, 192));
            dlg->accept();
        });
        field.pickButton()->click();
        QCOMPARE(customs.value(0), QColor(0x33, 0x33, 0x33));
        QCOMPARE(customs.value(2), QColor(0x33, 0x00, 0x33));
        QCOMPARE(customs.value(9), QColor(0xFF, 0x99, 0x00));
        QCOMPARE(customs.value(15), QColor(0xFF, 0xFF, 0xFF));
        QCOMPARE(initial, QColor(Qt::black));
        QCOMPARE(field.text(), QStringLiteral("#C0C0C0"));
        QCOMPARE(last, QColor(192, 192, 192));
    }
};

PAGELORN_GUI_TEST_MAIN(TestTagControls)
#include "test_tag_controls.moc"
