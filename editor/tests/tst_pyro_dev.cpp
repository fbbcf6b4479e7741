// The pyro library dialog (tree, menu, article form, export page) and the firing-address
// tables, driven through the widgets a main window hands it.

#include "testseams.h"

#include "dev/pyrobase.h"
#include "dev/pyrodev.h"
#include "model/filepicker.h"
#include "model/globals.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

/** "m.c" texts as addresses, e.g. "2.0,12.5". */
QVector<Addr_t> addrs(const QString &text)
{
    // Splits on commas and skips empty parts, so an empty text gives no addresses. The text before
    // the first dot is the module and the rest is the channel, each cut to quint8. For example,
    // "2.0,12.5" gives {2,0} and {12,5}. "2.16" keeps channel 16, which the tests use as a channel
    // outside the tables.
    QVector<Addr_t> result;
    for (const QString &addr : text.split(',', Qt::SkipEmptyParts))
        result.append(Addr_t{quint8(addr.section('.', 0, 0).toInt()), quint8(addr.section('.', 1).toInt())});
    return result;
}

QString colorName(const QBrush &brush)
{
    // Unpainted cells report "none" so they can be told apart from painted ones. Painted cells
    // give the colour's lowercase #rrggbb name, which is compared with expected strings such as
    // "#dddddd".
    return brush.style() == Qt::NoBrush ? QStringLiteral("none") : brush.color().name();
}

} // namespace

// Each slot runs against the fresh window, tree, tables and PyroDev that init builds, and cleanup
// tears them down again. Message boxes and file choices go through the recording presenter and the
// fake picker, so no slot waits on a human.
class TestPyroDev : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsWithTheDefaultArticle();
    void menuOffersWhatTheLibraryAllows();
    void createPutsTheArticleBeforeTheSelectedOne_data();
    void createPutsTheArticleBeforeTheSelectedOne();
    void createPageKeepsTheLastValuesButTheName();
    void formRefusesAnEmptyName();
    void formReadsSecondsAndNames();
    void changeRewritesTheSelectedArticle();
    void deleteAsksOnlyForUnexportedWork_data();
    void deleteAsksOnlyForUnexportedWork();
    void closeAsksBeforeLosingWorkAndRestoresTheDefault();
    void openAppendsWorkbooksAndNamesTheTree();
    void saveProposesTheWorkbookNameAndWritesIntoXml_data();
    void saveProposesTheWorkbookNameAndWritesIntoXml();

    // From here on the slots exercise the firing-address side: the show table, the 256-row picker
    // grid, addr_Use and the live preview.
    void addressTablesFollowTheCues_data();
    void addressTablesFollowTheCues();
    void registrationsKeepTheirCues();
    void retimingsMoveTheirOwnRegistrations();
    void moduleRowsAreFoundAmongMany();
    void previewLightsTheCells_data();
    void previewLightsTheCells();
    void previewBringsThePyroPageInAutoMode_data();
    void previewBringsThePyroPageInAutoMode();
    void selectingACueSelectsItsCells();

private:
    /** The dialog's form widgets, found by their names. */
    struct Form {
        // Filled by findChild in init, so a widget renamed in the dialog's form shows up here as a
        // null pointer.
        QStackedWidget *stackedWidget;
        QStackedWidget *pyrostack;
        QWidget *page;
        QWidget *page_2;
        QWidget *page_4;
        QTableWidget *pyroSetWidget;
        QPushButton *createBtn;
        QPushButton *changeBtn;
        QPushButton *okBtn3;
        QLineEdit *xml_Pathline;
    };
    // Hands out the member itself rather than a copy, so the pointers always match the current
    // PyroDev.
    Form *formOf() { return &form; }
    QAction *menuAction(const QString &text) const;
    QStringList treeNames() const;
    void selectTree(int position);
    void typeName(const QString &name);

    // Temporary project folder with an "xml" subfolder; opened and saved workbooks are expected to
    // land in that subfolder.
    QTemporaryDir *project = nullptr;
    RecordingPresenter *presenter = nullptr;
    FakeFilePicker *picker = nullptr;
    QWidget *window = nullptr;
    QAction *openLib = nullptr;
    QTreeWidget *tree = nullptr;
    QTableWidget *table = nullptr;
    QTableWidget *grid = nullptr;
    QTabWidget *tabs = nullptr;
    PyroDev *pyro = nullptr;
    // Passed to PyroDev by address, so a slot can flip it after init and PyroDev sees the new
    // value when it decides whether to raise the Pyro tab.
    bool autoWindow = true;
    // Also passed by address; the preview tests set it to 1 or 2 to say how many cues are running.
    std::atomic<int> runningCues{0};
    Form form{};
};

