// "Download Csv(finale 3d)": outside show-design cue lists (fixtures made by
// fixtures/finale/make_finale_csv.py) converted into a download file, read back by the reference
// decoder, and a CSV twin read line by line; refused files leave nothing behind.

#include "dotdecoder.h"
#include "dotrun.h"

#include "filebytes.h"
#include "shell/mainwindow.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The 33 column names that open every twin file; "Weight" and "Safe Distance" each appear twice,
// so the list must be kept exactly as written.
const QString englishHeader = QStringLiteral(
    "Device,Name,Timecode,Addr,Model,Effect,Duration(s),Prefire(s),Tri Delay(s),Cycle(s),Times,Position,Angle,"
    "Power,Size,Weight,Safe Distance,Artnr,Quantity,Supplier,Price 1,Price 2,Height,Color,Type,Calibre,Fanshape,"
    "Class,Weight,Safe Distance,Group,Note 1,Note 2");

/** A twin row: the 13 given fields and 20 empty ones. */
QString twinLine(const QString &first13)
{
    // Adding 20 commas after the 13 given fields makes 33 fields, one per header column, with the
    // last 20 left empty.
    return first13 + QString(20, QLatin1Char(','));
}

/** One conversion: an input folder holding the outside file, the dialog and its records. */
struct Conversion {
    // The folder is deleted when the Conversion ends, so each case starts empty; the command's
    // outputs appear in its "download" subfolder.
    QTemporaryDir input;
    // The tests set answer before each trigger, and the command takes that path as the chosen
    // file; an empty answer gives "Path is Empty".
    FakeFilePicker picker;
    // Holds the command action, the file-time label, the recorded message boxes and uploads, and
    // the project that the tests read back.
    DotRun run;

