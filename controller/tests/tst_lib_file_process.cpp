// Device library files: the writer's bytes read back by an independent reader, the name rule,
// the reader's checks of what a file holds, whole-file writes, and the custom-value refresh.

#include "app/globals.h"
#include "dmx/superdmx_scene.h"
#include "files/lib_file_process.h"
#include "hw/commandrunner.h"
#include "sidejobs.h"
#include "spawnedprogram.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Tests the device library reader and writer in a fresh temporary data root for each test. init
// points TESSARON_ROOT at a new directory and re-derives the data paths. It also empties both
// device lists, the scene devices, the cues and the captured log, so no test sees another's state.
// A message handler stays installed for the whole run and appends every log message to logLines,
// and logged() checks what the reader reported. Types are built in memory with makeType, or
// written as raw XML through libraryXml; the results are inspected in dev[0] and dev[1] with
// safeSlots and effectValues, and the writer's commands through the command log after
// take_side_jobs.
QStringList logLines;

// Keeps only the message text, whatever its type or origin, so logged() matches messages by how
// they start.
void collect(QtMsgType, const QMessageLogContext &, const QString &text)
{
    logLines << text;
}

// Prefix match: a test names only the start of a message, e.g. "ERROR:xml channelNum 129", and
// needs nothing that follows it.
bool logged(const QString &start)
{
    for (const QString &line : logLines) {
        if (line.startsWith(start))
            return true;
    }
    return false;
}

// An effect as its name, its duration in milliseconds and one value per channel in channel order;
// makeType makes one channel of each value.
struct EffectSpec
{
    QString name;
    int ms;
    QList<int> values;
};

/** A device type with safe slots given as channel, value pairs; effect channels flagged as the
 *  reader flags them. */
device makeType(const QString &name, int channels, const QList<int> &safePairs, const QList<EffectSpec> &effects)
{
    device type;
    type.productName = name;
    type.manufactor = QStringLiteral("Acme");
    type.channelNum = channels;
    // Pairs are read two at a time, so {3, 255} fills slot 0 with channel 3 at value 255; an odd
    // last number is dropped by the integer division.
    for (int slot = 0; slot < safePairs.size() / 2; ++slot) {
        type.safe_ch[slot] = safePairs.at(2 * slot);
        type.safe_ch_value[slot] = safePairs.at(2 * slot + 1);
    }
    for (const EffectSpec &spec : effects) {
        dev_effect effect;
        effect.effectName = spec.name;
        effect.duration = spec.ms;
        for (int c = 0; c < spec.values.size(); ++c) {
            dev_effect_ch channel;
            channel.value = spec.values.at(c);
            // Slots are scanned only up to the first whose channel is 0, and slot channels count
            // from 1. Index c matches channel c + 1, so {2, 100} flags index 1 safe with
            // safe_value 100.
            for (int slot = 0; slot < 3 && type.safe_ch[slot]; ++slot) {
                if (type.safe_ch[slot] == c + 1) {
                    channel.is_safe = true;
                    channel.safe_value = type.safe_ch_value[slot];
                }
            }
            effect.channels << channel;
        }
        type.effects << effect;
    }
    return type;
}

// Takes raw bytes, so tests can write attributes the writer never produces: spaces, signs,
// out-of-range numbers, or a missing safe list.
QByteArray libraryXml(const QByteArray &products)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n" + products + "</Root>\n";
}

/** Safe slots as "channel:value" words, filled slots only. */
QString safeSlots(const device &type)
{
    // Stops at the first slot with channel 0 and gives an empty string when slot 0 is empty; e.g.
    // [4,200,0,0,7,50] read back gives "4:200".
    QStringList filled;
    for (int slot = 0; slot < 3 && type.safe_ch[slot]; ++slot)
        filled << QStringLiteral("%1:%2").arg(type.safe_ch[slot]).arg(type.safe_ch_value[slot]);
    return filled.join(QLatin1Char(' '));
}

