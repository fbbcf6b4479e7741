// Every page of the controller, opened by its tiles and buttons with touches on the 1280 x 800
// window, in English and in Chinese, read as data: every text fits its widget in the font it is
// drawn with, every button shows a text, a picture or its colour, nothing lies off the screen.

#include "screencheck.h"
#include "windowfixture.h"

#include "input/softkeyboardcontext.h"

#include <QApplication>
#include <QLabel>
#include <QTranslator>

class TestReadableScreens : public QObject
{
    Q_OBJECT
    WindowFixture f;

    /** The window shown at the screen's corner on a root like the sample's, in language. */
    void start(const QString &language);
    /** A touch on widget through its window, as the touch screen gives it. */
    void touch(QWidget *widget) const;
    void touch(const char *name) const { touch(f.widget(name)); }
    /** The faults of the page shown; also saved as a picture when SCREENSHOT_DIR is set. */
    QStringList pageFaults(const QString &shot) const;

private slots:
    void initTestCase();
    void cleanupTestCase() { f.cleanupTestCase(); }
    void cleanup() { f.cleanup(); }

    void everyPage_data();
    void everyPage();
};

void TestReadableScreens::initTestCase()
{
    f.initTestCase();
    use_board_font();
    if (!ic)
        ic = new SoftKeyBoardContext;
    QApplication::installTranslator(&translator);
}

void TestReadableScreens::start(const QString &language)
{
    f.makeRoot();
    const QString sample = QStringLiteral(SOURCE_ROOT "/tools/sample_root/");
    for (const char *name : {"config", "config_color", "sys_dev0.lib", "sys_cue0.lib", "language_list"})
        QVERIFY(QFile::copy(sample + name, f.path(name)));
    QVERIFY(QFile::copy(QStringLiteral(CATALOGUE_DIR "/") + language + ".qm", f.path(language + ".qm")));
    QVERIFY(f.write("language", language.toUtf8()));
    for (const char *extension : {".dot2", ".csv"})
        QVERIFY(QFile::copy(QStringLiteral(FIXTURES_DIR "/shows/demo") + extension, f.path(QStringLiteral("autofire/demo") + extension)));
    f.startWindow();
    qApp->installEventFilter(f.window.get());
    f.window->setGeometry(0, 0, 1280, 800);
    f.window->show();
    ic->set_screen(f.window.get());
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
}

void TestReadableScreens::touch(QWidget *widget) const
{
    QVERIFY(widget);
    QWidget *top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, widget->rect().center()));
}

QStringList TestReadableScreens::pageFaults(const QString &shot) const
{
    const QByteArray folder = qgetenv("SCREENSHOT_DIR");
    if (!folder.isEmpty())
        f.window->grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + shot + QStringLiteral(".png"));
    // The sample theme's colours, which the settings page's colour buttons show.
    static const QHash<QString, QColor> colourButtons{
        {QStringLiteral("pushButton_setup_characters_color"), QColor(255, 255, 255)},
        {QStringLiteral("pushButton_setup_background_color_button"), QColor(62, 96, 130)},
        {QStringLiteral("pushButton_setup_border_color"), QColor(140, 180, 220)},
        {QStringLiteral("pushButton_setup_background_color_label"), QColor(120, 120, 120)}};
    // The home page's blank corner: four quick touches there show the screensaver.
    return screen_faults(f.window.get(), colourButtons, {QStringLiteral("pushButton_nc4")});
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
    QStringList faults;
    auto look = [&](const QString &name) {
        for (const QString &fault : pageFaults(language + QLatin1Char('_') + name))
            faults << name + QStringLiteral(": ") + fault;
    };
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
        look(QLatin1String(road.name));
    }
    // The analyser: five taps on the noise page's title.
    touch("pushButton_back");
    touch("pushButton_main_noiseinfo");
    for (int tap = 0; tap < 5; ++tap)
        touch("label_noise_title");
    QCOMPARE(f.page(), int(MainWindow::PageAnalyser));
    look(QStringLiteral("analyser"));
    for (const QString &fault : qAsConst(faults))
        QWARN(qPrintable(fault));
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(faults.size())));
}

QTEST_MAIN(TestReadableScreens)
#include "tst_readable_screens.moc"
