// Every page of the controller, opened by its tiles and buttons with touches on the 1280 x 800
// window, in English and in Chinese, read as data: every text fits its widget in the font it is
// drawn with, every button shows a text, a picture or its colour, and every widget shown lies
// inside the screen and inside its parent.

#include "panellinks.h"
#include "screencheck.h"
#include "shownpicture.h"
#include "pictureeditortouch.h"
#include "waitfor.h"
#include "windowfixture.h"

#include "link/gpio.h"
#include "link/panel_keys.h"
#include "show/manual_fire_rows.h"

#include "input/softkeyboardcontext.h"

#include "input/keypad.h"
#include "input/softkeyboard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QTableWidget>
#include <QToolButton>
#include <QTranslator>
#include <QTreeWidget>
#include <QXmlStreamReader>

#include <functional>

namespace {

/** The on-screen panel shown, or none. */
QWidget *shown_panel()
{
    for (QWidget *panel : QList<QWidget *>{ic->keyboard, ic->numeric_panel, ic->hex_panel, ic->direction_panel})
        if (panel->isVisible())
            return panel;
    return nullptr;
}

QRect on_screen(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

/** Saves the screen as the operator sees it, the window with the panels and dialogs over it, as
 *  name.png in SCREENSHOT_DIR when that is set. */
void save_screen(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QPixmap screen = window->grab();
    QPainter painter(&screen);
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top != window && top->isVisible())
            painter.drawPixmap(top->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0)), top->grab());
    }
    painter.end();
    screen.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

/** The source texts of context in the catalogue file path. */
QStringList catalogue_sources(const QString &path, const QString &context)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList sources;
    QXmlStreamReader catalogue(&file);
    bool inContext = false;
    while (catalogue.readNextStartElement() || !catalogue.atEnd()) {
        if (!catalogue.isStartElement())
            continue;
        if (catalogue.name() == QLatin1String("name"))
            inContext = catalogue.readElementText() == context;
        else if (catalogue.name() == QLatin1String("source") && inContext)
            sources << catalogue.readElementText();
    }
    return sources;
}

/** The widest entry, in font, a manual fire scene's left-out rows can show: a range of long row
 *  numbers with the widest reason. */
QString widest_left_out_entry(const QFont &font)
{
    QString reason;
    for (const QString &refusal : {manual_address_refusal(), manual_point_refusal(), manual_pattern_refusal(),
                                   manual_interval_refusal(),
                                   QCoreApplication::translate("MainWindow", "Failed,Max row is %1").arg(MANUAL_FIRE_ROWS_MAX)}) {
        if (screen::text_width(font, refusal) > screen::text_width(font, reason))
            reason = refusal;
    }
    return QStringLiteral("99998-99999 (%1)").arg(reason);
}

/** The name, maker and channel count of the first device type of the library file at path, as
 *  its XML holds them. */
QStringList first_device_type(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (xml.isStartElement() && xml.name() == QLatin1String("Product")) {
            const QXmlStreamAttributes type = xml.attributes();
            return {type.value(QLatin1String("productName")).toString(), type.value(QLatin1String("manufactor")).toString(),
                    type.value(QLatin1String("channelNum")).toString()};
        }
    }
    return {};
}

/** Lists faults, and fails when there are any. */
void expectNone(const QStringList &faults)
{
    for (const QString &fault : faults)
        QWARN(qPrintable(fault));
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(faults.size())));
}

} // namespace

class TestReadableScreens : public QObject
{
    Q_OBJECT
    WindowFixture f;

    /** The window shown at the screen's corner on a root like the sample's, in language; what
     *  beforeTheWindow puts in the root is there when the window starts. */
    void start(const QString &language, const std::function<void()> &beforeTheWindow = {});
    /** A touch at point at of widget through its window, as the touch screen gives it. */
    void touch(QWidget *widget, const QPoint &at) const;
    void touch(QWidget *widget) const { touch(widget, widget ? widget->rect().center() : QPoint()); }
    void touch(const char *name) const { touch(f.widget(name)); }
    void touchItem(QTreeWidget *tree, QTreeWidgetItem *item) const;
    /** The window started in language, on the Super DMX page's user library. */
    QTreeWidget *openUserLibrary(const QString &language);
    void touchCell(const char *table, int row, int column) const;
    /** The faults of the page shown; also saved as a picture when SCREENSHOT_DIR is set. */
    QStringList pageFaults(const QString &shot) const;
    /** Adds the faults of the page shown to faults, each with the page's name. */
    void look(const QString &name, QStringList &faults) const;
    /** Main loop passes while the panel simulator reads the program's DMX frames. */
    void run(int passes);
    /** The language that the window is not in. */
    QString otherLanguage() const
    {
        return language == QLatin1String("English") ? QStringLiteral("Chinese") : QStringLiteral("English");
    }
    /** From the home page, chooses the other language on the Settings page's list by touch and
     *  comes back; shot names the picture of the list. */
    void switchLanguageByTouch(const QString &shot);
    /** As switchLanguageByTouch, to language to. */
    void switchLanguageByTouch(const QString &shot, const QString &to);
    /** The page's state texts, read by shownTexts, in the window's language at the page's first
     *  visit and, after a switch by touch, in the other: words holds them in each. */
    void stateFollowsTheLanguage(const char *page, const std::function<QStringList()> &shownTexts,
                                 const QHash<QString, QStringList> &words);
    /** Touches the keys of the shown keypad named by characters ('b' back, 'e' Enter). */
    void touchKeypad(QWidget *keypad, const QString &characters) const;
    /** The text Qt's own catalogue gives source in context, as the language of the window reads. */
    QString qtText(const char *english, const char *chinese) const
    {
        return language == QLatin1String("Chinese") ? QString::fromUtf8(chinese) : QString::fromLatin1(english);
    }

    QString language;   ///< of the window shown
    std::unique_ptr<PanelSimulator> panel;

private slots:
    void initTestCase();
    void cleanupTestCase() { f.cleanupTestCase(); }
    void cleanup();

    void everyPage_data();
    void everyPage();
    void pagesAtWork_data() { everyPage_data(); }
    void pagesAtWork();
    void statusTexts_data() { everyPage_data(); }
    void statusTexts();
    void panelsBesideTheirFields_data() { everyPage_data(); }
    void panelsBesideTheirFields();
    void folderDialogByTouch_data() { everyPage_data(); }
    void folderDialogByTouch();
    void clockSetByTouch_data() { everyPage_data(); }
    void clockSetByTouch();
    void clockRefusesWhatCannotBe_data() { everyPage_data(); }
    void clockRefusesWhatCannotBe();
    void libraryEditorAfterALanguageSwitch_data() { everyPage_data(); }
    void libraryEditorAfterALanguageSwitch();
    void deletedDeviceTypeLeavesNoFields_data() { everyPage_data(); }
    void deletedDeviceTypeLeavesNoFields();
    void libraryButtonsActOnTheTypeShown_data() { everyPage_data(); }
    void libraryButtonsActOnTheTypeShown();
    void qtDialogsInTheLanguage_data() { everyPage_data(); }
    void qtDialogsInTheLanguage();
    void questionWaitsOverThePage_data() { everyPage_data(); }
    void questionWaitsOverThePage();
    void manualFireStatesFollowTheLanguage_data() { everyPage_data(); }
    void manualFireStatesFollowTheLanguage();
    void autoFireStateFollowsTheLanguage_data() { everyPage_data(); }
    void autoFireStateFollowsTheLanguage();
    void autoFireLineAfterAShow();
    void autoFireAfterTheLastShowIsDeleted_data() { everyPage_data(); }
    void autoFireAfterTheLastShowIsDeleted();
    void autoFireLineWordsApart_data() { everyPage_data(); }
    void autoFireLineWordsApart();
    void picturesComeToTheirPlaces_data() { everyPage_data(); }
    void picturesComeToTheirPlaces();
};