// The channel values in order, so a whole effect's content is compared in one QCOMPARE.
QList<int> effectValues(const dev_effect &effect)
{
    QList<int> values;
    for (const dev_effect_ch &channel : effect.channels)
        values << channel.value;
    return values;
}

} // namespace

class TestLibFileProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void writerBytes();
    void nameRule_data();
    void nameRule();
    void safeChannels_data();
    void safeChannels();
    void safeChannelErrorKeepsTheTypeWithoutEffects();
    void contentCountEndsTheEffects();
    void channelCountsAndValues();
    void malformedTail();
    void durations_data();
    void durations();
    void safeFlagsRoundTrip();
    void editorTextsKept();
    void failedWrite_data();
    void failedWrite();
    void refresh_data();
    void refresh();

private:
    QString rootFile(const QString &name) const { return root->filePath(name); }
    void writeRootFile(const QString &name, const QByteArray &bytes) const;
    QByteArray readRootFile(const QString &name) const;
    QStringList commands() const;

    // Held by pointer so init can give each test a new directory; reset deletes the previous one
    // with its files.
    QScopedPointer<QTemporaryDir> root;
};

void TestLibFileProcess::initTestCase()
{
    // Installed once for the run; init clears the captured lines between tests.
    qInstallMessageHandler(collect);
}

void TestLibFileProcess::cleanupTestCase()
{
    // Back to Qt's default handler.
    qInstallMessageHandler(nullptr);
}

void TestLibFileProcess::init()
{
    root.reset(new QTemporaryDir);
    QVERIFY(root->isValid());
    // The variable must be set before init_data_paths, so the data paths, the command log among
    // them, land in this test's directory.
    qputenv("TESSARON_ROOT", root->path().toUtf8());
    init_data_paths();
    // Clears the globals the reader, the writer and the refresh change, so types and cues never
    // carry over from the test before.
    dev[0].clear();
    dev[1].clear();
    dev_super.clear();
    cue_clean_all();
    logLines.clear();
}

