// The cue dialog as the main window wires it: the libraries it reads, the language switch,
// the project clear and the table view.

#include "shell/mainwindow.h"
#include "testseams.h"
#include "timelinewindow.h"

#include "dev/dmxdev.h"
#include "dev/pyrodev.h"
#include "gui/addcue.h"
#include "model/globals.h"

#include <QAction>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

// Each test function gets a fresh RecordingPresenter and MainWindow from init, and cleanup deletes
// them. No cue, library or runner state carries from one test into the next.
class TestMainWindowCueDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cueDialogReadsTheWindowsLibraries();
    void articlePickedInTheLibraryComesToANewCue_data();
    void articlePickedInTheLibraryComesToANewCue();
    void languageSwitchRetranslatesTheDialog_data();
    void languageSwitchRetranslatesTheDialog();
    void projectClearDeletesEveryCue();
    void tableViewSendsTheSelection();

private:
    // Created before the window in init and deleted after it in cleanup.
    RecordingPresenter *presenter = nullptr;
    MainWindow *window = nullptr;
    // A child of window found by findChild, so it is destroyed along with window and is not
    // deleted on its own.
    AddCue *cue = nullptr;
    // Counts calls to the dialog runner installed in init. The tests read it instead of waiting on
    // a real dialog.
    int runs = 0;
};

void TestMainWindowCueDialog::init()
{
    presenter = new RecordingPresenter;
    window = new MainWindow;
    cue = window->findChild<AddCue *>();
    // A window without an AddCue child fails init, and QtTest then skips the test function.
    QVERIFY(cue);
    runs = 0;
    // The lambda stands in for running the dialog and only counts each call, so create_Cue returns
    // straight away.
    cue->set_Dialog_Runner([this](AddCue *) { ++runs; });
}

void TestMainWindowCueDialog::cleanup()
{
    delete window;
    delete presenter;
    // A global, cleared so the next test starts with no pyro library path.
    pyro_Lib_Path.clear();
}

void TestMainWindowCueDialog::cueDialogReadsTheWindowsLibraries()
{
    // The dialog must point at the window's own PyroDev and DmxDev objects, so these compare
    // pointers.
    QCOMPARE(cue->pyro_Dev, window->findChild<PyroDev *>());
    QCOMPARE(cue->dmx_Dev, window->findChild<DmxDev *>());
    auto *grid = cue->findChild<QTableWidget *>("pyroWidget");
    // One row per address from 0 to 255. The last row's header is 255 written in hex, "FF".
    QCOMPARE(grid->rowCount(), 256);
    QCOMPARE(grid->verticalHeaderItem(255)->text(), QStringLiteral("FF"));

    auto *article = new Pyrodata_t;
    article->name = "Comet";
    cue->pyro_Dev->pyro_List.append(article);
    // Opening the dialog goes through the runner exactly once, and the pyro button still shows
    // "default" although Comet was appended.
    cue->create_Cue();
    QCOMPARE(runs, 1);
    QCOMPARE(cue->pyro_Btn->text(), QStringLiteral("default"));
    // Clicking the button fills the tree from pyro_List. This gives two top-level items, with the
    // appended Comet second, at index 1.
    cue->pyro_Btn->click();
    auto *tree = cue->findChild<QTreeWidget *>("treeWidget");
    QCOMPARE(tree->topLevelItemCount(), 2);
    QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("Comet"));
}

void TestMainWindowCueDialog::articlePickedInTheLibraryComesToANewCue_data()
{
    QTest::addColumn<QString>("picked");  // in the Pyro_Lib tree; empty: none
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("duration");
    QTest::addColumn<int>("prefire");
    QTest::addColumn<QString>("supplier");
    // The picked row expects the article's own values (1500 ms, 200 ms, Acme). The empty row
    // expects the default article's values.
    QTest::newRow("an article picked") << "Red Comet" << "Red Comet" << 1500 << 200 << "Acme";
    QTest::newRow("none picked: the default article") << "" << "default" << 1000 << 0 << "default";
}

