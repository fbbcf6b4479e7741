// Scene files: the device list and the cue file byte for byte, their readers' rules and checks,
// the first read of a scene that enables its devices, and the scene's lookups into the libraries.

#include "app/globals.h"
#include "dmx/superdmx_scene.h"
#include "files/lib_file_process.h"
#include "files/scene_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

// Checks the readers and writers of a scene's two files, the device list and the cue file, which
// work through global state: dev_super holds the scene's devices, dev[0] and dev[1] the two
// libraries, plus the cue grid, sys_dev_read_before and check_flag. init gives every test function
// a fresh temporary root and resets all of that state, so each test starts from an empty scene and
// a default grid. A message handler installed for the whole run gathers every logged text in
// logLines, where tests search for what the readers reported. Most tests write through
// lib_file_process, read the bytes or fields back, and compare them through the one-line texts
// built by sceneText and rowText.
QStringList logLines;

// Installed as the Qt message handler, it keeps the text of every message whatever its type, so
// warnings and info lines can all be found in logLines.
void collect(QtMsgType, const QMessageLogContext &, const QString &text)
{
    logLines << text;
}

// Builds a scene entry with only the five fields the device list saves. Every other field keeps
// its default, so comparisons through sceneText see just these five.
device_super patched(int lib, int id, int addr, bool disable = false, bool ready = false)
{
    device_super entry;
    entry.lib = lib;
    entry.id = id;
    entry.addr = addr;
    entry.disable = disable;
    entry.ready = ready;
    return entry;
}

/** The saved fields of the scene's devices as "lib/id/addr/disable/ready" words. */
QString sceneText()
{
    // Devices are listed in scene order, so the text also checks order and count. An empty scene
    // gives an empty string.
    QStringList devices;
    for (const device_super &entry : dev_super)
        devices << QStringLiteral("%1/%2/%3/%4/%5")
                       .arg(entry.lib)
                       .arg(entry.id)
                       .arg(entry.addr)
                       .arg(entry.disable ? "D" : "-")
                       .arg(entry.ready ? "R" : "-");
    return devices.join(QLatin1Char(' '));
}

/** The saved fields of one cue row in one line. */
QString rowText(const cue_table &row)
{
    // Puts commas only between numbers: {1, 5, 6} gives 1,5,6 and an empty list gives nothing,
    // which the brackets in the format make visible.
    auto list = [](const QList<int> &values) {
        QStringList words;
        for (int value : values)
            words << QString::number(value);
        return words.join(QLatin1Char(','));
    };
    // The two lists and all_or_not go into one arg call, so %9, %10 and %11 take them in that
    // order. An empty all_or_not leaves two spaces before custom, as in defaultRow. Fields the
    // file does not save, such as running or custom_value, are left out.
    return QStringLiteral("%1 dir%2 lock%3 d%4 t%5 p%6 c%7 cg%8 [%9] [%10] %11 custom%12 pic%13 L%14 R%15")
        .arg(row.enable)
        .arg(row.dir)
        .arg(row.key_locked)
        .arg(row.time_d)
        .arg(row.time_t)
        .arg(row.time_p)
        .arg(row.time_c)
        .arg(row.time_cg)
        .arg(list(row.dev_id), list(row.effect_select), row.all_or_not)
        .arg(row.custom)
        .arg(row.picture_path)
        .arg(row.linkage_left)
        .arg(row.linkage_right);
}

// A row after init with nothing read into it: disabled, times of 1000, 100 and 1000, both counts
// 1, empty lists and strings, and no linkage. Reader rows whose entries are refused must still
// look like this.
const QString defaultRow = QStringLiteral("0 dir0 lock0 d1000 t100 p1000 c1 cg1 [] []  custom0 pic L0 R0");

} // namespace

class TestSceneFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void deviceListBytes();
    void emptyDeviceList();
    void deviceListReader_data();
    void deviceListReader();
    void firstReadEnablesOncePerScene();
    void checkModeAndMissingFile();
    void libraryLookup_data();
    void libraryLookup();
    void cueFileBytes();
    void cueFileRoundTrip();
    void cueFileReader_data();
    void cueFileReader();
    void cueReadKeepsAndResets();
    void missingCueFile();
    void cueReadRebuildsCustomValues();
    void cleanAll();
    void pointersOutOfTheSceneLogged();
    void sceneCutWhileReplacedIsNotRead();

private:
    // A path inside the current test's temporary directory.
    QString rootFile(const QString &name) const { return root->filePath(name); }
    void writeRootFile(const QString &name, const QByteArray &bytes) const;
    QByteArray readRootFile(const QString &name) const;

    // Replaced in every init, so each test function writes into an empty directory. Resetting the
    // pointer deletes the previous QTemporaryDir, which removes its directory.
    QScopedPointer<QTemporaryDir> root;
};