void TestReadableScreens::initTestCase()
{
    f.initTestCase();
    use_board_font();
    if (!ic)
        ic = new SoftKeyBoardContext;
    QApplication::installTranslator(&translator);
}

void TestReadableScreens::cleanup()
{
    f.cleanup();
    if (panel) {
        detach_panel();
        panel.reset();
    }
}

void TestReadableScreens::start(const QString &language, const std::function<void()> &beforeTheWindow)
{
    this->language = language;
    f.makeRoot();
    const QString sample = QStringLiteral(SOURCE_ROOT "/tools/sample_root/");
    for (const char *name : {"config", "config_color", "sys_dev0.lib", "sys_cue0.lib", "language_list"})
        QVERIFY(QFile::copy(sample + name, f.path(name)));
    QVERIFY(QFile::copy(QStringLiteral(CATALOGUE_DIR "/") + language + ".qm", f.path(language + ".qm")));
    QVERIFY(f.write("language", language.toUtf8()));
    QVERIFY(QDir().mkpath(f.path(QStringLiteral("mnt/usb"))));
    // The stick also holds a show whose name is longer than its list's rows.
    for (const char *extension : {".dot2", ".csv"}) {
        const QString demo = QStringLiteral(FIXTURES_DIR "/shows/demo") + extension;
        QVERIFY(QFile::copy(demo, f.path(QStringLiteral("autofire/demo") + extension)));
        QVERIFY(QFile::copy(demo, f.path(QStringLiteral("mnt/usb/demo") + extension)));
        QVERIFY(QFile::copy(demo, f.path(QStringLiteral("mnt/usb/New_Years_Eve_finale_over_the_harbour_with_the_second_barge") + extension)));
    }
    const QString list = f.path(QStringLiteral("autofire/readfilename"));
    QVERIFY(QFile::copy(sample + "autofire/readfilename", list));
    QFile::setPermissions(list, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(f.write("manualfire/manual_fire_scene0.xml",
                    "<Root><ID describe=\"Front row\" key_time=\"3723456\" addr_start=\"01\" addr_end=\"02\" point_start=\"0\" "
                    "point_end=\"0F\" dir=\"1\" interval_time=\"100\" group_up=\"false\"/></Root>"));
    if (beforeTheWindow)
        beforeTheWindow();
    f.startWindow();
    qApp->installEventFilter(f.window.get());
    f.window->setGeometry(0, 0, 1280, 800);
    f.window->show();
    ic->set_screen(f.window.get());
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
}

void TestReadableScreens::touch(QWidget *widget, const QPoint &at) const
{
    QVERIFY(widget);
    QWidget *top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, at));
    // What the touch set going (an activation, the focus that follows it) happens before the next.
    QCoreApplication::processEvents();
}

void TestReadableScreens::touchItem(QTreeWidget *tree, QTreeWidgetItem *item) const
{
    QVERIFY(item);
    touch(tree->viewport(), tree->visualItemRect(item).center());
}

QTreeWidget *TestReadableScreens::openUserLibrary(const QString &language)
{
    start(language);
    touch("pushButton_main_superdmx");
    settle_side_jobs();   // the scene, read beside the loop
    touch("pushButton_add_device");
    touch("pushButton_lib_user");
    return f.widget<QTreeWidget>("treeWidget_lib");
}

void TestReadableScreens::touchCell(const char *table, int row, int column) const
{
    auto *cells = f.widget<QTableWidget>(table);
    touch(cells->viewport(), cells->visualRect(cells->model()->index(row, column)).center());
}

void TestReadableScreens::touchKeypad(QWidget *keypad, const QString &characters) const
{
    QVERIFY(keypad && keypad->isVisible());
    for (const QChar character : characters) {
        QAbstractButton *key = nullptr;
        for (QAbstractButton *candidate : keypad->findChildren<QAbstractButton *>())
            if (candidate->property("buttonValue").toChar() == character)
                key = candidate;
        QVERIFY2(key, qPrintable(QStringLiteral("no key %1").arg(character)));
        touch(key);
    }
}

void TestReadableScreens::run(int passes)
{
    f.board.run_passes(*f.window, passes, [this] {
        if (panel)
            panel->readDmxLink();
    });
}

QStringList TestReadableScreens::pageFaults(const QString &shot) const
{
    save_screen(f.window.get(), shot);
    // The sample theme's colours, which the settings page's colour buttons show.
    static const QHash<QString, QColor> colourButtons{
        {QStringLiteral("pushButton_setup_characters_color"), QColor(255, 255, 255)},
        {QStringLiteral("pushButton_setup_background_color_button"), QColor(62, 96, 130)},
        {QStringLiteral("pushButton_setup_border_color"), QColor(140, 180, 220)},
        {QStringLiteral("pushButton_setup_background_color_label"), QColor(120, 120, 120)}};
    // The home page's blank corner: four quick touches there show the screensaver.
    return screen_faults(f.window.get(), colourButtons, {QStringLiteral("pushButton_nc4")});
}

void TestReadableScreens::look(const QString &name, QStringList &faults) const
{
    for (const QString &fault : pageFaults(language + QLatin1Char('_') + name))
        faults << name + QStringLiteral(": ") + fault;
}

void TestReadableScreens::everyPage_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "English";
    QTest::newRow("Chinese") << "Chinese";
}