    /** Copies the fixture into the input folder and runs the command on it. */
    void convertFixture(const QString &fixture)
    {
        // FIXTURES_DIR must expand to a string literal so that it joins with "/finale/". QVERIFY
        // returns only from this helper, so a failed copy is recorded but the caller still goes
        // on.
        QVERIFY(QFile::copy(QStringLiteral(FIXTURES_DIR "/finale/") + fixture, input.filePath(fixture)));
        convert(input.filePath(fixture));
    }
    /** Writes bytes as the file name in the input folder and runs the command on it. */
    void convertBytes(const QString &name, const QByteArray &bytes)
    {
        QFile file(input.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Checking the written count against the size fails the case on a short write before the
        // command reads the file.
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
        // Closing flushes the bytes to disk before convert hands the path to the command.
        file.close();
        convert(file.fileName());
    }
    void convert(const QString &path)
    {
        // The answer has to be set before the trigger, because the command asks for the file while
        // it runs.
        picker.answer = path;
        run.downloadCsvFinale.trigger();
    }

    // Every output path lies under "download/" inside the input folder.
    QString output(const QString &file) const { return input.filePath(QStringLiteral("download/") + file); }
    // Reads the .dot2 file next to the twin and decodes it. Any decode problem appears in
    // Decoded::error, not as an exception.
    Decoded dot(const QString &base) const { return decode(file_bytes(output(base + QStringLiteral(".dot2")))); }
    QStringList twin(const QString &base) const
    {
        const QByteArray bytes = file_bytes(output(base + QStringLiteral(".csv")));
        // The twin must be UTF-8 without a byte-order mark, use LF only and end with a newline.
        // Otherwise a one-item list comes back that can never equal an expected list, so the
        // comparison shows why it failed.
        if (bytes.startsWith("\xEF\xBB\xBF") || bytes.contains('\r') || !bytes.endsWith('\n'))
            return {QStringLiteral("not a plain UTF-8 twin")};
        QStringList lines = QString::fromUtf8(bytes).split('\n');
        // Because the bytes end with '\n', the split always leaves an empty last item ("a\nb\n"
        // gives "a", "b", ""), and this drops it.
        lines.removeLast();
        return lines;
    }
    QStringList outputFiles() const
    {
        // Folders are listed too, so a folder blocking an output name shows up. QDir's default
        // sorting is by name, which puts ".csv" before ".dot2".
        return QDir(input.filePath(QStringLiteral("download"))).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }
    QStringList inputFiles() const
    {
        // Used after a refusal to prove that no "download" folder or other file was created beside
        // the input.
        return QDir(input.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

} // namespace

class TestDotConversion : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and data row. It resets only these two globals, which the
    // first case sets on purpose.
    void cleanup()
    {
        music_Offset = 0;
        dot_Time = 0;
    }

    // Three encodings and line endings of the same show must give identical outputs.
    void encodingsGiveOneShow_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("GBK, CR LF") << "show_gbk.csv";
        QTest::newRow("UTF-8") << "show_utf8.csv";
        QTest::newRow("UTF-8 with byte-order mark, CR LF") << "show_utf8_bom.csv";
    }
    void encodingsGiveOneShow()
    {
        QFETCH(QString, fixture);
        Conversion c;
        // Nonzero values in the open show's globals and label, checked again at the end to show
        // the conversion leaves them alone.
        music_Offset = 5000;
        dot_Time = 42;
        c.run.fileTime.setText(QStringLiteral("File Ver:before"));
        // The two readings bracket the stamp written into the file.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        c.convertFixture(fixture);
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        // The base name cuts at the last dot only, so "show_gbk.csv" gives "show_gbk".
        const QString base = fixture.left(fixture.lastIndexOf('.'));

        // The twin, line by line: names decoded, the empty pyro duration read as 1.
        QCOMPARE(c.twin(base), QStringList({englishHeader,
                                            twinLine("Pyro,彗星,00:00:10:000,1A5;1A6,↑↑↑,1,1,0.5,0,0,1,前排,45"),
                                            twinLine("Pyro,金色瀑布,00:00:12:000,003,↑↑↑,1,2,0,0,0,1,后排,90"),
                                            twinLine("Note,开场,00:00:01:000,,↑↑↑,1,0,0,0,0,1,,")}));

        const Decoded d = c.dot(base);
        QVERIFY2(d.error.isEmpty(), qPrintable(d.error));
        // Slots are 40 ms long: 14,000 / 40 = 350, numbered 0 to 349.
        QCOMPARE(d.slotCount, 350u);  // the last row ends at 14,000 ms
        QCOMPARE(d.channels, 0);
        // The highest module used is 0x1A = 26 (from "1A5"), so 27 modules are stored.
        QCOMPARE(d.modules, 27);
        // The file's music offset is 0 even though the global was set to 5000.
        QCOMPARE(d.musicOffset, 0u);
        // The stamp is local time in seconds: UTC seconds plus the local offset at that moment.
        QVERIFY(d.stamp >= before + QDateTime::fromSecsSinceEpoch(before).offsetFromUtc());
        QVERIFY(d.stamp <= after + QDateTime::fromSecsSinceEpoch(after).offsetFromUtc());
        // Active from 9,500 to 10,500 ms, both included: slots 238 to 262 carry bits 5 and 6 of module 26.
        QCOMPARE(d.mask(237, 26), 0);
        // The row starts at 10,000 ms with a 0.5 s prefire and lasts 1 s, so it runs from 9,500 to
        // 10,500 ms. Slot 238 is the first at or after 9,500 (238 × 40 = 9,520), and 262 is the
        // last at or before 10,500 (10,480). Address "1A5;1A6" sets bits 5 and 6 of module 26,
        // giving 0x60.
        QCOMPARE(d.mask(238, 26), 0x60);
        QCOMPARE(d.mask(262, 26), 0x60);
        QCOMPARE(d.mask(263, 26), 0);
        QCOMPARE(d.mask(299, 0), 0);
        // Address "003" is module 0, bit 3. The row runs from 12,000 ms (slot 300) to 14,000 ms;
        // the last slot is 349.
        QCOMPARE(d.mask(300, 0), 0x08);
        QCOMPARE(d.mask(349, 0), 0x08);

        QCOMPARE(c.outputFiles(), QStringList({base + ".csv", base + ".dot2"}));
        QCOMPARE(c.run.uploads.count(), 1);
        // The upload receives the .dot2 path as its first argument.
        QCOMPARE(c.run.uploads.first().first().toString(), c.output(base + ".dot2"));
        QCOMPARE(c.run.messages.shown.size(), 1);
        const RecordingPresenter::Shown &box = c.run.messages.shown.first();
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.title, QStringLiteral("success"));
        QCOMPARE(box.text, QStringLiteral("File conversion successful Path: ") + c.output(base + ".dot2"));
        QCOMPARE(box.buttons, QStringList{"Close"});
        // The open show is not touched.
        QCOMPARE(music_Offset.load(), qint64(5000));
        QCOMPARE(dot_Time.load(), qint64(42));
        QCOMPARE(c.run.fileTime.text(), QStringLiteral("File Ver:before"));
        QVERIFY(dot_Path.isEmpty());
        QCOMPARE(c.run.project.downloadFiles(), QStringList());
    }