void TestSceneFiles::initTestCase()
{
    // Installed once for the whole run; logLines itself is cleared in every init.
    qInstallMessageHandler(collect);
}

void TestSceneFiles::cleanupTestCase()
{
    // Restores Qt's default handler.
    qInstallMessageHandler(nullptr);
}

void TestSceneFiles::init()
{
    root.reset(new QTemporaryDir);
    QVERIFY(root->isValid());
    // The variable names the new directory before init_data_paths is called, so init_data_paths
    // sees this test's directory.
    qputenv("TESSARON_ROOT", root->path().toUtf8());
    init_data_paths();
    // No scene has had its first read yet and check mode is off, which
    // firstReadEnablesOncePerScene and checkModeAndMissingFile rely on.
    std::fill(std::begin(sys_dev_read_before), std::end(sys_dev_read_before), false);
    check_flag = false;
    dev[0].clear();
    dev[1].clear();
    dev_super.clear();
    // cleanAll shows that cue_clean keeps custom_value and the linkage flags and that
    // cue_clean_all keeps all_or_not, so those fields are reset by hand for every row.
    cue_clean_all();
    for (auto &key : cue) {
        for (cue_table &row : key) {
            row.all_or_not.clear();
            row.custom_value.clear();
            row.linkage_left = row.linkage_right = false;
        }
    }
    logLines.clear();
}

