/*
 * Qt Test suite that drives the main window through its actions, buttons and public setters, then
 * reads back the state of its children by object name, the shared show globals, the Language.ini
 * file and the boxes recorded in the presenter's shown list. Each test slot gets a fresh presenter
 * and window from init, which first deletes the language and project ini files in the working
 * directory; cleanup deletes both objects and clears the shared project path. Some tests replace
 * the dialogs' interaction with a fake file picker, a dialog runner or a queued presenter answer.
 * The last test uses a small probe object and XGETBV to check whether the upper vector register
 * halves are still in use when an event is handled right after a wide image fill.
 */
#include "shell/mainwindow.h"
#include "jackserver.h"
#include "timelinewindow.h"
#include "testseams.h"
#include "wavfixture.h"
#include "windowproject.h"

#include "model/globals.h"
#include "gui/addcue.h"
#include "shell/project.h"

#include <QAction>
#include <QDateTime>
#include <QDialog>
#include <QFileDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QThread>
#include <QTreeView>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#endif

namespace {

// The nine actions that startsOnStartPage expects disabled on the start page and
// editingPageEnablesProjectActions expects enabled on the editing page.
const char *const project_Bound_Actions[] = {
    "actionCreate_Dot", "actionDownload_Dot", "actionDownload_Music", "actionUndo", "actionRedo",
    "actionSave_Project", "actionSave_As_Excel_xlsx", "actionSave_As_Project", "actionSave_As_Build"};

// Reads the language word the window writes in the working directory; an unopenable file gives
// "<missing>", which can never equal an expected word, so such a failure shows a readable value.
QByteArray language_File()
{
    QFile file(QStringLiteral("./Language.ini"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows for the slot of the same
// name without that suffix, which runs once per row.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase once before all tests, and init and cleanup around every single
    // test row.
    void initTestCase();
    void init();
    void cleanup();

    void startsOnStartPage();
    void styleSheetImagesExist();
    void startsInEnglishAfterChinese();
    void editingPageEnablesProjectActions();
    void languageSwitch_data();
    void languageSwitch();
    void languageSwitchKeepsWhatTheWindowShows();
    void failedLanguageWriteIsReported();
    void setLcd_data();
    void setLcd();
    void iconAndLabelStates();
    void progressFormat();
    void viewAndDeviceWindowMenus();
    void smpteMenuChoosesTheRate();
    void clearProjectEmptiesPathsAndLabels();
    void createDownloadFileReachesTheBuilder();
    void fileDialogFollowsTheLanguage_data();
    void fileDialogFollowsTheLanguage();
    void aboutBox();
    void closeFromStartPageNeverAsks();
    void projectDialogTexts();
    void projectRoadThroughTheWindow();
    void closeFromEditingPage_data();
    void closeFromEditingPage();
    void closingStopsWorkerThreads();
    void eventsAreHandledWithTheVectorHalvesClear();

private:
    /** The window's own object called name, not a same-named one in a child dialog's form. */
    template <typename T> T *child(const char *name) { return window_Child<T>(window, name); }

    // Both objects are owned here: created in init, the presenter before the window, and deleted
    // in cleanup, the window first.
    RecordingPresenter *presenter = nullptr;
    MainWindow *window = nullptr;
};

void TestMainWindow::initTestCase()
{
    without_Jack_Server();
}

void TestMainWindow::init()
{
    // Deleting both files means every window starts without a saved language or project settings,
    // so checks on what the start writes, such as the "English" word, prove that this window wrote
    // it.
    QFile::remove(QStringLiteral("./Language.ini"));
    QFile::remove(QStringLiteral("./Project.ini"));
    // The presenter exists before the window is built and outlives it, so every box the window
    // raises, even while it closes, is recorded.
    presenter = new RecordingPresenter;
    window = new MainWindow;
}

void TestMainWindow::cleanup()
{
    delete window;
    window = nullptr;
    delete presenter;
    presenter = nullptr;
    // project_Dir is shared state, so a path set by one test would otherwise carry into the next
    // window's title and saves.
    project_Dir.clear();
}

void TestMainWindow::startsOnStartPage()
{
    // Index 1 of the stacked widget is the start page and index 0 the editing page, as set_Window
    // shows in editingPageEnablesProjectActions.
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 1);
    QCOMPARE(window->windowTitle(), QStringLiteral("Velmora_Editor V2"));
    for (const char *name : project_Bound_Actions)
        QVERIFY2(!child<QAction>(name)->isEnabled(), name);
    QVERIFY(!child<QMenu>("menuDMX")->isEnabled());
    QVERIFY(!child<QMenu>("menuPyro")->isEnabled());
    for (const char *name : {"actionNew_Project", "actionOpen_Project", "actionOpen_Add_Project"})
        QVERIFY2(child<QAction>(name)->isEnabled(), name);

    // English texts, and the start writes the word.
    QCOMPARE(child<QAction>("actionNew_Project")->text(), QStringLiteral("New Project"));
    QCOMPARE(child<QAction>("actionChinese")->text(), QStringLiteral("中文"));
    QVERIFY(child<QAction>("actionEnglish")->isChecked());
    // init deleted the file, so this proves that building the window rewrites it.
    QCOMPARE(language_File(), QByteArray("English"));

    // Upload buttons disabled with their grey images; the link shows "not connected".
    for (const char *name : {"downloadmusicBtn", "downloaddotBtn"})
        QVERIFY2(!child<QPushButton>(name)->isEnabled(), name);
    QVERIFY(child<QPushButton>("downloadmusicBtn")->styleSheet().contains(":/icon/icon/13.1.png"));
    QVERIFY(child<QPushButton>("downloaddotBtn")->styleSheet().contains(":/icon/icon/14.1.png"));
    QVERIFY(child<QLabel>("server_info")->styleSheet().contains(":/icon/icon/7.1.png"));

    // Graph view, first tabs.
    QVERIFY(child<QWidget>("myTableWidget")->isHidden());
    QVERIFY(!child<QScrollBar>("verticalScrollBar")->isHidden());
    QCOMPARE(child<QTabWidget>("tabWidget")->currentIndex(), 0);
    QCOMPARE(child<QTabWidget>("devtab")->currentIndex(), 0);
    QVERIFY(presenter->shown.isEmpty());

    // Without MIDI (an ALSA sequencer would be one): no ports, the state "NULL", 25 fps.
    if (!QFile::exists(QStringLiteral("/dev/snd/seq"))) {
        QVERIFY(child<QMenu>("menuWrite_Midi")->actions().isEmpty());
        QVERIFY(child<QMenu>("menuRead_Midi")->actions().isEmpty());
        // A refresh rescans the ports and must still add none to the read menu.
        child<QAction>("actionRefresh")->trigger();
        QVERIFY(child<QMenu>("menuRead_Midi")->actions().isEmpty());
    }
    QCOMPARE(child<QLineEdit>("midi_state_lineEdit")->text(), QStringLiteral("NULL"));
    QCOMPARE(child<QLineEdit>("midi_smpte_lineEdit")->text(), QStringLiteral("25"));
    QVERIFY(child<QAction>("action25")->isChecked());
}

void TestMainWindow::startsInEnglishAfterChinese()
{
    // Switching to Chinese saves "Chinese"; the new window must still start in English and
    // overwrite the file with "English".
    child<QAction>("actionChinese")->trigger();
    QCOMPARE(language_File(), QByteArray("Chinese"));
    delete window;
    window = new MainWindow;
    QVERIFY(child<QAction>("actionEnglish")->isChecked());
    QVERIFY(!child<QAction>("actionChinese")->isChecked());
    QCOMPARE(child<QAction>("actionNew_Project")->text(), QStringLiteral("New Project"));
    QCOMPARE(language_File(), QByteArray("English"));
}

void TestMainWindow::styleSheetImagesExist()
{
    // Every image a style sheet names, in the form and in the run-time states, is a resource.
    for (int index = 1; index <= 3; ++index)
        window->set_Icon_State(index, true);
    QStringList sheets;
    for (const QWidget *widget : window->findChildren<QWidget *>())
        sheets << widget->styleSheet();
    window->set_Icon_State(1, false);
    sheets << child<QLabel>("server_info")->styleSheet();

    // Captures each resource path inside url(...); for "url(:/icon/icon/13.png)" the capture is
    // ":/icon/icon/13.png". Paths that do not start with ':' are not matched.
    const QRegularExpression url(QStringLiteral("url\\((:[^)]+)\\)"));
    int count = 0;
    for (const QString &sheet : sheets) {
        // count grows once per match through the loop's increment, whether or not the file check
        // passes.
        for (auto it = url.globalMatch(sheet); it.hasNext(); ++count) {
            const QString image = it.next().captured(1);
            QVERIFY2(QFile::exists(image), qPrintable(image));
        }
    }
    // Guards against a scan that matched nothing, which would otherwise pass with no image
    // checked.
    QVERIFY(count > 20);
}

void TestMainWindow::editingPageEnablesProjectActions()
{
    // The path need not exist; going to the editing page only puts it in the title and enables the
    // project actions.
    project_Dir = QStringLiteral("/data/show/show.pro");
    window->set_Window(0);
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 0);
    QCOMPARE(window->windowTitle(), QStringLiteral("/data/show/show.pro - Velmora_Editor V2"));
    for (const char *name : project_Bound_Actions)
        QVERIFY2(child<QAction>(name)->isEnabled(), name);
    QVERIFY(child<QMenu>("menuDMX")->isEnabled());
    QVERIFY(child<QMenu>("menuPyro")->isEnabled());

    // Back on the start page the title keeps the project path while the project actions and menus
    // are disabled again.
    window->set_Window(1);
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 1);
    QCOMPARE(window->windowTitle(), QStringLiteral("/data/show/show.pro - Velmora_Editor V2"));
    QVERIFY(!child<QAction>("actionSave_Project")->isEnabled());
    QVERIFY(!child<QMenu>("menuDMX")->isEnabled());
}