void TestLibFileProcess::writeRootFile(const QString &name, const QByteArray &bytes) const
{
    QFile file(rootFile(name));
    // A failure here returns from this helper only; the calling test still records it as failed.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray TestLibFileProcess::readRootFile(const QString &name) const
{
    QFile file(rootFile(name));
    // A file that cannot be opened reads as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList TestLibFileProcess::commands() const
{
    // One command per line; an empty list when the log does not exist yet, that is when nothing
    // has been run.
    QFile log(CommandRunner::logPath());
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
}

void TestLibFileProcess::writerBytes()
{
    // Three channels, channel 3 safe at 255, and one 1500 ms effect; the ampersand and the quotes
    // check the writer's escaping.
    device fog = makeType(QStringLiteral("Fog & Haze"), 3, {3, 255}, {{"Puff", 1500, {255, 0, 128}}});
    fog.manufactor = QStringLiteral("Acme \"Pro\"");
    fog.power = QStringLiteral("1200 W");
    fog.safe_distance = QStringLiteral("3 m");
    // A type with no channels and an empty effect, and one with no effect at all, the edge cases
    // of the writer's format.
    dev[1] << fog << makeType(QStringLiteral("Trigger"), 0, {}, {{"Go", 8030, {}}})
           << makeType(QStringLiteral("Lamp"), 1, {1, 10}, {});

    // Compared byte for byte with the fixture, so any change to the writer's layout shows up here.
    QVERIFY(lib_file_process->write_lib_file(rootFile("dev_USER_small.xml")));
    QFile fixture(QStringLiteral(FIXTURES_DIR "/libraries/dev_USER_small.xml"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QCOMPARE(readRootFile("dev_USER_small.xml"), fixture.readAll());
    take_side_jobs();   // the paced "sync" after it
    // Exactly one command, the sync after the write.
    QCOMPARE(commands(), QStringList{"sync"});

    // An independent XML reader in Python dumps what the file holds. Durations show as seconds
    // with two decimals (1500 → 1.50, 8030 → 8.03), safeChannel always as six numbers, an empty
    // content as "]", and power and safe_distance on the Fog line only.
    const ProgramRun python = run_program(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(FIXTURES_DIR "/libraries/etree_dump.py"), rootFile("dev_USER_small.xml")});
    QCOMPARE(python.exitCode, 0);
    const QStringList dump = QString::fromUtf8(python.output).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(dump, (QStringList{
        "standalone=yes",
        "Root",
        "Product productName=Fog & Haze manufactor=Acme \"Pro\" channelNum=3 safeChannel=[3,255,0,0,0,0] "
        "power=1200 W safe_distance=3 m",
        "Effect effectName=Puff duration=1.50 description= content=[255,0,128]",
        "Product productName=Trigger manufactor=Acme channelNum=0 safeChannel=[0,0,0,0,0,0]",
        "Effect effectName=Go duration=8.03 description= content=]",
        "Product productName=Lamp manufactor=Acme channelNum=1 safeChannel=[1,10,0,0,0,0]",
    }));

    // Read back by the controller itself.
    dev[1].clear();
    // The name marks the file as a user library, so the reader fills dev[1].
    QVERIFY(lib_file_process->read_lib_file(rootFile("dev_USER_small.xml")));
    QCOMPARE(dev[1].size(), 3);
    QCOMPARE(dev[1].at(0).productName, QStringLiteral("Fog & Haze"));
    QCOMPARE(dev[1].at(0).manufactor, QStringLiteral("Acme \"Pro\""));
    QCOMPARE(effectValues(dev[1].at(0).effects.at(0)), (QList<int>{255, 0, 128}));
    QVERIFY(dev[1].at(1).effects.at(0).channels.isEmpty());
    QCOMPARE(dev[1].at(1).effects.at(0).duration, 8030);
    QCOMPARE(safeSlots(dev[1].at(2)), QStringLiteral("1:10"));
}

void TestLibFileProcess::nameRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("inRoot");
    QTest::addColumn<int>("list");

    // list is 1 for the user list, 0 for the maker list and -1 for a name the rule refuses. The
    // tag must follow "dev_" in upper case, "KORV" is refused where "KORVAL" is taken, and the
    // file must lie directly in the root.
    QTest::newRow("user") << "dev_USER_stage.xml" << true << 1;
    QTest::newRow("maker") << "dev_KORVAL_manufactor.xml" << true << 0;
    QTest::newRow("bare maker") << "dev_KORVAL" << true << 0;
    QTest::newRow("short maker tag") << "dev_KORV_x.xml" << true << -1;
    QTest::newRow("lower case") << "dev_user.xml" << true << -1;
    QTest::newRow("other start") << "my_dev_USER.xml" << true << -1;
    QTest::newRow("sub folder") << "lib/dev_USER.xml" << true << -1;
    QTest::newRow("outside the root") << "dev_USER.xml" << false << -1;
}

void TestLibFileProcess::nameRule()
{
    QFETCH(QString, name);
    QFETCH(bool, inRoot);
    QFETCH(int, list);

    // A second temporary directory, outside the data root.
    QTemporaryDir stick;
    const QString path = (inRoot ? root->path() : stick.path()) + QLatin1Char('/') + name;
    // Creates the sub folder of the "lib/" row, so only the name rule can refuse that path.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QCOMPARE(library_of_path(path), list);

    // The writer writes the list the name gives, or nothing.
    for (QList<device> &library : dev)
        library = {makeType(QStringLiteral("T"), 1, {}, {})};
    // A refused name gives false, no file and no sync.
    QCOMPARE(lib_file_process->write_lib_file(path), list >= 0);
    QCOMPARE(QFile::exists(path), list >= 0);
    take_side_jobs();
    QCOMPARE(commands().contains("sync"), list >= 0);

    // The reader fills that list only.
    QFile file(path);
    // The file is overwritten with a one-type library named Read, whatever the write did.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(libraryXml("<Product productName=\"Read\" channelNum=\"1\" safeChannel=\"[0,0,0,0,0,0]\"/>\n"));
    file.close();
    QCOMPARE(lib_file_process->read_lib_file(path), list >= 0);
    // The list the name picks holds Read and the other keeps T; for a refused name both keep T.
    for (int l = 0; l < 2; ++l)
        QCOMPARE(dev[l].at(0).productName, QString(l == list ? "Read" : "T"));
}

void TestLibFileProcess::safeChannels_data()
{
    // filled is what safeSlots gives after the read. Channels past channelNum 4 and negative
    // channels drop out and later slots move up, values clamp to 0-255, and a number too large
    // reads 0.
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("filled");

    QTest::newRow("six zeros") << "[0,0,0,0,0,0]" << "";
    QTest::newRow("the list ends at a 0") << "[4,200,0,0,7,50]" << "4:200";
    QTest::newRow("three slots") << "[2,1,4,2,1,3]" << "2:1 4:2 1:3";
    QTest::newRow("editor's blanks") << "[3, 255, 1, 10, 0, 0]" << "3:255 1:10";
    QTest::newRow("channel past the count ignored") << "[9,100,2,7,0,0]" << "2:7";
    QTest::newRow("negative channel ignored") << "[-1,5,2,7,0,0]" << "2:7";
    QTest::newRow("value clamped") << "[1,300,2,-4,0,0]" << "1:255 2:0";
    QTest::newRow("signs and leading zeros") << "[+2,0007,3,00000000255,0,0]" << "2:7 3:255";
    QTest::newRow("too large for a number reads 0") << "[2,99999999999,0,0,0,0]" << "2:0";
}

void TestLibFileProcess::safeChannels()
{
    QFETCH(QString, attribute);
    QFETCH(QString, filled);

    // Four channels and a four-value effect, so every channel's safe flag can be checked.
    writeRootFile("dev_USER.xml",
                  libraryXml("<Product productName=\"P\" channelNum=\"4\" safeChannel=\"" + attribute.toUtf8()
                             + "\">\n<Effect effectName=\"E\" content=\"[1,2,3,4]\"/>\n</Product>\n"));
    QVERIFY(lib_file_process->read_lib_file(rootFile("dev_USER.xml")));
    QCOMPARE(dev[1].size(), 1);
    QCOMPARE(safeSlots(dev[1].at(0)), filled);
    // Each effect channel knows whether it is a safe channel, with the slot's value.
    const device &type = dev[1].at(0);
    // The expected flags are derived as makeType derives them. For "[2,1,4,2,1,3]", index 0 is
    // safe at 3, index 1 at 1, index 3 at 2, and index 2 is not safe.
    for (int c = 0; c < 4; ++c) {
        const dev_effect_ch &channel = type.effects.at(0).channels.at(c);
        QString expected;
        for (int slot = 0; slot < 3 && type.safe_ch[slot]; ++slot) {
            if (type.safe_ch[slot] == c + 1)
                expected = QString::number(type.safe_ch_value[slot]);
        }
        QCOMPARE(channel.is_safe, !expected.isEmpty());
        if (channel.is_safe)
            QCOMPARE(QString::number(channel.safe_value), expected);
    }
}

void TestLibFileProcess::safeChannelErrorKeepsTheTypeWithoutEffects()
{
    // Too few numbers and an empty attribute both make the safe list an error.
    for (const QByteArray &attribute : {QByteArray("[1,2,3]"), QByteArray("")}) {
        logLines.clear();
        writeRootFile("dev_KORVAL.xml",
                      libraryXml("<Product productName=\"Bad\" channelNum=\"2\" safeChannel=\"" + attribute
                                 + "\">\n<Effect effectName=\"E\" content=\"[1,2]\"/>\n</Product>\n"
                                   "<Product productName=\"Good\" channelNum=\"2\" safeChannel=\"[0,0,0,0,0,0]\">\n"
                                   "<Effect effectName=\"F\" content=\"[5,6]\"/>\n</Product>\n"));
        QVERIFY(lib_file_process->read_lib_file(rootFile("dev_KORVAL.xml")));
        // The faulty type is kept without effects or safe slots, the type after it is still read
        // with its effect, and the error is logged.
        QCOMPARE(dev[0].size(), 2);
        QCOMPARE(dev[0].at(0).productName, QStringLiteral("Bad"));
        QVERIFY(dev[0].at(0).effects.isEmpty());
        QCOMPARE(safeSlots(dev[0].at(0)), QString());
        QCOMPARE(dev[0].at(1).effects.size(), 1);
        QVERIFY(logged("ERROR:xml safeChannel number"));
    }
}

void TestLibFileProcess::contentCountEndsTheEffects()
{
    // Effect B has two values for three channels.
    writeRootFile("dev_USER.xml",
                  libraryXml("<Product productName=\"P\" channelNum=\"3\" safeChannel=\"[0,0,0,0,0,0]\">\n"
                             "<Effect effectName=\"A\" content=\"[1,2,3]\"/>\n"
                             "<Effect effectName=\"B\" content=\"[1,2]\"/>\n"
                             "<Effect effectName=\"C\" content=\"[4,5,6]\"/>\n</Product>\n"
                             "<Product productName=\"Q\" channelNum=\"1\" safeChannel=\"[0,0,0,0,0,0]\">\n"
                             "<Effect effectName=\"D\" content=\"[7]\"/>\n</Product>\n"));
    QVERIFY(lib_file_process->read_lib_file(rootFile("dev_USER.xml")));
    QCOMPARE(dev[1].size(), 2);
    // P keeps only A, so B and the well-formed C after it are both dropped. Q is read in full, and
    // the log names the count, the content and its values.
    QCOMPARE(dev[1].at(0).effects.size(), 1);
    QCOMPARE(dev[1].at(0).effects.at(0).effectName, QStringLiteral("A"));
    QCOMPARE(dev[1].at(1).effects.size(), 1);
    QVERIFY(logged("ERROR:content number 2 \"[1,2]\" \"1\" \"2\""));
}

void TestLibFileProcess::channelCountsAndValues()
{
    // Builds "[0,1,...,127]": each number gets a comma, and the last comma becomes the closing
    // bracket.
    QByteArray all128 = "[";
    for (int c = 0; c < 128; ++c)
        all128 += QByteArray::number(c) + ',';
    all128[all128.size() - 1] = ']';
    // 129 and -1 channels drop their type, 0 and 128 are kept, "]" is an effect with no channels,
    // and 300, -5 and x read as 255, 0 and 0.
    writeRootFile("dev_USER.xml",
                  libraryXml("<Product productName=\"Wide\" channelNum=\"129\" safeChannel=\"[0,0,0,0,0,0]\">\n"
                             "<Effect effectName=\"W\" content=\"[1]\"/>\n</Product>\n"
                             "<Product productName=\"Negative\" channelNum=\"-1\" safeChannel=\"[0,0,0,0,0,0]\"/>\n"
                             "<Product productName=\"None\" channelNum=\"0\" safeChannel=\"[0,0,0,0,0,0]\">\n"
                             "<Effect effectName=\"N\" content=\"]\"/>\n</Product>\n"
                             "<Product productName=\"Most\" channelNum=\"128\" safeChannel=\"[0,0,0,0,0,0]\">\n"
                             "<Effect effectName=\"M\" content=\"" + all128 + "\"/>\n</Product>\n"
                             "<Product productName=\"Clamped\" channelNum=\"3\" safeChannel=\"[0,0,0,0,0,0]\">\n"
                             "<Effect effectName=\"C\" content=\"[300, -5,x]\"/>\n</Product>\n"));
    QVERIFY(lib_file_process->read_lib_file(rootFile("dev_USER.xml")));
    QStringList names;
    for (const device &type : dev[1])
        names << type.productName;
    // Refused types leave no gap: the kept ones stay in file order.
    QCOMPARE(names, (QStringList{"None", "Most", "Clamped"}));
    QVERIFY(logged("ERROR:xml channelNum 129"));
    QVERIFY(logged("ERROR:xml channelNum -1"));
    QCOMPARE(dev[1].at(0).effects.size(), 1);
    QVERIFY(dev[1].at(0).effects.at(0).channels.isEmpty());
    QCOMPARE(dev[1].at(1).effects.at(0).channels.size(), 128);
    QCOMPARE(dev[1].at(1).effects.at(0).channels.at(127).value, 127);
    QCOMPARE(effectValues(dev[1].at(2).effects.at(0)), (QList<int>{255, 0, 0}));
    QVERIFY(logged("device type \"Clamped\" : value 300 outside 0-255, read as 255"));
}

void TestLibFileProcess::malformedTail()
{
    // Old shows whether the failed read replaced the list.
    dev[1] = {makeType(QStringLiteral("Old"), 1, {}, {})};
    writeRootFile("dev_USER.xml",
                  "<?xml version=\"1.0\"?>\n<Root>\n"
                  "<Product productName=\"Kept\" channelNum=\"1\" safeChannel=\"[0,0,0,0,0,0]\">\n"
                  "<Effect effectName=\"E\" content=\"[1]\"/>\n</Product>\n"
                  "<Product productName=\"Cut\" channelNum=\"1\" safeCh");
    // The cut-off file gives false, but the type read before the cut replaces the list and Old is
    // gone.
    QVERIFY(!lib_file_process->read_lib_file(rootFile("dev_USER.xml")));
    QCOMPARE(dev[1].size(), 1);
    QCOMPARE(dev[1].at(0).productName, QStringLiteral("Kept"));
    QVERIFY(logged("read_lib_file return false"));

    // An empty file is no library either; a missing one leaves the list as it was.
    writeRootFile("dev_USER.xml", "");
    QVERIFY(!lib_file_process->read_lib_file(rootFile("dev_USER.xml")));
    dev[1] = {makeType(QStringLiteral("Old"), 1, {}, {})};
    QVERIFY(!lib_file_process->read_lib_file(rootFile("dev_USER_missing.xml")));
    QCOMPARE(dev[1].at(0).productName, QStringLiteral("Old"));
}

void TestLibFileProcess::durations_data()
{
    // text is the attribute written, ms is what the reader stores and written is what the writer
    // puts back. E.g. "0.2" → 200 → "0.20", "100000" is capped at 9999990 → "9999.99", and
    // missing, unreadable or negative text reads 0.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ms");
    QTest::addColumn<QString>("written");

    QTest::newRow("1.50") << "1.50" << 1500 << "1.50";
    QTest::newRow("8.03") << "8.03" << 8030 << "8.03";
    QTest::newRow("2.01") << "2.01" << 2010 << "2.01";
    QTest::newRow("0.00") << "0.00" << 0 << "0.00";
    QTest::newRow("9999.99") << "9999.99" << 9999990 << "9999.99";
    QTest::newRow("one decimal") << "0.2" << 200 << "0.20";
    QTest::newRow("missing") << "" << 0 << "0.00";
    QTest::newRow("no number") << "fast" << 0 << "0.00";
    QTest::newRow("negative") << "-1" << 0 << "0.00";
    QTest::newRow("too long") << "100000" << 9999990 << "9999.99";
}

void TestLibFileProcess::durations()
{
    QFETCH(QString, text);
    QFETCH(int, ms);
    QFETCH(QString, written);

    writeRootFile("dev_USER.xml", libraryXml("<Product productName=\"P\" channelNum=\"1\" safeChannel=\"[0,0,0,0,0,0]\">\n"
                                             "<Effect effectName=\"E\" duration=\"" + text.toUtf8()
                                             + "\" content=\"[1]\"/>\n</Product>\n"));
    QVERIFY(lib_file_process->read_lib_file(rootFile("dev_USER.xml")));
    QCOMPARE(dev[1].at(0).effects.at(0).duration, ms);
    // The list just read is written back over the same file.
    QVERIFY(lib_file_process->write_lib_file(rootFile("dev_USER.xml")));
    QVERIFY(readRootFile("dev_USER.xml").contains("duration=\"" + written.toUtf8() + '"'));
}

void TestLibFileProcess::safeFlagsRoundTrip()
{
    // Two effects and channel 2 safe at 100. After the round trip each effect has index 1 safe
    // with 100, and the others unflagged with safe_value 0.
    dev[1] = {makeType(QStringLiteral("P"), 3, {2, 100}, {{"A", 1000, {1, 2, 3}}, {"B", 500, {4, 5, 6}}})};
    QVERIFY(lib_file_process->write_lib_file(rootFile("dev_USER.xml")));
    dev[1].clear();
    QVERIFY(lib_file_process->read_lib_file(rootFile("dev_USER.xml")));
    const device &type = dev[1].at(0);
    QCOMPARE(safeSlots(type), QStringLiteral("2:100"));
    for (const dev_effect &effect : type.effects) {
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(effect.channels.at(c).is_safe, c == 1);
            QCOMPARE(effect.channels.at(c).safe_value, c == 1 ? 100 : 0);
        }
    }
}

void TestLibFileProcess::editorTextsKept()
{
    // The texts only the editor uses, an escaped ampersand and a safe list with spaces.
    writeRootFile("dev_USER.xml",
                  libraryXml("<Product productName=\"P\" manufactor=\"M\" power=\"2 kW\" size=\"1 m\" weight=\"&amp;\" "
                             "safe_distance=\"5 m\" channelNum=\"1\" safeChannel=\"[1, 9, 0, 0, 0, 0]\"/>\n"));
    QVERIFY(lib_file_process->read_lib_file(rootFile("dev_USER.xml")));
    QVERIFY(lib_file_process->write_lib_file(rootFile("dev_USER.xml")));
    // Written back in a fixed order: name, maker, channel count, the safe list without spaces,
    // then the editor's texts, with the ampersand still escaped.
    QVERIFY(readRootFile("dev_USER.xml")
                .contains("<Product productName=\"P\" manufactor=\"M\" channelNum=\"1\" safeChannel=\"[1,9,0,0,0,0]\" "
                          "power=\"2 kW\" size=\"1 m\" weight=\"&amp;\" safe_distance=\"5 m\"/>"));
}

void TestLibFileProcess::failedWrite_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("library") << "dev_USER_x.xml";
    QTest::newRow("scene device list") << "sys_dev1.lib";
    QTest::newRow("scene cue file") << "sys_cue1.lib";
}

