// The file work behind the USB page, on real folders: the stick's four lists with hostile names,
// whole-file copies that keep the old file when they fail, the scene picture archives (made by
// a committed python tarfile script) and the program update's signature (keys and signatures
// from the openssl command).

#include "filebytes.h"
#include "files/picture_archive.h"
#include "files/program_update.h"
#include "files/save_whole_file.h"
#include "files/usb_file_lists.h"
#include "hw/commandrunner.h"
#include "signaturecheckways.h"
#include "signing.h"
#include "skippedrun.h"
#include "spawnedprogram.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs a program to its end; true for exit code 0.
bool run(const QString &program, const QStringList &arguments)
{
    // run_program runs the program to its end; any nonzero exit code turns into false, and the
    // program, its arguments and its error output are printed so that a failing fixture step shows
    // why.
    const ProgramRun run = run_program(program, arguments);
    if (run.exitCode != 0) {
        qWarning() << program << arguments << run.errors;
        return false;
    }
    return true;
}

// Every file below folder, as paths relative to it.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    // Files in every sub-folder, hidden and system entries included, are listed, but folders are
    // not; the sort makes the result independent of the iterator's order, so a whole listing can
    // be compared at once.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

// Every test function, and every data row, gets its own temporary data root from init, so no file
// from one case reaches the next.
class TestUsbFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void listsOfAStickFolder();
    void listFilesWrittenWhole();
    void wholeFileSaveKeepsTheMode_data();
    void wholeFileSaveKeepsTheMode();
    void copyKeepsTheOldFileWhenItFails_data();
    void copyKeepsTheOldFileWhenItFails();
    void pictureArchives();
    void updateSignature_data();
    void updateSignature();

private:
    QString makeKeyPair(const QString &name) const;
    // Reset by init before each case; replacing it deletes the previous temporary folder, since
    // QTemporaryDir removes its folder by default.
    QScopedPointer<QTemporaryDir> root;
};

void TestUsbFiles::init()
{
    root.reset(new QTemporaryDir);
    QVERIFY(root->isValid());
    // The code under test finds its data root through this variable: the list files that
    // write_usb_file_lists writes land in root, as listFilesWrittenWhole checks.
    qputenv("TESSARON_ROOT", root->path().toUtf8());
}

void TestUsbFiles::listsOfAStickFolder()
{
    const QString stick = root->filePath("mnt/usb");
    QVERIFY(QDir().mkpath(stick));
    // Plain names are mixed with shell syntax, a leading dash, non-ASCII letters and near misses
    // of each list's pattern, such as notes.txt and x.xml.bak, which appear in no list below.
    const QStringList plain{"show.wav", "show.dot2", "show.csv", "B.dot2", "\u00e9t\u00e9.wav", "x;reboot.dot2",
                            "$(touch pwned).xml", "-rf.wav", "dev_USER_a.xml", "dev_KORVAL_b.xml", "mylib.xml",
                            "manual_fire_scene2.xml", "manual_fire_scene7.xml", "sys_pic1.lib", "sys_cue1.lib",
                            "sys_dev1.lib", "sys_dev0.lib", "sys_cue3.lib", "notes.txt", "x.xml.bak"};
    for (const QString &name : plain)
        QVERIFY2(write_file(stick + "/" + name, "data"), qPrintable(name));
    // Names holding a line break, a tab or a bell character appear in none of the expected lists.
    for (const char *odd : {"line\nbreak.dot2", "tab\tname.csv", "bell\x07.wav"})
        QVERIFY(write_file(stick + "/" + QString::fromUtf8(odd), "data"));
    // A link and a folder are both named like a show, and neither appears in lists.shows, so only
    // regular files are listed.
    QVERIFY(QFile::link("/etc/hostname", stick + "/link.dot2"));
    QVERIFY(QDir().mkpath(stick + "/folder.dot2"));

    const UsbFileLists lists = list_usb_folder(stick);

    // The libraries are the xml files in byte order; manual_fire_scene7.xml lands here while
    // manual_fire_scene2.xml goes to manualFire, so the digit decides which list a manual fire
    // name joins.
    QCOMPARE(lists.libraries,
             (QStringList{"$(touch pwned).xml", "dev_KORVAL_b.xml", "dev_USER_a.xml", "manual_fire_scene7.xml", "mylib.xml"}));
    // The scene files are grouped by their digit, 0 first, and within one scene ordered dev, cue,
    // pic.
    QCOMPARE(lists.scenes, (QStringList{"sys_dev0.lib", "sys_dev1.lib", "sys_cue1.lib", "sys_pic1.lib", "sys_cue3.lib"}));
    // C-locale order: "-" and "B" before lower case, UTF-8 names last; a show's files as csv, dot2, wav.
    QCOMPARE(lists.shows, (QStringList{"-rf.wav", "B.dot2", "show.csv", "show.dot2", "show.wav", "x;reboot.dot2",
                                       "\u00e9t\u00e9.wav"}));
    QCOMPARE(lists.manualFire, QStringList{"manual_fire_scene2.xml"});
    // The name "$(touch pwned).xml" was listed without its command substitution running, neither
    // in the stick folder nor in the working folder.
    QVERIFY(!QFile::exists(stick + "/pwned"));
    QVERIFY(!QFile::exists("pwned"));
}