// Each row gives the action to trigger, the word it must write, and the texts of the new-project
// action, the project menu, the start button and both language actions in that language.
void TestMainWindow::languageSwitch_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<QString>("newProject");
    QTest::addColumn<QString>("projectMenu");
    QTest::addColumn<QString>("startButton");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("chinese");

    QTest::newRow("chinese") << "actionChinese" << QByteArray("Chinese") << QStringLiteral("新建项目")
                             << QStringLiteral("项目") << QStringLiteral("新建项目 >>") << "English"
                             << QStringLiteral("中文");
    // Each language is named in its own words, whichever is chosen.
    QTest::newRow("english") << "actionEnglish" << QByteArray("English") << "New Project"
                             << "Project" << "New Project >>" << "English" << QStringLiteral("中文");
}

void TestMainWindow::languageSwitch()
{
    QFETCH(QString, action);
    QFETCH(QByteArray, word);

    // From the other language to this one, then the same one again: both rewrite the file.
    QAction *other = child<QAction>(action == "actionChinese" ? "actionEnglish" : "actionChinese");
    // child takes a C string, so the fetched name is converted to Latin-1 bytes.
    QAction *chosen = child<QAction>(action.toLatin1().constData());
    other->trigger();
    for (int pass = 0; pass < 2; ++pass) {
        // Removing the file before each pass proves that this pass wrote it, including the repeat
        // choice.
        QFile::remove(QStringLiteral("./Language.ini"));
        chosen->trigger();
        QCOMPARE(language_File(), word);
        QVERIFY(chosen->isChecked());
        QVERIFY(!other->isChecked());
        QTEST(child<QAction>("actionNew_Project")->text(), "newProject");
        QTEST(child<QMenu>("menuProject")->title(), "projectMenu");
        QTEST(child<QPushButton>("new_Pro_Btn")->text(), "startButton");
        QTEST(child<QAction>("actionEnglish")->text(), "english");
        QTEST(child<QAction>("actionChinese")->text(), "chinese");
    }
    // A successful write raises no box.
    QVERIFY(presenter->shown.isEmpty());
}

