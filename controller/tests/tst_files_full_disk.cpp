// The controller's whole-file saves on a full disk: the failure is reported and the old file stays.
// The saves run on a real tmpfs that is filled first (see fulldisk.h).

#include "app/configfile.h"
#include "app/globals.h"
#include "filebytes.h"
#include "files/program_file.h"
#include "fulldisk.h"
#include "signing.h"
#include "show/showfiles.h"

#include <QDir>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Each slot makes a first save, fills the disk, then checks that the next save reports failure and
// leaves the earlier bytes unchanged.
class TestFullDisk : public QObject
{
    Q_OBJECT

private slots:
    void configKeepsOldFile();
    void currentProjectKeepsOldFile();
    void programInstallKeepsOldProgram();
};

void TestFullDisk::configKeepsOldFile()
{
    FULL_DISK_TEST(256);
    const QString path = full_Disk_Folder() + QStringLiteral("/config");
    // The first save runs before the disk is filled, so there is a known old file to compare
    // against.
    QVERIFY(write_config_bytes(path, config_text()));
    const QByteArray old = file_bytes_or_missing(path);
    QVERIFY(old.contains("machine_number="));
    QVERIFY(fill_Disk(full_Disk_Folder()));

    // Changes the text to be saved, so a save that silently wrote nothing could not pass by
    // matching the old bytes.
    machine_number = QStringLiteral("after the disk filled");
    QVERIFY2(!write_config_bytes(path, config_text()), "a save onto a full disk said it succeeded");
    QCOMPARE(file_bytes_or_missing(path), old);
}

void TestFullDisk::currentProjectKeepsOldFile()
{
    FULL_DISK_TEST(256);
    // The project path is built under TESSARON_ROOT, so this points save_current_proj at the full
    // tmpfs.
    qputenv("TESSARON_ROOT", full_Disk_Folder().toUtf8());
    QVERIFY(QDir(full_Disk_Folder()).mkpath(QStringLiteral("autofire")));
    const QString path = full_Disk_Folder() + QStringLiteral("/autofire/current_proj");
    QVERIFY(save_current_proj(QStringLiteral("first show")));
    QCOMPARE(file_bytes_or_missing(path), QByteArray("first show"));
    QVERIFY(fill_Disk(full_Disk_Folder()));

    // The failing save logs a debug line starting with this text; ignoreMessage expects that line
    // and keeps it out of the output.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^no current_proj file!")));
    QVERIFY(!save_current_proj(QStringLiteral("second show")));
    QCOMPARE(file_bytes_or_missing(path), QByteArray("first show"));
}

void TestFullDisk::programInstallKeepsOldProgram()
{
    FULL_DISK_TEST(256);
    qputenv("TESSARON_ROOT", full_Disk_Folder().toUtf8());
    const QString program = full_Disk_Folder() + QStringLiteral("/Tessaron2");
    const QString upload = full_Disk_Folder() + QStringLiteral("/Tessaron2_ftp");
    // The installed program is 4 + 1000 = 1004 bytes and the upload 4 + 60000 = 60004 bytes.
    // Installing the upload therefore needs space that the full disk no longer has.
    for (const QString &path : {program, upload}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\x7F" "ELF") + QByteArray(path == program ? 1000 : 60000, 'p'));
    }
    QTemporaryDir maker;
    // The private key stays in a separate temporary folder; only the public update_key.pem sits
    // beside the program for install_program_file to check against.
    QVERIFY(signing::make_key_pair(maker.filePath(QStringLiteral("maker.pem")),
                                   full_Disk_Folder() + QStringLiteral("/update_key.pem")));
    QVERIFY(signing::sign(maker.filePath(QStringLiteral("maker.pem")), upload));
    const QByteArray old = file_bytes_or_missing(program);
    QVERIFY(fill_Disk(full_Disk_Folder()));

    QString why;
    QCOMPARE(install_program_file(upload, program, &why), ProgramInstall::NotWritten);
    QCOMPARE(why, QStringLiteral("cannot write ") + program);
    QCOMPARE(file_bytes_or_missing(program), old);
    // QDir::Hidden is included so that a leftover dot-file would also show up in the list.
    QCOMPARE(QDir(full_Disk_Folder()).entryList(QDir::Files | QDir::Hidden),
             QStringList({"filler", "Tessaron2", "Tessaron2_ftp", "Tessaron2_ftp.sig", "update_key.pem"}));   // no temporary copy left
}

SKIPPABLE_TEST_MAIN(TestFullDisk, QApplication)
#include "tst_files_full_disk.moc"