    void safetyRowGivesTheRestValues()
    {
        Conversion c;
        c.convertFixture(QStringLiteral("safety.csv"));
        const Decoded d = c.dot(QStringLiteral("safety"));

        QVERIFY2(d.error.isEmpty(), qPrintable(d.error));
        // The SAFETY row gives three values, so the file carries three DMX channels whose rest
        // values are 00, FF and 10.
        QCOMPARE(d.channels, 3);
        QCOMPARE(d.rest, QByteArray::fromHex("00FF10"));
        QCOMPARE(d.modules, 2);
        QCOMPARE(d.slotCount, 63u);  // 2,500 ms
        // Slot 24 is 960 ms, before the Dmx row starts at 1,000 ms (slot 25), so it has no record.
        QVERIFY(d.records.at(24).isEmpty());
        QCOMPARE(d.dmx(25, 1), 0x11);
        QCOMPARE(d.dmx(50, 3), 0x33);  // 2,000 ms: the end is included
        // The Pyro row "012" is module 1, bit 2. It runs from 2,000 to 2,500 ms, which is slots 50
        // to 62, so 63 slots are stored.
        QCOMPARE(d.mask(50, 1), 0x04);
        QCOMPARE(d.dmx(51, 1), 0);
        QCOMPARE(d.mask(62, 1), 0x04);
        // The SAFETY row is not written to the twin, while the Dmx row keeps all four values there
        // even though the file drops the fourth.
        QCOMPARE(c.twin(QStringLiteral("safety")),
                 QStringList({englishHeader, twinLine("Dmx,Beam,00:00:01:000,11;22;33;44,↑↑↑,1,1,0,0,0,1,stage,0"),
                              twinLine("Pyro,Comet,00:00:02:000,012,↑↑↑,1,0.5,0,0,0,1,left,30")}));
        // The fourth DMX value has no channel in the file, and the designer is told.
        QCOMPARE(c.run.messages.shown.size(), 1);
        QCOMPARE(c.run.messages.shown.first().title, QStringLiteral("success"));
        QVERIFY(c.run.messages.shown.first().text.endsWith(
            QStringLiteral("\nThe file carries 3 DMX channels: values beyond them were left out on lines 3")));
    }

    void dmxRowsWithoutSafetyRowAreReported()
    {
        Conversion c;
        c.convertFixture(QStringLiteral("dmx_without_safety.csv"));
        const Decoded d = c.dot(QStringLiteral("dmx_without_safety"));

        QVERIFY2(d.error.isEmpty(), qPrintable(d.error));
        QCOMPARE(d.channels, 0);
        // 75 slots cover 3,000 ms, and every record is empty because, without a SAFETY row, there
        // are no channels to fill.
        QCOMPARE(d.slotCount, 75u);
        QCOMPARE(d.records.count(QByteArray()), 75);
        QVERIFY(c.run.messages.shown.first().text.endsWith(
            QStringLiteral("The file carries 0 DMX channels: values beyond them were left out on lines 2, 3")));
        // The dropped DMX values are only reported; the twin still has the row and the upload
        // still happens.
        QCOMPARE(c.twin(QStringLiteral("dmx_without_safety")).at(2).left(5), QStringLiteral("Dmx,W"));
        QCOMPARE(c.run.uploads.count(), 1);
    }

    void headerOnlyGivesAnEmptyShow()
    {
        Conversion c;
        c.convertFixture(QStringLiteral("header_only.csv"));
        const Decoded d = c.dot(QStringLiteral("header_only"));

        QVERIFY2(d.error.isEmpty(), qPrintable(d.error));
        // A header with no rows still gives a valid file of zero slots, a twin holding only the
        // header, and the success message.
        QCOMPARE(d.slotCount, 0u);
        QCOMPARE(c.twin(QStringLiteral("header_only")), QStringList{englishHeader});
        QCOMPARE(c.run.uploads.count(), 1);
        QCOMPARE(c.run.messages.shown.first().title, QStringLiteral("success"));
    }