void TestMainWindow::languageSwitchKeepsWhatTheWindowShows()
{
    // The clocks, the download file's time and the MIDI fields show the show and the link, in
    // every language: a switch and back leaves them as they were; the version's name follows.
    for (int index = 1; index <= 4; ++index)
        window->set_Lcd(index, QStringLiteral("00:0%1:02:03").arg(index));
    dot_Time = 1711101600;
    // Formatted in local time, the same way the label is set here, so the comparison does not
    // depend on the time zone.
    const QString madeAt =
        QDateTime::fromSecsSinceEpoch(1711101600).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    child<QLabel>("label_7")->setText(QStringLiteral("File Ver:") + madeAt);
    child<QLineEdit>("midi_state_lineEdit")->setText(QStringLiteral("Port 1"));
    child<QLineEdit>("midi_smpte_lineEdit")->setText(QStringLiteral("30"));
    const auto shown = [this] {
        QStringList texts;
        for (const char *label : {"label_cur", "label_len", "label_nex", "label_pos", "label_7"})
            texts << child<QLabel>(label)->text();
        for (const char *field : {"midi_state_lineEdit", "midi_smpte_lineEdit"})
            texts << child<QLineEdit>(field)->text();
        return texts;
    };
    const QStringList before = shown();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    choose_Language(window, "actionChinese");
    // Only the fifth entry, label_7, changes: its "File Ver:" prefix is translated while the time
    // after it stays.
    QStringList chinese = before;
    chinese[4] = QStringLiteral("文件版本：") + madeAt;
    QCOMPARE(shown(), chinese);
    QCOMPARE(child<QPushButton>("openMusicBtn")->text(), QStringLiteral("打开音乐"));
    choose_Language(window, "actionEnglish");
    QCOMPARE(shown(), before);
    QCOMPARE(child<QPushButton>("openMusicBtn")->text(), QStringLiteral("Open Music"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Velmora_Editor V2"));
}

void TestMainWindow::failedLanguageWriteIsReported()
{
    // A folder in the file's place cannot be replaced by a file, even for root.
    QFile::remove(QStringLiteral("./Language.ini"));
    // Creating a directory named like the file makes writing the language file fail.
    QVERIFY(QDir().mkdir(QStringLiteral("Language.ini")));
    child<QAction>("actionChinese")->trigger();
    // The directory is removed at once so later reads and tests see no directory there.
    QDir().rmdir(QStringLiteral("Language.ini"));

    // Exactly one critical box is raised, and the switch still takes effect, as the checked action
    // and translated text show.
    QCOMPARE(presenter->shown.size(), 1);
    QCOMPARE(presenter->shown.at(0).icon, QMessageBox::Critical);
    // The box is in the new language already; its source texts are the window's.
    QCOMPARE(presenter->shown.at(0).title, QStringLiteral("错误"));
    QCOMPARE(presenter->shown.at(0).text, QStringLiteral("语言设置保存失败"));
    QVERIFY(child<QAction>("actionChinese")->isChecked());
    QCOMPARE(child<QAction>("actionNew_Project")->text(), QStringLiteral("新建项目"));

    // The same failure in the other direction gives the English texts.
    presenter->shown.clear();
    QVERIFY(QDir().mkdir(QStringLiteral("Language.ini")));
    child<QAction>("actionEnglish")->trigger();
    QDir().rmdir(QStringLiteral("Language.ini"));
    QCOMPARE(presenter->shown.size(), 1);
    QCOMPARE(presenter->shown.at(0).title, QStringLiteral("critical"));
    QCOMPARE(presenter->shown.at(0).text, QStringLiteral("Language set save err"));
}

void TestMainWindow::setLcd_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("label");
    // Indices outside 1 to 4 must leave all four clocks at "00:00:00:00".
    QTest::newRow("0 ignored") << 0 << QString();
    QTest::newRow("1 current") << 1 << "label_cur";
    QTest::newRow("2 length") << 2 << "label_len";
    QTest::newRow("3 next") << 3 << "label_nex";
    QTest::newRow("4 cursor") << 4 << "label_pos";
    QTest::newRow("5 ignored") << 5 << QString();
}

void TestMainWindow::setLcd()
{
    QFETCH(int, index);
    QFETCH(QString, label);
    const QString text = QStringLiteral("01:02:03:04");
    window->set_Lcd(index, text);
    // Each clock must show the new text only if it is the row's label; an empty label in the
    // ignored rows matches none.
    for (const char *name : {"label_cur", "label_len", "label_nex", "label_pos"})
        QCOMPARE(child<QLabel>(name)->text(),
                 label == QLatin1String(name) ? text : QStringLiteral("00:00:00:00"));
}

void TestMainWindow::iconAndLabelStates()
{
    auto *musicButton = child<QPushButton>("downloadmusicBtn");
    // State 2 enables the music button and its menu action and sets the exact three-state sheet
    // checked below.
    window->set_Icon_State(2, true);
    QVERIFY(musicButton->isEnabled());
    QVERIFY(child<QAction>("actionDownload_Music")->isEnabled());
    QCOMPARE(musicButton->styleSheet(),
             QStringLiteral("QPushButton{border-image:url(:/icon/icon/13.png);}"
                            "QPushButton:hover{border-image:url(:/icon/icon/13.2.png);}"
                            "QPushButton:pressed{border-image:url(:/icon/icon/13.png);}"));
    window->set_Icon_State(3, true);
    QVERIFY(child<QPushButton>("downloaddotBtn")->isEnabled());
    QVERIFY(child<QAction>("actionDownload_Dot")->isEnabled());
    window->set_Icon_State(1, true);
    QVERIFY(child<QLabel>("server_info")->styleSheet().contains(":/icon/icon/6.png"));

    // Turning state 3 off disables both the dot button and its action again.
    window->set_Icon_State(3, false);
    QVERIFY(!child<QPushButton>("downloaddotBtn")->isEnabled());
    QVERIFY(!child<QAction>("actionDownload_Dot")->isEnabled());
    auto *next = child<QLabel>("label_nex");
    // With false the next clock must not carry the yellow sheet that true sets.
    window->set_Next_Lcd(false);
    // The warning colour; that it reads is shown where the preview sets it.
    QVERIFY(next->styleSheet() != QStringLiteral("QLabel{color: yellow;}"));
    window->set_Next_Lcd(true);
    QCOMPARE(next->styleSheet(), QStringLiteral("QLabel{color: yellow;}"));

    const QString before = musicButton->styleSheet();
    // State 4 must leave the music button's sheet exactly as it was.
    window->set_Icon_State(4, false);
    QCOMPARE(musicButton->styleSheet(), before);
}

void TestMainWindow::progressFormat()
{
    auto *bar = child<QProgressBar>("progressBar");
    // 250 of 1000 shows one decimal, "25.0%", with the bar's maximum and value set to the raw
    // numbers.
    window->set_Progress(250, 1000);
    QCOMPARE(bar->maximum(), 1000);
    QCOMPARE(bar->value(), 250);
    QCOMPARE(bar->format(), QStringLiteral("25.0%"));
    // A zero total still formats as "0.0%".
    window->set_Progress(0, 0);
    QCOMPARE(bar->format(), QStringLiteral("0.0%"));
}

void TestMainWindow::viewAndDeviceWindowMenus()
{
    // Table and graph views exclude each other: the table replaces the graph's vertical scroll
    // bar, and only the chosen action stays checked.
    child<QAction>("actionTable")->trigger();
    QVERIFY(!child<QWidget>("myTableWidget")->isHidden());
    QVERIFY(child<QScrollBar>("verticalScrollBar")->isHidden());
    QVERIFY(child<QAction>("actionTable")->isChecked());
    QVERIFY(!child<QAction>("actionGraph")->isChecked());

    child<QAction>("actionGraph")->trigger();
    QVERIFY(child<QWidget>("myTableWidget")->isHidden());
    QVERIFY(!child<QScrollBar>("verticalScrollBar")->isHidden());
    QVERIFY(child<QAction>("actionGraph")->isChecked());
    QVERIFY(!child<QAction>("actionTable")->isChecked());

    child<QAction>("actionManual")->trigger();
    QVERIFY(child<QAction>("actionManual")->isChecked());
    QVERIFY(!child<QAction>("actionAuto")->isChecked());
    // Choosing the checked entry again keeps it checked.
    child<QAction>("actionManual")->trigger();
    QVERIFY(child<QAction>("actionManual")->isChecked());
}

void TestMainWindow::smpteMenuChoosesTheRate()
{
    auto *smpte = child<QLineEdit>("midi_smpte_lineEdit");
    // "actiondf" gives "29.97"; the list ends with "25", the start rate, so the window is left as
    // it began.
    const QList<QPair<const char *, QString>> rates{
        {"actiondf", "29.97"}, {"action24", "24"}, {"action30", "30"}, {"action25", "25"}};
    for (const auto &rate : rates) {
        child<QAction>(rate.first)->trigger();
        QCOMPARE(smpte->text(), rate.second);
        // After each choice exactly one entry of the menu, the one triggered, is checked.
        for (QAction *action : child<QMenu>("menuSmpte")->actions())
            QCOMPARE(action->isChecked(), action == child<QAction>(rate.first));
    }
}

void TestMainWindow::clearProjectEmptiesPathsAndLabels()
{
    // Every value clear_Project resets is first set to something non-default.
    music_Path = QStringLiteral("/a/b.wav");
    krvl_Lib_Path = QStringLiteral("/a/dev_KORVAL.xml");
    user_Lib_Path = QStringLiteral("/a/dev_USER.xml");
    pyro_Lib_Path = QStringLiteral("/a/pyro_KORVAL.xlsx");
    window->set_Lcd(1, QStringLiteral("00:00:01:00"));
    window->set_Lcd(2, QStringLiteral("00:03:00:00"));
    child<QLabel>("label_7")->setText(QStringLiteral("2024-03-22 10:00"));
    music_Offset = 65250;
    music_Boots = 7;
    dot_Time = 1711101600;

    window->clear_Project();
    QCOMPARE(music_Offset.load(), qint64(0));
    // Boots resets to 1 rather than 0.
    QCOMPARE(music_Boots.load(), qint64(1));
    QCOMPARE(dot_Time.load(), qint64(0));
    QVERIFY(music_Path.isEmpty());
    QVERIFY(krvl_Lib_Path.isEmpty());
    QVERIFY(user_Lib_Path.isEmpty());
    QVERIFY(pyro_Lib_Path.isEmpty());
    QCOMPARE(child<QLabel>("label_cur")->text(), QStringLiteral("00:00:00:00"));
    QCOMPARE(child<QLabel>("label_len")->text(), QStringLiteral("00:00:00:00"));
    QVERIFY(child<QLabel>("label_7")->text().isEmpty());
}

void TestMainWindow::createDownloadFileReachesTheBuilder()
{
    // A project in the working directory with no cues; building the download file must stop with
    // one critical "Cue Empty" box.
    project_Dir = QDir::currentPath() + QStringLiteral("/show.pro");
    window->set_Window(0);
    child<QAction>("actionCreate_Dot")->trigger();
    QCOMPARE(presenter->shown.size(), 1);
    QCOMPARE(presenter->shown.at(0).title, QStringLiteral("critical"));
    QCOMPARE(presenter->shown.at(0).text, QStringLiteral("Cue Empty"));
}

void TestMainWindow::fileDialogFollowsTheLanguage_data()
{
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QLocale>("locale");
    // The English row expects the system locale's formatting and the Chinese row China's Chinese
    // locale, for both the dialog title and its size and date columns.
    QTest::newRow("English") << QByteArray("actionEnglish") << "Open_File" << QLocale::system();
    QTest::newRow("Chinese") << QByteArray("actionChinese") << "打开文件" << QLocale(QLocale::Chinese, QLocale::China);
}

void TestMainWindow::fileDialogFollowsTheLanguage()
{
    QFETCH(QByteArray, language);
    QFETCH(QString, title);
    QFETCH(QLocale, locale);
    QTemporaryDir folder;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The project is created in the temporary folder through the start page's button, so its
    // download folder can receive the music.
    new_Project_Through(window, folder.path(), [this] { QTest::mouseClick(child<QPushButton>("new_Pro_Btn"), Qt::LeftButton); });
    const QString music = folder.filePath(QStringLiteral("download/song.wav"));
    // 800 zero bytes of samples under the default WavSpec give a small file with a known size.
    QVERIFY(write_Wav(music, WavSpec(), QByteArray(800, '\0')));
    choose_Language(window, language.constData());

    // Open Music brings up the real file dialog, which lists the music with its size and date.
    QString size;
    QString date;
    QString shown_Title;
    // The first function looks for the file dialog as the active modal widget; the second inspects
    // it and closes it.
    when_Up([] { return qobject_cast<QFileDialog *>(QApplication::activeModalWidget()); },
            [&](QWidget *dialog) {
                shown_Title = dialog->windowTitle();
                auto *files = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
                // Finds the row named song.wav under the view's root and returns that row's cell
                // in the given column, or an invalid index while it is absent; column 1 holds the
                // size and column 3 the date.
                const auto cell = [files](int column) {
                    const QModelIndex root = files->rootIndex();
                    for (int at = 0; at < files->model()->rowCount(root); ++at)
                        if (files->model()->index(at, 0, root).data().toString() == QLatin1String("song.wav"))
                            return files->model()->index(at, column, root);
                    return QModelIndex();
                };
                // The listing may be filled after the dialog appears, so the row is polled for.
                QTRY_VERIFY(cell(0).isValid());
                size = cell(1).data().toString();
                date = cell(3).data().toString();
                // Escape closes the dialog so the click that opened it can return.
                QTest::keyClick(dialog, Qt::Key_Escape);
            });
    QTest::mouseClick(child<QPushButton>("openMusicBtn"), Qt::LeftButton);
    // The date is set only inside the dialog handler, so waiting for it ensures that the handler
    // ran.
    QTRY_VERIFY(!date.isEmpty());
    QCOMPARE(shown_Title, title);
    QCOMPARE(size, locale.formattedDataSize(QFileInfo(music).size()));
    QCOMPARE(date, locale.toString(QFileInfo(music).lastModified(), QLocale::ShortFormat));
}

void TestMainWindow::aboutBox()
{
    child<QAction>("actionAbout")->trigger();
    QCOMPARE(presenter->shown.size(), 1);
    const RecordingPresenter::Shown &box = presenter->shown.at(0);
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.title, QStringLiteral("about"));
    // The version, then the keys and their functions in the two columns of a table, however the
    // box wraps them: a row a key, four rows left empty between the groups.
    QTextDocument shown;
    // The box text is HTML; parsing it lets the test read the version line and the table however
    // the box wraps them.
    shown.setHtml(box.text);
    QVERIFY2(shown.toPlainText().startsWith(QStringLiteral("version:V2.240322\n")), qPrintable(shown.toPlainText()));
    QTextTable *table = nullptr;
    // Keeps the first child frame that is a table and ignores any later ones.
    for (QTextFrame *frame : shown.rootFrame()->childFrames())
        table = table ? table : qobject_cast<QTextTable *>(frame);
    QVERIFY(table);
    QCOMPARE(table->columns(), 2);
    // 21 rows: a header row, the key rows, and empty rows between the groups, such as row 10.
    QCOMPARE(table->rows(), 21);
    const auto row = [table](int at) {
        return QStringList{table->cellAt(at, 0).firstCursorPosition().block().text(),
                           table->cellAt(at, 1).firstCursorPosition().block().text()};
    };
    QCOMPARE(row(0), (QStringList{"Shortcut Key:", "Function"}));
    QCOMPARE(row(1), (QStringList{"Enter:", "Add the device in Lib File to Scene device"}));
    QCOMPARE(row(10), (QStringList{"", ""}));
    QCOMPARE(row(11), (QStringList{"Ctrl +shift +V:", "Paste the copied Cue at previous position (can be pasted across projects)"}));
    QCOMPARE(row(20), (QStringList{"Ctrl + Y:", "Redo the create, copy, move, delete and modify"}));
}