void TestSceneFiles::writeRootFile(const QString &name, const QByteArray &bytes) const
{
    QFile file(rootFile(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray TestSceneFiles::readRootFile(const QString &name) const
{
    QFile file(rootFile(name));
    // A file that cannot be opened yields an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Three devices, covering both libraries, a disabled one and a ready one, must be written byte for
// byte as a count line followed by five key = value lines per device. Devices appear in scene
// order with indexes from 0, and the two flags are written as yes or no. Reading the file into an
// emptied scene must restore the same three entries, return 0 and log the OK line with the path.
void TestSceneFiles::deviceListBytes()
{
    dev_super = {patched(0, 2, 1), patched(1, 0, 13, true, false), patched(0, 11, 500, false, true)};
    QVERIFY(lib_file_process->write_sys_file(rootFile("other.lib")));
    QCOMPARE(readRootFile("other.lib"), QByteArray("dev_number \t\t\t= 3\n"
                                                   "dev[0]_lib              = 0\n"
                                                   "dev[0]_id               = 2\n"
                                                   "dev[0]_addr             = 1\n"
                                                   "dev[0]_disable          = no\n"
                                                   "dev[0]_ready          = no\n"
                                                   "dev[1]_lib              = 1\n"
                                                   "dev[1]_id               = 0\n"
                                                   "dev[1]_addr             = 13\n"
                                                   "dev[1]_disable          = yes\n"
                                                   "dev[1]_ready          = no\n"
                                                   "dev[2]_lib              = 0\n"
                                                   "dev[2]_id               = 11\n"
                                                   "dev[2]_addr             = 500\n"
                                                   "dev[2]_disable          = no\n"
                                                   "dev[2]_ready          = yes\n"));
    dev_super.clear();
    QCOMPARE(lib_file_process->read_sys_file(rootFile("other.lib")), 0);
    QCOMPARE(sceneText(), QStringLiteral("0/2/1/-/- 1/0/13/D/- 0/11/500/-/R"));
    QVERIFY(logLines.contains(QStringLiteral("read \"%1\" OK!").arg(rootFile("other.lib"))));
}

// With no devices the file is the count line alone. Reading it back replaces a non-empty scene
// with an empty one instead of keeping its entry.
void TestSceneFiles::emptyDeviceList()
{
    QVERIFY(lib_file_process->write_sys_file(rootFile("other.lib")));
    QCOMPARE(readRootFile("other.lib"), QByteArray("dev_number \t\t\t= 0\n"));
    dev_super = {patched(0, 0, 1)};
    QCOMPARE(lib_file_process->read_sys_file(rootFile("other.lib")), 0);
    QVERIFY(dev_super.isEmpty());
}

// Each row gives a device-list text, the scene it must produce and an optional log line. The scene
// always starts as the single entry 1/1/1, which no row expects, so every row also checks that
// reading replaces the scene.
void TestSceneFiles::deviceListReader_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("logLine");

    // The count creates default 0/0/0 entries, and lines only fill entries that exist, so the
    // second device stays default.
    QTest::newRow("count larger than the lines")
        << QByteArray("dev_number = 2\ndev[0]_lib = 1\ndev[0]_id = 4\ndev[0]_addr = 9\n") << "1/4/9/-/- 0/0/0/-/-" << "";
    // A line for a device that does not exist yet is dropped, not kept until the count arrives.
    QTest::newRow("address before the count ignored")
        << QByteArray("dev[0]_addr = 7\ndev_number = 1\ndev[0]_id = 3\n") << "0/3/0/-/-" << "";
    // Only a lower-case yes sets a flag: YES leaves device 0 enabled.
    QTest::newRow("only yes counts") << QByteArray("dev_number=2\ndev[0]_disable=YES\ndev[1]_disable=yes\ndev[1]_ready=yes\n")
                                     << "0/0/0/-/- 0/0/0/D/R" << "";
    // An index written with a leading zero matches no device.
    QTest::newRow("leading zero ignored") << QByteArray("dev_number=1\ndev[00]_addr=5\n") << "0/0/0/-/-" << "";
    // Blanks and tabs are removed everywhere, even inside keys and numbers, so 1 2 reads as 12.
    QTest::newRow("blanks and tabs anywhere") << QByteArray(" dev _number\t= 1\n d e v[0]_addr = 1 2\t\n") << "0/0/12/-/-" << "";
    // A second count adds to the first: 1 then 2 gives three devices, so index 2 exists.
    QTest::newRow("second count appends") << QByteArray("dev_number=1\ndev_number=2\ndev[2]_addr=3\n")
                                          << "0/0/0/-/- 0/0/0/-/- 0/0/3/-/-" << "";
    // A value with no number reads as 0 and overwrites the 7 set by the earlier line.
    QTest::newRow("no number reads 0") << QByteArray("dev_number=1\ndev[0]_addr=7\ndev[0]_addr=x\n") << "0/0/0/-/-" << "";
    // A key with a second number after the index is refused.
    QTest::newRow("two numbers in the key") << QByteArray("dev_number=1\ndev[0]_addr2=7\n") << "0/0/0/-/-" << "";
    QTest::newRow("no such device") << QByteArray("dev_number=1\ndev[1]_addr=7\n") << "0/0/0/-/-" << "";
    // An index too large for an int is refused and changes no device.
    QTest::newRow("index too large for a number") << QByteArray("dev_number=1\ndev[99999999999]_addr=7\n")
                                                  << "0/0/0/-/-" << "";
    // Lines with no value, with two equals signs, or empty are skipped, and reading goes on.
    QTest::newRow("malformed lines") << QByteArray("dev_number=1\ndev[0]_addr\ndev[0]_addr==3\n\n=\n") << "0/0/0/-/-" << "";
    // Library and type numbers are stored as read, even when the libraries have no such entry.
    QTest::newRow("library and type kept as read") << QByteArray("dev_number=1\ndev[0]_lib=7\ndev[0]_id=300\n")
                                                   << "7/300/0/-/-" << "";
    // A negative count gives an empty scene.
    QTest::newRow("negative count") << QByteArray("dev_number=-3\n") << "" << "";
    // The scene never grows past 256 devices, so index 255 is the last one; the cap is logged with
    // the count read and the number actually taken.
    QTest::newRow("count cut to 256") << QByteArray("dev_number=2000000000\ndev[255]_addr=9\n") << "256 devices, last 0/0/9/-/-"
                                      << "dev_number 2000000000 : a scene holds 256 devices, read 256";
    // The cap applies to the total: after 200 devices, the second count of 100 adds only 56, since
    // 200 + 56 = 256.
    QTest::newRow("counts cut together") << QByteArray("dev_number=200\ndev_number=100\n") << "256 devices, last 0/0/0/-/-"
                                         << "dev_number 100 : a scene holds 256 devices, read 56";
}

// Scenes longer than 8 devices are compared as a count plus the last entry only, which keeps the
// 256-device rows short.
void TestSceneFiles::deviceListReader()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, scene);
    QFETCH(QString, logLine);

    dev_super = {patched(1, 1, 1)};
    writeRootFile("other.lib", text);
    QCOMPARE(lib_file_process->read_sys_file(rootFile("other.lib")), 0);
    if (dev_super.size() > 8)
        QCOMPARE(QStringLiteral("%1 devices, last %2").arg(dev_super.size()).arg(sceneText().section(' ', -1)), scene);
    else
        QCOMPARE(sceneText(), scene);
    // An empty logLine means the row checks no message; on failure the whole log is printed.
    if (!logLine.isEmpty())
        QVERIFY2(logLines.contains(logLine), qPrintable(logLines.join('\n')));
}

// The scene paths in current_sys_dev_path are treated specially on their first read while
// sys_dev_read_before is unset: the saved disable flags are cleared and first2 is logged for scene
// 2. Later reads of that scene keep the flags exactly as saved.
void TestSceneFiles::firstReadEnablesOncePerScene()
{
    dev_super = {patched(0, 0, 1, true), patched(0, 0, 2, true)};
    // The same two disabled devices are written to scene 2's path and to a copy elsewhere.
    QVERIFY(lib_file_process->write_sys_file(current_sys_dev_path[2]));
    QVERIFY(lib_file_process->write_sys_file(rootFile("copy.lib")));

    // Another path is read as it is and leaves the scene's first read to come.
    QCOMPARE(lib_file_process->read_sys_file(rootFile("copy.lib")), 0);
    QCOMPARE(sceneText(), QStringLiteral("0/0/1/D/- 0/0/2/D/-"));

    QCOMPARE(lib_file_process->read_sys_file(current_sys_dev_path[2]), 0);
    QCOMPARE(sceneText(), QStringLiteral("0/0/1/-/- 0/0/2/-/-"));
    QVERIFY(logLines.contains("first2"));

    // Saved disabled in the same run, the scene comes back disabled.
    dev_super[1].disable = true;
    QVERIFY(lib_file_process->write_sys_file(current_sys_dev_path[2]));
    logLines.clear();
    QCOMPARE(lib_file_process->read_sys_file(current_sys_dev_path[2]), 0);
    QCOMPARE(sceneText(), QStringLiteral("0/0/1/-/- 0/0/2/D/-"));
    QVERIFY(!logLines.contains("first2"));

    // The other scenes still have their first read to come.
    QVERIFY(lib_file_process->write_sys_file(current_sys_dev_path[3]));
    QCOMPARE(lib_file_process->read_sys_file(current_sys_dev_path[3]), 0);
    QCOMPARE(sceneText(), QStringLiteral("0/0/1/-/- 0/0/2/-/-"));
    // Only scenes 2 and 3 have been read through their own paths, so exactly two flags are set.
    QCOMPARE(std::count(std::begin(sys_dev_read_before), std::end(sys_dev_read_before), true), 2);
}

// A normal read leaves every reply_value at 0, while a read with check_flag set makes each one -1.
// A missing file returns -1, logs its message and leaves the previously read scene untouched.
void TestSceneFiles::checkModeAndMissingFile()
{
    dev_super = {patched(0, 0, 1), patched(0, 0, 5)};
    QVERIFY(lib_file_process->write_sys_file(rootFile("other.lib")));
    QCOMPARE(lib_file_process->read_sys_file(rootFile("other.lib")), 0);
    QCOMPARE(dev_super.at(1).reply_value, 0);
    check_flag = true;
    QCOMPARE(lib_file_process->read_sys_file(rootFile("other.lib")), 0);
    QCOMPARE(dev_super.at(0).reply_value, -1);
    QCOMPARE(dev_super.at(1).reply_value, -1);

    logLines.clear();
    QCOMPARE(lib_file_process->read_sys_file(rootFile("missing.lib")), -1);
    QCOMPARE(sceneText(), QStringLiteral("0/0/1/-/- 0/0/5/-/-"));
    QVERIFY(logLines.contains("no config file!"));
}

// Library 0 holds M0 and M1, library 1 holds U0. A library number other than 0 or 1, or an index
// outside the list, must give null, which the test shows as an empty name.
void TestSceneFiles::libraryLookup_data()
{
    QTest::addColumn<int>("lib");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("type");

    QTest::newRow("maker") << 0 << 1 << "M1";
    QTest::newRow("user") << 1 << 0 << "U0";
    QTest::newRow("library 7") << 7 << 0 << "";
    QTest::newRow("library -1") << -1 << 0 << "";
    QTest::newRow("past the list") << 1 << 1 << "";
    QTest::newRow("negative index") << 0 << -1 << "";
}

// library_type takes lib and id from the scene entry, so 0 and 1 give M1. scene_device counts from
// 1: with one device, 1 gives its entry while 0 and 2 give null.
void TestSceneFiles::libraryLookup()
{
    QFETCH(int, lib);
    QFETCH(int, id);
    QFETCH(QString, type);

    for (const char *name : {"M0", "M1"}) {
        dev[0].append(device());
        dev[0].last().productName = QLatin1String(name);
    }
    dev[1].append(device());
    dev[1].last().productName = QStringLiteral("U0");
    dev_super = {patched(lib, id, 1)};

    const device *found = library_type(dev_super.at(0));
    QCOMPARE(found ? found->productName : QString(), type);
    QCOMPARE(scene_device(1), &dev_super[0]);
    QCOMPARE(scene_device(0), nullptr);
    QCOMPARE(scene_device(2), nullptr);
}

// A grid with no enabled row writes an empty file. An enabled row writes 15 lines, each key
// prefixed by its row and column, with flags as yes or no and a comma after every number of a
// list. cue[5][3] is changed but not enabled, so it stays out of the file.
void TestSceneFiles::cueFileBytes()
{
    QVERIFY(lib_file_process->write_cue_file(rootFile("cues.lib")));
    QCOMPARE(readRootFile("cues.lib"), QByteArray());

    cue_table &row = cue[5][2];
    row.enable = true;
    row.dir = 3;
    row.key_locked = true;
    row.time_d = 2500;
    row.time_t = 250;
    row.time_p = 3000;
    row.time_c = 11;
    row.time_cg = 2;
    row.dev_id = {1, 3, 4};
    row.effect_select = {0, 2, 1};
    row.all_or_not = QStringLiteral("N");
    row.picture_path = QStringLiteral("/korval/picture0/p42");
    row.linkage_right = true;
    cue[5][3].time_d = 7;   // not enabled: not written
    QVERIFY(lib_file_process->write_cue_file(rootFile("cues.lib")));
    QCOMPARE(readRootFile("cues.lib"), QByteArray("cue[5][2]:enable\t= yes\n"
                                                  "cue[5][2]:dir          = 3\n"
                                                  "cue[5][2]:key_locked  = yes\n"
                                                  "cue[5][2]:time_d       = 2500\n"
                                                  "cue[5][2]:time_t       = 250\n"
                                                  "cue[5][2]:time_p       = 3000\n"
                                                  "cue[5][2]:time_c       = 11\n"
                                                  "cue[5][2]:time_cg      = 2\n"
                                                  "cue[5][2]:dev_id   = 1,3,4,\n"
                                                  "cue[5][2]:effect_select   = 0,2,1,\n"
                                                  "cue[5][2]:all_or_not       = N\n"
                                                  "cue[5][2]:custom           = no\n"
                                                  "cue[5][2]:picture_path       = /korval/picture0/p42\n"
                                                  "cue[5][2]:linkage_left       = no\n"
                                                  "cue[5][2]:linkage_right       = yes\n"));
}

// Four rows, including the grid's corners 0/0 and 127/3, get values that differ by n, with n
// devices in row n: row 3, for instance, has dev_id 1,2,3 and effect_select 3,2,1. The file must
// hold 15 lines per row, 60 in all. After cue_clean_all empties the grid, reading must give back
// the same row texts, and an unwritten row such as cue[1][0] must stay at its default.
void TestSceneFiles::cueFileRoundTrip()
{
    // Enabled rows in grid order; a row with empty lists writes empty values.
    const QList<QPair<int, int>> places{{0, 0}, {0, 1}, {64, 3}, {127, 3}};
    for (int n = 0; n < places.size(); ++n) {
        cue_table &row = cue[places.at(n).first][places.at(n).second];
        row.enable = true;
        row.dir = n;
        row.key_locked = n % 2;
        row.time_d = 100 + n;
        row.time_t = 10 * (n + 1);
        row.time_p = 300000;
        row.time_c = n + 1;
        row.time_cg = 11 - n;
        for (int d = 0; d < n; ++d) {
            row.dev_id << d + 1;
            row.effect_select << n - d;
        }
        row.all_or_not = n ? QStringLiteral("Y") : QString();
        row.custom = n == 2;
        row.picture_path = n == 3 ? QStringLiteral("/korval/picture1/p127") : QString();
        row.linkage_left = n == 1;
        row.linkage_right = n == 3;
    }
    QStringList saved;
    for (const auto &place : places)
        saved << rowText(cue[place.first][place.second]);
    QVERIFY(lib_file_process->write_cue_file(rootFile("cues.lib")));
    QCOMPARE(readRootFile("cues.lib").count('\n'), 4 * 15);
    QVERIFY(readRootFile("cues.lib").startsWith("cue[0][0]:enable\t= yes\ncue[0][0]:dir          = 0\n"));

    cue_clean_all();
    QCOMPARE(lib_file_process->read_cue_file(rootFile("cues.lib")), 0);
    QStringList read;
    for (const auto &place : places)
        read << rowText(cue[place.first][place.second]);
    QCOMPARE(read, saved);
    QCOMPARE(rowText(cue[1][0]), defaultRow);
}

// Each row gives a cue text to read into cue[2][1], the row text it must produce and an optional
// log line.
void TestSceneFiles::cueFileReader_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("logLine");

    // The last number counts only when a comma follows it, so 1,2 gives one device while 0,0,
    // gives two effects. The lists then differ and are both cut to 1, which is logged.
    QTest::newRow("list without the final comma") << QByteArray("cue[2][1]:enable=yes\ncue[2][1]:dev_id=1,2\ncue[2][1]:effect_select=0,0,\n")
                                                  << "1 dir0 lock0 d1000 t100 p1000 c1 cg1 [1] [0]  custom0 pic L0 R0"
                                                  << "\"cue[2][1]\" : dev_id 1 and effect_select 2 differ, both cut to 1";
    // A lone 4 without a comma is dropped, leaving the list empty without any message.
    QTest::newRow("single number without comma") << QByteArray("cue[2][1]:enable=yes\ncue[2][1]:dev_id=4\n")
                                                  << "1 dir0 lock0 d1000 t100 p1000 c1 cg1 [] []  custom0 pic L0 R0" << "";
    // Lists from repeated lines add up: 1, then 5 and 6. There is no enable line, so the row stays
    // disabled.
    QTest::newRow("repeated lists append") << QByteArray("cue[2][1]:dev_id=1,\ncue[2][1]:dev_id=5,6,\ncue[2][1]:effect_select=0,1,2,\n")
                                           << "0 dir0 lock0 d1000 t100 p1000 c1 cg1 [1,5,6] [0,1,2]  custom0 pic L0 R0" << "";
    QTest::newRow("unequal lists cut to the shorter")
        << QByteArray("cue[2][1]:dev_id=1,2,3,\ncue[2][1]:effect_select=4,\n")
        << "0 dir0 lock0 d1000 t100 p1000 c1 cg1 [1] [4]  custom0 pic L0 R0"
        << "\"cue[2][1]\" : dev_id 3 and effect_select 1 differ, both cut to 1";
    // An entry needs exactly two indexes. With one or three, the line is refused, cue[2][1] stays
    // default, and the fixed error text shown is logged.
    QTest::newRow("one number in the entry") << QByteArray("cue[2]:dir=3\n") << defaultRow << "cue[0][0],two number error!";
    QTest::newRow("three numbers in the entry") << QByteArray("cue[2][1][0]:dir=3\n") << defaultRow
                                                << "cue[0][0],two number error!";
    // Blanks are removed in keys and values alike, so 2 500 reads as 2500 and Y N as YN.
    QTest::newRow("blanks anywhere") << QByteArray(" cue [2] [1] : time_ d = 2 500 \n cue[2][1]:all_or_not = Y N\n")
                                     << "0 dir0 lock0 d2500 t100 p1000 c1 cg1 [] [] YN custom0 pic L0 R0" << "";
    QTest::newRow("only yes counts") << QByteArray("cue[2][1]:enable=YES\ncue[2][1]:custom=yes\n")
                                     << "0 dir0 lock0 d1000 t100 p1000 c1 cg1 [] []  custom1 pic L0 R0" << "";
    // A time of 0 or less, or one with no number, is replaced by its default and the replacement
    // is logged: 100 for time_t, 1000 for time_d and time_p.
    QTest::newRow("time_t 0") << QByteArray("cue[2][1]:time_t=0\n") << defaultRow
                              << "\"cue[2][1]:time_t\" = \"0\" : a time must be above 0, read as 100";
    QTest::newRow("negative time_d") << QByteArray("cue[2][1]:time_d=-5\n") << defaultRow
                                     << "\"cue[2][1]:time_d\" = \"-5\" : a time must be above 0, read as 1000";
    QTest::newRow("time_p no number") << QByteArray("cue[2][1]:time_p=x\n") << defaultRow
                                      << "\"cue[2][1]:time_p\" = \"x\" : a time must be above 0, read as 1000";
    // Counts must be 1 to 11: 12 and 0 both read as 1, while 11 is kept for both counts.
    QTest::newRow("time_c 12") << QByteArray("cue[2][1]:time_c=12\n") << defaultRow
                               << "\"cue[2][1]:time_c\" = \"12\" : a count must be 1 to 11, read as 1";
    QTest::newRow("time_cg 0") << QByteArray("cue[2][1]:time_cg=0\n") << defaultRow
                               << "\"cue[2][1]:time_cg\" = \"0\" : a count must be 1 to 11, read as 1";
    QTest::newRow("endless counts") << QByteArray("cue[2][1]:time_c=11\ncue[2][1]:time_cg=11\n")
                                    << "0 dir0 lock0 d1000 t100 p1000 c11 cg11 [] []  custom0 pic L0 R0" << "";
    // A line with no value, a colon before the equals sign, or two equals signs is skipped without
    // a message.
    QTest::newRow("malformed lines") << QByteArray("cue[2][1]:dir\ncue[2][1]:dir:=3\ncue[2][1]:dir=3=4\n\n") << defaultRow << "";
    QTest::newRow("picture path") << QByteArray("cue[2][1]:picture_path=/korval/picture0/p17\n")
                                  << "0 dir0 lock0 d1000 t100 p1000 c1 cg1 [] []  custom0 pic/korval/picture0/p17 L0 R0" << "";
}

