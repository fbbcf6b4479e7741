// The enable and custom-effect dialogs of the super DMX page: their rows from the scene, the
// check boxes and summary boxes, OK writing the scene's files, Escape and the back button
// applying nothing, and the custom-effect accept guarding the cue it was filled for.

#include "superdmxeditfixture.h"

#include "dmx/cue_values.h"
#include "dmx/custom_effect.h"
#include "dmx/dev_disable.h"
#include "dmx/dev_ready.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>

// Every slot opens its own scene through the shared fixture and cleanup closes it again, so a slot
// depends only on the devices and cues it passes to f.open, not on what an earlier slot left.
class TestSuperDmxDialogs : public QObject
{
    Q_OBJECT
    SuperDmxEditFixture f;

    template <typename Dialog>
    Dialog *dialog() const
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<Dialog *>(top))
                return found;
        }
        return nullptr;
    }

    // Each row becomes its name cell plus "+" when the check box inside column 1's cell widget is
    // checked and "-" when it is not; two checked rows named Eight and Other give {"Eight+",
    // "Other+"}.
    static QStringList rowTexts(QTableWidget *table)
    {
        QStringList rows;
        for (int r = 0; r < table->rowCount(); ++r) {
            const bool checked = table->cellWidget(r, 1)->findChild<QCheckBox *>()->isChecked();
            rows << table->item(r, 0)->text() + (checked ? "+" : "-");
        }
        return rows;
    }

    // Joins the two summary boxes' states, so the result is "", "on", "off" or "onoff"; "" means
    // neither box is checked.
    static QString summary(QDialog *dialog)
    {
        return QString("%1%2").arg(dialog->findChild<QCheckBox *>("checkBox_all_on")->isChecked() ? "on" : "")
            .arg(dialog->findChild<QCheckBox *>("checkBox_all_off")->isChecked() ? "off" : "");
    }

    // A real mouse click on the row's check box, so the dialog gets clicked as well as toggled, as
    // it does from a finger.
    static void clickRowBox(QTableWidget *table, int row)
    {
        QTest::mouseClick(table->cellWidget(row, 1)->findChild<QCheckBox *>(), Qt::LeftButton);
    }

    // The combo box is the cell widget in column 1 of the custom table; it is looked up again on
    // each call, so it also works after the dialog is shown a second time.
    QComboBox *effectBox(int row) const
    {
        return qobject_cast<QComboBox *>(
            dialog<custom_effect>()->findChild<QTableWidget *>("tableWidget_custom")->cellWidget(row, 1));
    }