void TestMainWindow::projectDialogTexts()
{
    // The project dialog is a child of the window; its fixed size and the three Ok and three
    // Cancel buttons are checked by their object names as they stand.
    auto *project = window->findChild<Project *>();
    QVERIFY(project);
    QCOMPARE(project->size(), QSize(260, 130));
    for (const char *ok : {"createokBtn", "saveokBtn", "addOkBtn"})
        QCOMPARE(project->findChild<QPushButton *>(QLatin1String(ok))->text(), QStringLiteral("Ok"));
    for (const char *cancel : {"createcancelBtn", "savecancelBtn", "addCacelBtn"})
        QCOMPARE(project->findChild<QPushButton *>(QLatin1String(cancel))->text(), QStringLiteral("Cancel"));

    // The start page's "New Project >>" runs the project dialog's New Project road.
    FakeFilePicker picker;
    child<QPushButton>("new_Pro_Btn")->click();
    // The start button must ask the picker exactly once, with the caption "New_Project".
    QCOMPARE(picker.requests.size(), 1);
    QCOMPARE(picker.requests.first().caption, QStringLiteral("New_Project"));
}

void TestMainWindow::projectRoadThroughTheWindow()
{
    QTemporaryDir folder;
    FakeFilePicker picker;
    // The picker answers with the temporary folder and the dialog runner types "show" and presses
    // create, so the path must end up as folder/show.pro.
    picker.answer = folder.path();
    auto *project = window->findChild<Project *>();
    project->set_Dialog_Runner([](Project *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("show"));
        dialog->findChild<QPushButton *>(QStringLiteral("createokBtn"))->click();
    });
    // A non-zero offset shows that creating a project resets it to 0.
    music_Offset = 4000;
    child<QPushButton>("new_Pro_Btn")->click();
    const QString path = folder.filePath(QStringLiteral("show.pro"));
    QCOMPARE(project_Dir, path);
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 0);
    QCOMPARE(window->windowTitle(), path + QStringLiteral(" - Velmora_Editor V2"));
    QCOMPARE(music_Offset.load(), qint64(0));

    // A note drawn on the timeline, saved, and the project opened again.
    auto *addCue = window->findChild<AddCue *>();
    // A note of type 3 at timecode 1500, played once, inserted through the signal that bypasses
    // undo.
    auto *note = new Cuedata_t;
    note->type = 3;
    note->timecode = 1500;
    note->times = 1;
    QVector<Cuedata_t *> cues{note};
    emit addCue->cue_Insert_Noundo_Sig(cues);
    child<QAction>("actionSave_Project")->trigger();
    QVERIFY(QFileInfo(path).isFile());
    QCOMPARE(child<QListWidget>("listWidget")->count(), 0);  // filled at the next start

    // Reopening the saved path must raise no box and load the single note with its timecode.
    picker.answer = path;
    child<QAction>("actionOpen_Project")->trigger();
    QVERIFY(presenter->shown.isEmpty());
    QCOMPARE(addCue->cue_List.size(), 1);
    QCOMPARE(addCue->cue_List.first()->timecode, 1500);
    // Opening the project again dropped the note from the show; the undo step that took it out
    // freed it with the cleared history.
}

