// Device library files: the controller's and the editor's forms, checked values, damaged files,
// and the placed-device content key.

#include "dev/devlibxml.h"
#include "filebytes.h"
#include "model/records.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Folder prefix for the device library fixtures, ending in a slash.
const QString fixtures = QStringLiteral(FIXTURES_DIR "/devlib/");

// Reads one file when it is built and owns the types that come back, deleting them when it goes
// away; path is handed to lib_Read_Xml as a variable, so damaged_Files can check what the reader
// leaves in it.
struct Library
{
    QVector<Devdata_t *> types;
    QStringList problems;
    bool read = false;
    QString path;

    // page defaults to 1; problems collects the findings, one per text.
    explicit Library(const QString &file, int page = 1) : path(file) { read = lib_Read_Xml(page, path, types, &problems); }
    ~Library() { qDeleteAll(types); }
};

// A two-channel type with safe values {0, 255} and one effect On lasting 1000 ms with values {10,
// 20}; the key tests build devices from it and change one field at a time.
Devdata_t fog_Type()
{
    Devdata_t type;
    type.name = QStringLiteral("Fog");
    type.channelnum = 2;
    type.safechannel = {0, 255};
    type.effects = {Effect_t{QStringLiteral("On"), 1000, QStringLiteral("d"), {10, 20}}};
    return type;
}

} // namespace

class TestDevLibXml : public QObject
{
    Q_OBJECT

private slots:
    // Page 0 reads the controller form, which has no power, size, weight or safe fields; the
    // description's & comes back as a plain character, and 2.01 s comes back as 2010 ms.
    void controller_File_Reads_Completely()
    {
        Library lib(fixtures + "controller_written.xml", 0);
        QVERIFY(lib.read);
        QVERIFY2(lib.problems.isEmpty(), qPrintable(lib.problems.join('\n')));
        QCOMPARE(lib.types.size(), 2);
        const Devdata_t &fog = *lib.types.at(0);
        QCOMPARE(fog.page, 0);
        QCOMPARE(fog.manu, QStringLiteral("Korval"));
        QVERIFY(fog.power.isEmpty() && fog.size.isEmpty() && fog.weight.isEmpty() && fog.safe.isEmpty());
        QCOMPARE(fog.safechannel, QVector<int>({255, 0, 0}));
        QCOMPARE(fog.effects.size(), 2);
        QCOMPARE(fog.effects.at(0).description, QStringLiteral("short & loud"));
        QCOMPARE(fog.effects.at(0).content, QVector<int>({0, 128, 255}));
        QCOMPARE(fog.effects.at(1).duration, 2010);
        QVERIFY(lib.types.at(1)->effects.isEmpty());
    }

    // Writing what was read must give exactly the bytes of the editor form fixture.
    void controller_File_Saves_In_Editor_Form()
    {
        Library lib(fixtures + "controller_written.xml");
        QTemporaryDir dir;
        const QString out = dir.filePath("dev_USER_out.xml");
        QVERIFY(lib_Write_Xml(out, lib.types));
        QCOMPARE(file_bytes(out), file_bytes(fixtures + "editor_written.xml"));
    }

    // An empty list writes only the declaration and <Root/>, with no trailing newline, and that
    // file reads back as a success with no types.
    void empty_Library_Round_Trip()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath("empty.xml");
        QVERIFY(lib_Write_Xml(out, {}));
        QCOMPARE(file_bytes(out), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root/>"));
        Library lib(out);
        QVERIFY(lib.read);
        QVERIFY(lib.types.isEmpty());
    }

    // written is three pass/value pairs with passes counted from 1: in two, channels 2 and 5 hold
    // 255, giving [2, 255, 5, 255, 0, 0], and unused pairs are 0, 0. Four non-zero values don't
    // fit in three pairs, so channel 4 reads back as 0.
    void safe_Pairs_data()
    {
        QTest::addColumn<QVector<int>>("safeValues");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QVector<int>>("readBack");
        QTest::newRow("two") << QVector<int>{0, 255, 0, 0, 255, 0} << "[2, 255, 5, 255, 0, 0]"
                             << QVector<int>{0, 255, 0, 0, 255, 0};
        QTest::newRow("none") << QVector<int>{0, 0} << "[0, 0, 0, 0, 0, 0]" << QVector<int>{0, 0};
        QTest::newRow("four, first three kept") << QVector<int>{1, 2, 3, 4} << "[1, 1, 2, 2, 3, 3]"
                                                << QVector<int>{1, 2, 3, 0};
    }
    void safe_Pairs()
    {
        QFETCH(QVector<int>, safeValues);
        QFETCH(QString, written);
        QFETCH(QVector<int>, readBack);
        Devdata_t type;
        type.name = QStringLiteral("T");
        type.channelnum = safeValues.size();
        type.safechannel = safeValues;
        QTemporaryDir dir;
        const QString out = dir.filePath("lib.xml");
        QVERIFY(lib_Write_Xml(out, {&type}));
        QVERIFY(file_bytes(out).contains(QStringLiteral("safeChannel=\"%1\"").arg(written).toUtf8()));
        Library lib(out);
        QCOMPARE(lib.types.size(), 1);
        QCOMPARE(lib.types.at(0)->safechannel, readBack);
    }

