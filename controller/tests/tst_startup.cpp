// Start-up against a fixture data root: the language and its fallbacks, the program backup, the
// board commands (only recorded here) and what the window sets up from the data root.

#include "hw/commandrunner.h"
#include "app/configfile.h"
#include "app/globals.h"
#include "app/mainwindow.h"
#include "hw/serial_link.h"
#include "libraryroot.h"
#include "simboard_fixture.h"
#include "app/startup.h"
#include "app/timed_steps.h"
#include "waitfor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTimer>
#include <QtTest>

#include <optional>

#include <unistd.h>

namespace {

// Holds the text of every Qt message since the last init(); collect() appends to it and
// wasLogged() searches it.
QStringList logged;

// This is installed as the Qt message handler for the whole run. It drops the message type and
// context and keeps only the text.
void collect(QtMsgType, const QMessageLogContext &, const QString &text)
{
    logged << text;
}

// Matches by substring, so a check can name only a fragment of a longer log line.
bool wasLogged(const QString &text)
{
    for (const QString &line : qAsConst(logged)) {
        if (line.contains(text))
            return true;
    }
    return false;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void language_data();
    void language();
    void backup_data();
    void backup();
    void systemInitPreparesTheBoard();
    void panelLinksOpenTheNamedDevices();
    void stepsInTimeLeaveTheLoopRunning();
    void localBytesAreUtf8();
    void windowAppliesTheDataRoot();
    void settingsAreWrittenBackAndSynced();
    void windowKeepsAnExistingManualFireFolder();

private:
    // Gives the path of name inside the current temporary root. Because init() replaces that root
    // before each test, these paths never carry over from one test to the next.
    QString rootFile(const QString &name) const { return root->filePath(name); }
    void writeRootFile(const QString &name, const QByteArray &bytes) const;
    QStringList commands() const;

    // Reset in every init(). QScopedPointer::reset destroys the previous QTemporaryDir, which
    // removes that directory together with its contents.
    QScopedPointer<QTemporaryDir> root;
};

void TestStartup::initTestCase()
{
    qInstallMessageHandler(collect);
}

void TestStartup::cleanupTestCase()
{
    qInstallMessageHandler(nullptr);
}

void TestStartup::init()
{
    root.reset(new QTemporaryDir);
    QVERIFY(root->isValid());
    // Only the fixture's config, language list and .qm catalogues are copied, so every test starts
    // from the same data root.
    const QDir fixture(QStringLiteral(FIXTURES_DIR "/startup_root"));
    for (const QString &name : fixture.entryList({"config", "language_list", "*.qm"}, QDir::Files))
        QVERIFY(QFile::copy(fixture.filePath(name), rootFile(name)));
    // French.qm exists on disk as a copy of the Chinese catalogue, but French is not in the copied
    // language list. The "name not in the list" row relies on exactly this.
    QVERIFY(QFile::copy(fixture.filePath("Chinese.qm"), rootFile("French.qm")));
    // The data root is handed over through the environment before install_device_libraries() and
    // init_data_paths() derive their paths from it.
    qputenv("TESSARON_ROOT", root->path().toUtf8());
    QVERIFY(install_device_libraries(root->path()));
    init_data_paths();
    // The global language is reset to english and the log is cleared, so each data row sees only
    // its own messages.
    language_name = QStringLiteral("english");
    logged.clear();
}

void TestStartup::writeRootFile(const QString &name, const QByteArray &bytes) const
{
    QFile file(rootFile(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Reads back the commands CommandRunner recorded, one per line with empty lines dropped. If the
// log file cannot be opened, the result is an empty list.
QStringList TestStartup::commands() const
{
    QFile log(CommandRunner::logPath());
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
}

void TestStartup::language_data()
{
    QTest::addColumn<QByteArray>("languageFile");
    QTest::addColumn<QByteArray>("chineseCatalogue");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("logLine");
    QTest::addColumn<QString>("back");

    // "keep" is a marker meaning the fixture's Chinese.qm stays as copied; any other value
    // overwrites it, and the empty value leaves an empty catalogue.
    const QByteArray keep("keep");
    // A null QByteArray means no language file is written at all. Only this row expects "no
    // language file!" in the log.
    QTest::newRow("no language file") << QByteArray() << keep << "English"
                                      << "No english.qm file,Changed to English" << "Back";
    QTest::newRow("name and line feed") << QByteArray("Chinese\n") << keep << "Chinese"
                                        << "language \"Chinese\"" << QString::fromUtf8("返回");
    QTest::newRow("empty catalogue") << QByteArray("Chinese") << QByteArray("") << "English"
                                     << "No Chinese.qm file,Changed to English" << "Back";
    QTest::newRow("damaged catalogue") << QByteArray("Chinese") << QByteArray("not a catalogue") << "English"
                                       << "load Chinese.qm failed!Changed to English" << "Back";
    // A name with a path in it is looked up as written and, once that fails, falls back to English
    // like the other missing catalogues.
    QTest::newRow("path in the name") << QByteArray("../x/Chinese") << keep << "English"
                                      << "No ../x/Chinese.qm file,Changed to English" << "Back";
    QTest::newRow("name not in the list") << QByteArray("French") << keep << "English"
                                          << "No French.qm file,Changed to English" << "Back";
}

void TestStartup::language()
{
    QFETCH(QByteArray, languageFile);
    QFETCH(QByteArray, chineseCatalogue);
    QFETCH(QString, name);
    QFETCH(QString, logLine);
    QFETCH(QString, back);

    // The test uses isNull rather than isEmpty, so only the null row skips writing the file.
    if (!languageFile.isNull())
        writeRootFile("language", languageFile);
    if (chineseCatalogue != "keep")
        writeRootFile("Chinese.qm", chineseCatalogue);

    load_language();

    QCOMPARE(language_name, name);
    QVERIFY2(wasLogged(logLine), qPrintable(logged.join('\n')));
    QCOMPARE(wasLogged("no language file!"), languageFile.isNull());
    // The translation of "Back" shows which catalogue is in force: the Chinese text when Chinese
    // loaded, and the source text after any fallback.
    QCOMPARE(translator.translate("MainWindow", "Back"), back);
}

void TestStartup::backup_data()
{
    QTest::addColumn<int>("programSecond");
    QTest::addColumn<int>("backupSecond");
    QTest::addColumn<bool>("copied");

    // -1 means the file is not created at all.
    const int none = -1;
    // The program gets 100 ms and the backup 900 ms on top of their seconds. Here the program is
    // only 200 ms newer (11.100 against 10.900), yet that still leads to a copy.
    QTest::newRow("program newer by one second") << 11 << 10 << true;
    QTest::newRow("same second") << 10 << 10 << false;
    QTest::newRow("program older") << 10 << 11 << false;
    QTest::newRow("no backup") << 10 << none << false;
    QTest::newRow("no program") << none << 10 << false;
}

void TestStartup::backup()
{
    QFETCH(int, programSecond);
    QFETCH(int, backupSecond);
    QFETCH(bool, copied);

    // Going a day back keeps the set times in the past. Stripping the milliseconds makes every
    // stamp a whole second plus its offset; programSecond 11, for example, gives start plus 11.100
    // s.
    const QDateTime base = QDateTime::currentDateTime().addDays(-1);
    const QDateTime start = base.addMSecs(-base.time().msec());
    const auto place = [&](const QString &name, int second, int ms) {
        if (second < 0)
            return;
        // The placeholder bytes are written and that file is closed first; only then is the
        // modification time set on a fresh open, so the write cannot move the stamp.
        writeRootFile(name, "ELF");
        QFile file(rootFile(name));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(start.addSecs(second).addMSecs(ms), QFileDevice::FileModificationTime));
    };
    place("Tessaron2", programSecond, 100);
    place("Tessaron2_back", backupSecond, 900);

    // mtime_compare on its own must already agree with the row before system_init() looks at the
    // same two files.
    QCOMPARE(mtime_compare(rootFile("Tessaron2"), rootFile("Tessaron2_back")), copied);
    system_init();
    // The copy is expected as a single cp command from the program path to the backup path in the
    // recorded command log.
    const QString copy = "cp " + rootFile("Tessaron2") + " " + rootFile("Tessaron2_back");
    QCOMPARE(commands().contains(copy), copied);
}

void TestStartup::systemInitPreparesTheBoard()
{
    // A board fixture local to this test, torn down at its end, because this test reads the
    // board's pins and lamps.
    SimBoardFixture board;
    board.setUp();
    // With neither device variable set, system_init() opens no serial port and both descriptor
    // globals stay at -1.
    qunsetenv("TESSARON_STATUS_TTY");
    qunsetenv("TESSARON_DMX_TTY");

    system_init();

    // No program file exists in this root, so no copy is recorded; the kill command is the only
    // command.
    QCOMPARE(commands(), QStringList{"killall -9 guard"});
    // No serial port of this machine is opened unless one is named.
    QCOMPARE(fd_stm32_uart2, -1);
    QCOMPARE(fd_stm32_uart3, -1);
    QCOMPARE(GPIO_GetPin(PG, 2), 0);
    QCOMPARE(GPIO_GetPin(PG, 1), 1);
    QCOMPARE(GPIO_GetPin(PG, 0), 1);
    QCOMPARE(GPIO_GetPin(PC, 7), 1);
    QCOMPARE(GPIO_GetPin(PC, 2), 1);
    QCOMPARE(board.board->gpio().peek(pio::cfgOffset(PC, 8)) & 0xF0u, 0u);
    QCOMPARE(board.board->lamps().lamps(), quint16(0xFFFF));

    {
        MainWindow window;
        // Constructing the window turns every lamp off. The window is destroyed at the end of this
        // block, before the board is torn down.
        QCOMPARE(board.board->lamps().lamps(), quint16(0));
    }
    board.tearDown();
}

void TestStartup::panelLinksOpenTheNamedDevices()
{
    // Each pair gives a master end the test reads from and a slave path that reaches the code
    // under test through the environment.
    PtyPair panel;
    PtyPair dmx;
    QVERIFY(open_pty_pair(&panel));
    QVERIFY(open_pty_pair(&dmx));
    qputenv("TESSARON_STATUS_TTY", panel.slavePath.toLocal8Bit());
    qputenv("TESSARON_DMX_TTY", dmx.slavePath.toLocal8Bit());

    system_init();

    QVERIFY(fd_stm32_uart2 >= 0);
    QVERIFY(fd_stm32_uart3 >= 0);
    // A byte written on uart3's descriptor has to come out on the DMX pair's master end, which
    // shows that the named slave device was the one opened.
    QCOMPARE(::write(fd_stm32_uart3, "\xFA", 1), ssize_t(1));
    QByteArray arrived;
    // Reads at most one byte per call and returns everything read so far, so repeated calls build
    // up the arrived bytes.
    const auto readMaster = [&] {
        char byte = 0;
        if (::read(dmx.master, &byte, 1) == 1)
            arrived += byte;
        return arrived;
    };
    WAIT_COMPARE(readMaster(), QByteArray("\xFA"));

    // The descriptors are closed and put back to -1, leaving the globals as a start without named
    // devices leaves them.
    for (int *fd : {&fd_stm32_uart2, &fd_stm32_uart3}) {
        ::close(*fd);
        *fd = -1;
    }
    qunsetenv("TESSARON_STATUS_TTY");
    qunsetenv("TESSARON_DMX_TTY");
    close_pty_pair(&panel);
    close_pty_pair(&dmx);
}

// Steps that follow each other in time wait in no event loop of their own: start() returns once the
// steps due at once ran, the others run from the event loop at their times, in order, with the
// loop's timer firing between them; a step that says no ends them there.
void TestStartup::stepsInTimeLeaveTheLoopRunning()
{
    // Counts the timeouts of the 10 ms timer. A step that records a higher count than the step
    // before it shows the event loop ran in between.
    int passes = 0;
    QTimer loop;
    connect(&loop, &QTimer::timeout, [&passes] { ++passes; });
    loop.start(10);
    QElapsedTimer clock;
    clock.start();
    QStringList ran;
    QVector<qint64> ranAtMs;
    QVector<int> passesBefore;
    // Returns a step that copies its name and goesOn, records its name, its time and the current
    // pass count, and returns goesOn; false ends the sequence.
    const auto step = [&](const QString &name, bool goesOn = true) {
        return [&, name, goesOn] {
            ran << name;
            ranAtMs << clock.elapsed();
            passesBefore << passes;
            return goesOn;
        };
    };
    std::optional<bool> completed;
    TimedSteps steps;
    // Each delay counts from the step before it: c waits 300 ms after b, and d waits 200 ms after
    // c. The two zero-delay steps run inside start() itself.
    steps.start({{0, step("a")}, {0, step("b")}, {300, step("c")}, {200, step("d")}},
                [&completed](bool all) { completed = all; });
    QCOMPARE(ran, (QStringList{"a", "b"}));
    QVERIFY(steps.running());
    QVERIFY(QTest::qWaitFor([&completed] { return completed.has_value(); }, generous_Wait_Ms));
    QCOMPARE(ran, (QStringList{"a", "b", "c", "d"}));
    QVERIFY(*completed);
    QVERIFY(!steps.running());
    // The 299 and 199 thresholds allow 1 ms for the elapsed timer's millisecond rounding.
    QVERIFY2(ranAtMs.at(2) - ranAtMs.at(1) >= 299 && ranAtMs.at(3) - ranAtMs.at(2) >= 199, qPrintable(QString::number(ranAtMs.at(3))));
    QVERIFY(passesBefore.at(2) > passesBefore.at(1) && passesBefore.at(3) > passesBefore.at(2));

    ran.clear();
    completed.reset();
    // Step b returns false, so c never runs and the completion callback receives false.
    steps.start({{0, step("a")}, {50, step("b", false)}, {50, step("c")}}, [&completed](bool all) { completed = all; });
    QVERIFY(QTest::qWaitFor([&completed] { return completed.has_value(); }, generous_Wait_Ms));
    QCOMPARE(ran, (QStringList{"a", "b"}));
    QVERIFY(!*completed);
}

void TestStartup::localBytesAreUtf8()
{
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    // The locale codec is first set to ISO-8859-1, so use_utf8_codecs() has to replace it. After
    // that, the same bytes read as local 8-bit must equal their UTF-8 reading.
    use_utf8_codecs();
    QCOMPARE(QTextCodec::codecForLocale()->name(), QByteArray("UTF-8"));
    QCOMPARE(QString::fromLocal8Bit("\xE7\x83\x9F\xE8\x8A\xB1.dot2"), QString::fromUtf8("烟花.dot2"));
}

void TestStartup::windowAppliesTheDataRoot()
{
    // Constructing the window is what creates the folder, reads the language list and volume, and
    // records the commands checked below.
    MainWindow window;

    QVERIFY(QDir(rootFile("manualfire")).exists());
    QVERIFY(wasLogged("manual_fire_file_path not exists,now creat it!"));
    QVERIFY(wasLogged("creat it success!"));
    QCOMPARE(language_list, (QStringList{"English", "Chinese"}));
    QCOMPARE(volume, 70);
    // Addresses that are no IPv4 address never reach a command; the list scripts of the libraries
    // and of the shows, once, and the mixer run beside the loop once it runs.
    WAIT_COMPARE(commands().size(), 7);
    // These four commands come first and in this order. The remaining three have no fixed order,
    // so they are sorted before the comparison.
    QCOMPARE(commands().mid(0, 4), (QStringList{"ifconfig eth0 10.1.2.3", "ifconfig eth0 netmask 255.255.255.0",
                                                "ifconfig usb0 netmask 255.255.0.0",
                                                "echo 400000 > /sys/class/pwm/pwmchip0/pwm0/duty_cycle"}));
    QStringList besideTheLoop = commands().mid(4);
    besideTheLoop.sort();
    QCOMPARE(besideTheLoop, (QStringList{rootFile("autofire/readfilename"), rootFile("read_local_sh"),
                                         "amixer -c 0 sset Headphone,0 70% unmute"}));
    QCOMPARE(window.findChild<QPushButton *>("pushButton_nc3")->text(), QString());
    QCOMPARE(play_video_flag, 1);
    QCOMPARE(state_namelist, (QStringList{"Ready", "Queued", "Active", "Done"}));
}

void TestStartup::settingsAreWrittenBackAndSynced()
{
    MainWindow window;
    // The global volume is changed after construction, so the written config must carry the new
    // value 35 rather than the one it was read with.
    volume = 35;

    window.write_config_file();

    // Written beside the loop, then synced.
    const auto written = [this] {
        QFile config(rootFile("config"));
        return config.open(QIODevice::ReadOnly) ? config.readAll() : QByteArray();
    };
    // Waits until the file on disk equals config_text(), because the write does not happen inside
    // write_config_file() itself.
    WAIT_COMPARE(written(), config_text());
    QVERIFY(written().contains("\nvolume=35\n"));
    QVERIFY(written().contains("\nlocal_gateway=10.1.2.1;reboot\n"));
    // Other commands of the start (the paced mixer) may come before or after it.
    WAIT_VERIFY(commands().contains("sync"));
}

void TestStartup::windowKeepsAnExistingManualFireFolder()
{
    // A folder made before the window exists, with a scene file in it, is kept: no creation
    // message appears and the first scene path exists.
    QVERIFY(QDir(root->path()).mkdir("manualfire"));
    writeRootFile("manualfire/manual_fire_scene0.xml", "<Root/>");
    // Removing the config makes the window log its absence. In that case the recorded commands are
    // only the two list scripts, in this order.
    QFile::remove(rootFile("config"));

    MainWindow window;

    QVERIFY(!wasLogged("now creat it"));
    QVERIFY(wasLogged("no config file!"));
    QVERIFY(QFile::exists(manual_fire_scene_path.at(0)));
    WAIT_COMPARE(commands(), (QStringList{rootFile("read_local_sh"), rootFile("autofire/readfilename")}));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