void TestReadableScreens::everyPage()
{
    QFETCH(QString, language);
    start(language);
    // A window manager's title bar names the program.
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Tessaron2"));
    QStringList faults;
    // Each road: the touches from the home page, and the page it shows.
    const struct Road
    {
        const char *name;
        QList<const char *> touches;
    } roads[] = {
        {"home", {}},
        {"superdmx", {"pushButton_main_superdmx"}},
        {"superdmx_values", {"pushButton_main_superdmx", "pushButton_cue_setting_to_value"}},
        {"superdmx_overview", {"pushButton_main_superdmx", "pushButton_more"}},
        {"library_editor", {"pushButton_main_superdmx", "pushButton_add_device"}},
        {"simpledmx", {"pushButton_main_simpledmx"}},
        {"manualfire", {"pushButton_main_manualfire"}},
        {"autofire", {"pushButton_main_autofire"}},
        {"checkslave", {"pushButton_main_checkslave"}},
        {"noiseinfo", {"pushButton_main_noiseinfo"}},
        {"file", {"pushButton_main_file"}},
        {"settings", {"pushButton_main_settings"}},
        {"network", {"pushButton_main_settings", "pushButton_setup_wireless_setting"}},
    };
    for (const Road &road : roads) {
        while (f.page() != int(MainWindow::PageHome))
            touch("pushButton_back");
        for (const char *name : road.touches)
            touch(name);
        f.run(10);
        look(QLatin1String(road.name), faults);
    }
    // Pages with something on them: the show chosen, a device type and its effect, the stick.
    touch("pushButton_back");
    touch("pushButton_main_autofire");
    auto *shows = f.widget<QTreeWidget>("treeWidget_autofire_list");
    touchItem(shows, shows->topLevelItem(0));
    QVERIFY(f.wait_for_load());
    look(QStringLiteral("autofire_show"), faults);
    touch("pushButton_back");
    touch("pushButton_main_superdmx");
    settle_side_jobs();   // the scene, read beside the loop
    touch("pushButton_add_device");
    auto *library = f.widget<QTreeWidget>("treeWidget_lib");
    touchItem(library, library->topLevelItem(0));
    library->expandItem(library->topLevelItem(0));
    touchItem(library, library->topLevelItem(0)->child(0));
    look(QStringLiteral("library_editor_effect"), faults);
    while (f.page() != int(MainWindow::PageHome))
        touch("pushButton_back");
    touch("pushButton_main_file");
    QVERIFY(f.runSecondsUntil([] { return have_usb_disk; }));
    look(QStringLiteral("file_stick"), faults);
    // Usb_out: the stick may be pulled, and nothing of it stays on the page.
    touch("pushButton_auto_usb_out");
    QVERIFY(f.board.run_passes_while(*f.window, [this] { return f.window->usb_command_under_way(); }));
    look(QStringLiteral("file_stick_out"), faults);

    // The super DMX page's dialogs and the cue-key picture editor in both its modes.
    auto lookAt = [&](QWidget *dialog, const QString &name) {
        QVERIFY2(dialog, qPrintable(name));
        save_screen(f.window.get(), language + QLatin1Char('_') + name);
        if (!on_screen(f.window.get()).contains(on_screen(dialog)))
            faults << name + QStringLiteral(": leaves the screen");
        for (const QString &fault : screen_faults(dialog))
            faults << name + QStringLiteral(": ") + fault;
    };
    touch("pushButton_back");
    touch("pushButton_main_superdmx");
    settle_side_jobs();   // the scene, read beside the loop
    for (const char *opener : {"pushButton_disable", "pushButton_dev_ready"}) {
        touch(opener);
        QWidget *dialog = QApplication::activeModalWidget();
        lookAt(dialog, QLatin1String(opener));
        touch(dialog->findChild<QPushButton *>());
    }
    // The custom-effect dialog of the first cue, chosen in the grid; the page with the cue and
    // its device shown chosen.
    touchCell("tableWidget_super_cue", 0, 0);
    look(QStringLiteral("superdmx_cue_chosen"), faults);
    touch("pushButton_custom");
    QWidget *custom = QApplication::activeModalWidget();
    QVERIFY(custom);
    lookAt(custom, QStringLiteral("custom_effect"));
    touch(custom->findChild<QPushButton *>("pushButton"));
    QWidget *editor = long_touch(f.window.get(), f.widget("pushButton_key1"));
    QVERIFY(editor);
    lookAt(editor, QStringLiteral("picture_editor"));
    touch(editor->findChild<QWidget *>("pushButton_character"));
    lookAt(editor, QStringLiteral("picture_editor_characters"));
    touch(editor->findChild<QWidget *>("pushButton_close"));

    // The analyser: five taps on the noise page's title.
    touch("pushButton_back");
    touch("pushButton_main_noiseinfo");
    for (int tap = 0; tap < 5; ++tap)
        touch("label_noise_title");
    QCOMPARE(f.page(), int(MainWindow::PageAnalyser));
    look(QStringLiteral("analyser"), faults);
    expectNone(faults);
}

// The pages while they work, with PYRO ARM on from the panel: the check page scanning the sample
// show's modules and with their results, one weak and heard on one band only; the analyser listing
// packets, a burst of fire commands in one pass among them.
void TestReadableScreens::pagesAtWork()
{
    QFETCH(QString, language);
    start(language);
    QStringList faults;
    touch("pushButton_main_autofire");
    auto *shows = f.widget<QTreeWidget>("treeWidget_autofire_list");
    touchItem(shows, shows->topLevelItem(0));
    QVERIFY(f.wait_for_load());
    touch("pushButton_back");
    touch("pushButton_main_checkslave");
    QCOMPARE(f.page(), int(MainWindow::PageCheckSlave));

    // The show fires on modules 0 and 2.
    Air &air = f.board.board->air();
    air.addModule(0x00, custom_id).setRadioChannel(rf22_channel);
    FiringModule &weak = air.addModule(0x02, custom_id, FiringModule::Band868);
    weak.setRadioChannel(rf22_channel);
    weak.setBattery(20);
    weak.setReadyChannels(0);
    panel = std::make_unique<PanelSimulator>();
    QVERIFY(attach_panel(*panel));
    QVERIFY(send_panel_keys(*panel, kKeyPyroArm));
    run(1);
    QVERIFY(pyroarm_key_flag);
    touch("pushButton_check_scan");
    QVERIFY(check_scan);
    auto *results = f.widget<QTableWidget>("tableWidget_check_scan");
    for (int pass = 0; pass < 1000 && results->rowCount() < 2; ++pass)
        run(1);
    QVERIFY(check_scan);
    look(QStringLiteral("checkslave_scanning"), faults);
    for (int pass = 0; pass < 1000 && check_scan; ++pass)
        run(1);
    QVERIFY(!check_scan);
    QCOMPARE(results->rowCount(), 2);
    look(QStringLiteral("checkslave_scanned"), faults);
    QVERIFY(send_panel_keys(*panel, 0));
    run(1);

    touch("pushButton_back");
    touch("pushButton_main_noiseinfo");
    for (int tap = 0; tap < 5; ++tap)
        touch("label_noise_title");
    QCOMPARE(f.page(), int(MainWindow::PageAnalyser));
    touch("pushButton_wireless_analyzer_start");
    // The capture listens once the low band's radio keeps what it hears in its FIFO.
    Si4432Model &radio = f.board.board->radio1();
    QVERIFY(QTest::qWaitFor([&] {
        const PortCBusHold bus;
        return radio.state() == Si4432Model::State::Receiving && (radio.peek(0x08) & 0x10);
    }));
    auto *packets = f.widget<QTableWidget>("tableWidget_wireless_analyzer");
    // Each burst in a pass of its own: module 0's checks, then a cue firing sixteen modules at once.
    const QList<QList<QByteArray>> bursts{
        {bytes({0x11, 0x00, 0x00})},
        {bytes({0x07, 0x00, 0x00})},
        [] {
            QList<QByteArray> fires;
            for (int module = 0; module < 16; ++module)
                fires << bytes({0x04, module, 0x08});
            return fires;
        }(),
    };
    for (const QList<QByteArray> &burst : bursts) {
        const int rows = packets->rowCount();
        for (const QByteArray &packet : burst)
            QVERIFY(f.board.putOnAirTaken(433, packet, custom_id));
        for (int pass = 0; pass < 100 && packets->rowCount() == rows; ++pass) {
            run(1);
            QThread::msleep(1);
        }
        QCOMPARE(packets->rowCount(), rows + 1);
    }
    look(QStringLiteral("analyser_packets"), faults);
    touch("pushButton_wireless_analyzer_start");
    touch("pushButton_back");
    expectNone(faults);
}