// The file holds only the row's lines, so every field not named keeps the default it had after
// init.
void TestSceneFiles::cueFileReader()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, row);
    QFETCH(QString, logLine);

    writeRootFile("cues.lib", text);
    QCOMPARE(lib_file_process->read_cue_file(rootFile("cues.lib")), 0);
    QCOMPARE(rowText(cue[2][1]), row);
    if (!logLine.isEmpty())
        QVERIFY2(logLines.contains(logLine), qPrintable(logLines.join('\n')));
}

// The file holds no entry for row 9/0, yet reading resets it: running and key_active are cleared,
// times and lists return to their defaults, and the linkage flags go off. time_cg stays 4 and
// all_or_not stays Y. Entries with row 200, column 4 or an index too large for an int change no
// row.
void TestSceneFiles::cueReadKeepsAndResets()
{
    cue_table &row = cue[9][0];
    row.enable = true;
    row.running = true;
    row.key_active = true;
    row.dev_id = {1};
    row.effect_select = {0};
    row.time_d = 5;
    row.time_cg = 4;
    row.all_or_not = QStringLiteral("Y");
    row.linkage_left = row.linkage_right = true;
    // Entries outside the grid touch nothing, not even cue[0][0].
    writeRootFile("cues.lib", "cue[200][0]:dir=3\ncue[0][4]:dir=3\ncue[99999999999][0]:dir=3\n");
    QCOMPARE(lib_file_process->read_cue_file(rootFile("cues.lib")), 0);
    QCOMPARE(rowText(row), QStringLiteral("0 dir0 lock0 d1000 t100 p1000 c1 cg4 [] [] Y custom0 pic L0 R0"));
    QVERIFY(!row.running);
    QVERIFY(!row.key_active);
    QCOMPARE(rowText(cue[0][0]), defaultRow);
    QVERIFY(logLines.contains(QStringLiteral("read \"%1\" OK!").arg(rootFile("cues.lib"))));
}

