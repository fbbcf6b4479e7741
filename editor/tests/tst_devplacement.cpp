// Placing devices in the show through the add page, the device table, lighting running devices,
// selecting a cue's devices and removing devices.

#include "devdialogharness.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Fixture holding the 4-channel and 8-channel types, loaded into one tree or both.
const QString types_File = QStringLiteral(FIXTURES_DIR "/devlib/dev_USER_show.xml");
constexpr int four = 0;   // type index of the 4-channel type
constexpr int eight = 1;  // type index of the 8-channel type

// One request to the add page: type index, first DMX address, and how many devices of that type
// are placed back to back.
struct Placement
{
    int type;
    int start;
    int count;
};

} // namespace

// Registers Placement and its vector for use as QTest data columns.
Q_DECLARE_METATYPE(Placement)
Q_DECLARE_METATYPE(QVector<Placement>)

class TestDevPlacement : public QObject
{
    Q_OBJECT

private slots:
    // The 8-channel type at 1 covers channels 1 to 8, so a 4-channel type at 6 overlaps and one at
    // 9 just touches. A 4-channel type at 12 leaves only 9 to 11 free, too few for four channels.
    // Three 4-channel devices from 1 take 1, 5 and 9. The 8-channel type at 505 ends on 512, at
    // 506 it would need channel 513, and four 4-channel devices from 500 would run to 515. Start 0
    // is refused, and a count of 0 adds nothing and reports nothing.
    void add_Cases_data()
    {
        QTest::addColumn<QVector<Placement>>("placed");
        QTest::addColumn<Placement>("added");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QVector<int>>("addresses");
        QTest::newRow("empty show") << QVector<Placement>{} << Placement{eight, 1, 1} << "" << QVector<int>{1};
        QTest::newRow("gap before a device") << QVector<Placement>{{eight, 1, 1}, {four, 20, 1}}
                                             << Placement{eight, 9, 1} << "" << QVector<int>{1, 9, 20};
        QTest::newRow("overlap") << QVector<Placement>{{eight, 1, 1}} << Placement{four, 6, 1} << "Dmx set error"
                                 << QVector<int>{1};
        QTest::newRow("touching") << QVector<Placement>{{eight, 1, 1}} << Placement{four, 9, 1} << ""
                                  << QVector<int>{1, 9};
        QTest::newRow("gap too small") << QVector<Placement>{{eight, 1, 1}, {four, 12, 1}}
                                       << Placement{four, 9, 1} << "Dmx set error" << QVector<int>{1, 12};
        QTest::newRow("count 3") << QVector<Placement>{} << Placement{four, 1, 3} << "" << QVector<int>{1, 5, 9};
        QTest::newRow("block overlapping later") << QVector<Placement>{{four, 9, 1}} << Placement{four, 1, 3}
                                                 << "Dmx set error" << QVector<int>{9};
        QTest::newRow("last channel 512") << QVector<Placement>{} << Placement{eight, 505, 1} << ""
                                          << QVector<int>{505};
        QTest::newRow("last channel 513") << QVector<Placement>{} << Placement{eight, 506, 1}
                                          << "Dmx cross the line" << QVector<int>{};
        QTest::newRow("count past 512") << QVector<Placement>{} << Placement{four, 500, 4} << "Dmx cross the line"
                                        << QVector<int>{};
        QTest::newRow("start 0") << QVector<Placement>{} << Placement{four, 0, 1}
                                 << "Dmx start address must be 1 to 512" << QVector<int>{};
        QTest::newRow("count 0") << QVector<Placement>{{four, 1, 1}} << Placement{four, 5, 0} << ""
                                 << QVector<int>{1};
    }
    void add_Cases()
    {
        QFETCH(QVector<Placement>, placed);
        QFETCH(Placement, added);
        QFETCH(QString, message);
        QFETCH(QVector<int>, addresses);
        DevDialogHarness h;
        h.load(0, types_File);
        for (const Placement &p : placed)
            h.place(p.type, p.start, p.count);
        QVERIFY(h.texts().isEmpty());

        h.place(added.type, added.start, added.count);
        // Each refusal gives exactly one message, shown with the title critical.
        QCOMPARE(h.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(h.titles(), QStringList{"critical"});
        // Addresses come back in address order, so the device added at 9 lands between 1 and 20.
        QCOMPARE(h.addresses(), addresses);
        // The first table cell exists only while at least one device is placed.
        QCOMPARE(h.dmxWidget->item(0, 0) != nullptr, !addresses.isEmpty());
    }

    // The preset address follows the device that ends highest, not the one added last: the
    // 8-channel device at 100 ends at 107, so the preset is 108, even though a device was added at
    // 1 afterwards. The full universe gives 512.
    void add_Page_Presets_Next_Address_data()
    {
        QTest::addColumn<QVector<Placement>>("placed");
        QTest::addColumn<int>("preset");
        QTest::newRow("empty") << QVector<Placement>{} << 1;
        QTest::newRow("after 8 channels") << QVector<Placement>{{eight, 1, 1}} << 9;
        QTest::newRow("after the last device") << QVector<Placement>{{eight, 100, 1}, {four, 1, 1}} << 108;
        QTest::newRow("full universe") << QVector<Placement>{{eight, 505, 1}} << 512;
    }
    void add_Page_Presets_Next_Address()
    {
        QFETCH(QVector<Placement>, placed);
        QFETCH(int, preset);
        DevDialogHarness h;
        h.load(0, types_File);
        for (const Placement &p : placed)
            h.place(p.type, p.start, p.count);
        h.korvalTree->topLevelItem(four)->setSelected(true);
        int shown = -1;
        h.on_Page([&] { shown = h.field<QSpinBox>("dmxBox")->value(); });
        h.dmx->krvl_Tree()->add_To_Dev_Page();
        QCOMPARE(shown, preset);
        // The add page is page 3, 300 wide, at least 140 tall.
        QCOMPARE(h.page(), 3);
        QCOMPARE(h.dmx->width(), 300);
        QVERIFY(h.dmx->height() >= 140);  // taller where its fields need it
    }

    // Without a selection add_To_Dev_Page opens no page at all.
    void add_Page_Needs_A_Selection()
    {
        DevDialogHarness h;
        h.load(1, types_File);
        h.on_Page([] {});
        h.dmx->user_Tree()->add_To_Dev_Page();
        QCOMPARE(h.pagesShown, 0);
        h.userTree->topLevelItem(0)->child(0)->setSelected(true);  // an effect item places its type
        h.on_Page([&] {
            h.field<QSpinBox>("numBox")->setValue(1);
            h.field<QSpinBox>("dmxBox")->setValue(3);
            h.click("userOkBtn");
        });
        h.dmx->user_Tree()->add_To_Dev_Page();
        QCOMPARE(h.addresses(), QVector<int>{3});
        QCOMPARE(h.dmx->dev_List().at(0)->devdata->name, QStringLiteral("Four"));
    }

    // Eleven 4-channel devices from 1 take addresses 1, 5 through 41, so the table has two rows
    // and the eleventh sits alone at the start of row 2, showing the type name and its address.
    void table_Cells()
    {
        DevDialogHarness h;
        h.load(0, types_File);
        h.place(four, 1, 11);
        QCOMPARE(h.dmxWidget->rowCount(), 2);
        QTableWidgetItem *cell = h.dmxWidget->item(1, 0);
        QVERIFY(cell);
        QCOMPARE(cell->text(), QStringLiteral("Four _41"));
        QCOMPARE(cell->toolTip(), cell->text());
        // The cell keeps the address under UserRole + 1, the running count under UserRole + 4 and
        // the device key under UserRole + 5.
        QCOMPARE(cell->data(Qt::UserRole + 1).toInt(), 41);
        QCOMPARE(cell->data(Qt::UserRole + 4).toInt(), 0);
        QCOMPARE(cell->data(Qt::UserRole + 5).toString(), h.dmx->dev_List().last()->key);
        QCOMPARE(cell->textAlignment(), int(Qt::AlignCenter));
        QVERIFY(!h.dmxWidget->item(1, 1));
        QCOMPARE(h.dmx->dmx_Base()->find_Dev(41), h.dmx->dev_List().last());
        // 42 lies inside the device at 41 but is not its start, so find_Dev matches only start
        // addresses.
        QVERIFY(!h.dmx->dmx_Base()->find_Dev(42));
    }

    // Two 4-channel devices at 1 and 5; cell (0, 1) is the one at 5, selected while the second tab
    // is current.
    void running_Devices_Light_Their_Cells()
    {
        DevDialogHarness h;
        h.load(0, types_File);
        h.place(four, 1, 2);
        QTableWidgetItem *cell = h.dmxWidget->item(0, 1);
        cell->setSelected(true);
        h.devtab->setCurrentIndex(1);
        h.runningCues = 1;

        // Lighting a device clears the table selection and, with one running cue, returns to tab
        // 0.
        h.dmx->set_Dev_Show(5, true);
        QVERIFY(!cell->isSelected());
        QCOMPARE(h.devtab->currentIndex(), 0);
        // Two lights and one unlight leave a count of 1, so the cell stays red until the count
        // reaches 0.
        h.dmx->set_Dev_Show(5, true);
        h.dmx->set_Dev_Show(5, false);
        QCOMPARE(cell->data(Qt::UserRole + 4).toInt(), 1);
        QCOMPARE(cell->background().color(), QColor(Qt::red));
        h.dmx->set_Dev_Show(5, false);
        QCOMPARE(cell->data(Qt::UserRole + 4).toInt(), 0);
        QCOMPARE(cell->background().color(), QColor("#484d52"));
        // Unlighting at 0 leaves the count at 0 rather than going negative.
        h.dmx->set_Dev_Show(5, false);
        QCOMPARE(cell->data(Qt::UserRole + 4).toInt(), 0);
        h.dmx->set_Dev_Show(300, true);  // no such device
        QCOMPARE(h.dmxWidget->item(0, 0)->data(Qt::UserRole + 4).toInt(), 0);
    }

    // The tab goes back to the device table only in auto mode with a single running cue; two cues
    // or manual mode leave tab 1 current.
    void tab_Follows_Only_A_Single_Cue_In_Auto_Mode_data()
    {
        QTest::addColumn<bool>("autoMode");
        QTest::addColumn<int>("running");
        QTest::addColumn<int>("tab");
        QTest::newRow("auto, one cue") << true << 1 << 0;
        QTest::newRow("auto, two cues") << true << 2 << 1;
        QTest::newRow("manual") << false << 1 << 1;
    }
    void tab_Follows_Only_A_Single_Cue_In_Auto_Mode()
    {
        QFETCH(bool, autoMode);
        QFETCH(int, running);
        QFETCH(int, tab);
        DevDialogHarness h;
        h.load(0, types_File);
        h.place(four, 1, 1);
        h.autoFlag = autoMode;
        h.runningCues = running;
        h.devtab->setCurrentIndex(1);
        h.dmx->set_Dev_Show(1, true);
        QCOMPARE(h.devtab->currentIndex(), tab);
    }

    // Four devices at 1, 5, 9 and 13; cell (0, 0) is selected first to check that it is replaced.
    void select_Cue_Devices()
    {
        DevDialogHarness h;
        h.load(0, types_File);
        h.place(four, 1, 4);
        h.dmxWidget->item(0, 0)->setSelected(true);
        h.devtab->setCurrentIndex(1);
        const QVector<DmxDev_t *> devices = {h.dmx->dev_List().at(1), h.dmx->dev_List().at(3)};
        // List entries 1 and 3 are the devices at 5 and 13; selecting them switches to tab 0 and
        // replaces the earlier selection.
        h.dmx->select_Dev(&devices, true);
        QCOMPARE(h.devtab->currentIndex(), 0);
        QList<int> selected;
        for (const QTableWidgetItem *cell : h.dmxWidget->selectedItems())
            selected << cell->data(Qt::UserRole + 1).toInt();
        std::sort(selected.begin(), selected.end());
        QCOMPARE(selected, QList<int>({5, 13}));
    }

    // Three 4-channel devices at 1, 5 and 9.
    void delete_Selected_Devices()
    {
        DevDialogHarness h;
        h.load(0, types_File);
        h.place(four, 1, 3);
        QVector<int> announced;
        QObject::connect(h.dmx, &DmxDev::delete_Dev, [&](QVector<DmxDev_t *> *devices) {
            for (const DmxDev_t *device : *devices)
                announced << device->address;
            QCOMPARE(h.dmx->dev_List().size(), 1);  // already out of the list, still alive
        });
        QSignalSpy spy(h.dmx, &DmxDev::delete_Dev);
        // With nothing selected, nothing is deleted and no signal is sent.
        h.dmx->delete_Sele_Dev();
        QCOMPARE(spy.count(), 0);
        h.dmxWidget->item(0, 0)->setSelected(true);
        h.dmxWidget->item(0, 2)->setSelected(true);
        // Cells 0 and 2 are the devices at 1 and 9; one signal carries both, and the device at 5
        // moves up into cell (0, 0).
        h.dmx->delete_Sele_Dev();
        QCOMPARE(spy.count(), 1);
        std::sort(announced.begin(), announced.end());
        QCOMPARE(announced, QVector<int>({1, 9}));
        QCOMPARE(h.addresses(), QVector<int>{5});
        QCOMPARE(h.dmxWidget->item(0, 0)->text(), QStringLiteral("Four _5"));
        QVERIFY(!h.dmxWidget->item(0, 1));
        // None of these devices is used by a cue, so nothing is asked.
        QVERIFY(h.questions().isEmpty());
    }

    // answer 0 deletes the device at 5, which a cue uses, and 1 keeps both devices.
    void devices_Used_By_Cues_Ask_First_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QVector<int>>("left");
        QTest::newRow("yes") << 0 << QVector<int>{1};
        QTest::newRow("no") << 1 << QVector<int>{1, 5};
    }
    void devices_Used_By_Cues_Ask_First()
    {
        QFETCH(int, answer);
        QFETCH(QVector<int>, left);
        DevDialogHarness h;
        h.load(0, types_File);
        h.place(four, 1, 2);
        Cuedata_t deviceCue;
        deviceCue.type = 1;
        deviceCue.devices = {h.dmx->dev_List().at(1)};
        Cuedata_t pyroCue;
        // The cue of type 2 holds no devices; only the type 1 cue uses the device at 5, so the
        // question counts one cue.
        pyroCue.type = 2;
        const QVector<Cuedata_t *> cues = {&pyroCue, &deviceCue};
        h.dmx->set_Cue_List(&cues);
        QSignalSpy spy(h.dmx, &DmxDev::delete_Dev);
        h.answer_All(answer);
        h.dmxWidget->item(0, 1)->setSelected(true);
        h.dmx->delete_Sele_Dev();
        QCOMPARE(h.questions().size(), 1);
        QVERIFY(h.questions().first().startsWith("1 cue(s)"));
        QCOMPARE(spy.count(), answer == 0 ? 1 : 0);
        QCOMPARE(h.addresses(), left);
    }

