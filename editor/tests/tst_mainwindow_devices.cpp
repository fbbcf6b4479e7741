// The device libraries from the main window: the DMX menu's open actions, Return and Delete on the
// trees and the device table, and a cleared project.

#include "shell/mainwindow.h"
#include "testseams.h"

#include "dev/dmxdev.h"
#include "gui/addcue.h"
#include "model/globals.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

// Each test works in its own QTemporaryDir with an xml subfolder, and the global project_Dir
// points at show.pro inside it. The presenter and picker are members, so they live for the whole
// test.
class TestMainWindowDevices : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(QDir(project.path()).mkpath("xml"));
        project_Dir = project.filePath("show.pro");
        // Queues four answers of 0 for any questions the window asks during the test.
        presenter.answers = {0, 0, 0, 0};
        window = new MainWindow;
        // Shown so that setFocus and the key clicks below act on visible widgets.
        window->show();
        dmx = window->findChild<DmxDev *>();
        QVERIFY(dmx);
    }
    void cleanup()
    {
        delete window;
        project_Dir.clear();
    }

    void libraries_Open_From_The_Dmx_Menu()
    {
        picker.answer = QStringLiteral(FIXTURES_DIR "/devlib/dev_USER_show.xml");
        child<QAction>("actionOpen_Korval_Lib")->trigger();
        child<QAction>("actionOpen_User_Lib")->trigger();
        for (const char *name : {"korval_Tree", "user_Tree"}) {
            QTreeWidget *tree = child<QTreeWidget>(name);
            QCOMPARE(tree->topLevelItemCount(), 2);
            // Each tree's header names the loaded file.
            QCOMPARE(tree->headerItem()->text(0), QStringLiteral("dev_USER_show.xml"));
        }
        // The stored path lies in the project's xml folder, not at the fixture path the picker
        // returned.
        QCOMPARE(krvl_Lib_Path, project.filePath("xml/dev_USER_show.xml"));
    }

    void return_Places_And_Delete_Removes()
    {
        picker.answer = QStringLiteral(FIXTURES_DIR "/devlib/dev_USER_show.xml");
        child<QAction>("actionOpen_Korval_Lib")->trigger();
        QTreeWidget *tree = child<QTreeWidget>("korval_Tree");
        tree->topLevelItem(1)->setSelected(true);
        // The runner stands in for the device page: it sets numBox to 2 and dmxBox to 1, then
        // presses Ok, which gives the two devices counted below.
        dmx->set_Page_Runner([](DmxDev *page) {
            page->findChild<QSpinBox *>("numBox")->setValue(2);
            page->findChild<QSpinBox *>("dmxBox")->setValue(1);
            page->findChild<QPushButton *>("krvlOkBtn")->click();
        });
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Return);
        QTableWidget *table = child<QTableWidget>("dmxWidget");
        QCOMPARE(dmx->dev_List().size(), 2);
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("Eight _9"));

        // Deleting selected row 0 leaves one device, the one at address 9.
        table->item(0, 0)->setSelected(true);
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Delete);
        QCOMPARE(dmx->dev_List().size(), 1);
        QCOMPARE(dmx->dev_List().at(0)->address, 9);

        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Delete);  // the maker tree drops the selected type
        QCOMPARE(tree->topLevelItemCount(), 1);
    }

    void deleting_A_Device_That_Cues_Use_Asks_First()
    {
        picker.answer = QStringLiteral(FIXTURES_DIR "/devlib/dev_USER_show.xml");
        child<QAction>("actionOpen_Korval_Lib")->trigger();
        QTreeWidget *tree = child<QTreeWidget>("korval_Tree");
        tree->topLevelItem(1)->setSelected(true);
        dmx->set_Page_Runner([](DmxDev *page) { page->findChild<QPushButton *>("krvlOkBtn")->click(); });
        // Calls the key handler directly instead of sending a key event.
        dmx->key_Pressed(Qt::Key_Return, tree);
        QCOMPARE(dmx->dev_List().size(), 1);

        AddCue *cues = window->findChild<AddCue *>();
        QVERIFY(cues);
        Cuedata_t cue;
        cue.type = 1;
        // The stack cue refers to the only device, so deleting that device must first ask.
        cue.devices = {dmx->dev_List().at(0)};
        cues->cue_List.append(&cue);

        presenter.shown.clear();
        presenter.answers = {1};  // No
        QTableWidget *table = child<QTableWidget>("dmxWidget");
        table->item(0, 0)->setSelected(true);
        dmx->key_Pressed(Qt::Key_Delete, table);
        // One question is shown, and the device stays because the answer was No.
        QCOMPARE(presenter.shown.size(), 1);
        QCOMPARE(dmx->dev_List().size(), 1);
        // Emptied before the stack cue goes out of scope, so the list holds no pointer to it after
        // return.
        cues->cue_List.clear();
    }

    void cleared_Project_Has_No_Libraries_Or_Devices()
    {
        picker.answer = QStringLiteral(FIXTURES_DIR "/devlib/dev_USER_show.xml");
        child<QAction>("actionOpen_User_Lib")->trigger();
        QTreeWidget *tree = child<QTreeWidget>("user_Tree");
        tree->topLevelItem(0)->setSelected(true);
        dmx->set_Page_Runner([](DmxDev *page) { page->findChild<QPushButton *>("userOkBtn")->click(); });
        dmx->key_Pressed(Qt::Key_Return, tree);
        QCOMPARE(dmx->dev_List().size(), 1);

        // Clearing the project empties the tree, the user library path, the device list and the
        // device table.
        window->clear_Project();
        QCOMPARE(tree->topLevelItemCount(), 0);
        QVERIFY(user_Lib_Path.isEmpty());
        QVERIFY(dmx->dev_List().isEmpty());
        QCOMPARE(child<QTableWidget>("dmxWidget")->rowCount(), 0);
    }

    void language_Switch_Reaches_The_Device_Dialog()
    {
        QLabel *label = dmx->findChild<QLabel *>("label");
        window->change_Language(child<QAction>("actionChinese"));
        QCOMPARE(label->text(), QStringLiteral("设备*"));
        QTreeWidget *tree = child<QTreeWidget>("user_Tree");
        // Emitting the signal builds and opens the user tree's menu.
        emit tree->customContextMenuRequested({});
        QStringList texts;  // the maker tree's menu was never asked for and stays empty
        for (QMenu *each : dmx->findChildren<QMenu *>("libMenu")) {
            for (const QAction *action : each->actions())
                texts << action->text();
            // Each menu is closed after being read, so no popup stays open.
            each->close();
        }
        QCOMPARE(texts, QStringList({"打开文件", "设备", "效果"}));
        window->change_Language(child<QAction>("actionEnglish"));
        QCOMPARE(label->text(), QStringLiteral("Device*"));
    }

private:
    template<typename T> T *child(const char *name) { return window_Child<T>(window, name); }

    QTemporaryDir project;
    RecordingPresenter presenter;
    FakeFilePicker picker;
    MainWindow *window = nullptr;
    DmxDev *dmx = nullptr;
};

QTEST_MAIN(TestMainWindowDevices)
#include "tst_mainwindow_devices.moc"