// A missing cue file returns -1 and leaves the grid as it was, enable flags and custom values
// alike.
void TestSceneFiles::missingCueFile()
{
    cue[3][0].enable = true;
    cue[3][0].custom_value = {9};
    logLines.clear();
    QCOMPARE(lib_file_process->read_cue_file(rootFile("missing.lib")), -1);
    QVERIFY(cue[3][0].enable);
    QCOMPARE(cue[3][0].custom_value, QList<int>{9});
    QVERIFY(logLines.contains("no config file!"));
}

// Reading rebuilds custom_value from each row's devices and effects. Device 1 is the scene's only
// entry, type 0 of library 1 with effect 0, so the stale {1, 2} becomes {200, 50}, one value for
// each of the type's two channels, and custom_value_used is cleared.
void TestSceneFiles::cueReadRebuildsCustomValues()
{
    device type;
    type.channelNum = 2;
    type.safe_ch[0] = 2;
    type.safe_ch_value[0] = 50;
    dev_effect effect;
    effect.channels = {dev_effect_ch{false, 200, 0}, dev_effect_ch{true, 90, 50}};
    type.effects = {effect};
    dev[1] = {type};
    dev_super = {patched(1, 0, 1)};
    writeRootFile("cues.lib", "cue[0][0]:enable=yes\ncue[0][0]:dev_id=1,\ncue[0][0]:effect_select=0,\n");
    cue[0][0].custom_value = {1, 2};
    cue[0][0].custom_value_used = true;
    QCOMPARE(lib_file_process->read_cue_file(rootFile("cues.lib")), 0);
    QCOMPARE(cue[0][0].custom_value, (QList<int>{200, 50}));
    QVERIFY(!cue[0][0].custom_value_used);
}