void TestUsbFiles::listFilesWrittenWhole()
{
    const QString stick = root->filePath("stick");
    QVERIFY(QDir().mkpath(stick));
    for (const char *name : {"a.dot2", "a.wav", "sys_dev2.lib", "sys_cue2.lib", "dev_USER_x.xml", "manual_fire_scene0.xml"})
        QVERIFY(write_file(stick + "/" + name, "data"));

    // Four list files are written into the data root, each holding one name per line and ending
    // with a line break.
    QVERIFY(write_usb_file_lists(stick));
    QCOMPARE(file_bytes(root->filePath("xml_file_list_usb")), QByteArray("dev_USER_x.xml\n"));
    QCOMPARE(file_bytes(root->filePath("scene_file_list_usb")), QByteArray("sys_dev2.lib\nsys_cue2.lib\n"));
    QCOMPARE(file_bytes(root->filePath("autofire_namelist_usb")), QByteArray("a.dot2\na.wav\n"));
    QCOMPARE(file_bytes(root->filePath("manualfire_namelist_usb")), QByteArray("manual_fire_scene0.xml\n"));

    // No stick folder: four empty lists.
    QVERIFY(write_usb_file_lists(QString()));
    // An empty folder name is no failure: every list is written, and each is left empty.
    for (const char *list : {"xml_file_list_usb", "scene_file_list_usb", "autofire_namelist_usb", "manualfire_namelist_usb"})
        QCOMPARE(file_bytes(root->filePath(list)), QByteArray());
}

void TestUsbFiles::wholeFileSaveKeepsTheMode_data()
{
    QTest::addColumn<int>("mode");
    // The owner value is used as both the uid and the gid of the old file.
    QTest::addColumn<int>("owner");   // user and group of the old file; -1: the test's own
    QTest::newRow("read only") << 0444 << -1;
    QTest::newRow("group may read") << 0640 << -1;
    QTest::newRow("set-user-ID program") << 04755 << -1;
    QTest::newRow("set-group-ID program") << 02750 << -1;
    QTest::newRow("another user's file, saved by root") << 04750 << 65534;
}

// What a save replaces keeps its mode bits, set-ID bits included, and, saved by root, its owner.
void TestUsbFiles::wholeFileSaveKeepsTheMode()
{
    QFETCH(int, mode);
    QFETCH(int, owner);
    // Rows that need a change of owner run only as root; the others run as any user.
    if (owner >= 0 && ::geteuid() != 0)
        SKIP_HERE("only root saves other users' files");
    const QString path = root->filePath("kept");
    const QByteArray name = QFile::encodeName(path);
    QVERIFY(write_file(path, "old"));
    if (owner >= 0 && ::chown(name.constData(), uid_t(owner), gid_t(owner)) != 0) {
        // The sandbox of the board's tests maps its own user alone into its user namespace.
        if (errno == EINVAL)
            SKIP_HERE("no other user in this user namespace");
        // Any other chown failure ends the row, with the system's error text.
        QFAIL(qPrintable(QStringLiteral("chown: ") + QString::fromLocal8Bit(std::strerror(errno))));
    }
    // chmod comes after chown, so the mode bits under test are the ones in place before the save.
    QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);
    // This snapshot gives the inode, the uid and the gid to compare with the file that replaces
    // it.
    struct stat before {};
    QCOMPARE(::stat(name.constData(), &before), 0);

    QVERIFY(save_whole_file(path, "new"));
    struct stat after {};
    QCOMPARE(::stat(name.constData(), &after), 0);
    QCOMPARE(file_bytes(path), QByteArray("new"));
    QVERIFY(after.st_ino != before.st_ino);   // a new file took its place
    // The mask 07777 keeps the permission, set-ID and sticky bits and drops the file type bits.
    QCOMPARE(int(after.st_mode & 07777), mode);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
}