void TestLibFileProcess::failedWrite()
{
    QFETCH(QString, file);

    // A folder where the file goes cannot be replaced: CI runs as root, so no permission stops it.
    QVERIFY(QDir().mkpath(rootFile(file)));
    // A file inside the folder shows it is left untouched.
    writeRootFile(file + "/inside", "old");
    // Gives each writer something to write: a user type with one effect valued 7, a scene device
    // using it, and an enabled cue row on device 1, effect 0.
    dev[1] = {makeType(QStringLiteral("P"), 1, {}, {{"A", 1000, {7}}})};
    dev_super = {device_super()};
    dev_super[0].lib = 1;
    cue[0][0].enable = true;
    cue[0][0].dev_id = {1};
    cue[0][0].effect_select = {0};

    // The file name picks the writer.
    bool written = true;
    if (file.startsWith("dev_"))
        written = lib_file_process->write_lib_file(rootFile(file));
    else if (file.startsWith("sys_dev"))
        written = lib_file_process->write_sys_file(rootFile(file));
    else
        written = lib_file_process->write_cue_file(rootFile(file));
    // A failed write gives false, keeps the folder and its file, and queues no sync.
    QVERIFY(!written);
    QVERIFY(QFileInfo(rootFile(file)).isDir());
    QCOMPARE(readRootFile(file + "/inside"), QByteArray("old"));
    QVERIFY(!commands().contains("sync"));
    // The custom values follow the library in memory even so.
    if (file.startsWith("dev_"))
        QCOMPARE(cue[0][0].custom_value, QList<int>{7});
}