// cue_clean resets enable, custom, the key flags, dir, the picture, the lists and the four other
// times to their defaults, and sets together_cycle to 0. It keeps time_cg, all_or_not, the linkage
// flags, custom_value, start_tick and group_count. cue_clean_all then brings time_cg back to 1 but
// still keeps all_or_not.
void TestSceneFiles::cleanAll()
{
    cue_table &row = cue[1][1];
    row.enable = row.custom = row.custom_value_used = row.key_locked = row.key_active = row.running = true;
    row.dev_id = {1};
    row.effect_select = {1};
    row.dir = 4;
    row.together_cycle = 3;
    row.picture_path = QStringLiteral("p");
    row.time_d = row.time_t = row.time_p = row.time_c = 7;
    row.time_cg = 5;
    row.custom_value = {1};
    row.all_or_not = QStringLiteral("N");
    row.linkage_left = row.linkage_right = true;
    row.start_tick = 40;
    row.group_count = 2;

    cue_clean(&row);
    QCOMPARE(rowText(row), QStringLiteral("0 dir0 lock0 d1000 t100 p1000 c1 cg5 [] [] N custom0 pic L1 R1"));
    QVERIFY(!row.custom_value_used && !row.key_active && !row.running);
    QCOMPARE(row.together_cycle, 0);
    QCOMPARE(row.custom_value, QList<int>{1});
    QCOMPARE(row.start_tick, qint64(40));
    QCOMPARE(row.group_count, 2);
    cue_clean_all();
    QCOMPARE(row.time_cg, 1);
    QCOMPARE(row.all_or_not, QStringLiteral("N"));
}