    void onlyTheLastDotEndsTheName()
    {
        Conversion c;
        c.convertFixture(QStringLiteral("a.b.csv"));

        // Only the last dot ends the base name, so the outputs are "a.b.csv" and "a.b.dot2".
        QCOMPARE(c.outputFiles(), QStringList({"a.b.csv", "a.b.dot2"}));
        const Decoded d = c.dot(QStringLiteral("a.b"));
        QVERIFY2(d.error.isEmpty(), qPrintable(d.error));
        QCOMPARE(d.slotCount, 13u);
        QCOMPARE(d.mask(9, 0), 0);
        // Slot 10 is 400 ms, and bit 1 of module 0 stays set through slot 12 (480 ms), the last
        // slot.
        QCOMPARE(d.mask(10, 0), 0x02);
        QCOMPARE(d.mask(12, 0), 0x02);
    }

    void rowsPlayInStartOrder()
    {
        Conversion c;
        c.convertFixture(QStringLiteral("out_of_order.csv"));
        const Decoded d = c.dot(QStringLiteral("out_of_order"));

        QVERIFY2(d.error.isEmpty(), qPrintable(d.error));
        // 9,000 / 40 = 225 slots.
        QCOMPARE(d.slotCount, 225u);  // the third row ends last, at 9,000 ms
        QCOMPARE(d.modules, 3);
        QCOMPARE(d.mask(12, 2), 0);      // the last-listed row, from 500 to 700 ms
        // The row from 500 to 700 ms covers slots 13 (520 ms) to 17 (680 ms). Slots 12 (480) and
        // 18 (720) fall outside it.
        QCOMPARE(d.mask(13, 2), 0x02);
        QCOMPARE(d.mask(17, 2), 0x02);
        QCOMPARE(d.mask(18, 2), 0);
        QCOMPARE(d.dmx(25, 1), 0x55);    // the earlier start holds the channel
        QCOMPARE(d.dmx(49, 1), 0x55);
        QCOMPARE(d.dmx(50, 1), 0xAA);    // until the later start overwrites it
        QCOMPARE(d.dmx(100, 1), 0xAA);
        // Once the later row ends at 4,000 ms (slot 100), the earlier row's value shows again
        // until 5,000 ms (slot 125).
        QCOMPARE(d.dmx(101, 1), 0x55);
        QCOMPARE(d.dmx(125, 1), 0x55);
        QVERIFY(d.records.at(126).isEmpty());
        QCOMPARE(d.mask(199, 2), 0);
        QCOMPARE(d.mask(200, 2), 0x01);
        QCOMPARE(d.mask(224, 2), 0x01);
        // The twin keeps the file's order.
        const QStringList twin = c.twin(QStringLiteral("out_of_order"));
        // The twin has the header plus four rows, in file order rather than start order.
        QCOMPARE(twin.size(), 5);
        QVERIFY(twin.at(1).startsWith(QStringLiteral("Dmx,Late,")));
        QVERIFY(twin.at(4).startsWith(QStringLiteral("Pyro,First,")));
    }

    void everyAddressCountsForTheModules()
    {
        Conversion c;
        c.convertFixture(QStringLiteral("module_span.csv"));
        const Decoded d = c.dot(QStringLiteral("module_span"));

        QVERIFY2(d.error.isEmpty(), qPrintable(d.error));
        // Module 26 in one address and module 15 in another, both at slot 25, give 27 modules.
        QCOMPARE(d.modules, 27);
        QCOMPARE(d.mask(25, 26), 0x20);
        QCOMPARE(d.mask(25, 15), 0x08);
    }