void TestMainWindow::closeFromStartPageNeverAsks()
{
    window->show();
    // From the start page closing is accepted without a question box.
    QVERIFY(window->close());
    QVERIFY(presenter->shown.isEmpty());
}

void TestMainWindow::closeFromEditingPage_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("projectFile");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    // Answers are the button index, 0 save, 1 don't save, 2 cancel, with -1 for a box closed
    // without a choice; the second row puts the file in a folder that does not exist, so the save
    // fails.
    QTest::newRow("save exit") << 0 << "show.pro" << true << true;
    QTest::newRow("save exit, save fails") << 0 << "missing/show.pro" << false << false;
    QTest::newRow("don't save exit") << 1 << "show.pro" << true << false;
    QTest::newRow("cancel") << 2 << "show.pro" << false << false;
    QTest::newRow("box closed") << -1 << "show.pro" << false << false;
}

void TestMainWindow::closeFromEditingPage()
{
    QFETCH(int, answer);
    QFETCH(QString, projectFile);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    QTemporaryDir folder;
    // The file does not exist beforehand, so its presence afterwards shows that closing saved it.
    project_Dir = folder.filePath(projectFile);
    window->set_Window(0);
    window->show();
    // The queued answer is what the presenter returns for the save question.
    presenter->answers << answer;

    // close returns whether the window accepted closing, which must match the row and the window's
    // visibility.
    QCOMPARE(window->close(), closes);
    QCOMPARE(window->isVisible(), !closes);
    QCOMPARE(QFileInfo(project_Dir).isFile(), saved);
    // A failed save is shown after the question, and the window stays.
    const bool saveFailed = answer == 0 && !saved;
    QCOMPARE(presenter->shown.size(), saveFailed ? 2 : 1);
    if (saveFailed)
        QCOMPARE(presenter->shown.at(1).icon, QMessageBox::Critical);
    const RecordingPresenter::Shown &box = presenter->shown.at(0);
    QCOMPARE(box.title, QStringLiteral("Save"));
    QCOMPARE(box.text, QStringLiteral("Save project?"));
    QCOMPARE(box.buttons, (QStringList{"Save exit", "Don't save exit", "Cancel"}));
}