// Every text of the window's catalogue fits the status line on its two lines, in the language
// shown, with the longest values the program puts into it, in the line's font as it stands after
// a red refusal has given the line its colours.
void TestReadableScreens::statusTexts()
{
    QFETCH(QString, language);
    start(language);
    auto *status = f.widget<QLabel>("label_info");
    const QFont first = status->font();
    touch("pushButton_main_superdmx");
    settle_side_jobs();   // the scene, read beside the loop
    touch("pushButton_duration_add");
    QCOMPARE(status->text(), QCoreApplication::translate("MainWindow", "No cue selected"));
    QCOMPARE(QFontInfo(status->font()).weight(), QFontInfo(first).weight());
    // The refusal reads on the line's ground.
    QStringList faults = screen::faint_Texts(status);

    // The values the program puts into texts, and what it writes after some.
    const QHash<QString, QStringList> values{
        {QStringLiteral("Change to %1?"), {QStringLiteral("English")}},
        {QStringLiteral("Copy %1 complete"), {QStringLiteral("dev_KORVAL_manufactor.xml")}},
        {QStringLiteral("Copy %1 fail"), {QStringLiteral("dev_KORVAL_manufactor.xml")}},
        {QStringLiteral("Copy %1 failed"), {QStringLiteral("dev_KORVAL_manufactor.xml")}},
        {QStringLiteral("Delete row %1?"), {QStringLiteral("512")}},
        {QStringLiteral("Effect must be %1"), {QStringLiteral("↑↑↑, →, ←, → ←, ← →, ")}},
        {QStringLiteral("Error: dev count range : [1,%1]"), {QString::number(DEV_SUPER_MAX)}},
        {QStringLiteral("Failed,Max row is %1"), {QString::number(MANUAL_FIRE_ROWS_MAX)}},
        {QStringLiteral("Rows left out: %1"), {widest_left_out_entry(status->font()) + QStringLiteral(", …")}},
        {QStringLiteral("Missed: cue %1, module %2, channel %3, %4 ms late"),
         {QStringLiteral("9999"), QStringLiteral("FF"), QStringLiteral("15"), QStringLiteral("99999")}},
        {QStringLiteral("Missed %1 fires: cue %2, module %3, channel %4, %5 ms late, ..."),
         {QStringLiteral("9999"), QStringLiteral("9999"), QStringLiteral("FF"), QStringLiteral("15"), QStringLiteral("99999")}},
        {QStringLiteral("Music file cut short:\n%1 of %2"), {QStringLiteral("99:59:59:999"), QStringLiteral("99:59:59:999")}},
        {QStringLiteral("No such date and time: %1"), {QStringLiteral("2028-88-88 88:88:88")}},
        {QStringLiteral("The clock takes the years %1 to %2"), {QStringLiteral("2000"), QStringLiteral("2037")}},
        {QStringLiteral("Point range:[0,%1]"), {QStringLiteral("0F")}},
        {QStringLiteral("TCP change volume to %1%"), {QStringLiteral("100")}},
        {QStringLiteral("Wait %1 sec"), {QStringLiteral("3")}},
        {QStringLiteral("Wav delay time automatic change to %1ms"), {QStringLiteral("-99999")}},
    };
    static const QHash<QString, QString> tails{
        {QStringLiteral("Current page is "), QStringLiteral("16")},
        {QStringLiteral("Error,slave addr range:[0x00,0x"), QStringLiteral("FF]")},
        {QStringLiteral("Number of channels range: [1,"), QStringLiteral("512]")},
        {QStringLiteral("This device safe channel range:[1, "), QStringLiteral("512]")},
    };
    for (const QString &source : catalogue_sources(QStringLiteral(SOURCE_ROOT "/controller/resources/") + language + ".ts",
                                                   QStringLiteral("MainWindow"))) {
        QString text = QCoreApplication::translate("MainWindow", source.toUtf8().constData()) + tails.value(source);
        for (const QString &value : values.value(source))
            text = text.arg(value);
        if (text.contains(QRegularExpression(QStringLiteral("%\\d"))))
            faults << QStringLiteral("\"%1\": no values to show it with").arg(source);
        else if (const QString fault = screen::label_misfit(status, text); !fault.isEmpty())
            faults << fault;
    }
    expectNone(faults);
}

// Each panel lies inside the screen beside the field it types into, reads as the pages do, and
// closes with its field.
void TestReadableScreens::panelsBesideTheirFields()
{
    QFETCH(QString, language);
    start(language);
    QStringList faults;
    // The panel shown for the field: inside the screen, off the field and, in a dialog, off its
    // buttons, on a page off its form's buttons and fields; its texts fit.
    auto lookAtPanel = [&](QWidget *field) {
        const QString name = field->objectName().isEmpty() ? screen::name_Of(field) : field->objectName();
        QWidget *panel = shown_panel();
        if (!panel)
            return faults << name + QStringLiteral(": no panel");
        const QRect place = on_screen(panel);
        if (!on_screen(f.window.get()).contains(place))
            faults << name + QStringLiteral(": panel at %1,%2 %3 x %4 leaves the screen").arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height());
        if (place.intersects(on_screen(field)))
            faults << name + QStringLiteral(": panel covers its field");
        if (field->window() != f.window.get()) {
            for (QAbstractButton *button : field->window()->findChildren<QAbstractButton *>())
                if (button->isVisible() && place.intersects(on_screen(button)))
                    faults << name + QStringLiteral(": panel covers the button ") + screen::name_Of(button);
        } else if (auto *form = qobject_cast<QGroupBox *>(field->parentWidget())) {
            // On a page, the form's Save and the fields typed next stay free.
            for (QWidget *widget : form->findChildren<QWidget *>()) {
                const bool served = qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLineEdit *>(widget);
                if (served && widget->isVisible() && place.intersects(on_screen(widget)))
                    faults << name + QStringLiteral(": panel covers ") + screen::name_Of(widget);
            }
        }
        for (const QString &fault : screen_faults(panel))
            faults << name + QStringLiteral(": ") + fault;
        save_screen(f.window.get(), QStringLiteral("%1_panel_%2_%3").arg(language, name).arg(panel->height()));
        return faults;
    };
    auto field = [&](const char *name) {
        touch(name);
        lookAtPanel(f.widget(name));
    };
    auto closedWithItsField = [&](const QString &name) {
        if (shown_panel())
            faults << name + QStringLiteral(": the panel stays after its field has gone");
    };

    touch("pushButton_main_superdmx");
    settle_side_jobs();   // the scene, read beside the loop
    field("lineEdit_time_d");

    // The picture editor's text, by a long touch on a cue key, then "Character".
    my_icon *editor = long_touch(f.window.get(), f.widget("pushButton_key1"));
    QVERIFY(editor);
    touch(editor->findChild<QWidget *>("pushButton_character"));
    touch(editor->findChild<QWidget *>("lineEdit_icon"));
    lookAtPanel(editor->findChild<QWidget *>("lineEdit_icon"));
    // The keyboard's Enter ends the typing: the keyboard goes and stays gone.
    for (const char *key : {"char_g_", "char_o_", "btn_enter_"})
        touch(ic->keyboard->findChild<QWidget *>(key));
    QCOMPARE(editor->findChild<QLineEdit *>("lineEdit_icon")->text(), QStringLiteral("go"));
    save_screen(f.window.get(), language + QStringLiteral("_picture_editor_after_enter"));
    if (shown_panel())
        faults << QStringLiteral("lineEdit_icon: the keyboard stays after its Enter");
    touch(editor->findChild<QWidget *>("pushButton_close"));
    closedWithItsField(QStringLiteral("lineEdit_icon"));

    touch("pushButton_add_device");
    touch("pushButton_lib_user");
    auto *library = f.widget<QTreeWidget>("treeWidget_lib");
    QVERIFY(library->topLevelItemCount() > 0);
    const QRect first = library->visualItemRect(library->topLevelItem(0));
    QTest::mouseClick(f.window->windowHandle(), Qt::LeftButton, {}, library->viewport()->mapTo(f.window.get(), first.center()));
    for (const char *name : {"lineEdit_product_name", "lineEdit_effect_name", "lineEdit_effect_description"}) {
        field(name);
        // In pinyin, with the candidates of "ni" on its bar.
        touch(ic->keyboard->findChild<QWidget *>("btn_language_"));
        touch(ic->keyboard->findChild<QWidget *>("char_n_"));
        touch(ic->keyboard->findChild<QWidget *>("char_i_"));
        lookAtPanel(f.widget(name));
        touch(ic->keyboard->findChild<QWidget *>("btn_backspace_"));
        touch(ic->keyboard->findChild<QWidget *>("btn_backspace_"));
        touch(ic->keyboard->findChild<QWidget *>("btn_language_"));
    }
    field("lineEdit_dev_start_addr");
    field("lineEdit_dev_count");
    // Dialogs shown as the operator meets them: the field touched, then Cancel.
    answer_dialogs_with([&](QDialog &dialog) {
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            return int(QDialog::Rejected);
        QLineEdit *entry = dialog.findChildren<QLineEdit *>().value(0);
        touch(entry);
        lookAtPanel(entry);
        for (QAbstractButton *button : dialog.findChildren<QAbstractButton *>())
            if (button->isVisible() && button->text().contains(QLatin1String("Cancel")))
                touch(button);
        return dialog.result();
    });
    touch("pushButton_dev_create");
    closedWithItsField(QStringLiteral("the new type's channels"));
    while (f.page() != int(MainWindow::PageHome))
        touch("pushButton_back");
    touch("pushButton_main_checkslave");
    field("lineEdit_check_current_addr");
    touch("pushButton_back");
    // The stick's folder choice.
    QVERIFY(QDir().mkpath(f.path("mnt/usb/show")));
    touch("pushButton_main_file");
    QVERIFY(f.runSecondsUntil([] { return have_usb_disk; }));
    touch("pushButton_usb_path");
    closedWithItsField(QStringLiteral("the stick's folder"));
    f.initTestCase();
    touch("pushButton_back");
    touch("pushButton_main_settings");
    field("lineEdit_wireless_custome_id");
    field("lineEdit_global_safe_channel");
    field("dateTimeEdit_set");
    touch("pushButton_setup_wireless_setting");
    for (const char *name : {"lineEdit_local_ip", "lineEdit_rndis_ip", "lineEdit_local_netmask", "lineEdit_rndis_netmask",
                             "lineEdit_local_gw", "lineEdit_dns1", "lineEdit_server_port", "lineEdit_server_ip"}) {
        if (f.widget(name)->isVisible())
            field(name);
    }
    expectNone(faults);
}