    void fireShorterThanASlotStillFires()
    {
        Conversion c;
        // The input uses an 8-field header with times written as hh:mm:ss:zzz.
        c.convertBytes(QStringLiteral("short.csv"), "Device,Name,Time,Address,Duration,Prefire,Position,Angle\n"
                                                    "Pyro,Flash,00:00:00:410,001,0,0,,\n"
                                                    "Pyro,Spark,00:00:00:200,002,0.01,0,,\n");
        const Decoded d = c.dot(QStringLiteral("short"));

        QVERIFY2(d.error.isEmpty(), qPrintable(d.error));
        QCOMPARE(d.slotCount, 12u);
        // The 200 to 210 ms row covers only the slot at exactly 200 ms (slot 5).
        QCOMPARE(d.mask(5, 0), 0x04);   // 200 to 210 ms: the slot at 200 ms
        QCOMPARE(d.mask(10, 0), 0);
        // A zero duration at 410 ms still sets one slot: slot 11 (440 ms), since slot 10 (400 ms)
        // comes earlier. That gives 12 slots.
        QCOMPARE(d.mask(11, 0), 0x02);  // 410 ms: the first slot after it
    }

    void refusedFilesLeaveNothingBehind_data()
    {
        // The 8-field header that the rows below build on; each row's expected text names the
        // first rule it breaks.
        const QByteArray header = "Device,Name,Time,Address,Duration,Prefire,Position,Angle\n";
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty file") << "show.csv" << QByteArray() << "Line 1: The header must be 8 fields, the first one \"Device\"";
        QTest::newRow("header of 7 fields")
            << "show.csv" << QByteArray("Device,Name,Time,Address,Duration,Prefire,Position\n")
            << "Line 1: The header must be 8 fields, the first one \"Device\"";
        QTest::newRow("header of another program")
            << "show.csv" << QByteArray("Track,Name,Time,Address,Duration,Prefire,Position,Angle\n")
            << "Line 1: The header must be 8 fields, the first one \"Device\"";
        QTest::newRow("row of 7 fields") << "show.csv" << header + "Pyro,Comet,00:00:01:000,001,1,0,left\n"
                                         << "Line 2: A row needs 8 fields, this one has 7";
        QTest::newRow("time typo") << "show.csv" << header + "Pyro,Comet,00:00:1O:000,001,1,0,,\n"
                                   << "Line 2: \"00:00:1O:000\" is not a time hh:mm:ss:zzz";
        QTest::newRow("empty time") << "show.csv" << header + "Pyro,Comet,,001,1,0,,\n"
                                    << "Line 2: \"\" is not a time hh:mm:ss:zzz";
        QTest::newRow("address typo") << "show.csv" << header + "Pyro,Comet,00:00:01:000,001;1G5,1,0,,\n"
                                      << "Line 2: \"1G5\" is not a firing address";
        // In the addresses used here, the first two hex digits give the module and the last digit
        // gives the bit, so "FF0" asks for module 255.
        QTest::newRow("module 255") << "show.csv" << header + "Pyro,Comet,00:00:01:000,FF0,1,0,,\n"
                                    << "Line 2: Module 255 cannot be carried by a download file";
        QTest::newRow("pyro without address") << "show.csv" << header + "Pyro,Comet,00:00:01:000,,1,0,,\n"
                                              << "Line 2: A \"Pyro\" row needs a firing address";
        QTest::newRow("DMX value above FF")
            << "show.csv" << header + "SAFETY,rest,00:00:00:000,0;0,0,0,,\nDMX,Beam,00:00:01:000,10;100,1,0,,\n"
            << "Line 3: \"100\" is not a DMX value";
        QTest::newRow("duration typo") << "show.csv" << header + "Pyro,Comet,00:00:01:000,001,1s,0,,\n"
                                       << "Line 2: \"1s\" is not a number of seconds";
        QTest::newRow("negative prefire") << "show.csv" << header + "Pyro,Comet,00:00:01:000,001,1,-0.5,,\n"
                                          << "Line 2: \"-0.5\" is not a number of seconds";
        QTest::newRow("SAFETY row not first")
            << "show.csv" << header + "Pyro,Comet,00:00:01:000,001,1,0,,\nSAFETY,rest,00:00:00:000,0,0,0,,\n"
            << "Line 3: Only the first row may be a \"SAFETY\" row";
        // 512 copies of "0;" followed by one more "0" make 513 values.
        QTest::newRow("SAFETY row of 513 values")
            << "show.csv" << header + "SAFETY,rest,00:00:00:000," + QByteArray("0;").repeated(512) + "0,0,0,,\n"
            << "Line 2: A \"SAFETY\" row carries at most 512 values, this one 513";
        QTest::newRow("rows after an empty line")
            << "show.csv" << header + "Pyro,Comet,00:00:01:000,001,1,0,,\n\nPyro,Comet,00:00:02:000,002,1,0,,\n"
            << "Line 4: A row follows an empty line";
        QTest::newRow("show too long") << "show.csv" << header + "Pyro,Comet,999999999:00:00:000,001,1,0,,\n"
                                       << "Show too long";
        QTest::newRow("name the controller cannot take")
            << "-rf.csv" << header + "Pyro,Comet,00:00:01:000,001,1,0,,\n"
            << "Name Err: use a file name without \"/\", \"\\\", \":\", \"..\", control characters or a leading \"-\"";
    }
    void refusedFilesLeaveNothingBehind()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        Conversion c;
        c.convertBytes(name, bytes);