// Builds the main-window side that PyroDev::init expects, including a tab widget with "DMX" at
// index 0 and "Pyro" at index 1. The global project and library paths are reset so that no state
// carries over between slots.
void TestPyroDev::init()
{
    project = new QTemporaryDir;
    QDir(project->path()).mkpath("xml");
    // The project file need not exist; the tests expect opened workbooks to be copied into the
    // "xml" folder beside it.
    project_Dir = project->filePath("show.pro");
    pyro_Lib_Path.clear();
    presenter = new RecordingPresenter;
    picker = new FakeFilePicker;
    window = new QWidget;
    openLib = new QAction("Open Pyro Lib", window);
    tree = new QTreeWidget(window);
    table = new QTableWidget(window);
    grid = new QTableWidget(window);
    tabs = new QTabWidget(window);
    tabs->addTab(new QWidget, "DMX");
    tabs->addTab(new QWidget, "Pyro");
    // Reset here as well, because the field outlives a single slot and preview tests change it.
    runningCues = 0;
    autoWindow = true;
    // Parented to window, so deleting window in cleanup also deletes the dialog, the tree, both
    // tables, the tabs and openLib.
    pyro = new PyroDev(window);
    pyro->init(openLib, tree, table, tabs, &autoWindow, &runningCues);
    // The picker grid gets one row per module (256) and one column per channel.
    // startsWithTheDefaultArticle checks the hex header labels, for example "FF" on row 255 and
    // "A" on column 10.
    pyro->pyro_Base->fill_Pyro_Table(grid, 256);
    // The order of these lookups must match the field order of Form, since the braces fill the
    // fields by position.
    form = {pyro->findChild<QStackedWidget *>("stackedWidget"), pyro->findChild<QStackedWidget *>("pyrostack"),
            pyro->findChild<QWidget *>("page"),                 pyro->findChild<QWidget *>("page_2"),
            pyro->findChild<QWidget *>("page_4"),               pyro->findChild<QTableWidget *>("pyroSetWidget"),
            pyro->findChild<QPushButton *>("createBtn"),        pyro->findChild<QPushButton *>("changeBtn"),
            pyro->findChild<QPushButton *>("okBtn3"),           pyro->findChild<QLineEdit *>("xml_Pathline")};
}

// Only window is deleted among the widgets, because everything else hangs off it. Deleting the
// QTemporaryDir removes the folder and whatever the slot wrote into it.
void TestPyroDev::cleanup()
{
    delete window;
    delete picker;
    delete presenter;
    delete project;
    project_Dir.clear();
    pyro_Lib_Path.clear();
}

// Searches every QAction below the dialog, not just the current menu, and returns the first one
// whose text matches, or nullptr if none does.
QAction *TestPyroDev::menuAction(const QString &text) const
{
    for (QAction *action : pyro->findChildren<QAction *>())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Column 0 of each top-level item in tree order, so comparisons with pyro_List names also check
// that both keep the same order.
QStringList TestPyroDev::treeNames() const
{
    QStringList names;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        names.append(tree->topLevelItem(i)->text(0));
    return names;
}

// A negative position leaves nothing selected, which the "nothing selected" data row uses with -1.
void TestPyroDev::selectTree(int position)
{
    tree->clearSelection();
    if (position >= 0)
        tree->topLevelItem(position)->setSelected(true);
}

// The article name sits in row 0, column 3 of the form table; that item has to exist already.
void TestPyroDev::typeName(const QString &name)
{
    formOf()->pyroSetWidget->item(0, 3)->setText(name);
}

void TestPyroDev::startsWithTheDefaultArticle()
{
    // A fresh dialog holds only the template article: supplier "default", price "0.00", quantity 1
    // and duration 1000. find_Pyro returns its index 0, or -1 for a name not in the list.
    QCOMPARE(treeNames(), QStringList{"default"});
    QCOMPARE(pyro->pyro_List.size(), 1);
    const Pyrodata_t &first = *pyro->pyro_List.first();
    QCOMPARE(first.supplier, QStringLiteral("default"));
    QCOMPARE(first.price1, QStringLiteral("0.00"));
    QCOMPARE(first.quantity, 1);
    QCOMPARE(first.dura, 1000);
    QCOMPARE(pyro->find_Pyro("default"), 0);
    QCOMPARE(pyro->find_Pyro("Comet"), -1);
    // The show table has 16 columns, one per channel, and gains rows only as cues register
    // addresses.
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(table->columnCount(), 16);
    QCOMPARE(grid->rowCount(), 256);
    QCOMPARE(grid->verticalHeaderItem(255)->text(), QStringLiteral("FF"));
    QCOMPARE(grid->horizontalHeaderItem(10)->text(), QStringLiteral("A"));
    QVERIFY(grid->item(200, 15));
}

void TestPyroDev::menuOffersWhatTheLibraryAllows()
{
    QMenu *menu = pyro->findChild<QMenu *>();
    // Hides the menu after reading it, so each later show_Menu builds its entries from a closed
    // menu.
    const auto texts = [menu] {
        QStringList shown;
        for (QAction *action : menu->actions())
            shown.append(action->text());
        menu->hide();
        return shown;
    };
    pyro->show_Menu();
    QCOMPARE(texts(), QStringList({"Open", "Create"}));
    selectTree(0);
    pyro->show_Menu();
    QCOMPARE(texts(), QStringList({"Open", "Create", "Delete"}));
    // The template stays even when it is selected: delete_Pyro reports false.
    QVERIFY(!pyro->delete_Pyro());

    // Appending to pyro_List alone, without refilling the tree, is enough for the menu to add
    // "Save Pyro Csv" and "Close" and to drop "Delete" once nothing is selected.
    pyro->pyro_List.append(new Pyrodata_t);
    tree->clearSelection();
    pyro->show_Menu();
    QCOMPARE(texts(), QStringList({"Open", "Create", "Save Pyro Csv", "Close"}));
}

void TestPyroDev::createPutsTheArticleBeforeTheSelectedOne_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("names");

    // With nothing selected, or with the template selected, the new article goes right after
    // "default". Otherwise it goes in front of the selected item: selecting position 2 ("B") in
    // default, A, B, C gives default, A, New, B, C.
    QTest::newRow("nothing selected") << -1 << QStringList{"default", "New", "A", "B", "C"};
    QTest::newRow("default selected") << 0 << QStringList{"default", "New", "A", "B", "C"};
    QTest::newRow("third selected") << 2 << QStringList{"default", "A", "New", "B", "C"};
    QTest::newRow("last selected") << 3 << QStringList{"default", "A", "B", "New", "C"};
}