    // Seconds with two decimals become milliseconds: 1.23 gives 1230. A missing duration gives 0
    // without a finding, and 9999.99 s is the longest duration accepted.
    void durations_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<int>("ms");
        QTest::newRow("1.50") << "duration=\"1.50\"" << 1500;
        QTest::newRow("1.23") << "duration=\"1.23\"" << 1230;
        QTest::newRow("2.01") << "duration=\"2.01\"" << 2010;
        QTest::newRow("8.03") << "duration=\"8.03\"" << 8030;
        QTest::newRow("0.00") << "duration=\"0.00\"" << 0;
        QTest::newRow("missing") << "" << 0;
        QTest::newRow("longest") << "duration=\"9999.99\"" << 9999990;
    }
    void durations()
    {
        QFETCH(QString, attribute);
        QFETCH(int, ms);
        QTemporaryDir dir;
        const QString path = dir.filePath("lib.xml");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("<Root><Product productName=\"P\" channelNum=\"1\" safeChannel=\"[0,0,0,0,0,0]\">"
                                  "<Effect effectName=\"E\" %1 content=\"[7]\"/></Product></Root>")
                       .arg(attribute).toUtf8());
        file.close();
        Library lib(path);
        QCOMPARE(lib.types.at(0)->effects.at(0).duration, ms);
        QVERIFY(lib.problems.isEmpty());
    }

    // Milliseconds are shown as seconds with two decimals, so 1234 ms shows as 1.23 and its last
    // digit is lost.
    void duration_Text_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("1500") << 1500 << "1.50";
        QTest::newRow("250") << 250 << "0.25";
        QTest::newRow("1234") << 1234 << "1.23";
        QTest::newRow("0") << 0 << "0.00";
    }
    void duration_Text()
    {
        QFETCH(int, ms);
        QFETCH(QString, text);
        QCOMPARE(::duration_Text(ms), text);
    }

    // Every bad value is reported, and the file's remaining values are still read.
    void bad_Values_Are_Checked_And_The_Rest_Kept()
    {
        Library lib(fixtures + "bad_values.xml");
        QVERIFY(lib.read);
        QCOMPARE(lib.types.size(), 2);
        const Devdata_t &fog = *lib.types.at(0);
        // channel 9 lies outside the 4 channels; value 300 is held at 255
        QCOMPARE(fog.safechannel, QVector<int>({0, 200, 0, 255}));
        // The unreadable value x and the over-range 400 come back as 0 and 255, while 1 and 3 are
        // kept.
        QCOMPARE(fog.effects.at(0).content, QVector<int>({1, 0, 3, 255}));
        QCOMPARE(fog.effects.at(0).duration, 0);
        QVERIFY(fog.effects.at(1).content.isEmpty());
        // Only Fog and Spark are read; Huge and NoCount, whose channel counts are reported, are
        // left out.
        QCOMPARE(lib.types.at(1)->name, QStringLiteral("Spark"));
        QCOMPARE(lib.types.at(1)->safechannel, QVector<int>({0, 0}));
        QCOMPARE(lib.types.at(1)->effects.at(0).content, QVector<int>({9, 8}));

        const QString all = lib.problems.join('\n');
        // A duration past the limit is held at 9999.99 s, which is 9999990 ms.
        QCOMPARE(fog.effects.at(1).duration, 9999990);
        for (const char *finding : {"longer than 9999.99 s", "safe channel \"9\" is outside 1-4", "value 300", "\"x\" is no number",
                                    "value 400", "duration \"abc\"", "does not hold 4 values",
                                    "\"Huge\": channel count \"200\"", "\"NoCount\": channel count \"abc\"",
                                    "safeChannel \"[1, 2]\""})
            QVERIFY2(all.contains(QLatin1String(finding)), finding);
    }

    void effect_Without_Values_Reads_Back_Without_Values()
    {
        // One channel, content [1, 2]: kept without values, written as [], read back the same.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dev_USER_one.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<Root><Product productName=\"Strobe\" channelNum=\"1\" safeChannel=\"[0, 0, 0, 0, 0, 0]\">"
                   "<Effect effectName=\"Flash\" duration=\"1.00\" description=\"\" content=\"[1, 2]\"/>"
                   "</Product></Root>");
        file.close();
        Library first(path);
        // Two values for one channel don't match the channel count, so the whole content is
        // dropped rather than cut down.
        QVERIFY(first.types.at(0)->effects.at(0).content.isEmpty());

        QVERIFY(lib_Write_Xml(path, first.types));
        QVERIFY(file_bytes(path).contains("content=\"[]\""));
        Library again(path);
        QCOMPARE(again.types.at(0)->effects.at(0).content, QVector<int>());
        QCOMPARE(again.types.at(0)->channelnum, 1);
    }

    // A file that isn't XML and a missing file both fail, give no types and leave the path empty;
    // a file cut short keeps what came before the break, with Cut holding its one effect.
    void damaged_Files_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("lastEffects");
        QTest::newRow("not xml") << "not_xml.xml" << false << QStringList() << 0;
        QTest::newRow("missing") << "no_such_file.xml" << false << QStringList() << 0;
        QTest::newRow("cut short") << "cut_short.xml" << true << QStringList{"Fog", "Cut"} << 1;
    }
    void damaged_Files()
    {
        QFETCH(QString, file);
        QFETCH(bool, read);
        QFETCH(QStringList, names);
        QFETCH(int, lastEffects);
        Library lib(fixtures + file);
        QCOMPARE(lib.read, read);
        QCOMPARE(lib.path.isEmpty(), !read);
        QStringList got;
        for (const Devdata_t *type : lib.types)
            got << type->name;
        QCOMPARE(got, names);
        if (!names.isEmpty())
            QCOMPARE(lib.types.last()->effects.size(), lastEffects);
        // Every damaged case reports at least one problem.
        QVERIFY(!lib.problems.isEmpty());
    }

    // A second read adds to the list instead of replacing it: two types and two more make four.
    void reading_Appends()
    {
        Library lib(fixtures + "controller_written.xml");
        QString again = fixtures + "controller_written.xml";
        QVERIFY(lib_Read_Xml(1, again, lib.types));
        QCOMPARE(lib.types.size(), 4);
    }

    // When the folder is missing, the write returns false and creates no file.
    void write_Failure_Changes_Nothing()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath("missing_folder/lib.xml");
        Devdata_t type = fog_Type();
        QVERIFY(!lib_Write_Xml(out, {&type}));
        QVERIFY(!QFile::exists(out));
    }

    void key_Composition()
    {
        DmxDev_t device(fog_Type());
        QCOMPARE(device.key, QStringLiteral("a912ab698ecea3f96fa43084e19fc020"));  // MD5 of "202551020Fog"
        // A new device starts at address 0 and sees the effect values of the type it was built
        // from.
        QCOMPARE(device.address, 0);
        QCOMPARE(device.devdata->effects.at(0).content, QVector<int>({10, 20}));
    }

    // Cases 0 to 3 change values the key is built from; cases 4 to 7 change fields the key
    // ignores.
    void key_Follows_Content_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("keyChanges");
        QTest::newRow("safe value") << 0 << true;
        QTest::newRow("effect value") << 1 << true;
        QTest::newRow("channel count") << 2 << true;
        QTest::newRow("name") << 3 << true;
        QTest::newRow("description") << 4 << false;
        QTest::newRow("duration") << 5 << false;
        QTest::newRow("manufacturer") << 6 << false;
        QTest::newRow("effect name") << 7 << false;
    }
    void key_Follows_Content()
    {
        QFETCH(int, change);
        QFETCH(bool, keyChanges);
        Devdata_t type = fog_Type();
        const DmxDev_t before(type);
        Effect_t &effect = type.effects[0];
        switch (change) {
        case 0: type.safechannel[0] = 1; break;
        case 1: effect.content[1] = 21; break;
        case 2: type.channelnum = 3; break;
        case 3: type.name = QStringLiteral("Fig"); break;
        case 4: effect.description = QStringLiteral("other"); break;
        case 5: effect.duration = 5; break;
        case 6: type.manu = QStringLiteral("M"); break;
        case 7: effect.effectName = QStringLiteral("Off"); break;
        }
        const DmxDev_t after(type);
        QCOMPARE(after.key != before.key, keyChanges);
        // A fresh copy of the same type gives the same key, so the key depends only on content.
        QCOMPARE(DmxDev_t(fog_Type()).key, before.key);
    }
};

QTEST_GUILESS_MAIN(TestDevLibXml)
#include "tst_devlibxml.moc"
