// A new project gets its first cue the way a designer makes it: a right-click on the timeline,
// "Create" in the menu, an address and Ok on the cue dialog's "Pyro" tab. Only real events;
// the cue is then drawn, listed in the cue table, saved and compiled into a download file,
// and the designer is told where that went, in the window's language.

#include "timelinewindow.h"
#include "windowproject.h"

#include "model/globals.h"
#include "shell/project.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

// Each test builds its own TimelineWindow and temporary folder. cleanup empties the global
// project_Dir so the next test starts without a project.
class TestMainWindowFirstCue : public QObject
{
    Q_OBJECT

private slots:
    /** Each test makes a project of its own: the one before is gone with its window. */
    void cleanup() { project_Dir.clear(); }
    void firstCueThroughTheMenu();
    void downloadFileTellsWhereItWent_data();
    void downloadFileTellsWhereItWent();
};

void TestMainWindowFirstCue::firstCueThroughTheMenu()
{
    QTemporaryDir folder;
    FakeFilePicker picker;
    picker.answer = folder.path();
    TimelineWindow editor;
    editor.window.set_Window(1);
    // Types "show" and presses Ok, so the project file becomes folder/show.pro, as checked below.
    editor.window.findChild<Project *>()->set_Dialog_Runner([](Project *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("show"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("createokBtn")), Qt::LeftButton);
    });
    QTest::mouseClick(window_Child<QPushButton>(&editor.window, "new_Pro_Btn"), Qt::LeftButton);
    QCOMPARE(project_Dir, folder.filePath(QStringLiteral("show.pro")));
    // Replotting and setting the view range first lets column_Of and row_Of map times to pixels
    // that are on screen.
    editor.timeline->replot();
    editor.view(0, 20);

    const QPoint at = QPointF(editor.column_Of(3.0), editor.row_Of(120)).toPoint();
    // The expected time is taken from the clicked pixel mapped back, because a whole pixel can
    // land slightly off 3.0 s.
    const int menu_Ms = AddCue::to_Ms(editor.timeline->xAxis->pixelToCoord(at.x()));
    QStringList entries;
    // entries collects the popup's texts, so the menu's full contents can be checked after the
    // click.
    choose_In_Next_Popup(QStringLiteral("Create"), &entries);
    bool dialog_Seen = false;
    when_Up([] { return qobject_cast<AddCue *>(QApplication::activeModalWidget()); },
            [&dialog_Seen](QWidget *dialog) {
                dialog_Seen = true;
                QTabBar *tabs = dialog->findChild<QTabWidget *>(QStringLiteral("addsele"))->tabBar();
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
                auto *grid = dialog->findChild<QTableWidget *>(QStringLiteral("pyroWidget"));
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(1, 3)).center());
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("pyroCreateOkBtn")), Qt::LeftButton);
            });
    editor.right_Click(at);

    QCOMPARE(entries, (QStringList{"Create", "Create Note"}));
    QVERIFY(dialog_Seen);
    // On failure, prints the text of the first box that was shown.
    QVERIFY2(editor.presenter.shown.isEmpty(), qPrintable(editor.presenter.shown.value(0).text));
    QCOMPARE(editor.cue_Dialog->cue_List.size(), 1);
    Cuedata_t *cue = editor.cue_Dialog->cue_List.first();
    QCOMPARE(cue->type, quint8(2));
    QCOMPARE(cue->timecode, menu_Ms);
    // The address comes from the clicked grid cell at row 1, column 3, and the table's column 4
    // shows it as "013".
    QCOMPARE(cue->addrs, (QVector<Addr_t>{Addr_t{1, 3}}));
    QVERIFY(cue->mark && cue->mark->layer());
    // The mark is placed in seconds, so the milliseconds are divided by 1000.0.
    QCOMPARE(cue->mark->left, menu_Ms / 1000.0);
    QCOMPARE(editor.table->rowCount(), 1);
    QCOMPARE(cell_Text(editor.table, 0, 0), QStringLiteral("Pyro"));
    QCOMPARE(cell_Text(editor.table, 0, 4), QStringLiteral("013"));
    // Creating the cue left exactly one undo step.
    QCOMPARE(editor.timeline->undo_Stack->count(), 1);

    auto *bar = window_Child<QMenuBar>(&editor.window, "menubar");
    choose_In_Menu_Bar(bar, window_Child<QMenu>(&editor.window, "menuProject"),
                       window_Child<QAction>(&editor.window, "actionSave_Project"));
    QFile saved(project_Dir);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    // On failure, prints the whole saved file.
    QVERIFY2(text.contains(QStringLiteral("timecode=\"%1\"").arg(menu_Ms).toUtf8()), text.constData());
    QVERIFY(text.contains("<addr ex=\"1\" ch=\"3\"/>"));

    choose_In_Menu_Bar(bar, window_Child<QMenu>(&editor.window, "menuFile"),
                       window_Child<QAction>(&editor.window, "actionCreate_Dot"));
    // The base path shared by the .dot2 and .csv files named in the message.
    const QString download = folder.filePath(QStringLiteral("download/empty"));
    // Retried because the message box may come only after the build finishes.
    QTRY_COMPARE(editor.presenter.shown.size(), 1);
    QCOMPARE(editor.presenter.shown.first().text,
             QStringLiteral("Success, saved in %1.dot2\n%1.csv").arg(download));
    QVERIFY(QFileInfo(download + ".dot2").size() > 0);
    QFile twin(download + ".csv");
    QVERIFY(twin.open(QIODevice::ReadOnly));
    QVERIFY(twin.readAll().contains("013"));
}