void TestPyroDev::createPutsTheArticleBeforeTheSelectedOne()
{
    QFETCH(int, selected);
    QFETCH(QStringList, names);

    for (const QString &name : QStringList{"A", "B", "C"}) {
        auto *article = new Pyrodata_t;
        article->name = name;
        pyro->pyro_List.append(article);
    }
    // Refills the tree from the list so that tree positions and list indices match before
    // selectTree picks one.
    fill_Pyro_Tree(tree, pyro->pyro_List);
    selectTree(selected);
    menuAction("Create")->trigger();
    QVERIFY(pyro->isVisible());
    QCOMPARE(formOf()->pyrostack->currentWidget(), formOf()->page);
    typeName("New");
    formOf()->createBtn->click();
    // A successful Create hides the dialog and inserts the article into both the list and the tree
    // at the same place.
    QVERIFY(!pyro->isVisible());
    QCOMPARE(treeNames(), names);
    QStringList listed;
    for (const Pyrodata_t *article : pyro->pyro_List)
        listed.append(article->name);
    QCOMPARE(listed, names);
    // The created article starts with quantity 0, unlike the template's 1.
    QCOMPARE(pyro->pyro_List.at(names.indexOf("New"))->quantity, 0);
}

void TestPyroDev::createPageKeepsTheLastValuesButTheName()
{
    // A copy of the template, so changing it here leaves pyro->default_Pyro as it was.
    Pyrodata_t shown = pyro->default_Pyro;
    shown.name = "Comet";
    shown.color = "gold";
    shown.prefire = 1500;
    // show_Change fills the form from the article and switches pyrostack to page_2.
    pyro->pyro_Base->show_Change(&shown);
    QCOMPARE(formOf()->pyroSetWidget->item(0, 3)->text(), QStringLiteral("Comet"));
    QCOMPARE(formOf()->pyroSetWidget->item(2, 1)->text(), QStringLiteral("gold"));
    QCOMPARE(formOf()->pyrostack->currentWidget(), formOf()->page_2);
    pyro->close();

    // After a change form, show_Create empties only the name and keeps the other values. The
    // prefire of 1500 ms reappears as 1.5 in the first spin box, and the dialog is sized 700 by
    // 252.
    pyro->pyro_Base->show_Create();
    QCOMPARE(formOf()->pyroSetWidget->item(0, 3)->text(), QString());
    QCOMPARE(formOf()->pyroSetWidget->item(2, 1)->text(), QStringLiteral("gold"));
    QCOMPARE(pyro->findChildren<QDoubleSpinBox *>().first()->value(), 1.5);
    QCOMPARE(pyro->size(), QSize(700, 252));
}

void TestPyroDev::formRefusesAnEmptyName()
{
    menuAction("Create")->trigger();
    typeName(QString());
    formOf()->createBtn->click();
    // An empty name adds nothing and keeps the dialog open; exactly one Critical "Error" box is
    // shown.
    QCOMPARE(pyro->pyro_List.size(), 1);
    QVERIFY(pyro->isVisible());
    QCOMPARE(presenter->shown.size(), 1);
    QCOMPARE(presenter->shown.first().icon, QMessageBox::Critical);
    QCOMPARE(presenter->shown.first().title, QStringLiteral("Error"));
    QCOMPARE(presenter->shown.first().text, QStringLiteral("Name is empty"));
}

void TestPyroDev::formReadsSecondsAndNames()
{
    // Two spin boxes read in seconds: the first becomes prefire and the second the duration. Both
    // use '.' as decimal point and top out at 99.99.
    const QList<QDoubleSpinBox *> boxes = pyro->findChildren<QDoubleSpinBox *>();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.first()->maximum(), 99.99);
    QCOMPARE(boxes.first()->locale().decimalPoint(), QChar('.'));
    // The box clamps 120 to 99.99, read back as 99990 ms. Likewise 2.01 becomes 2010 ms.
    boxes.at(0)->setValue(120);   // above the range: clamped
    boxes.at(1)->setValue(2.01);
    typeName("Red, green\npeony");
    Pyrodata_t article;
    article.quantity = 7;
    // read_Form turns the newline in the name into a space and keeps the comma. It leaves quantity
    // as it was, so the 7 set above survives.
    QVERIFY(pyro->pyro_Base->read_Form(&article));
    QCOMPARE(article.name, QStringLiteral("Red, green peony"));
    QCOMPARE(article.prefire, 99990);
    QCOMPARE(article.dura, 2010);
    QCOMPARE(article.quantity, 7);
}

void TestPyroDev::changeRewritesTheSelectedArticle()
{
    // With no tree selection the change button shows no message and alters nothing.
    formOf()->changeBtn->click();   // nothing selected: nothing happens
    QCOMPARE(presenter->shown.size(), 0);

    tree->topLevelItem(0)->setSelected(true);
    // A double-click opens the change form for the selected article; row 1, column 1 holds its
    // supplier.
    emit tree->itemDoubleClicked(tree->topLevelItem(0), 0);
    QVERIFY(pyro->isVisible());
    QCOMPARE(formOf()->pyroSetWidget->item(1, 1)->text(), QStringLiteral("default"));
    formOf()->pyroSetWidget->item(1, 1)->setText("Acme");
    formOf()->changeBtn->click();
    QVERIFY(!pyro->isVisible());
    // Change writes into the list entry only; default_Pyro keeps supplier "default", and Close
    // later restores the list from it.
    QCOMPARE(pyro->pyro_List.first()->supplier, QStringLiteral("Acme"));
    QCOMPARE(pyro->default_Pyro.supplier, QStringLiteral("default"));

    // The default article is a template: changing it asks nothing on Close.
    pyro->pyro_List.append(new Pyrodata_t(pyro->default_Pyro));
    // The only extra entry is a copy of the template, so Close asks nothing. It cuts the list back
    // to one article whose supplier is "default" again.
    menuAction("Close")->trigger();
    QCOMPARE(presenter->shown.size(), 0);
    QCOMPARE(pyro->pyro_List.size(), 1);
    QCOMPARE(pyro->pyro_List.first()->supplier, QStringLiteral("default"));
}