void TestUsbFiles::copyKeepsTheOldFileWhenItFails_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("copied");

    // Only this row copies; in the other four either the source is not a regular file or the
    // target can't be written, and target/show.dot2 must keep "the old show".
    QTest::newRow("copied") << "source.dot2" << "target/show.dot2" << true;
    QTest::newRow("source gone") << "missing.dot2" << "target/show.dot2" << false;
    QTest::newRow("source is a folder") << "folder" << "target/show.dot2" << false;
    QTest::newRow("target is a folder") << "source.dot2" << "target/folder" << false;
    QTest::newRow("target folder gone") << "source.dot2" << "gone/show.dot2" << false;
}

void TestUsbFiles::copyKeepsTheOldFileWhenItFails()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(bool, copied);

    // Each byte depends on its position, char(i * 7) wrapping modulo 256, so a copy that dropped
    // or shifted a block would not compare equal.
    QByteArray show(300000, '\0');
    for (int i = 0; i < show.size(); ++i)
        show[i] = char(i * 7);
    QVERIFY(write_file(root->filePath("source.dot2"), show));
    QVERIFY(QDir().mkpath(root->filePath("folder")));
    QVERIFY(QDir().mkpath(root->filePath("target/folder")));
    QVERIFY(write_file(root->filePath("target/show.dot2"), "the old show"));

    QString why;
    // copy_whole_file returns whether it copied and fills why only on failure, as the next
    // comparison requires.
    QCOMPARE(copy_whole_file(root->filePath(source), root->filePath(target), &why), copied);
    QCOMPARE(why.isEmpty(), copied);
    QCOMPARE(file_bytes(root->filePath("target/show.dot2")), copied ? show : QByteArray("the old show"));
    // No temporary file is left beside the target.
    QCOMPARE(QDir(root->filePath("target")).entryList(QDir::Files | QDir::Hidden), QStringList{"show.dot2"});
}

void TestUsbFiles::pictureArchives()
{
    // This path lies outside the data root, and the process id keeps it apart from other runs; the
    // script builds archives whose members aim at it, and it must not exist at the end.
    const QString escape = QDir::temp().filePath(QStringLiteral("tessaron-escape-%1").arg(QCoreApplication::applicationPid()));
    QVERIFY(run("/usr/bin/python3", {FIXTURES_DIR "/archives/make_picture_archives.py", root->path(), escape}));
    const QString nested = root->filePath("a/b");   // "../../x" from here would land in the root
    QVERIFY(QDir().mkpath(nested));
    const QString pictures = nested + "/picture1";

    // The count returned is the number of pictures written; p5 at 512 x 512 is taken, so the size
    // limit includes 512.
    QCOMPARE(unpack_scene_pictures(root->filePath("good.lib"), 1, pictures), 2);
    QCOMPARE(QImage(pictures + "/p0").size(), QSize(140, 50));
    QCOMPARE(QImage(pictures + "/p5").size(), QSize(512, 512));

    // Texts and drawings in place of pictures are not taken either.
    QTest::ignoreMessage(QtDebugMsg, "archive member skipped: korval/picture1/p7 not a picture of a known kind");
    QTest::ignoreMessage(QtDebugMsg, "archive member skipped: korval/picture1/p8 not a picture of a known kind");
    // Of hostile.lib only p1 is written; p0 and p5 from good.lib stay in place, as the full
    // listing shows.
    QCOMPARE(unpack_scene_pictures(root->filePath("hostile.lib"), 1, pictures), 1);
    QCOMPARE(QImage(pictures + "/p1").size(), QSize(140, 50));
    // The listing of the whole root shows that no member was written outside a/b/picture1.
    QCOMPARE(filesBelow(root->path()), (QStringList{"a/b/picture1/p0", "a/b/picture1/p1", "a/b/picture1/p5",
                                                    "big.lib", "big.png", "good.lib", "hostile.lib", "key.png",
                                                    "scans.jpg", "scans.lib"}));
    QVERIFY(!QFileInfo::exists(escape));
    QVERIFY(!QFileInfo::exists("x") && !QFileInfo::exists("../../x"));

    // A picture larger than a key needs is measured, not decoded, and not written; the key's
    // picture of the scene before goes, so that the key shows none.
    QTest::ignoreMessage(QtDebugMsg, "archive member skipped: korval/picture1/p0 30000 x 30000 pixels, above 512 x 512");
    // The 1 counts p1 only; p0 is skipped, and the p0 written earlier is removed.
    QCOMPARE(unpack_scene_pictures(root->filePath("big.lib"), 1, pictures), 1);
    QVERIFY(!QFileInfo::exists(pictures + "/p0"));
    QCOMPARE(QImage(pictures + "/p1").size(), QSize(140, 50));

    // The digit decides: scene 2's archive takes nothing of scene 1's.
    QCOMPARE(unpack_scene_pictures(root->filePath("good.lib"), 2, root->filePath("picture2")), 0);
    // A missing archive gives -1, which keeps it apart from an archive that held no picture for
    // the scene (0).
    QCOMPARE(unpack_scene_pictures(root->filePath("missing.lib"), 1, pictures), -1);
}