    // Clearing an empty show still sends one signal; with three devices placed, it carries all
    // three and empties the table.
    void clear_Removes_Everything()
    {
        DevDialogHarness h;
        QSignalSpy spy(h.dmx, &DmxDev::delete_Dev);
        h.dmx->clear_Dev();
        QCOMPARE(spy.count(), 1);
        h.load(0, types_File);
        h.place(four, 1, 3);
        int announced = -1;
        QObject::connect(h.dmx, &DmxDev::delete_Dev, [&](QVector<DmxDev_t *> *devices) { announced = devices->size(); });
        h.dmx->clear_Dev();
        QCOMPARE(announced, 3);
        QVERIFY(h.dmx->dev_List().isEmpty());
        QCOMPARE(h.dmxWidget->rowCount(), 0);
    }

    // Without a selected cell the menu is left without actions; with one it holds a single Delete
    // entry that removes the device.
    void table_Menu_Only_With_A_Selection()
    {
        DevDialogHarness h;
        h.load(0, types_File);
        h.place(four, 1, 1);
        auto *menu = h.dmx->findChild<QMenu *>("tableMenu");
        h.dmx->show_Menu({});
        QVERIFY(menu->actions().isEmpty());
        h.dmxWidget->item(0, 0)->setSelected(true);
        h.dmx->show_Menu({});
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Delete"));
        menu->actions().first()->trigger();
        QVERIFY(h.dmx->dev_List().isEmpty());
        menu->close();
    }