void TestPyroDev::deleteAsksOnlyForUnexportedWork_data()
{
    QTest::addColumn<bool>("created");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<int>("questions");

    // An article put straight into the list, as if read from a workbook, is deleted without a
    // question. A created one asks once: answer 1 keeps it and answer 0 deletes it.
    QTest::newRow("read from a workbook") << false << 1 << true << 0;
    QTest::newRow("created, designer keeps it") << true << 1 << false << 1;
    QTest::newRow("created, designer deletes it") << true << 0 << true << 1;
}

void TestPyroDev::deleteAsksOnlyForUnexportedWork()
{
    QFETCH(bool, created);
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    QFETCH(int, questions);

    presenter->answers = {answer};
    if (created) {
        menuAction("Create")->trigger();
        typeName("Comet");
        formOf()->createBtn->click();
    } else {
        auto *article = new Pyrodata_t;
        article->name = "Comet";
        pyro->pyro_List.append(article);
        fill_Pyro_Tree(tree, pyro->pyro_List);
    }
    // Position 1 is "Comet" in both cases, because the tree holds default and Comet.
    selectTree(1);
    QCOMPARE(pyro->delete_Pyro(), deleted);
    QCOMPARE(presenter->shown.size(), questions);
    const QStringList left = deleted ? QStringList{"default"} : QStringList{"default", "Comet"};
    QCOMPARE(treeNames(), left);
    // After a delete, or a refusal, the list and the tree still have the same number of entries.
    QCOMPARE(pyro->pyro_List.size(), treeNames().size());
}

void TestPyroDev::closeAsksBeforeLosingWorkAndRestoresTheDefault()
{
    menuAction("Create")->trigger();
    typeName("Comet");
    formOf()->createBtn->click();
    // Makes it look as if a workbook is open, by setting the global path and the tree header that
    // Close is expected to clear.
    pyro_Lib_Path = project->filePath("xml/pyro_KORVAL_a.xlsx");
    tree->setHeaderLabels({"pyro_KORVAL_a.xlsx"});

    presenter->answers = {1};
    // The created article is not exported, so Close asks; answer 1 keeps every article.
    menuAction("Close")->trigger();
    QCOMPARE(presenter->shown.size(), 1);
    QCOMPARE(treeNames(), QStringList({"default", "Comet"}));

    presenter->answers = {0};
    menuAction("Close")->trigger();
    // Answer 0 drops back to the template, empties pyro_Lib_Path and the header, and leaves
    // nothing unsaved.
    QCOMPARE(treeNames(), QStringList{"default"});
    QVERIFY(pyro_Lib_Path.isEmpty());
    QCOMPARE(tree->headerItem()->text(0), QString());
    QVERIFY(!pyro->has_Unsaved());

    // The main window's project clear closes without asking.
    menuAction("Create")->trigger();
    typeName("Mine");
    formOf()->createBtn->click();
    // close_Lib is the call for a project clear: it shows no question (the count stays at 2) and
    // still drops the created article.
    pyro->close_Lib();
    QCOMPARE(presenter->shown.size(), 2);
    QCOMPARE(pyro->pyro_List.size(), 1);
}

void TestPyroDev::openAppendsWorkbooksAndNamesTheTree()
{
    picker->answer = QStringLiteral(FIXTURES_DIR "/pyro_KORVAL_variants.xlsx");
    // The main window's action and the menu's "Open" both ask the picker. Each workbook's articles
    // are appended after what is already listed: Willow from the first, Comet from the second.
    openLib->trigger();
    picker->answer = QStringLiteral(FIXTURES_DIR "/pyro_KORVAL_noprefire.xlsx");
    menuAction("Open")->trigger();
    QCOMPARE(treeNames(), QStringList({"default", "Willow", "Comet"}));
    // The header shows the last opened file's name. pyro_Lib_Path points at the copy of that file
    // in the project's "xml" folder, and the copy exists.
    QCOMPARE(tree->headerItem()->text(0), QStringLiteral("pyro_KORVAL_noprefire.xlsx"));
    QCOMPARE(pyro_Lib_Path, project->filePath("xml/pyro_KORVAL_noprefire.xlsx"));
    QVERIFY(QFile::exists(pyro_Lib_Path));

    // A workbook without articles is told and changes neither the list nor the tree.
    picker->answer = QStringLiteral(FIXTURES_DIR "/pyro_KORVAL_capital.xlsx");
    menuAction("Open")->trigger();
    QCOMPARE(treeNames(), QStringList({"default", "Willow", "Comet"}));
    QCOMPARE(tree->headerItem()->text(0), QStringLiteral("pyro_KORVAL_noprefire.xlsx"));
    QCOMPARE(pyro_Lib_Path, project->filePath("xml/pyro_KORVAL_noprefire.xlsx"));
    // The empty workbook costs one message, and the earlier header and path stay.
    QCOMPARE(presenter->shown.size(), 1);

    // Reload starts from what the project clear left.
    pyro_Lib_Path = project->filePath("xml/pyro_KORVAL_variants.xlsx");
    pyro->close_Lib();
    pyro_Lib_Path = project->filePath("xml/pyro_KORVAL_variants.xlsx");
    pyro->reload_Lib();
    QCOMPARE(treeNames(), QStringList({"default", "Willow"}));
}