        QCOMPARE(c.run.messageTitles(), QStringList{"critical"});
        QCOMPARE(c.run.messageTexts(), QStringList{message});
        // Only the input file is left: no "download" folder and no partial output.
        QCOMPARE(c.inputFiles(), QStringList{name});
        QCOMPARE(c.run.uploads.count(), 0);
    }

    void noFileOrUnreadableFile_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        // An empty answer is what the picker returns when the dialog is cancelled.
        QTest::newRow("dialog cancelled") << "" << "Path is Empty";
        QTest::newRow("missing file") << "/nonexistent/show.csv" << "Open Faile";
    }
    void noFileOrUnreadableFile()
    {
        QFETCH(QString, answer);
        QFETCH(QString, message);
        Conversion c;
        c.convert(answer);

        QCOMPARE(c.run.messageTexts(), QStringList{message});
        QCOMPARE(c.run.messageTitles(), QStringList{"critical"});
        QCOMPARE(c.run.uploads.count(), 0);
    }

    void failedWritesEndTheCommand_data()
    {
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("download file") << "show_utf8.dot2" << QStringList{"show_utf8.dot2"};
        QTest::newRow("twin") << "show_utf8.csv" << QStringList{"show_utf8.csv", "show_utf8.dot2"};
    }
    void failedWritesEndTheCommand()
    {
        QFETCH(QString, blocked);
        QFETCH(QStringList, left);
        Conversion c;
        // A folder at the output path makes writing that file fail.
        QVERIFY(QDir().mkpath(c.output(blocked)));  // a folder where the file should be
        c.convertFixture(QStringLiteral("show_utf8.csv"));

        QCOMPARE(c.run.messageTitles(), QStringList{"critical"});
        // The twin's failure and the download file's failure give different texts.
        QCOMPARE(c.run.messageTexts(), QStringList{blocked.endsWith(".csv") ? "Csv Save Err" : "Save Err"});
        QCOMPARE(c.run.uploads.count(), 0);
        // If the .dot2 write fails, no twin is written at all. If the twin fails, the finished
        // .dot2 stays, but nothing is uploaded.
        QCOMPARE(c.outputFiles(), left);  // no temporary file, no partial file
    }

    void menuCommandAsksForTheFile()
    {
        RecordingPresenter messages;
        FakeFilePicker picker;
        // The .pro path is expected back as the dialog's starting folder.
        project_Dir = QStringLiteral("/shows/demo/demo.pro");
        // The recorder and picker are created before the window, which the menu command then uses.
        MainWindow window;
        QAction *command = window_Child<QAction>(&window, "actionDownload_Csv_finale_3d");
        QVERIFY(command->isEnabled());  // no project needed
        QCOMPARE(command->text(), QStringLiteral("Download Csv(finale 3d)"));
        // The picker gets no answer here, so the command stops with "Path is Empty".
        command->trigger();

        QCOMPARE(picker.requests.size(), 1);
        QCOMPARE(picker.requests.first().caption, QStringLiteral("Open_Csv"));
        QCOMPARE(picker.requests.first().dir, project_Dir);
        QCOMPARE(picker.requests.first().filter, QStringLiteral("(*.csv)"));
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown.first().text, QStringLiteral("Path is Empty"));
        // Cleared by hand because cleanup resets only music_Offset and dot_Time.
        project_Dir.clear();
    }
};

// Builds main() around this class. The application object it creates is needed for the MainWindow
// case.
QTEST_MAIN(TestDotConversion)
#include "tst_dot_conversion.moc"