// The stick's folder chosen by touch alone: the dialog speaks the window's language, its rows are
// as tall as a finger, and the keyboard of its path field leaves the list and the buttons free.
void TestReadableScreens::folderDialogByTouch()
{
    QFETCH(QString, language);
    start(language);
    QVERIFY(QDir().mkpath(f.path("mnt/usb/show")));
    touch("pushButton_main_file");
    QVERIFY(f.runSecondsUntil([] { return have_usb_disk; }));
    QStringList faults;
    answer_dialogs_with([&](QDialog &dialog) {
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            return int(QDialog::Rejected);
        auto *list = dialog.findChild<QAbstractItemView *>(QStringLiteral("treeView"));
        auto *path = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!list || !path)
            return int(QDialog::Rejected);
        QStringList buttons;
        for (QAbstractButton *button : dialog.findChildren<QPushButton *>())
            if (button->isVisible())
                buttons << screen::without_Mnemonic(button->text());
        for (const QString &expected : {qtText("Cancel", "取消"), qtText("Choose", "选择(C)")})
            if (!buttons.contains(expected))
                faults << QStringLiteral("no button \"%1\" among %2").arg(expected, buttons.join(QLatin1Char('/')));
        touch(path);
        save_screen(f.window.get(), language + QStringLiteral("_folder_dialog"));
        QWidget *panel = shown_panel();
        if (panel != ic->keyboard)
            faults << QStringLiteral("the path field has no keyboard");
        else if (on_screen(panel).intersects(on_screen(list)))
            faults << QStringLiteral("the keyboard covers the folder list");
        for (const QString &fault : screen_faults(&dialog))
            faults << fault;
        for (QToolButton *tool : dialog.findChildren<QToolButton *>())
            if (tool->isVisible() && tool->iconSize().height() < 32)
                faults << QStringLiteral("%1's picture is %2 px").arg(tool->objectName()).arg(tool->iconSize().height());
        // Chinese typed by pinyin: the candidate bar shows no key without a character.
        touch(ic->keyboard->findChild<QWidget *>(QStringLiteral("btn_language_")));
        save_screen(f.window.get(), language + QStringLiteral("_folder_dialog_pinyin"));
        for (const QString &fault : screen_faults(ic->keyboard))
            faults << QStringLiteral("pinyin: ") + fault;
        touch(ic->keyboard->findChild<QWidget *>(QStringLiteral("btn_language_")));
        // The folder by its row, then the dialog's own choose button.
        if (!QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) > 0; }, generous_Wait_Ms))
            faults << QStringLiteral("the folder list stays empty");
        const QModelIndex show = list->model()->index(0, 0, list->rootIndex());
        if (list->visualRect(show).height() < 40)
            faults << QStringLiteral("folder rows %1 px tall").arg(list->visualRect(show).height());
        // Its date in numbers, whatever the language, and whole in its column.
        const QModelIndex date = show.siblingAtColumn(3);
        const QString shown = date.data().toString();
        const QString made = QFileInfo(f.path("mnt/usb/show")).lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
        if (shown != made)
            faults << QStringLiteral("the folder's date reads \"%1\", not %2").arg(shown, made);
        const int dateRoom = list->visualRect(date).width() - 2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) - 2;
        if (screen::text_width(list->font(), shown) > dateRoom)
            faults << QStringLiteral("the folder's date is cut: %1 px in %2").arg(screen::text_width(list->font(), shown)).arg(dateRoom);
        touch(list->viewport(), list->visualRect(show).center());
        for (QAbstractButton *button : dialog.findChildren<QPushButton *>())
            if (button->isVisible() && screen::without_Mnemonic(button->text()) == qtText("Choose", "选择(C)"))
                touch(button);
        return dialog.result();
    });
    touch("pushButton_usb_path");
    f.initTestCase();
    expectNone(faults);
    QCOMPARE(f.widget<QLabel>("label_file_EXsource")->text(),
             QCoreApplication::translate("MainWindow", "USB Disk") + QStringLiteral(" /show"));
}

// The clock of the Settings page set by touching its field and the numeric keypad's digits only.
void TestReadableScreens::clockSetByTouch()
{
    QFETCH(QString, language);
    start(language);
    touch("pushButton_main_settings");
    auto *clock = f.widget<QDateTimeEdit>("dateTimeEdit_set");
    touch(clock);
    QCOMPARE(shown_panel(), static_cast<QWidget *>(ic->numeric_panel));
    touchKeypad(ic->numeric_panel, QStringLiteral("20250304101112"));
    QCOMPARE(clock->text(), QStringLiteral("2025-03-04 10:11:12"));
    touchKeypad(ic->numeric_panel, QStringLiteral("e"));
    f.clearCommands();
    touch("pushButton_setup_time_ok");
    WAIT_COMPARE(f.commands().value(0), QStringLiteral("date -s '2025-03-04 10:11:12'"));
}