void TestLibFileProcess::refresh_data()
{
    // Device ids count from 1, so {1} names dev_super[0]; lib and id set that device's library and
    // type. The list is empty wherever a link is missing: device 3 of two, no device, library 7,
    // type 1 of one, the empty user list, effect 2 of two, or effect -1.
    QTest::addColumn<QList<int>>("devId");
    QTest::addColumn<QList<int>>("effectSelect");
    QTest::addColumn<int>("lib");
    QTest::addColumn<int>("id");
    QTest::addColumn<QList<int>>("customValues");

    // Type 0 of the maker library: 3 channels, safe channel 2 at 100; effect 0 gives 10, 20, 30.
    QTest::newRow("safe channel takes its safe value") << QList<int>{1} << QList<int>{0} << 0 << 0 << QList<int>{10, 100, 30};
    QTest::newRow("first device and effect count") << QList<int>{2, 1} << QList<int>{0, 1} << 0 << 0 << QList<int>{10, 100, 30};
    QTest::newRow("safe flag without its position") << QList<int>{1} << QList<int>{1} << 0 << 0 << QList<int>{10, 100, 33};
    QTest::newRow("missing device") << QList<int>{3} << QList<int>{0} << 0 << 0 << QList<int>{};
    QTest::newRow("no device") << QList<int>{} << QList<int>{} << 0 << 0 << QList<int>{};
    QTest::newRow("library 7") << QList<int>{1} << QList<int>{0} << 7 << 0 << QList<int>{};
    QTest::newRow("type past the list") << QList<int>{1} << QList<int>{0} << 0 << 1 << QList<int>{};
    QTest::newRow("empty user library") << QList<int>{1} << QList<int>{0} << 1 << 0 << QList<int>{};
    QTest::newRow("missing effect") << QList<int>{1} << QList<int>{2} << 0 << 0 << QList<int>{};
    QTest::newRow("negative effect") << QList<int>{1} << QList<int>{-1} << 0 << 0 << QList<int>{};
}