// Devices whose channels leave the frame, device numbers outside the scene and effects outside
// their type are logged on reading and kept as read; the engine and the output skip them.
void TestSceneFiles::pointersOutOfTheSceneLogged()
{
    // With an 8-channel type, an entry at address a uses a to a+7, which lies within 1 to 512 only
    // for a from 1 to 505. So 0 gives 0 to 7 and 510 gives 510 to 517, both logged, while 505
    // reaches exactly 512 and is not logged.
    device type;
    type.channelNum = 8;
    type.effects << dev_effect();
    dev[0] = {type};
    writeRootFile("other.lib", "dev_number=4\ndev[0]_addr=0\ndev[1]_addr=505\ndev[2]_addr=510\n"
                               "dev[3]_lib=7\ndev[3]_addr=9\n");
    // dev[3] names library 7, which has no types, so it is logged as having no device type.
    QCOMPARE(lib_file_process->read_sys_file(rootFile("other.lib")), 0);
    QCOMPARE(sceneText(), QStringLiteral("0/0/0/-/- 0/0/505/-/- 0/0/510/-/- 7/0/9/-/-"));
    const QStringList deviceLines = logLines.filter(QRegularExpression("^dev\\["));
    QCOMPARE(deviceLines, QStringList({"dev[0]: channels 0 to 7 leave DMX 1-512", "dev[2]: channels 510 to 517 leave DMX 1-512",
                                       "dev[3]: no device type 0 in library 7"}));

    // The scene has four devices, numbered 1 to 4, so 5 and 0 are logged in list order. Device 4
    // has no type, and no line about its effect 3 is expected.
    writeRootFile("cues.lib", "cue[2][1]:enable=yes\ncue[2][1]:dev_id=1,5,0,4,\ncue[2][1]:effect_select=0,0,0,3,\n");
    QCOMPARE(lib_file_process->read_cue_file(rootFile("cues.lib")), 0);
    QCOMPARE(cue[2][1].dev_id, (QList<int>{1, 5, 0, 4}));
    const QStringList cueLines = logLines.filter(QRegularExpression("^cue\\[2\\]\\[1\\]: "));
    QCOMPARE(cueLines, QStringList({"cue[2][1]: device 5 is not in the scene", "cue[2][1]: device 0 is not in the scene"}));
}