// The Settings page's clock refuses by touch what no calendar or the board's clock holds: the field
// keeps what was typed, the status line says why in the window's language, and nothing goes to the
// board's clock; what exists is set.
void TestReadableScreens::clockRefusesWhatCannotBe()
{
    QFETCH(QString, language);
    start(language);
    touch("pushButton_main_settings");
    auto *clock = f.widget<QDateTimeEdit>("dateTimeEdit_set");
    auto *status = f.widget<QLabel>("label_info");
    const char *noSuchTime = "No such date and time: %1";
    const char *years = "The clock takes the years %1 to %2";
    const struct
    {
        const char *keys;
        const char *shown;
        const char *refusal;   // none: set
    } entries[] = {
        {"20270231120000", "2027-02-31 12:00:00", noSuchTime},
        {"2027-02-31-12-00-00", "2027-02-31 12:00:00", noSuchTime},
        {"2026.12.16.25.00.00", "2026-12-16 25:00:00", noSuchTime},
        {"20261316000000", "2026-13-16 00:00:00", noSuchTime},
        {"20260229000000", "2026-02-29 00:00:00", noSuchTime},
        {"20260101006000", "2026-01-01 00:60:00", noSuchTime},
        {"19691231235959", "1969-12-31 23:59:59", years},
        {"21000101000000", "2100-01-01 00:00:00", years},
        {"19991231235959", "1999-12-31 23:59:59", years},
        {"20380101000000", "2038-01-01 00:00:00", years},
        {"20000101000000", "2000-01-01 00:00:00", nullptr},
        {"20371231235959", "2037-12-31 23:59:59", nullptr},
        {"2028-2-29.1.2.3", "2028-02-29 01:02:03", nullptr},
    };
    bool shot = false;
    for (const auto &entry : entries) {
        const QString shown = QLatin1String(entry.shown);
        touch(clock);
        touchKeypad(ic->numeric_panel, QLatin1String(entry.keys) + QLatin1Char('e'));
        f.clearCommands();
        touch("pushButton_setup_time_ok");
        QCOMPARE(clock->text(), shown);
        if (!entry.refusal) {
            WAIT_COMPARE(f.commands().value(0), "date -s '" + shown + "'");
            settle_side_jobs();   // the hwclock commands after it
            continue;
        }
        const QString refusal = entry.refusal == years
                                    ? QCoreApplication::translate("MainWindow", years).arg(2000).arg(2037)
                                    : QCoreApplication::translate("MainWindow", noSuchTime).arg(shown);
        QCOMPARE(status->text().simplified(), refusal.simplified());
        QCOMPARE(f.commands(), QStringList());
        if (!shot)
            save_screen(f.window.get(), language + QStringLiteral("_clock_refused"));
        shot = true;
    }
}

// The library editor after the language was switched, No to the reboot, and switched back: its
// fields show the device type selected, and the status line says nothing that has not happened.
void TestReadableScreens::libraryEditorAfterALanguageSwitch()
{
    QFETCH(QString, language);
    start(language);
    const QStringList firstType = first_device_type(f.path("dev_KORVAL_manufactor.xml"));
    QCOMPARE(firstType.size(), 3);
    const auto typeFields = [this] {
        return QStringList{f.widget<QLineEdit>("lineEdit_product_name")->text(),
                           f.widget<QLineEdit>("lineEdit_manufacturer")->text(),
                           f.widget<QLineEdit>("lineEdit_channels_number")->text()};
    };
    for (const QString &to : {otherLanguage(), language}) {
        f.answers = {true, false};   // the language, then no reboot
        switchLanguageByTouch(language + QStringLiteral("_language_list_to_") + to, to);
        // Asked in the new language, over a status line that the switch left as it was: empty
        // since the touch on the list.
        QCOMPARE(f.questions.last(), QCoreApplication::translate("MainWindow", "reboot?"));
        QCOMPARE(f.statusWhenAsked.last(), QString());
        touch("pushButton_main_settings");
        save_screen(f.window.get(), language + QStringLiteral("_settings_after_switch_to_") + to);
        touch("pushButton_back");
        touch("pushButton_main_superdmx");
        settle_side_jobs();   // the scene, read beside the loop
        touch("pushButton_add_device");
        QCOMPARE(typeFields(), firstType);
        save_screen(f.window.get(), language + QStringLiteral("_library_after_switch_to_") + to);
        touch("pushButton_back");
        touch("pushButton_back");
    }
}

// A device type deleted by touch from the user library leaves nothing of it in the fields: those of
// the type that takes its place, or none when the library is empty.
void TestReadableScreens::deletedDeviceTypeLeavesNoFields()
{
    QFETCH(QString, language);
    QTreeWidget *library = openUserLibrary(language);
    QCOMPARE(library->topLevelItemCount(), 1);
    touchItem(library, library->topLevelItem(0));
    auto *effects = f.widget<QTableWidget>("tableWidget_effect");
    const QStringList fieldNames{"lineEdit_product_name", "lineEdit_manufacturer", "lineEdit_channels_number",
                                 "lineEdit_effect_name",  "lineEdit_duration",     "lineEdit_effect_description",
                                 "lineEdit_SafeChannel_num_0", "lineEdit_SafeChannel_value_0"};
    const auto fieldTexts = [&] {
        QStringList texts;
        for (const QString &name : fieldNames)
            texts << f.widget<QLineEdit>(qPrintable(name))->text();
        return texts;
    };
    const QString name = first_device_type(f.path("dev_USER_manufactor.xml")).value(0);
    QCOMPARE(fieldTexts().first(), name);
    touch("pushButton_dev_delete");
    QCOMPARE(f.questions.last(), QCoreApplication::translate("MainWindow", "Delete ") + name + '?');
    QCOMPARE(library->topLevelItemCount(), 0);
    const QStringList texts = fieldTexts();
    for (int field = 0; field < texts.size(); ++field)
        QVERIFY2(texts.at(field).isEmpty(), qPrintable(fieldNames.at(field) + " reads " + texts.at(field)));
    QCOMPARE(effects->rowCount(), 0);
    save_screen(f.window.get(), language + QStringLiteral("_library_after_delete"));
}

// The library editor's buttons act on the device type it shows selected, on the page's first paint
// and after a language switch: Delete asks about that type, and a new effect goes to it.
void TestReadableScreens::libraryButtonsActOnTheTypeShown()
{
    QFETCH(QString, language);
    start(language);
    const QString name = first_device_type(f.path("dev_USER_manufactor.xml")).value(0);
    auto *library = f.widget<QTreeWidget>("treeWidget_lib");
    const auto actOnTheFirstType = [&](const QString &shot) {
        touch("pushButton_main_superdmx");
        touch("pushButton_add_device");
        touch("pushButton_lib_user");
        QCOMPARE(f.widget<QLineEdit>("lineEdit_product_name")->text(), name);
        QVERIFY(library->topLevelItem(0)->isSelected());
        save_screen(f.window.get(), language + QStringLiteral("_library_user_") + shot);
        f.answers = {false};
        const int asked = f.questions.size();
        touch("pushButton_dev_delete");
        QCOMPARE(f.questions.mid(asked), QStringList{QCoreApplication::translate("MainWindow", "Delete ") + name + '?'});
        const int effects = dev[1].at(0).effects.size();
        touch("pushButton_effect_create");
        QCOMPARE(dev[1].at(0).effects.size(), effects + 1);
        QCOMPARE(library->currentItem(), library->topLevelItem(0)->child(effects));
        // Back twice leaves the unsaved effect behind.
        while (f.page() != int(MainWindow::PageHome))
            touch("pushButton_back");
    };
    actOnTheFirstType(QStringLiteral("first_paint"));
    if (QTest::currentTestFailed())
        return;
    f.answers = {true, false};   // the language, then no reboot
    switchLanguageByTouch(language + QStringLiteral("_language_list_before_the_library"));
    actOnTheFirstType(QStringLiteral("after_switch"));
}