    // key is a Qt key code, focus names the widget the key is sent to, taken is the expected
    // result of key_Pressed, and pages, userTypes, userEffects and devices are the counts expected
    // afterwards.
    void keys_Act_On_The_Focused_Widget_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("selection");  // -1 none, 0 type item, 1 effect item, 2 device cell
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("userTypes");
        QTest::addColumn<int>("userEffects");
        QTest::addColumn<int>("devices");
        // Return on a type item opens one page, and Delete removes the selected item: on a type,
        // the type and its effect go too. Without a selection the key is still taken but nothing
        // happens.
        QTest::newRow("Return on user type") << int(Qt::Key_Return) << "user" << 0 << true << 1 << 2 << 1 << 1;
        QTest::newRow("Return without selection") << int(Qt::Key_Return) << "user" << -1 << true << 0 << 2 << 1 << 1;
        QTest::newRow("Delete on user effect") << int(Qt::Key_Delete) << "user" << 1 << true << 0 << 2 << 0 << 1;
        QTest::newRow("Delete on user type") << int(Qt::Key_Delete) << "user" << 0 << true << 0 << 1 << 0 << 1;
        QTest::newRow("Delete without selection") << int(Qt::Key_Delete) << "user" << -1 << true << 0 << 2 << 1 << 1;
        QTest::newRow("Delete on device") << int(Qt::Key_Delete) << "table" << 2 << true << 0 << 2 << 1 << 0;
        // The table takes only Delete, a widget outside the dialog takes nothing, and other keys
        // are passed on.
        QTest::newRow("Return on table") << int(Qt::Key_Return) << "table" << 2 << false << 0 << 2 << 1 << 1;
        QTest::newRow("other widget") << int(Qt::Key_Delete) << "window" << 2 << false << 0 << 2 << 1 << 1;
        QTest::newRow("other key") << int(Qt::Key_A) << "user" << 0 << false << 0 << 2 << 1 << 1;
    }
    void keys_Act_On_The_Focused_Widget()
    {
        QFETCH(int, key);
        QFETCH(QString, focus);
        QFETCH(int, selection);
        QFETCH(bool, taken);
        QFETCH(int, pages);
        QFETCH(int, userTypes);
        QFETCH(int, userEffects);
        QFETCH(int, devices);
        DevDialogHarness h;
        // Both trees hold the same types and one device is placed, so each row can show which
        // count the key changed.
        h.load(0, types_File);
        h.load(1, types_File);
        h.place(four, 1, 1);
        // Clears the maker tree, so that only the selection chosen by the row is in play.
        h.korvalTree->clearSelection();
        if (selection == 0)
            h.userTree->topLevelItem(0)->setSelected(true);
        else if (selection == 1)
            h.userTree->topLevelItem(0)->child(0)->setSelected(true);
        else if (selection == 2)
            h.dmxWidget->item(0, 0)->setSelected(true);
        // Resets the count, so that only pages opened by the key are counted.
        h.pagesShown = 0;
        h.on_Page([] {});
        const QWidget *target = focus == "user" ? static_cast<QWidget *>(h.userTree)
                                : focus == "table" ? static_cast<QWidget *>(h.dmxWidget) : &h.window;
        QCOMPARE(h.dmx->key_Pressed(key, target), taken);
        QCOMPARE(h.pagesShown, pages);
        QCOMPARE(h.dmx->user_Tree()->types().size(), userTypes);
        QCOMPARE(h.dmx->user_Tree()->types().first()->effects.size(), userEffects);
        QCOMPARE(h.dmx->dev_List().size(), devices);
    }

    // A device placed from the user library keeps its type's effect values after that library is
    // closed with yes.
    void placed_Devices_Keep_Their_Type()
    {
        DevDialogHarness h;
        h.load(1, types_File);
        h.userTree->topLevelItem(0)->setSelected(true);
        h.on_Page([&] {
            h.field<QSpinBox>("numBox")->setValue(1);
            h.field<QSpinBox>("dmxBox")->setValue(1);
            h.click("userOkBtn");
        });
        h.dmx->user_Tree()->add_To_Dev_Page();
        h.answer_All(0);
        h.dmx->user_Tree()->close_Lib();
        QCOMPARE(h.dmx->dev_List().at(0)->devdata->effects.at(0).content, QVector<int>({1, 2, 3, 4}));
    }
};

QTEST_MAIN(TestDevPlacement)
#include "tst_devplacement.moc"