// Create on the timeline, with an article picked in the Pyro_Lib tab beside it: the cue dialog's
// pyro page shows that article with its times, and the cue made takes it.
void TestMainWindowCueDialog::articlePickedInTheLibraryComesToANewCue()
{
    QFETCH(QString, picked);
    // A separate timeline fixture, independent of the member window built in init.
    TimelineWindow editor;
    auto *comet = new Pyrodata_t;
    comet->name = QStringLiteral("Red Comet");
    comet->supplier = QStringLiteral("Acme");
    comet->dura = 1500;
    comet->prefire = 200;
    editor.pyro->pyro_List.append(comet);
    auto *tree = window_Child<QTreeWidget>(&editor.window, "pyro_Tree");
    // Fills the tree from the list so that "Red Comet" exists as an item that can be found and
    // clicked.
    fill_Pyro_Tree(tree, editor.pyro->pyro_List);
    auto *libraries = window_Child<QTabWidget>(&editor.window, "tabWidget");
    // A real click on the tab that holds the tree's parent page brings the library tree on screen.
    QTest::mouseClick(libraries->tabBar(), Qt::LeftButton, {}, libraries->tabBar()->tabRect(libraries->indexOf(tree->parentWidget())).center());
    // Retried because the tab switch may only show the tree once events have been processed.
    QTRY_VERIFY(tree->isVisible());
    if (!picked.isEmpty()) {
        const QList<QTreeWidgetItem *> item = tree->findItems(picked, Qt::MatchExactly);
        // Exactly one match, so the click lands on the intended article.
        QCOMPARE(item.size(), 1);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item.first()).center());
    }

    QString shown_Name;
    // The spin box shows seconds. For example, 1.5 becomes 1500 after the ×1000 and round in the
    // check below.
    double shown_Duration = 0;
    // Armed before the right-click, because the context menu and the dialog both open inside that
    // call.
    choose_In_Next_Popup(QStringLiteral("Create"));
    when_Up([] { return qobject_cast<AddCue *>(QApplication::activeModalWidget()); },
            [&](QWidget *shown) {
                auto *dialog = static_cast<AddCue *>(shown);
                QTabBar *tabs = dialog->findChild<QTabWidget *>(QStringLiteral("addsele"))->tabBar();
                // Tab 1 of "addsele" is the pyro page read below.
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
                shown_Name = dialog->pyro_Btn->text();
                shown_Duration = dialog->pyro_Spin_Boxes[0]->value();
                auto *grid = dialog->findChild<QTableWidget *>(QStringLiteral("pyroWidget"));
                // Picks row 1, column 3 of the address grid before Ok, so the cue gets an address.
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(1, 3)).center());
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("pyroCreateOkBtn")), Qt::LeftButton);
            });
    editor.right_Click(QPointF(editor.column_Of(4), editor.row_Of(200)).toPoint());
    // Compares against the "name" column of the current data row.
    QTEST(shown_Name, "name");
    QFETCH(int, duration);
    QCOMPARE(qRound(shown_Duration * 1000), duration);
    QCOMPARE(editor.cue_Dialog->cue_List.size(), 1);
    const Cuedata_t *made = editor.cue_Dialog->cue_List.first();
    QTEST(made->pyro.name, "name");
    // The cue's durf keeps the duration in milliseconds, as in the data table.
    QCOMPARE(made->durf, duration);
    QTEST(made->prefire, "prefire");
    QTEST(made->pyro.supplier, "supplier");
}

void TestMainWindowCueDialog::languageSwitchRetranslatesTheDialog_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("firstLabel");
    QTest::addColumn<QString>("articleName");
    QTest::newRow("Chinese") << "actionChinese" << "设备" << "起始时间" << "名字";
    QTest::newRow("English") << "actionEnglish" << "DMX" << "Timecode" << "Name";
}

void TestMainWindowCueDialog::languageSwitchRetranslatesTheDialog()
{
    QFETCH(QString, language);
    QFETCH(QString, tab);
    QFETCH(QString, firstLabel);

    // The language action is looked up by its objectName, "actionChinese" or "actionEnglish".
    window->change_Language(window->findChild<QAction *>(language));
    QCOMPARE(cue->findChild<QTabWidget *>("addsele")->tabText(0), tab);
    QCOMPARE(cue->findChild<QTableWidget *>("dmxSetWidget")->item(0, 0)->text(), firstLabel);
    // The pyro page names the article's name field beside the button that shows it.
    QTEST(cue->findChild<QTableWidget *>("pyroSetWidget")->item(5, 6)->text(), "articleName");
}

void TestMainWindowCueDialog::projectClearDeletesEveryCue()
{
    // The show's cues; the undo step that takes them out frees them with the cleared history.
    auto *first = new Cuedata_t;
    auto *second = new Cuedata_t;
    // Both cues are placed straight into the dialog's list, without going through the dialog.
    cue->cue_List = {first, second};
    QVector<QVector<Cuedata_t *>> deleted;
    // The handler clears cue_List and then expects data to still hold two cues. That passes only
    // if the signal carries a vector separate from cue_List itself.
    connect(cue, &AddCue::cue_Delete_Sig, this, [&](QVector<Cuedata_t *> &data) {
        deleted << data;
        cue->cue_List.clear();  // as the timeline does while it works through the request
        QCOMPARE(data.size(), 2);
    });
    window->clear_Project();
    // Exactly one deletion request is expected, holding both cues in their list order.
    QCOMPARE(deleted, (QVector<QVector<Cuedata_t *>>{{first, second}}));
}

void TestMainWindowCueDialog::tableViewSendsTheSelection()
{
    Cuedata_t chosen;
    // Only the address of chosen is compared; the test never reads its fields.
    cue->sele_Cue_List = {&chosen};
    QVector<QVector<Cuedata_t *>> sent;
    connect(cue, &AddCue::cue_Select_Sig, this, [&](QVector<Cuedata_t *> &data) { sent << data; });
    window->set_View(window->findChild<QAction *>("actionGraph"));
    // Switching to the graph view sends no selection.
    QVERIFY(sent.isEmpty());
    window->set_View(window->findChild<QAction *>("actionTable"));
    // Switching to the table view sends the stored selection exactly once.
    QCOMPARE(sent, (QVector<QVector<Cuedata_t *>>{{&chosen}}));
}

QTEST_MAIN(TestMainWindowCueDialog)
#include "tst_mainwindow_cuedialog.moc"