// Qt's own dialogs in the window's language: the library editor's Create dialog with a number a
// finger reads, and the colour dialog of the Settings page, which opens on the colour its button shows.
void TestReadableScreens::qtDialogsInTheLanguage()
{
    QFETCH(QString, language);
    start(language);
    QStringList faults;
    answer_dialogs_with([&](QDialog &dialog) {
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            return int(QDialog::Rejected);
        QStringList buttons;
        for (QAbstractButton *button : dialog.findChildren<QPushButton *>())
            if (button->isVisible())
                buttons << screen::without_Mnemonic(button->text());
        if (buttons != QStringList{qtText("OK", "确定"), qtText("Cancel", "取消")})
            faults << QStringLiteral("buttons ") + buttons.join(QLatin1Char('/'));
        auto *number = dialog.findChild<QLineEdit *>();
        const QPair<int, int> ink = number ? screen::ink_rows(number->font(), number->text(), number->height(), Qt::AlignVCenter)
                                           : QPair<int, int>(0, 0);
        if (ink.second - ink.first + 1 < 14)
            faults << QStringLiteral("the number is %1 px tall").arg(ink.second - ink.first + 1);
        for (const QString &fault : screen_faults(&dialog))
            faults << fault;
        save_screen(f.window.get(), language + QStringLiteral("_create_dialog"));
        return int(QDialog::Rejected);
    });
    touch("pushButton_main_superdmx");
    settle_side_jobs();   // the scene, read beside the loop
    touch("pushButton_add_device");
    touch("pushButton_lib_user");
    touch("pushButton_dev_create");
    f.initTestCase();
    expectNone(faults);
    touch("pushButton_back");
    touch("pushButton_back");
    touch("pushButton_main_settings");
    touch("pushButton_setup_background_color_button");
    touch("pushButton_setup_border_color");
    // The sample theme's button and border colours.
    QCOMPARE(f.colourDialogStarts, (QList<QColor>{QColor(62, 96, 130), QColor(140, 180, 220)}));
}

// A question asked by a touch (the library editor's delete) waits on the screen over the page
// while the loop goes on, readable in the language; No leaves the type.
void TestReadableScreens::questionWaitsOverThePage()
{
    QFETCH(QString, language);
    QTreeWidget *library = openUserLibrary(language);
    QVERIFY(library->topLevelItemCount() > 0);
    touchItem(library, library->topLevelItem(0));
    const QString type = dev[1].at(0).productName;
    answer_dialogs_with([](QDialog &) { return DialogLeftOpen; });
    const auto fixtureAnswersAgain = qScopeGuard([this] { f.initTestCase(); });
    touch("pushButton_dev_delete");
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    QVERIFY(box);
    QVERIFY(QTest::qWaitForWindowExposed(box));
    QCOMPARE(box->text(), qtText("Delete ", "删除 ") + type + QLatin1Char('?'));
    const qint64 tickBefore = system_tick;
    WAIT_VERIFY(system_tick > tickBefore + 50);
    QStringList faults = screen_faults(box);
    if (!on_screen(f.window.get()).contains(on_screen(box)))
        faults << QStringLiteral("the question leaves the screen");
    save_screen(f.window.get(), language + QStringLiteral("_question_delete_type"));
    touch(box->button(QMessageBox::No));
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(dev[1].at(0).productName, type);
    expectNone(faults);
}

// The language chosen by touch on the Settings page's list, whose rows a finger hits: the manual
// fire table's states follow at once, as the auto fire table's do.
void TestReadableScreens::manualFireStatesFollowTheLanguage()
{
    const auto firstState = [this] {
        return QStringList{f.widget<QTableWidget>("tableWidget_manual_fire")->item(0, 2)->text()};
    };
    stateFollowsTheLanguage("manualfire", firstState,
                            {{QStringLiteral("English"), {QStringLiteral("Ready")}},
                             {QStringLiteral("Chinese"), {QStringLiteral("就绪")}}});
}

void TestReadableScreens::switchLanguageByTouch(const QString &shot)
{
    switchLanguageByTouch(shot, otherLanguage());
}

void TestReadableScreens::switchLanguageByTouch(const QString &shot, const QString &other)
{
    const QString catalogue = f.path(other + ".qm");
    QVERIFY(QFile::exists(catalogue) || QFile::copy(QStringLiteral(CATALOGUE_DIR "/") + other + ".qm", catalogue));
    touch("pushButton_main_settings");
    auto *languages = f.widget<QComboBox>("comboBox_setup_language");
    // The sample's languages, each in its own words whatever the window's language.
    QStringList names;
    for (int row = 0; row < languages->count(); ++row)
        names << languages->itemText(row);
    QCOMPARE(names, (QStringList{QStringLiteral("English"), QStringLiteral("中文")}));
    touch(languages);
    QAbstractItemView *rows = languages->view();
    QVERIFY(QTest::qWaitForWindowExposed(rows->window()));
    const QModelIndex choice = rows->model()->index(languages->findData(other), 0);
    QVERIFY2(rows->visualRect(choice).height() >= 40, qPrintable(QString::number(rows->visualRect(choice).height())));
    save_screen(f.window.get(), shot);
    touch(rows->viewport(), rows->visualRect(choice).center());
    WAIT_COMPARE(language_name, other);
    touch("pushButton_back");
}

// The Auto Fire page's state box and project list header tell the stopped show from the page's
// first visit on, and after a language switch in the new language.
void TestReadableScreens::autoFireStateFollowsTheLanguage()
{
    const auto stateAndHeader = [this] {
        return QStringList{f.widget<QLabel>("label_auto_play")->text(),
                           f.widget<QTreeWidget>("treeWidget_autofire_list")->headerItem()->text(0)};
    };
    stateFollowsTheLanguage("autofire", stateAndHeader,
                            {{QStringLiteral("English"), {QStringLiteral("Stop"), QStringLiteral("Autofire_proj")}},
                             {QStringLiteral("Chinese"), {QStringLiteral("停止"), QStringLiteral("自动点火工程")}}});
}

void TestReadableScreens::stateFollowsTheLanguage(const char *page, const std::function<QStringList()> &shownTexts,
                                                  const QHash<QString, QStringList> &words)
{
    QFETCH(QString, language);
    start(language);
    const QString other = otherLanguage();
    const QByteArray button = QByteArray("pushButton_main_") + page;
    const QString shot = language + QLatin1Char('_') + QLatin1String(page);
    touch(button.constData());
    QCOMPARE(shownTexts(), words.value(language));
    save_screen(f.window.get(), shot + QStringLiteral("_first_visit"));
    touch("pushButton_back");
    switchLanguageByTouch(language + QStringLiteral("_language_list_from_") + QLatin1String(page));
    touch(button.constData());
    QCOMPARE(shownTexts(), words.value(other));
    save_screen(f.window.get(), shot + QStringLiteral("_switched"));
}

