// The pyro library dialog as the main window wires it: its widgets, the language switch,
// the Delete key on the pyro tree and the project clear.

#include "shell/mainwindow.h"
#include "testseams.h"

#include "dev/pyrodev.h"
#include "model/globals.h"

#include <QAction>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

// Tests the pyro library dialog as a fresh MainWindow holds it. init creates the presenter and
// then the window, and finds the window's PyroDev and its "pyro_Tree" tree. cleanup deletes both
// and clears the global pyro_Lib_Path, so each test starts from the one-article "default" library
// with no path set. addArticle grows the library the same way in every test: it appends to
// pyro_List and rebuilds the whole tree from that list.
class TestMainWindowPyro : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pyroDialogGetsTheFormWidgets();
    void languageSwitchRetranslatesTheDialog_data();
    void languageSwitchRetranslatesTheDialog();
    void deleteKeyOnTheTreeDeletesTheArticle();
    void projectClearClosesTheLibrary();

private:
    void addArticle(const QString &name);

    RecordingPresenter *presenter = nullptr;
    MainWindow *window = nullptr;
    PyroDev *pyro = nullptr;
    QTreeWidget *tree = nullptr;
};

// The presenter exists before the window, so messages shown while the window is built or cleared
// land in it; projectClearClosesTheLibrary expects none.
void TestMainWindowPyro::init()
{
    presenter = new RecordingPresenter;
    window = new MainWindow;
    pyro = window->findChild<PyroDev *>();
    tree = window->findChild<QTreeWidget *>("pyro_Tree");
    QVERIFY(pyro);
    QVERIFY(tree);
}

void TestMainWindowPyro::cleanup()
{
    delete window;
    delete presenter;
    pyro_Lib_Path.clear();
}

// fill_Pyro_Tree rebuilds from the full list, so tree rows keep pyro_List order: after two calls
// they read default, the first name, the second name.
void TestMainWindowPyro::addArticle(const QString &name)
{
    auto *article = new Pyrodata_t;
    article->name = name;
    pyro->pyro_List.append(article);
    fill_Pyro_Tree(tree, pyro->pyro_List);
}

void TestMainWindowPyro::pyroDialogGetsTheFormWidgets()
{
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("default"));
    QCOMPARE(tree->contextMenuPolicy(), Qt::CustomContextMenu);
    auto *table = window_Child<QTableWidget>(window, "pyroWidget");
    QCOMPARE(table->columnCount(), 16);
    QCOMPARE(table->horizontalHeaderItem(15)->text(), QStringLiteral("F"));
    QCOMPARE(table->rowCount(), 0);

    // Module 10, slot 3. The row header shows the module as two hex digits (10 gives "0A"), and
    // module_Count is expected to read one past the highest module used, 10 + 1 = 11.
    pyro->add_Pyro_Row({Addr_t{10, 3}}, "Comet", 0, table, nullptr);
    QCOMPARE(table->verticalHeaderItem(0)->text(), QStringLiteral("0A"));
    QCOMPARE(pyro->module_Count(), 11);
}

void TestMainWindowPyro::languageSwitchRetranslatesTheDialog_data()
{
    // Each row gives the language action's object name, the expected text of one of the dialog's
    // actions, and the expected first cell of pyroSetWidget.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("createText");
    QTest::addColumn<QString>("firstLabel");

    QTest::newRow("English") << "actionEnglish" << "Create" << "Artnr";
    QTest::newRow("Chinese") << "actionChinese" << "创建" << "货号";
}

void TestMainWindowPyro::languageSwitchRetranslatesTheDialog()
{
    QFETCH(QString, language);
    QFETCH(QString, createText);
    QFETCH(QString, firstLabel);

    // change_Language takes the menu action itself, looked up by its object name.
    window->change_Language(window->findChild<QAction *>(language));
    QStringList actions;
    // Every action under the dialog is collected, so the check does not depend on which action
    // carries the "Create" text.
    for (QAction *action : pyro->findChildren<QAction *>())
        actions.append(action->text());
    QVERIFY2(actions.contains(createText), qPrintable(actions.join(',')));
    QCOMPARE(pyro->findChild<QTableWidget *>("pyroSetWidget")->item(0, 0)->text(), firstLabel);
}

void TestMainWindowPyro::deleteKeyOnTheTreeDeletesTheArticle()
{
    addArticle("Comet");
    addArticle("Mine");
    // The list is default, Comet, Mine, so row 1 is Comet. Delete removes it and leaves two
    // articles, with Mine at index 1.
    tree->topLevelItem(1)->setSelected(true);
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Delete);
    QCOMPARE(pyro->pyro_List.size(), 2);
    QCOMPARE(pyro->pyro_List.at(1)->name, QStringLiteral("Mine"));
    QCOMPARE(tree->topLevelItemCount(), 2);

    // Delete elsewhere leaves the library alone.
    tree->topLevelItem(1)->setSelected(true);
    // With focus on the pyro table, Delete must not touch the library, even though a tree item is
    // still selected.
    window_Child<QTableWidget>(window, "pyroWidget")->setFocus();
    QTest::keyClick(window_Child<QTableWidget>(window, "pyroWidget"), Qt::Key_Delete);
    QCOMPARE(pyro->pyro_List.size(), 2);
}

void TestMainWindowPyro::projectClearClosesTheLibrary()
{
    addArticle("Comet");
    // Any non-empty path works here; the check is only that clear_Project empties it.
    pyro_Lib_Path = QStringLiteral("/somewhere/xml/pyro_KORVAL_a.xlsx");
    window->clear_Project();
    // Clearing goes back to the one-article default library, not to an empty one, and shows no
    // message.
    QCOMPARE(pyro->pyro_List.size(), 1);
    QCOMPARE(tree->topLevelItemCount(), 1);
    QVERIFY(pyro_Lib_Path.isEmpty());
    QVERIFY(presenter->shown.isEmpty());
}

QTEST_MAIN(TestMainWindowPyro)
#include "tst_mainwindow_pyro.moc"