void TestLibFileProcess::refresh()
{
    QFETCH(QList<int>, devId);
    QFETCH(QList<int>, effectSelect);
    QFETCH(int, lib);
    QFETCH(int, id);
    QFETCH(QList<int>, customValues);

    // The second effect's last channel gets a safe flag with no safe slot behind it. Its 33 stays,
    // as the "safe flag without its position" row expects.
    device type = makeType(QStringLiteral("P"), 3, {2, 100}, {{"A", 1000, {10, 20, 30}}, {"B", 1000, {10, 20, 33}}});
    // The library editor can flag a channel safe that no safe position names.
    type.effects[1].channels[2].is_safe = true;
    dev[0] = {type};
    // Two scene devices, so device id 2 exists.
    dev_super = {device_super(), device_super()};
    dev_super[0].lib = lib;
    dev_super[0].id = id;
    // An enabled row with stale values and its used flag set, so the refresh must replace both.
    cue_table &row = cue[7][1];
    row.enable = true;
    row.dev_id = devId;
    row.effect_select = effectSelect;
    row.custom_value = {1, 2, 3, 4};
    row.custom_value_used = true;
    // Never enabled: the refresh leaves its values at {5}.
    cue_table &disabled = cue[7][2];
    disabled.dev_id = {1};
    disabled.effect_select = {0};
    disabled.custom_value = {5};

    // Enabled rows get new values and lose the used flag, even where the values come out empty;
    // the disabled row is skipped.
    lib_file_process->update_custom_values();
    QCOMPARE(row.custom_value, customValues);
    QVERIFY(!row.custom_value_used);
    QCOMPARE(disabled.custom_value, QList<int>{5});
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestLibFileProcess)
#include "tst_lib_file_process.moc"