void TestMainWindow::closingStopsWorkerThreads()
{
    // A worker thread of the window still running at exit must be stopped, not destroyed
    // while running (which aborts the program).
    auto *worker = new QThread(window);
    worker->start();
    QVERIFY(worker->isRunning());
    // The guarded pointer turns null once the thread object is destroyed, proving that it went
    // with the window.
    QPointer<QThread> watch(worker);
    window->show();
    QVERIFY(window->close());
    delete window;
    window = nullptr;
    QVERIFY(watch.isNull());
}

namespace {

/** Whether the processor tells which parts of its register state are in use (XGETBV with ECX 1). */
bool tells_State_In_Use()
{
#if defined(__x86_64__) && defined(__GNUC__)
    // The system must have turned the state saving on (OSXSAVE) for XGETBV to be allowed.
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // Leaf 1 reports in ECX whether the system enabled state saving; without it XGETBV is not
    // allowed.
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || !(ecx & bit_OSXSAVE))
        return false;
    // Leaf 0xD, subleaf 1, reports in EAX bit 2 support for XGETBV with ECX 1.
    return __get_cpuid_count(0xd, 1, &eax, &ebx, &ecx, &edx) && (eax & (1u << 2));
#else
    return false;
#endif
}

/** Whether the upper halves of the wide vector registers are in use. */
bool upper_Halves_In_Use()
{
#if defined(__x86_64__) && defined(__GNUC__)
    unsigned low = 0, high = 0;
    // XGETBV with ECX 1 returns the in-use bits in EDX:EAX; only bit 2 of the low half is read. It
    // must be called only after tells_State_In_Use returned true.
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    return low & (1u << 2);
#else
    return false;
#endif
}