void TestPyroDev::saveProposesTheWorkbookNameAndWritesIntoXml_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");

    // A null string means the proposed text is left alone and "" means the field was emptied; the
    // slot tells them apart with isNull. Each name is saved under the workbook prefix, so the
    // proposed name carries the prefix twice. A name with folder parts is refused and nothing is
    // written.
    QTest::newRow("proposed name") << QString() << "xml/pyro_KORVAL_pyro_KORVAL_demo.xlsx";
    QTest::newRow("emptied name") << "" << "xml/pyro_KORVAL_empty.xlsx";
    QTest::newRow("own name") << "spring show" << "xml/pyro_KORVAL_spring show.xlsx";
    QTest::newRow("a folder in the name is refused") << "../../elsewhere" << QString();
}

void TestPyroDev::saveProposesTheWorkbookNameAndWritesIntoXml()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);

    picker->answer = QStringLiteral(FIXTURES_DIR "/pyro_KORVAL_demo.xlsx");
    openLib->trigger();
    menuAction("Create")->trigger();
    typeName("Fresh");
    formOf()->createBtn->click();
    // Opening a workbook and creating an article leaves unsaved work, which is what makes the save
    // entry available.
    QVERIFY(pyro->has_Unsaved());

    menuAction("Save Pyro Csv")->trigger();
    // Save switches the outer stack to page_4 and proposes the opened workbook's base name. It
    // shrinks the dialog to 120 high and widens it to at least 300.
    QCOMPARE(formOf()->stackedWidget->currentWidget(), formOf()->page_4);
    QCOMPARE(formOf()->xml_Pathline->text(), QStringLiteral("pyro_KORVAL_demo"));
    QCOMPARE(pyro->height(), 120);
    QVERIFY(pyro->width() >= 300);  // wider where the proposed name needs it
    if (!typed.isNull())
        formOf()->xml_Pathline->setText(typed);
    formOf()->okBtn3->click();

    // Both outcomes show exactly one message: "Error" keeps the dialog open with the work unsaved,
    // and "success" hides it.
    QCOMPARE(presenter->shown.size(), 1);
    if (written.isEmpty()) {
        QCOMPARE(presenter->shown.first().title, QStringLiteral("Error"));
        QVERIFY(pyro->isVisible());
        QVERIFY(pyro->has_Unsaved());
        // A refused name writes nothing: the project root stays empty, and "xml" holds only the
        // copy made on opening.
        QCOMPARE(QDir(project->path()).entryList(QDir::Files).size(), 0);
        QCOMPARE(QDir(project->filePath("xml")).entryList(QDir::Files), QStringList{"pyro_KORVAL_demo.xlsx"});
        return;
    }
    QVERIFY(!pyro->isVisible());
    QCOMPARE(presenter->shown.first().title, QStringLiteral("success"));
    QVERIFY(QFile::exists(project->filePath(written)));
    // A written workbook counts as saved.
    QVERIFY(!pyro->has_Unsaved());
    // Position 2 of the tree, after default and the created article's neighbours, holds this name
    // once the save is done.
    QCOMPARE(treeNames().at(2), QStringLiteral("Red. green peony"));
}