// After a show the auto fire page's clock line shows every digit again, and the Rewind and Forward
// keys keep their size after the time source was changed.
void TestReadableScreens::autoFireLineAfterAShow()
{
    start(QStringLiteral("English"));
    touch("pushButton_main_autofire");
    auto *shows = f.widget<QTreeWidget>("treeWidget_autofire_list");
    touchItem(shows, shows->topLevelItem(0));
    QVERIFY(f.wait_for_load());
    // The show plays against the board clock, whose passes run faster than its reads beside them.
    f.board.reads_keep_up = true;
    auto *rewind = f.widget<QPushButton>("pushButton_auto_rewind");
    const QFont before = rewind->font();
    panel = std::make_unique<PanelSimulator>();
    QVERIFY(attach_panel(*panel));
    QVERIFY(send_panel_keys(*panel, kKeyPyroArm));
    run(1);
    // Played to its end: FIRE with READY held on the panel.
    QVERIFY(send_panel_keys(*panel, kKeyPyroArm | kKeyReady | kKeyFire));
    run(2);
    QVERIFY(send_panel_keys(*panel, kKeyPyroArm | kKeyReady));
    run(2);
    QCOMPARE(play_video_flag, 2);
    run(400);
    QCOMPARE(play_video_flag, 1);
    for (const char *name : {"label_time_now", "label_time_cur"})
        QCOMPARE(f.widget<QLabel>(name)->text(), QStringLiteral("00:00:00:000"));
    touch("pushButton_auto_ltc");
    touch("pushButton_auto_manual");
    QCOMPARE(QFontInfo(rewind->font()).pixelSize(), QFontInfo(before).pixelSize());
    QCOMPARE(QFontInfo(f.widget<QPushButton>("pushButton_auto_forward")->font()).pixelSize(), QFontInfo(before).pixelSize());
    save_screen(f.window.get(), language + QStringLiteral("_autofire_after_show"));
}

// The Auto Fire page after its last show was deleted by touch: the buttons that can no longer act
// (Delete, with no show listed; Rewind and Forward, with none loaded) are disabled, and Import
// opens the stick's page.
void TestReadableScreens::autoFireAfterTheLastShowIsDeleted()
{
    QFETCH(QString, language);
    start(language, [this] {
        for (const char *extension : {".dot2", ".csv"})
            QVERIFY(QFile::copy(QStringLiteral(FIXTURES_DIR "/shows/demo") + extension, f.path(QStringLiteral("autofire/second") + extension)));
    });
    touch("pushButton_main_autofire");
    QVERIFY(f.wait_for_load());
    auto *shows = f.widget<QTreeWidget>("treeWidget_autofire_list");
    const QStringList silent{"pushButton_auto_delect", "pushButton_auto_rewind", "pushButton_auto_forward"};
    for (const QString &name : silent)
        QVERIFY2(f.widget(qPrintable(name))->isEnabled(), qPrintable(name));
    for (int left = shows->topLevelItemCount(); left > 0; --left) {
        f.answers = {true};
        touch("pushButton_auto_delect");
        QVERIFY(f.board.run_passes_while(*f.window, [this] { return f.window->show_reload_under_way(); }));
        QCOMPARE(shows->topLevelItemCount(), left - 1);
    }
    for (const QString &name : silent)
        QVERIFY2(!f.widget(qPrintable(name))->isEnabled(), qPrintable(name));
    QStringList faults;
    look(QStringLiteral("autofire_no_show"), faults);
    expectNone(faults);
    touch("pushButton_auto_import");
    QCOMPARE(f.page(), int(MainWindow::PageUsb));
}

// The Auto Fire page's line of times: a word stands apart from its time by a space at least, as
// drawn, unless it ends in a colon.
void TestReadableScreens::autoFireLineWordsApart()
{
    QFETCH(QString, language);
    start(language);
    touch("pushButton_main_autofire");
    const char *const wordsAndTimes[][2] = {
        {"label_midi", "label_time_midi"}, {"label_ltc", "label_time_ltc"},         {"label_cur", "label_time_cur"},
        {"label_len", "label_time_len"},   {"label_offset", "label_time_offset"}, {"label_cur_wave", "label_time_now"},
        {"label_separate", "label_time_length"}};
    const auto drawnText = [](const QLabel *label) {
        const QRect text = label->style()->itemTextRect(label->fontMetrics(), label->contentsRect(), label->alignment(),
                                                        true, label->text());
        return text.translated(label->pos());
    };
    QStringList faults;
    for (const auto &pair : wordsAndTimes) {
        const auto *word = f.widget<QLabel>(pair[0]);
        const auto *time = f.widget<QLabel>(pair[1]);
        const int gap = drawnText(time).left() - drawnText(word).right() - 1;
        const int space = word->fontMetrics().horizontalAdvance(QLatin1Char(' '));
        const bool colon = word->text().endsWith(QLatin1Char(':')) || word->text().endsWith(QChar(0xFF1A));
        if (gap < space && !colon)
            faults << QStringLiteral("\"%1%2\": %3 px apart, a space is %4 px")
                          .arg(word->text(), time->text()).arg(gap).arg(space);
    }
    save_screen(f.window.get(), language + QStringLiteral("_autofire_line"));
    expectNone(faults);
}

// The wake-up button, a home tile named by the theme and two cue keys with pictures of their own:
// each page reads with its place-holders (the built-in wake-up picture, the tile's look, the keys'
// texts) while the pictures are decoded beside the loop, and with the pictures once they came.
void TestReadableScreens::picturesComeToTheirPlaces()
{
    QFETCH(QString, language);
    start(language, [&] {
        // A picture of a key's size: a blue ground with a red disc, on which white text reads.
        QImage picture(130, 44, QImage::Format_ARGB32);
        picture.fill(QColor(30, 60, 160));
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(160, 30, 30));
        painter.drawEllipse(QPoint(65, 22), 18, 18);
        painter.end();
        QVERIFY(QDir().mkpath(f.path("picture/icon")) && QDir().mkpath(f.path("picture0")));
        for (const char *place : {"picture/icon/nc3.png", "picture/tile", "picture0/p0", "picture0/p1"})
            QVERIFY(picture.save(f.path(place), "PNG"));
        QFile theme(f.path("config_color"));
        QVERIFY(theme.open(QIODevice::Append));
        theme.write(QStringLiteral("pushButton_main_autofire=QPushButton{border-image: url(%1); color: rgb(255, 255, 255);"
                                   " background-color: rgb(30, 60, 160);}\n").arg(f.path("picture/tile")).toUtf8());
        theme.close();
        QByteArray cues = f.bytes("sys_cue0.lib");
        for (int key = 0; key < 2; ++key) {
            const QByteArray line = QStringLiteral("cue[%1][0]:picture_path       = ").arg(key).toUtf8();
            cues.replace(line + '\n', line + f.path(QStringLiteral("picture0/p%1").arg(key)).toUtf8() + '\n');
        }
        QVERIFY(f.write("sys_cue0.lib", cues));
    });
    QStringList faults;
    // The start's own passes may have taken the home page's pictures already.
    if (f.window->wake_picture == QStringLiteral(":/nc3.png"))
        look("pictures_waiting_home", faults);
    WAIT_VERIFY((run(1), !shown_in(f.window->style_wake_button).isNull()
                             && !shown_in(f.widget("pushButton_main_autofire")->styleSheet()).isNull()));
    look("pictures_home", faults);
    touch("pushButton_main_superdmx");
    // The scene is read beside the loop, the keys' pictures decoded after it: until a key's
    // picture came, the key shows its text.
    settle_scene_read();
    if (shown_in(f.widget("pushButton_key1")->styleSheet()).isNull()) {
        QCOMPARE(f.widget<QPushButton>("pushButton_key1")->text(), QString("key1"));
        look("pictures_waiting_superdmx", faults);
    }
    WAIT_VERIFY((run(1), !shown_in(f.widget("pushButton_key1")->styleSheet()).isNull()
                             && !shown_in(f.widget("pushButton_key2")->styleSheet()).isNull()));
    look("pictures_superdmx", faults);
    expectNone(faults);
}

QTEST_MAIN(TestReadableScreens)
#include "tst_readable_screens.moc"