private slots:
    void initTestCase() { f.initTestCase(); }
    void cleanupTestCase() { f.cleanupTestCase(); }
    void cleanup() { f.close(); }

    void enableDialogForm()
    {
        f.open({});
        f.click("pushButton_disable");
        auto *enable = dialog<dev_disable>();
        QVERIFY(enable && enable->isVisible() && enable->isModal());
        QVERIFY(!enable->parent());
        QCOMPARE(enable->size(), QSize(400, 500));
        QVERIFY(enable->windowFlags() & Qt::FramelessWindowHint);
        auto *table = enable->findChild<QTableWidget *>("tableWidget_disable");
        QCOMPARE(table->geometry(), QRect(10, 10, 380, 430));
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QString("name"));
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QString("enable"));
        QCOMPARE(table->selectionMode(), QAbstractItemView::NoSelection);
        QCOMPARE(enable->findChild<QPushButton *>("pushButton")->text(), QString("OK"));
        // An empty scene: both summary boxes unchecked; OK still saves.
        QCOMPARE(summary(enable), QString());
        // A second press of the page button while the dialog shows; OK is then pressed on the
        // pointer found at the first press, so the page must reuse that same dialog.
        f.click("pushButton_disable");
        QTest::mouseClick(enable->findChild<QPushButton *>("pushButton"), Qt::LeftButton);
        QVERIFY(!enable->isVisible());
        // With no devices the device file still gets its count line, here 0.
        QCOMPARE(f.lines(f.deviceFile(), "dev_number"), QStringList{"dev_number = 0"});

        f.click("pushButton_dev_ready");
        auto *ready = dialog<dev_ready>();
        QCOMPARE(ready->size(), QSize(400, 552));
        auto *readyTable = ready->findChild<QTableWidget *>("tableWidget_ready");
        QCOMPARE(readyTable->horizontalHeaderItem(0)->text(), QString("Name"));
        QCOMPARE(readyTable->horizontalHeaderItem(1)->text(), QString("Ready"));
        QCOMPARE(ready->findChild<QPushButton *>("pushButton_run")->geometry(), QRect(300, 450, 91, 41));
        QCOMPARE(ready->findChild<QPushButton *>("pushButton_stop")->geometry(), QRect(300, 500, 91, 41));
        // Escape hides the ready dialog with neither Run nor Stop pressed.
        QTest::keyClick(ready, Qt::Key_Escape);
        QVERIFY(!ready->isVisible());
    }

    void enableRowsAndOk()
    {
        // Types "Eight", "Other", "Eight", and one the library lacks (switched off).
        f.open({"1:0@1", "1:3@10", "1:0@20", "1:9@30!"});
        f.click("pushButton_disable");
        auto *table = dialog<dev_disable>()->findChild<QTableWidget *>("tableWidget_disable");
        // Rows are per type, not per device: the two "Eight" devices share one row, and type 9,
        // missing from the library, gets no row, so four devices give two rows.
        QCOMPARE(rowTexts(table), QStringList({"Eight+", "Other+"}));
        QCOMPARE(summary(dialog<dev_disable>()), QString("on"));
        // Unchecking row 0 leaves a mix of checked and unchecked rows, so neither summary box
        // stays checked.
        clickRowBox(table, 0);
        QCOMPARE(summary(dialog<dev_disable>()), QString());
        QTest::mouseClick(dialog<dev_disable>()->findChild<QPushButton *>("pushButton"), Qt::LeftButton);
        const QByteArray devices = f.deviceFile();
        // Devices 0 and 2 are both "Eight" and take row 0's unchecked state; device 1 ("Other")
        // stays enabled; device 3 was switched off and, having no row, keeps its disable line.
        QCOMPARE(f.lines(devices, "dev[0]_disable"), QStringList{"dev[0]_disable = yes"});
        QCOMPARE(f.lines(devices, "dev[1]_disable"), QStringList{"dev[1]_disable = no"});
        QCOMPARE(f.lines(devices, "dev[2]_disable"), QStringList{"dev[2]_disable = yes"});
        QCOMPARE(f.lines(devices, "dev[3]_disable"), QStringList{"dev[3]_disable = yes"});
    }

    void escapeAndBackApplyNothing()
    {
        f.open({"1:0@1", "1:3@10"});
        const QByteArray before = f.deviceFile();
        f.click("pushButton_disable");
        auto *enable = dialog<dev_disable>();
        auto *table = enable->findChild<QTableWidget *>("tableWidget_disable");
        // This edit unchecks "Other" in the dialog only; after Escape, neither the device file nor
        // dev_super shows it.
        clickRowBox(table, 1);
        QTest::keyClick(enable, Qt::Key_Escape);
        QVERIFY(!enable->isVisible());
        QCOMPARE(f.deviceFile(), before);
        QVERIFY(!dev_super.at(1).disable);
        // Opened again: the rows come from the scene, not from the discarded edit.
        f.click("pushButton_disable");
        // The rows are rebuilt from the scene on each opening, so the unchecked "Other" is checked
        // again.
        QCOMPARE(rowTexts(table), QStringList({"Eight+", "Other+"}));
        // The page's back button also closes the open dialog and leaves for home without writing
        // the device file.
        f.click("pushButton_back");
        QVERIFY(!enable->isVisible());
        QCOMPARE(f.page(), int(MainWindow::PageHome));
        QCOMPARE(f.deviceFile(), before);
    }

    void summaryBoxes_data()
    {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("summary");
        // A trailing "!" marks a device as switched off in the scene, so "mixed" starts with
        // "Eight" off and "Other" on.
        const QStringList mixed = {"1:0@1!", "1:3@10"};
        const QStringList allOn = {"1:0@1", "1:3@10"};
        QTest::newRow("all on from mixed") << mixed << "checkBox_all_on" << QStringList{"Eight+", "Other+"} << "on";
        QTest::newRow("all off from mixed") << mixed << "checkBox_all_off" << QStringList{"Eight-", "Other-"} << "off";
        QTest::newRow("checked all on stays") << allOn << "checkBox_all_on" << QStringList{"Eight+", "Other+"} << "on";
        QTest::newRow("all off from all on") << allOn << "checkBox_all_off" << QStringList{"Eight-", "Other-"} << "off";
        // With no rows the dialog reports neither summary, even right after "all on" is clicked.
        QTest::newRow("empty scene") << QStringList{} << "checkBox_all_on" << QStringList{} << "";
    }
    void summaryBoxes()
    {
        QFETCH(QStringList, devices);
        QFETCH(QString, box);
        QFETCH(QStringList, rows);
        QFETCH(QString, summary);
        f.open(devices);
        f.click("pushButton_disable");
        auto *enable = dialog<dev_disable>();
        QTest::mouseClick(enable->findChild<QCheckBox *>(box), Qt::LeftButton);
        QCOMPARE(rowTexts(enable->findChild<QTableWidget *>("tableWidget_disable")), rows);
        QCOMPARE(this->summary(enable), summary);
        // disable_table holds one entry per dialog row, with disable set exactly where the row
        // shows "-".
        for (int r = 0; r < disable_table.size(); ++r)
            QCOMPARE(disable_table.at(r).disable, rows.at(r).endsWith('-'));
    }

    // The panel switches to page 1 only when the cue's first device exists in the scene and both
    // its type and its effect exist in the library; every other case stays on page 0 silently,
    // with process_cue_custom_value returning false.
    void valuePanelOpensOnlyOnACueWithValues_data()
    {
        QTest::addColumn<QByteArray>("cues");
        QTest::addColumn<int>("panel");
        QTest::newRow("device 1, effect 1") << scene_cue(0, 0, "1,", "1,") << 1;
        QTest::newRow("no such device") << scene_cue(0, 0, "5,", "1,") << 0;
        QTest::newRow("type the library lacks") << scene_cue(0, 0, "2,", "0,") << 0;
        QTest::newRow("no such effect") << scene_cue(0, 0, "1,", "7,") << 0;
        QTest::newRow("empty row") << QByteArray() << 0;
    }
    void valuePanelOpensOnlyOnACueWithValues()
    {
        QFETCH(QByteArray, cues);
        QFETCH(int, panel);
        f.open({"1:0@1", "1:9@9"}, cues);
        f.pressCue(0, 0);
        f.click("pushButton_cue_setting_to_value");
        QCOMPARE(f.widget<QStackedWidget>("stackedWidget_cue_setting_and_value")->currentIndex(), panel);
        QVERIFY(f.statusLines().isEmpty());
        QVERIFY(!process_cue_custom_value());
    }

    void customEffect()
    {
        // Three "Eight" devices; cue (0,0) runs effect 2 on all three, and cue (1,0) runs effect 1
        // on device 1.
        f.open({"1:0@1", "1:0@9", "1:0@17"}, scene_cue(0, 0, "1,2,3,", "2,2,2,") + scene_cue(1, 0, "1,", "1,"));
        // With no cue selected the custom button only asks for one.
        f.click("pushButton_custom");
        QCOMPARE(f.statusLines(), QStringList{"Which cue you want change?"});
        // Cue 1's live values, last shown in the value panel, stay as they are.
        cue[1][0].custom_value[0] = 99;
        cue[1][0].custom_value_used = true;
        cue_selected_col = 1;
        cue_selected_row = 0;

        f.pressCue(0, 0);
        f.click("pushButton_custom");
        auto *table = dialog<custom_effect>()->findChild<QTableWidget *>("tableWidget_custom");
        QVERIFY(dialog<custom_effect>()->isVisible());
        // One row per device of the cue, named by position and type; each row's combo box lists
        // the type's three effects, preset from effect_select.
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->item(1, 0)->text(), QString("2. Eight"));
        QCOMPARE(effectBox(1)->count(), 3);
        QCOMPARE(effectBox(1)->currentIndex(), 2);
        // Effects 2,0,2 differ, so the cue is stored as custom, the shared effect box empties and
        // the custom button takes the selected style.
        effectBox(1)->setCurrentIndex(0);
        QTest::mouseClick(dialog<custom_effect>()->findChild<QPushButton *>("pushButton"), Qt::LeftButton);
        QByteArray cues = f.cueFile();
        QCOMPARE(f.lines(cues, "cue[0][0]:effect_select"), QStringList{"cue[0][0]:effect_select = 2,0,2,"});
        QCOMPARE(f.lines(cues, "cue[0][0]:custom"), QStringList{"cue[0][0]:custom = yes"});
        QCOMPARE(f.widget<QComboBox>("comboBox_super_effect")->count(), 0);
        QCOMPARE(f.widget<QPushButton>("pushButton_custom")->styleSheet(), f.window->style_button_selected);
        QCOMPARE(cue[1][0].custom_value.value(0), 99);
        QVERIFY(cue[1][0].custom_value_used);

        f.click("pushButton_custom");
        // On reopening, the dialog shows the stored choice, effect 0 on row 1.
        QCOMPARE(effectBox(1)->currentIndex(), 0);
        // All three back on effect 2: custom goes off and the effect box is filled again with
        // Eight's three effects at index 2.
        effectBox(1)->setCurrentIndex(2);
        QTest::mouseClick(dialog<custom_effect>()->findChild<QPushButton *>("pushButton"), Qt::LeftButton);
        cues = f.cueFile();
        QCOMPARE(f.lines(cues, "cue[0][0]:effect_select"), QStringList{"cue[0][0]:effect_select = 2,2,2,"});
        QCOMPARE(f.lines(cues, "cue[0][0]:custom"), QStringList{"cue[0][0]:custom = no"});
        QCOMPARE(f.widget<QComboBox>("comboBox_super_effect")->count(), 3);
        QCOMPARE(f.widget<QComboBox>("comboBox_super_effect")->currentIndex(), 2);
        QCOMPARE(f.widget<QPushButton>("pushButton_custom")->styleSheet(), f.window->style_button);
    }

    void customEffectGuards()
    {
        f.open({"1:0@1", "1:0@9"}, scene_cue(0, 0, "1,2,", "1,1,"));
        const QByteArray before = f.cueFile();
        f.pressCue(0, 0);
        f.click("pushButton_custom");
        effectBox(0)->setCurrentIndex(0);
        // Escape drops the combo change: neither the cue file nor effect_select changes.
        QTest::keyClick(dialog<custom_effect>(), Qt::Key_Escape);
        QCOMPARE(f.cueFile(), before);
        QCOMPARE(cue[0][0].effect_select, QList<int>({1, 1}));
        // The scenes cleared while the dialog is open: OK stores nothing.
        f.click("pushButton_custom");
        effectBox(0)->setCurrentIndex(0);
        // The cues are cleared while the dialog is still filled for cue (0,0); OK must then store
        // nothing, and effect_select stays empty instead of being refilled.
        cue_clean_all();
        QTest::mouseClick(dialog<custom_effect>()->findChild<QPushButton *>("pushButton"), Qt::LeftButton);
        QCOMPARE(f.cueFile(), before);
        QVERIFY(cue[0][0].effect_select.isEmpty());
        // A cue without devices opens no dialog.
        logged_lines().clear();
        f.pressCue(1, 0);
        // Cue (1,0) has no devices, so the page reports it and does not show the dialog found
        // earlier.
        f.click("pushButton_custom");
        QCOMPARE(f.statusLines(), QStringList{"No device!"});
        QVERIFY(!dialog<custom_effect>()->isVisible());
    }
};

// QTEST_MAIN builds the application object the widgets need, and the moc include supplies the
// meta-object code for a Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(TestSuperDmxDialogs)
#include "tst_superdmx_dialogs.moc"