/** Notes whether the halves were in use when a user event reached it. */
class HalvesProbe : public QObject
{
public:
    // Starts true, so a probe that never received the user event fails the check.
    bool in_Use = true;
    bool event(QEvent *event) override
    {
        // Every other event goes to the base class unchanged.
        if (event->type() != QEvent::User)
            return QObject::event(event);
        // Records the state at the moment the handler runs, then reports the event as handled.
        in_Use = upper_Halves_In_Use();
        return true;
    }
};

} // namespace

void TestMainWindow::eventsAreHandledWithTheVectorHalvesClear()
{
    // Without support for the query the test cannot tell anything, so it is skipped.
    if (!tells_State_In_Use())
        QSKIP("this processor does not tell whether its vector halves are in use");
    HalvesProbe probe;
    // An 800 by 600 premultiplied ARGB layer is large enough for the fill to take the wide vector
    // path where one exists.
    QImage layer(800, 600, QImage::Format_ARGB32_Premultiplied);
    // Twice each: the first calls of a program go through its loader, which saves and restores
    // the registers' state.
    for (int event_Sent = 0; event_Sent < 2; ++event_Sent) {
        // A plot's layer filled as the plot fills it: Qt's AVX2 fill, where it has one, leaves
        // the halves in use.
        layer.fill(Qt::transparent);
        layer.fill(Qt::transparent);
        // If the fill leaves the halves clear, the check below would prove nothing, so the test is
        // skipped.
        if (!upper_Halves_In_Use())
            QSKIP("Qt's fill leaves the vector halves clear on this processor");
        QEvent event(QEvent::User);
        // sendEvent delivers synchronously, so the probe reads the state on the delivery path
        // right after the fill; the test expects the halves to be clear by the time the handler
        // runs.
        QCoreApplication::sendEvent(&probe, &event);
        QVERIFY(!probe.in_Use);
    }
}

// The test class is declared in this source with Q_OBJECT, so its moc output is included after the
// main function for the slots to be registered.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