// Each data row replays a list of register and release steps and then describes the state that
// should result. Picker cells are expected in "#dddddd" while one registration holds an address
// and in "#808080" while two or more do. modules is module_Count: the highest module in use plus
// one, or 0 when none is in use.
void TestPyroDev::addressTablesFollowTheCues_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("uses");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("cells");
    QTest::addColumn<QString>("picked");
    QTest::addColumn<int>("modules");

    // A step is "+" (register) or "-" (release), the article name, "@" the time code, ":" the
    // addresses. Expected: addr_Use as module.channel/count, show-table rows, its named cells,
    // and the picker cells that are not white.
    QTest::newRow("one cue, one module")
        << QStringList{"+Comet@1000:2.0,2.5"} << "2.0/1 2.5/1" << "02" << "02.0=Comet 02.5=Comet"
        << "2.0=#dddddd 2.5=#dddddd" << 3;
    // Mine's registration on 2.5 raises its count to 2. The cell keeps Comet, the earlier name.
    QTest::newRow("a second cue shares an address")
        << QStringList{"+Comet@1000:2.0,2.5", "+Mine@2000:2.5"} << "2.0/1 2.5/2" << "02"
        << "02.0=Comet 02.5=Comet" << "2.0=#dddddd 2.5=#808080" << 3;
    QTest::newRow("the second cue leaves")
        << QStringList{"+Comet@1000:2.0,2.5", "+Mine@2000:2.5", "-Mine@2000:2.5"} << "2.0/1 2.5/1" << "02"
        << "02.0=Comet 02.5=Comet" << "2.0=#dddddd 2.5=#dddddd" << 3;
    // Releasing the last registration of a module removes its show-table row and clears the picker
    // cells.
    QTest::newRow("the last cue of a module leaves")
        << QStringList{"+Comet@0:2.0", "-Comet@0:2.0"} << "" << "" << "" << "" << 0;
    QTest::newRow("a row stays while a cell is named")
        << QStringList{"+A@0:2.0", "+B@0:2.5", "-A@0:2.0"} << "2.5/1" << "02" << "02.5=B" << "2.5=#dddddd" << 3;
    // addr_Use and the table rows come out sorted by module and then channel, whatever order the
    // cues arrive in; module 12 is labelled "0C".
    QTest::newRow("modules of three cues in any order")
        << QStringList{"+A@0:7.1", "+B@0:3.2", "+C@0:12.0"} << "3.2/1 7.1/1 12.0/1" << "03 07 0C"
        << "03.2=B 07.1=A 0C.0=C" << "3.2=#dddddd 7.1=#dddddd 12.0=#dddddd" << 13;
    // A repeated address within one cue counts once: 3.0 ends with count 1.
    QTest::newRow("unsorted and repeated addresses of one cue")
        << QStringList{"+A@0:12.3,3.0,7.15,3.0"} << "3.0/1 7.15/1 12.3/1" << "03 07 0C"
        << "03.0=A 07.F=A 0C.3=A" << "3.0=#dddddd 7.15=#dddddd 12.3=#dddddd" << 13;
    QTest::newRow("released in another order")
        << QStringList{"+A@0:12.3,3.0,7.15", "-A@0:7.15,12.3,3.0"} << "" << "" << "" << "" << 0;
    // Among the registrations left on an address, the first one in order names the cell, as the
    // next two rows also show.
    QTest::newRow("three cues, first and last leave: the one left names the cells")
        << QStringList{"+A@0:1.1", "+B@5:1.1", "+C@9:1.1", "-A@0:1.1", "-C@9:1.1"} << "1.1/1" << "01"
        << "01.1=B" << "1.1=#dddddd" << 2;
    QTest::newRow("both cues of an address change their article")
        << QStringList{"+A@0:1.1", "+A@5:1.1", "-A@0:1.1", "+B@0:1.1", "-A@5:1.1", "+B@5:1.1"} << "1.1/2" << "01"
        << "01.1=B" << "1.1=#808080" << 2;
    QTest::newRow("the later of two cues changes its article")
        << QStringList{"+A@0:1.1", "+A@5:1.1", "-A@5:1.1", "+B@5:1.1"} << "1.1/2" << "01" << "01.1=A" << "1.1=#808080"
        << 2;
    QTest::newRow("three cues share, one leaves") << QStringList{"+A@0:1.1", "+B@5:1.1", "+C@9:1.1", "-B@5:1.1"}
                                                  << "1.1/2" << "01" << "01.1=A" << "1.1=#808080" << 2;
    // Channel 16 is dropped on entry and the rest of the cue still registers.
    QTest::newRow("channel outside 0-15 never reaches the tables")
        << QStringList{"+A@0:2.16,2.3"} << "2.3/1" << "02" << "02.3=A" << "2.3=#dddddd" << 3;
    QTest::newRow("labels of modules 10 and 255")
        << QStringList{"+A@0:255.15,10.0"} << "10.0/1 255.15/1" << "0A FF" << "0A.0=A FF.F=A"
        << "10.0=#dddddd 255.15=#dddddd" << 256;
    // Releasing names or addresses that were never registered leaves the existing registration
    // alone.
    QTest::newRow("release of what was never registered") << QStringList{"+A@0:1.1", "-X@0:4.4,1.2"} << "1.1/1"
                                                           << "01" << "01.1=A" << "1.1=#dddddd" << 2;
}

void TestPyroDev::addressTablesFollowTheCues()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, uses);
    QFETCH(QString, rows);
    QFETCH(QString, cells);
    QFETCH(QString, picked);
    QFETCH(int, modules);

    for (const QString &step : steps) {
        // Splits a step such as "+Mine@2000:2.5" into name Mine, time 2000 and addresses {2,5};
        // mid(1) drops the sign.
        const QString name = step.mid(1).section('@', 0, 0);
        const int timecode = step.section('@', 1).section(':', 0, 0).toInt();
        const QVector<Addr_t> cue = addrs(step.section(':', 1));
        // "+" registers through add_Pyro_Row; anything else releases through mark_Pyro_Addr with
        // the same name and time.
        if (step.startsWith('+'))
            pyro->add_Pyro_Row(cue, name, timecode, table, grid);
        else
            pyro->mark_Pyro_Addr(cue, name, timecode, table, grid);
    }

    QStringList seen;
    for (const AddrUse_t *use : pyro->addr_Use)
        seen.append(QStringLiteral("%1.%2/%3").arg(use->module).arg(use->channel).arg(use->count));
    QCOMPARE(seen.join(' '), uses);

    QStringList labels;
    QStringList named;
    // Every cell of every show-table row must exist. A named cell also carries its text as tooltip
    // and is centred.
    for (int row = 0; row < table->rowCount(); ++row) {
        labels.append(table->verticalHeaderItem(row)->text());
        for (int column = 0; column < table->columnCount(); ++column) {
            const QTableWidgetItem *item = table->item(row, column);
            QVERIFY(item);
            if (!item->text().isEmpty()) {
                // Builds "label.channel=name", with the channel as a hex digit, so "02.5=Comet" is
                // module 2, channel 5.
                named.append(QStringLiteral("%1.%2=%3").arg(labels.last(), PyroDev::hex_Digits.at(column), item->text()));
                QCOMPARE(item->toolTip(), item->text());
                QCOMPARE(item->textAlignment(), int(Qt::AlignCenter));
            }
        }
    }
    QCOMPARE(labels.join(' '), rows);
    QCOMPARE(named.join(' '), cells);

    QStringList shaded;
    // Walks all 256 by 16 picker cells. Any cell not white or unpainted must name the same article
    // as the show table at that address. Unpainted and white cells must have no text and no
    // tooltip.
    for (int module = 0; module < 256; ++module) {
        for (int channel = 0; channel < 16; ++channel) {
            const QTableWidgetItem *item = grid->item(module, channel);
            const QString color = colorName(item->background());
            if (color != "none" && color != "#ffffff") {
                shaded.append(QStringLiteral("%1.%2=%3").arg(module).arg(channel).arg(color));
                // The picker names the article the show's table names.
                const QString named_Cell = QStringLiteral("%1.%2=%3")
                                               .arg(PyroDev::module_Label(module), PyroDev::hex_Digits.at(channel), item->text());
                QVERIFY2(named.contains(named_Cell), qPrintable(named_Cell));
            } else {
                QVERIFY(item->text().isEmpty());
                QVERIFY(item->toolTip().isEmpty());
            }
        }
    }
    QCOMPARE(shaded.join(' '), picked);
    QCOMPARE(pyro->module_Count(), modules);
}

