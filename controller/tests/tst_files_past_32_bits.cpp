// Files from outside past what 32 bits hold, on every road that opens such a file: one dated 2040
// is read as any other, and one of 3 GB (sparse) is refused by its size, not taken for something
// that is no regular file. The board's build is a 32-bit one, where both need 64-bit file offsets
// and times; the dates and sizes are set by the machine's own touch and truncate.

#include "filebytes.h"
#include "files/library_files.h"
#include "files/outside_file.h"
#include "files/picture_archive_writer.h"
#include "files/picture_file.h"
#include "files/program_update.h"
#include "files/save_whole_file.h"
#include "logrecorder.h"
#include "show/dotreader.h"
#include "signing.h"
#include "spawnedprogram.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include <unistd.h>

namespace {

constexpr qint64 kThreeGigabytes = qint64(3) << 30;

/** A road that opens a file from outside: what it said, empty when it took the file. */
using Road = std::function<QString(const QString &path)>;

/** The recorded log lines that name path. */
QString lines_naming(const QString &path)
{
    return logged_lines().filter(path).join(QLatin1Char('\n'));
}

bool run_tool(const QString &program, const QStringList &arguments)
{
    const ProgramRun run = run_program(program, arguments);
    if (run.exitCode != 0)
        qWarning() << program << arguments << run.errors;
    return run.exitCode == 0;
}

/** 2040-06-01 12:00 UTC, seconds since 1970. */
constexpr qint64 k2040 = 2222164800;

/** Gives path the modification time k2040. */
bool date_2040(const QString &path)
{
    return run_tool(QStringLiteral("touch"), {QStringLiteral("-d"), QStringLiteral("@%1").arg(k2040), path});
}

/** A small PNG picture's bytes. */
QByteArray png_bytes()
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

} // namespace

Q_DECLARE_METATYPE(Road)

class TestFilesPast32Bits : public QObject
{
    Q_OBJECT

    QTemporaryDir root;

    QString path(const QString &name) const { return root.filePath(name); }
    /** The fixture (or bytes) at name, dated 2040. */
    bool writeDated(const QString &name, const QByteArray &bytes) const
    {
        return write_file(path(name), bytes) && date_2040(path(name));
    }

private slots:
    void initTestCase();
    void init() { logged_lines().clear(); }
    void checkedOpen();
    void roads_data();
    void roads();
    void pictureArchiveKeepsALateDate();
};

void TestFilesPast32Bits::initTestCase()
{
    QVERIFY(root.isValid());
    qputenv("TESSARON_ROOT", root.path().toUtf8());
    qInstallMessageHandler(record_log);
    QVERIFY(signing::make_key_pair(path("signing_key.pem"), path("update_key.pem")));
    QVERIFY(run_tool(QStringLiteral("truncate"), {QStringLiteral("-s"), QString::number(kThreeGigabytes), path("three_gigabytes")}));
}

void TestFilesPast32Bits::checkedOpen()
{
    const QByteArray bytes("a file of 2040");
    QVERIFY(writeDated("late", bytes));
    QByteArray read;
    QString why;
    QCOMPARE(read_outside_file(path("late"), 1024, &read, &why), OutsideFile::Read);
    QCOMPARE(read, bytes);

    qint64 size = 0;
    const int fd = open_outside_file(path("three_gigabytes"), qint64(4) << 30, &size, &why);
    QVERIFY2(fd >= 0, qPrintable(why));
    ::close(fd);
    QCOMPARE(size, kThreeGigabytes);
    QCOMPARE(read_outside_file(path("three_gigabytes"), qint64(2) << 30, &read, &why), OutsideFile::Refused);
    QCOMPARE(why, QStringLiteral("3221225472 bytes, above 2147483648"));
}

void TestFilesPast32Bits::roads_data()
{
    QTest::addColumn<QString>("name");        // the file's, beside its signature where it has one
    QTest::addColumn<QByteArray>("bytes");    // what a good file of the road holds
    QTest::addColumn<Road>("road");

    QTest::newRow("a show's download file")
        << "show.dot2" << file_bytes(QStringLiteral(FIXTURES_DIR "/shows/demo.dot2"))
        << Road([](const QString &path) { return check_dot_file(path) ? QString() : lines_naming(path); });
    QTest::newRow("a device library")
        << "dev_USER_a.xml" << file_bytes(QStringLiteral(FIXTURES_DIR "/libraries/dev_USER_small.xml"))
        << Road([](const QString &path) { return library_file_readable(path) ? QString() : lines_naming(path); });
    QTest::newRow("a stick's file copied") << "sys_cue0.lib" << QByteArray("cue file of a scene\n") << Road([](const QString &path) {
        QString why;
        const QString target = path + QStringLiteral(".copy");
        if (!copy_whole_file(path, target, &why))
            return why;
        return file_bytes(target) == file_bytes(path) ? QString() : QStringLiteral("copied other bytes");
    });
    QTest::newRow("a signed program") << "update" << QByteArray("#!/bin/sh\nexit 0\n") << Road([](const QString &path) {
        QByteArray data;
        QString why;
        return read_signed_file(path, UPDATE_SIZE_MAX, &data, &why) == SignedRead::Verified ? QString() : why;
    });
    QTest::newRow("a picture") << "p1.png" << png_bytes() << Road([](const QString &path) {
        const LoadedPicture loaded = read_picture(path, QSize(800, 600), QSize());
        return loaded.picture.size() == QSize(40, 30) ? QString() : loaded.refusal + QStringLiteral(" (no picture)");
    });
}

void TestFilesPast32Bits::roads()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(Road, road);
    const QString dated = QStringLiteral("dated/") + name;
    QVERIFY(!bytes.isEmpty());
    QVERIFY(writeDated(dated, bytes));
    QVERIFY(signing::sign(path("signing_key.pem"), path(dated)) && date_2040(path(dated) + ".sig"));

    QCOMPARE(road(path(dated)), QString());

    // The large file under the road's name: another link to it.
    const QString large = path(QStringLiteral("large/") + name);
    QVERIFY(QDir().mkpath(QFileInfo(large).path()));
    QVERIFY(::link(QFile::encodeName(path("three_gigabytes")).constData(), QFile::encodeName(large).constData()) == 0);
    const QString refusal = road(large);
    QVERIFY2(refusal.contains(QStringLiteral("3221225472 bytes, above ")), qPrintable(refusal));
}

// A scene's picture archive keeps its pictures' dates as libarchive can hold them: the date itself,
// or where libarchive's time_t has 32 bits its last second.
void TestFilesPast32Bits::pictureArchiveKeepsALateDate()
{
    QVERIFY(writeDated("pictures/p1", png_bytes()));
    const QString archive = path("sys_pic0.lib");
    QVERIFY(write_picture_archive(archive, path("pictures"), QStringLiteral("korval/picture0")));

    const ProgramRun listed = run_program(QStringLiteral("/usr/bin/python3"),
                                          {QStringLiteral("-c"),
                                           QStringLiteral("import sys, tarfile\n"
                                                          "with tarfile.open(sys.argv[1]) as t:\n"
                                                          "    print(t.getmember('korval/picture0/p1').mtime)\n"),
                                           archive});
    QVERIFY2(listed.exitCode == 0, listed.errors.constData());
    const qint64 time = listed.output.trimmed().toLongLong();
    QVERIFY2(time == k2040 || time == 2147483647, listed.output.constData());
}

QTEST_MAIN(TestFilesPast32Bits)
#include "tst_files_past_32_bits.moc"