// A scene whose files were being replaced when the program was cut (the record of the renames
// still beside them) is read as neither file opened: its device list and cue file may be of two
// sets. Another scene's record does not stop it.
void TestSceneFiles::sceneCutWhileReplacedIsNotRead()
{
    // Scene 1's two files are written first. A record for scene 2 lying beside them still lets
    // both files open and the two devices be read.
    dev_super = {patched(0, 0, 1), patched(0, 0, 5)};
    cue[0][0].enable = true;
    QVERIFY(lib_file_process->write_sys_file(rootFile("sys_dev1.lib")));
    QVERIFY(lib_file_process->write_cue_file(rootFile("sys_cue1.lib")));
    writeRootFile(".scene2.velmora-set", ".sys_dev2.lib.AbCdEf.velmora-save\tsys_dev2.lib\n");
    SceneRead read = read_scene(rootFile("sys_dev1.lib"), rootFile("sys_cue1.lib"));
    QVERIFY(read.devices.opened && read.cues.opened);
    QCOMPARE(read.devices.devices.size(), 2);

    // Once scene 1 has its own record, neither file opens, and exactly one line is logged for the
    // scene.
    writeRootFile(".scene1.velmora-set", ".sys_dev1.lib.AbCdEf.velmora-save\tsys_dev1.lib\n");
    logLines.clear();
    read = read_scene(rootFile("sys_dev1.lib"), rootFile("sys_cue1.lib"));
    QVERIFY(!read.devices.opened);
    QVERIFY(!read.cues.opened);
    QCOMPARE(logLines.filter("was cut while its files were replaced: not read").size(), 1);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestSceneFiles)
#include "tst_scene_files.moc"