QString TestUsbFiles::makeKeyPair(const QString &name) const
{
    const QString secret = root->filePath(name + ".pem");
    // The secret key's path is returned, or an empty string when the pair could not be made; the
    // public half goes to name_public.pem, which updateSignature copies to update_key.pem.
    return signing::make_key_pair(secret, root->filePath(name + "_public.pem")) ? secret : QString();
}

void TestUsbFiles::updateSignature_data()
{
    // The key column names the key pair whose public half becomes update_key.pem; an empty name
    // installs no key file.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("appended");
    QTest::addColumn<int>("staging");
    QTest::addColumn<int>("check");   // how the check goes

    const int asItIs = int(signaturecheck::Way::AsItIs);
    QTest::newRow("signed") << "signer" << QByteArray() << int(UpdateStaging::Staged) << asItIs;
    // The bytes appended after signing make the signed file differ from what the signature covers.
    QTest::newRow("tampered") << "signer" << QByteArray("\n:") << int(UpdateStaging::NotSigned) << asItIs;
    QTest::newRow("another key") << "other" << QByteArray() << int(UpdateStaging::NotSigned) << asItIs;
    QTest::newRow("no key") << "" << QByteArray() << int(UpdateStaging::NotSigned) << asItIs;
    QTest::newRow("RSA key") << "rsa" << QByteArray() << int(UpdateStaging::NotSigned) << asItIs;
    // The check's process ends with no answer: it is no yes.
    QTest::newRow("signed, the check crashes") << "signer" << QByteArray() << int(UpdateStaging::CopyFailed)
                                               << int(signaturecheck::Way::Crash);
    // A crashing check gives CopyFailed whether or not the file was tampered with, so a crash
    // never counts as a verdict on the signature.
    QTest::newRow("tampered, the check crashes") << "signer" << QByteArray("\n:") << int(UpdateStaging::CopyFailed)
                                                 << int(signaturecheck::Way::Crash);
}

void TestUsbFiles::updateSignature()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, appended);
    QFETCH(int, staging);
    QFETCH(int, check);

    const QString stick = root->filePath("stick");
    QVERIFY(QDir().mkpath(stick + "/update"));
    const QString installer = stick + "/update/update";
    QVERIFY(write_file(installer, "#!/bin/sh\nexit 0\n"));
    const QString signer = makeKeyPair("signer");
    QVERIFY(!signer.isEmpty());
    // The installer is always signed with the signer key; the key column changes only which public
    // key is installed beside it.
    QVERIFY(signing::sign(signer, installer));
    QFile tail(installer);
    QVERIFY(tail.open(QIODevice::Append));
    tail.write(appended);
    tail.close();
    if (key == "other")
        QVERIFY(!makeKeyPair("other").isEmpty());
    if (key == "rsa") {
        // The RSA pair is made with the openssl command; its public half is taken from the secret
        // one by the second call.
        QVERIFY(run("openssl", {"genpkey", "-algorithm", "rsa", "-pkeyopt", "rsa_keygen_bits:1024", "-out", root->filePath("rsa.pem")}));
        QVERIFY(run("openssl", {"pkey", "-in", root->filePath("rsa.pem"), "-pubout", "-out", root->filePath("rsa_public.pem")}));
    }
    // The public key chosen for the row is installed under the name the update check reads from
    // the data root.
    if (!key.isEmpty())
        QVERIFY(QFile::copy(root->filePath(key + "_public.pem"), root->filePath("update_key.pem")));

    const QString target = root->filePath("update");
    // The switch is a global, so it is put back right after the call and before any QCOMPARE that
    // could end the row early and leave Crash set for the rows after it.
    signaturecheck::way = signaturecheck::Way(check);
    const int staged_as = int(stage_update(stick, target));
    signaturecheck::way = signaturecheck::Way::AsItIs;
    QCOMPARE(staged_as, staging);
    const bool staged = staging == int(UpdateStaging::Staged);
    // A target file exists only when the update was staged; no failing row leaves one behind.
    QCOMPARE(QFile::exists(target), staged);
    if (staged) {
        QCOMPARE(file_bytes(target), file_bytes(installer));
        // A staged update holds the installer's bytes, appended ones included, and can be run.
        QVERIFY(QFileInfo(target).isExecutable());
    }
}

SKIPPABLE_TEST_MAIN(TestUsbFiles, QCoreApplication)
#include "tst_usb_files.moc"