void TestMainWindowFirstCue::downloadFileTellsWhereItWent_data()
{
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("saved_In");
    QTest::newRow("English") << QByteArray("actionEnglish") << "success" << "Success, saved in ";
    QTest::newRow("Chinese") << QByteArray("actionChinese") << "成功" << "成功,文件保存在 ";
}

void TestMainWindowFirstCue::downloadFileTellsWhereItWent()
{
    QFETCH(QByteArray, language);
    QFETCH(QString, title);
    QFETCH(QString, saved_In);
    QTemporaryDir folder;
    TimelineWindow editor;
    editor.window.set_Window(1);
    // The helper answers the project dialog with the folder while the lambda clicks the start
    // page's button.
    new_Project_Through(&editor.window, folder.path(), [&] {
        QTest::mouseClick(window_Child<QPushButton>(&editor.window, "new_Pro_Btn"), Qt::LeftButton);
    });
    QCOMPARE(project_Dir, folder.filePath(QStringLiteral("show.pro")));
    editor.add_Cue(2, 3000, 100, {}, {Addr_t{0, 1}});
    // The language is switched after the cue exists, and before the build, so the message below
    // uses it.
    choose_Language(&editor.window, language.constData());

    auto *bar = window_Child<QMenuBar>(&editor.window, "menubar");
    const QString download = folder.filePath(QStringLiteral("download/empty"));
    // The debug log says it in the window's language too.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(saved_In + download + ".dot2"));
    choose_In_Menu_Bar(bar, window_Child<QMenu>(&editor.window, "menuFile"),
                       window_Child<QAction>(&editor.window, "actionCreate_Dot"));
    QTRY_COMPARE(editor.presenter.shown.size(), 1);
    // Title and text follow the chosen language, while the icon stays Information.
    QCOMPARE(editor.presenter.shown.first().icon, QMessageBox::Information);
    QCOMPARE(editor.presenter.shown.first().title, title);
    QCOMPARE(editor.presenter.shown.first().text, saved_In + download + ".dot2\n" + download + ".csv");
    QVERIFY(QFileInfo(download + ".dot2").size() > 0);
    QVERIFY(QFileInfo(download + ".csv").size() > 0);
}

QTEST_MAIN(TestMainWindowFirstCue)
#include "tst_mainwindow_first_cue.moc"