void TestPyroDev::moduleRowsAreFoundAmongMany()
{
    // Cues on 41 modules, registered out of order: every module's row is found, and every
    // module not in use is told where its row belongs.
    QVector<int> used;
    // 97 is odd and so shares no factor with 256, which makes these 41 modules all different.
    // Their order jumps around: 13, 110, 207, 48, and so on.
    for (int i = 0; i < 41; ++i)
        used.append((i * 97 + 13) % 256);
    for (const int module : qAsConst(used))
        pyro->add_Pyro_Row(addrs(QStringLiteral("%1.4").arg(module)), "Comet", 0, table, grid);
    std::sort(used.begin(), used.end());
    QCOMPARE(table->rowCount(), used.size());
    for (int module = 0; module < 256; ++module) {
        int row = -1;
        // A module with a row gives true and its row. A module without one gives false and the row
        // where it would be inserted. Both equal the lower_bound position in the sorted list.
        const bool found = pyro->find_Module_Row(module, row);
        const int below = int(std::lower_bound(used.cbegin(), used.cend(), module) - used.cbegin());
        QCOMPARE(found, used.contains(module));
        QCOMPARE(row, below);
        if (found)
            QCOMPARE(table->verticalHeaderItem(row)->text(), QStringLiteral("%1").arg(module, 2, 16, QLatin1Char('0')).toUpper());
    }
}

void TestPyroDev::registrationsKeepTheirCues()
{
    pyro->add_Pyro_Row(addrs("4.4"), "A", 100, table, grid);
    pyro->add_Pyro_Row(addrs("4.4"), "B", 200, table, grid);
    pyro->add_Pyro_Row(addrs("4.4"), "A", 300, table, grid);
    // Registrations on one address keep their arrival order, duplicates included.
    QCOMPARE(pyro->addr_Use.first()->names, QStringList({"A", "B", "A"}));
    QCOMPARE(pyro->addr_Use.first()->times, QVector<int>({100, 200, 300}));
    // A release removes the entry with the matching name and time (A at 300), not the first A.
    // first_Name stays "A" from A at 100.
    pyro->mark_Pyro_Addr(addrs("4.4"), "A", 300, table, grid);
    QCOMPARE(pyro->addr_Use.first()->names, QStringList({"A", "B"}));
    QCOMPARE(pyro->addr_Use.first()->times, QVector<int>({100, 200}));
    QCOMPARE(pyro->addr_Use.first()->first_Name, QStringLiteral("A"));
}

void TestPyroDev::retimingsMoveTheirOwnRegistrations()
{
    // Cues sharing addresses under one article and apart, the highest address there is among
    // them; one cue names an address that nobody registered, which it skips.
    struct Cue {
        QString addresses;
        QString name;
        int time;
        int new_Time;
    };
    // A and B both sit on 4.4 at time 100, so a retiming has to match the name as well as the
    // time. 255.15 holds two A registrations at 100 that end at 150 and 100.
    const QVector<Cue> cues{{"4.4,4.5,255.15", "A", 100, 150},
                            {"4.4", "B", 100, 175},
                            {"4.4,9.0", "A", 300, 100},
                            {"255.15", "A", 100, 100},
                            {"9.0", "C", 50, 60}};
    for (const Cue &cue : cues)
        pyro->add_Pyro_Row(addrs(cue.addresses), cue.name, cue.time, table, grid);
    // Moved in one batch, but for the last cue, which stays, and one not registered at all.
    QVector<QVector<Addr_t>> moved_Addrs;
    for (const Cue &cue : cues)
        moved_Addrs.append(addrs(cue.addresses));
    const QVector<Addr_t> unregistered = addrs("7.7");
    const QString d = QStringLiteral("D");
    // Retiming holds pointers to the addresses and the name, so unregistered and d must outlive
    // the call. The D entry names 7.7, which was never registered, and the expected result shows
    // it is skipped.
    QVector<PyroDev::Retiming> retimings{{&unregistered, &d, 10, 20}};
    for (int i = 0; i + 1 < cues.size(); ++i)
        retimings.append({&moved_Addrs.at(i), &cues.at(i).name, cues.at(i).time, cues.at(i).new_Time});
    pyro->retime_Pyro_Addrs(retimings);

    // Each address holds its cues' articles at their new times, one registration each.
    QMap<QString, QStringList> expected;
    for (int i = 0; i < cues.size(); ++i) {
        // The last cue is left out of the batch, so its address is expected at its original time.
        const int time = i + 1 < cues.size() ? cues.at(i).new_Time : cues.at(i).time;
        for (const QString &address : cues.at(i).addresses.split(','))
            expected[address] << QStringLiteral("%1@%2").arg(cues.at(i).name).arg(time);
    }
    QMap<QString, QStringList> registered;
    for (const AddrUse_t *use : pyro->addr_Use) {
        QStringList held;
        for (int i = 0; i < use->times.size(); ++i)
            held << QStringLiteral("%1@%2").arg(use->names.at(i)).arg(use->times.at(i));
        registered.insert(QStringLiteral("%1.%2").arg(use->module).arg(use->channel), held);
        // count must equal the number of registrations held, so a retiming moves an entry and
        // neither adds nor removes one.
        QCOMPARE(use->count, held.size());
    }
    // Sorting both sides makes the check ignore the order of registrations within one address.
    for (QStringList &held : registered)
        held.sort();
    for (QStringList &held : expected)
        held.sort();
    QCOMPARE(registered, expected);
}

void TestPyroDev::previewLightsTheCells_data()
{
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("color");

    // preview_Role holds a running count: "+" adds one and "-" takes one away but never goes below
    // zero. So "--+" ends at 1. The cell is red while the count is above zero and turns "#484d52"
    // when it reaches zero.
    QTest::newRow("one event running") << "+" << 1 << "#ff0000";
    QTest::newRow("one event over") << "+-" << 0 << "#484d52";
    QTest::newRow("overlap: first end keeps red") << "++-" << 1 << "#ff0000";
    QTest::newRow("overlap: second end") << "++--" << 0 << "#484d52";
    QTest::newRow("end without start") << "-" << 0 << "#484d52";
    QTest::newRow("extra end, then a start") << "--+" << 1 << "#ff0000";
}

void TestPyroDev::previewLightsTheCells()
{
    QFETCH(QString, events);
    QFETCH(int, count);
    QFETCH(QString, color);

    // Manual mode, so the tab must stay at index 0 and the last check holds for every data row.
    autoWindow = false;
    pyro->add_Pyro_Row(addrs("3.7"), "Comet", 0, table, grid);
    table->item(0, 7)->setSelected(true);
    for (const QChar event : events)
        pyro->set_Pyro_Show(3, 7, event == '+');
    QTableWidgetItem *cell = table->item(0, 7);
    QCOMPARE(cell->data(PyroDev::preview_Role).toInt(), count);
    QCOMPARE(cell->background().color().name(), color);
    // Lighting a cell takes away its selection.
    QVERIFY(!cell->isSelected());

    // Addresses without a row, and channels or modules out of range, change nothing.
    for (const auto &call : QVector<QPair<int, int>>{{4, 7}, {3, 16}, {3, -1}, {259, 7}})
        pyro->set_Pyro_Show(call.first, call.second, true);
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(cell->data(PyroDev::preview_Role).toInt(), count);
    for (int column = 0; column < 16; ++column)
        if (column != 7)
            QCOMPARE(table->item(0, column)->background().style(), Qt::NoBrush);
    QCOMPARE(tabs->currentIndex(), 0);
}

void TestPyroDev::previewBringsThePyroPageInAutoMode_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<int>("running");
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("page");

    // The Pyro tab (index 1) comes up only in auto mode, with exactly one running cue, on a start.
    QTest::newRow("auto, one running cue") << true << 1 << true << 1;
    QTest::newRow("auto, two running cues") << true << 2 << true << 0;
    QTest::newRow("manual") << false << 1 << true << 0;
    QTest::newRow("an end does not switch") << true << 1 << false << 0;
}

void TestPyroDev::previewBringsThePyroPageInAutoMode()
{
    QFETCH(bool, automatic);
    QFETCH(int, running);
    QFETCH(bool, on);
    QFETCH(int, page);

    autoWindow = automatic;
    runningCues = running;
    pyro->add_Pyro_Row(addrs("0.0"), "Comet", 0, table, grid);
    pyro->set_Pyro_Show(0, 0, on);
    QCOMPARE(tabs->currentIndex(), page);
}

void TestPyroDev::selectingACueSelectsItsCells()
{
    pyro->add_Pyro_Row(addrs("2.0,2.5,9.1"), "Comet", 0, table, grid);
    pyro->add_Pyro_Row(addrs("5.5"), "Mine", 0, table, grid);
    // A selection made beforehand must be gone after select_Pyro.
    table->item(2, 5)->setSelected(true);

    // Rows here are module 2 → 0, 5 → 1 and 9 → 2. So 9.1 selects cell (2,1) and 2.5 selects cell
    // (0,5), while 8.8 has no row and is skipped. The true argument also brings up the Pyro tab.
    pyro->select_Pyro(addrs("9.1,2.5,8.8"), true);
    QCOMPARE(tabs->currentIndex(), 1);
    QStringList selected;
    for (const QTableWidgetItem *item : table->selectedItems())
        selected.append(QStringLiteral("%1.%2").arg(item->row()).arg(item->column()));
    selected.sort();
    QCOMPARE(selected, QStringList({"0.5", "2.1"}));

    const QVector<Addr_t> cue = addrs("9.1,2.16,2.0");
    // On the picker grid the row is the module itself, so 9.1 and 2.0 select (9,1) and (2,0);
    // channel 16 is skipped. Passing nullptr clears the selection.
    PyroDev::select_Pyro_Addr(grid, &cue);
    selected.clear();
    for (const QTableWidgetItem *item : grid->selectedItems())
        selected.append(QStringLiteral("%1.%2").arg(item->row()).arg(item->column()));
    selected.sort();
    QCOMPARE(selected, QStringList({"2.0", "9.1"}));
    PyroDev::select_Pyro_Addr(grid, nullptr);
    QVERIFY(grid->selectedItems().isEmpty());
}

// Creates the application object and runs every private slot, with init before and cleanup after
// each one and each data row.
QTEST_MAIN(TestPyroDev)
#include "tst_pyro_dev.moc"
