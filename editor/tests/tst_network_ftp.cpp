// FTP uploads against the board's FTP service stood in for by pyftpdlib on 127.0.0.1: files land in
// "/korval/autofire/" whatever the login folder, all or nothing: success and the reload bytes only
// when every file replaced its old one; a failed upload leaves the old files and no temporary one,
// and says why once; the password in no message.

#include "filebytes.h"
#include "ftpstandin.h"
#include "linkfixture.h"

#include "shell/network.h"
#include "shell/uploadfailure.h"
#include "waitfor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString password = QStringLiteral("Pw-7f3q");
// The bytes the controller must get after each successful upload. Tests compare
// controller.commands() against one or more copies of it, and a failed upload must send none.
const QByteArray reload = "\xF4\xFF";

// Fills a buffer of size bytes with random values, so a partial, shifted or mixed-up transfer
// cannot match the expected content by chance.
QByteArray random_Bytes(int size)
{
    // Qt::Uninitialized skips zero-filling because the loop overwrites every byte.
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

} // namespace

class TestNetworkFtp : public QObject
{
    Q_OBJECT

    FakeHostNetwork host;
    // Accepts the link's TCP connection and records what it receives; the reload bytes are looked
    // for there.
    FakeController controller;
    // init empties it and recreates korval/autofire and home/root, so each test starts with an
    // empty show folder and an empty login folder.
    QTemporaryDir served;       // the board's "/": korval/autofire is the show folder
    QTemporaryDir download;     // the project's download folder
    FtpStandIn ftp;
    std::unique_ptr<NetWork> link;
    // Created by start() only after the link is connected, so signals from connecting are not
    // counted; icons is cleared before a further upload in the same test.
    std::unique_ptr<QSignalSpy> success, failed, icons;

    // Path on the served disk of a file in the show folder, where every upload must land whatever
    // the login folder is.
    QString show_File(const QString &name) const { return served.filePath("korval/autofire/" + name); }

    /** The show folder's files (hidden ones too), by name. */
    QStringList show_Folder() const
    {
        // Hidden files are included so that a leftover temporary ".name.part" file makes the
        // comparison fail. Sorting by name matches the expected lists.
        return QDir(served.filePath("korval/autofire")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    /** Starts the stand-in (unless setup is null) and a link connected to the controller. */
    void start(const FtpStandIn::Setup *setup, int ftpPort = 0)
    {
        if (setup) {
            QVERIFY(ftp.start(served.path(), *setup));
            ftpPort = ftp.port;
        }
        // Set before the link is created below, so that link uses this FTP port.
        NetWork::default_Options().ftp_Port = ftpPort;
        QFile settings(QStringLiteral("IPinfo.ini"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(QStringLiteral("IP_Addr = 127.0.0.2\nport = %1\nuser = root\npass = %2\nserver_IP = 127.0.0.1\n")
                           .arg(controller.port())
                           .arg(password)
                           .toUtf8());
        settings.close();
        // init and then thread_Init start the link; the waits below block until the fake
        // controller has accepted exactly one connection and that connection is established.
        link = std::make_unique<NetWork>();
        link->init(nullptr, nullptr);
        link->thread_Init();
        WAIT_COMPARE(controller.accepted, 1);
        WAIT_VERIFY(controller.current && controller.current->state() == QAbstractSocket::ConnectedState);
        // The spies below are created after connecting. The enabling icon calls made on connecting
        // are therefore not in icons and cannot be taken for an upload's completion.
        QTest::qWait(50);
        success = std::make_unique<QSignalSpy>(link.get(), &NetWork::download_Success_Sig);
        failed = std::make_unique<QSignalSpy>(link.get(), &NetWork::upload_Failed_Sig);
        icons = std::make_unique<QSignalSpy>(link.get(), &NetWork::set_Icon);
    }

    /** Waits until the commands are enabled again after an upload. */
    bool wait_For_Completion(int timeoutMs)
    {
        // Polls the icons spy every 20 ms for a set_Icon call with index 3 and true, meaning the
        // commands are enabled again. It returns false after timeoutMs, so a hung upload fails the
        // test instead of blocking it.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < timeoutMs) {
            // Scans every recorded call, not just the last, so an enable followed by other icon
            // changes still counts.
            for (const QList<QVariant> &call : qAsConst(*icons)) {
                if (call.at(0).toInt() == 3 && call.at(1).toBool())
                    return true;
            }
            QTest::qWait(20);
        }
        return false;
    }

    // Returns the UploadFailure argument of each upload_Failed_Sig emission, in order of emission;
    // the failure test expects exactly one.
    QList<UploadFailure> failures() const
    {
        QList<UploadFailure> found;
        for (const QList<QVariant> &call : qAsConst(*failed))
            found << call.at(0).value<UploadFailure>();
        return found;
    }

private slots:
    // These options are shared by every link made in this test. The 60 s heartbeat period is
    // longer than any wait below.
    void initTestCase()
    {
        NetWork::default_Options().heartbeat_Ms = 60000;
        NetWork::default_Options().answer_Ms = 100;
        NetWork::default_Options().ftp_Stall_Ms = 5000;   // over the server's 3 s delay after a failed login
    }

    // Runs before each test. It recreates the show folder and the login folder home/root, empties
    // the download folder, and resets the controller's counters so that accepted reads 1 after
    // start().
    void init()
    {
        QDir(served.path()).removeRecursively();
        QVERIFY(QDir().mkpath(served.filePath("korval/autofire")));
        QVERIFY(QDir().mkpath(served.filePath("home/root")));
        QDir(download.path()).removeRecursively();
        QVERIFY(QDir().mkpath(download.path()));
        controller.received.clear();
        controller.accepted = controller.closed = 0;
    }

    void cleanup()
    {
        link.reset();
        const QByteArray printed = ftp.output();
        ftp.stop();
        QVERIFY2(!printed.contains(password.toUtf8()), "the FTP server printed the password");
    }

    // With a login folder of /home/root, the upload must still go to the absolute show folder. The
    // .dot2 and its .csv twin replace the old show, nothing appears under the login folder, and
    // the reload bytes go out once.
    void downloadFileAndTwinReplaceTheOldOnes()
    {
        FtpStandIn::Setup setup;
        setup.password = password;
        setup.loginFolder = QStringLiteral("/home/root");
        start(&setup);
        // An old show with different content, so the byte comparison proves that it was replaced.
        QVERIFY(write_file(show_File("Finale 1.dot2"), "the old show"));
        QSignalSpy progress(link.get(), &NetWork::loadProgress_Sig);
        const QByteArray dot = random_Bytes(60000), csv = "Type,Time\r\nPyro,00:00:01.00\r\n";
        QVERIFY(write_file(download.filePath("Finale 1.dot2"), dot));
        QVERIFY(write_file(download.filePath("Finale 1.csv"), csv));

        // Only the .dot2 path is passed; the .csv with the same base name is uploaded with it.
        link->ftp_Down(download.filePath("Finale 1.dot2"));
        // Checked right after ftp_Down returns, so both disabling calls, icons 2 and 3, must
        // already have been emitted by then.
        QCOMPARE(icons->mid(0, 2), (QList<QList<QVariant>>{{2, false}, {3, false}}));
        QVERIFY(wait_For_Completion(10000));
        QCOMPARE(success->size(), 1);
        QCOMPARE(file_bytes_or_missing(show_File("Finale 1.dot2")), dot);
        QCOMPARE(file_bytes_or_missing(show_File("Finale 1.csv")), csv);
        // Exactly the two new names remain: the old .dot2 was overwritten and no temporary file is
        // left.
        QCOMPARE(show_Folder(), QStringList({"Finale 1.csv", "Finale 1.dot2"}));
        QVERIFY(!QFile::exists(served.filePath("home/root/korval")));
        // One bar for both files, ending full.
        QVERIFY(!progress.isEmpty());
        // One progress total covers both files, the 60000 random bytes plus the csv's length. The
        // last report must be that total over that same total.
        const qlonglong total = dot.size() + csv.size();
        QCOMPARE(progress.last(), (QList<QVariant>{total, total}));
        WAIT_COMPARE(controller.commands(), reload);
        QVERIFY(failed->isEmpty());

        // The music keeps its own name; no music file, no upload.
        const QByteArray music = random_Bytes(90000);
        const QString song = QStringLiteral("歌 100%41 #1.wav");   // the name is taken as it is
        QVERIFY(write_file(download.filePath(song), music));
        icons->clear();
        // A second upload in the same test: the success count rises to 2 and a second copy of the
        // reload bytes follows.
        link->down_Music(download.filePath(song));
        QVERIFY(wait_For_Completion(10000));
        QCOMPARE(file_bytes_or_missing(show_File(song)), music);
        QCOMPARE(success->size(), 2);
        WAIT_COMPARE(controller.commands(), reload + reload);
        icons->clear();
        // An empty path must start nothing, so no icon change may appear within 100 ms.
        link->down_Music(QString());
        QTest::qWait(100);
        QVERIFY(icons->isEmpty());
    }

    void slowUploadSucceedsOnlyOnceWhole()
    {
        FtpStandIn::Setup setup;
        setup.password = password;
        setup.throttle = 50000;
        start(&setup);
        const QByteArray dot = random_Bytes(150000);
        QVERIFY(write_file(download.filePath("slow.dot2"), dot));
        QVERIFY(write_file(download.filePath("slow.csv"), "x"));
        QByteArray storedAtSuccess;
        // Connected before ftp_Down is called. The reference capture stays valid because the
        // signal arrives while this slot is still waiting below.
        connect(link.get(), &NetWork::download_Success_Sig, this,
                [&] { storedAtSuccess = file_bytes_or_missing(show_File("slow.dot2")); });

        link->ftp_Down(download.filePath("slow.dot2"));
        QVERIFY(wait_For_Completion(20000));
        QCOMPARE(success->size(), 1);
        QCOMPARE(storedAtSuccess, dot);
        WAIT_COMPARE(controller.commands(), reload);
    }

    // Each row gives the failure the test body sets up, the UploadFailure cause expected and the
    // file name the report must carry.
    void failedUploadKeepsTheOldFiles_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("cause");
        QTest::addColumn<QString>("file");
        QTest::newRow("no FTP server") << "refused" << int(UploadFailure::No_Answer) << "show.dot2";
        QTest::newRow("wrong password") << "login" << int(UploadFailure::Login_Refused) << "show.dot2";
        QTest::newRow("no show folder") << "folder" << int(UploadFailure::Refused) << "show.dot2";
        QTest::newRow("download file deleted") << "deleted" << int(UploadFailure::Unreadable) << "show.dot2";
        QTest::newRow("server ends mid-transfer") << "killed" << int(UploadFailure::Connection_Lost) << "show.dot2";
        // The report names show.csv because the free space fits only the 100000-byte download
        // file.
        QTest::newRow("disk full in the twin") << "full" << int(UploadFailure::Disk_Full) << "show.csv";
        QTest::newRow("server stops reading") << "stalled" << int(UploadFailure::Stalled) << "show.dot2";
        // The name holds a line break followed by an FTP rename command; it must be refused as
        // Bad_Name and reported under exactly this name.
        QTest::newRow("music name with a line break") << "name" << int(UploadFailure::Bad_Name) << "show\nRNTO x.wav";
        // The server keeps only half of the file yet reports the transfer as complete; the link
        // must still report Incomplete.
        QTest::newRow("server keeps half, owns to all") << "half" << int(UploadFailure::Incomplete) << "show.dot2";
        QTest::newRow("server keeps half of a large music") << "half music" << int(UploadFailure::Incomplete) << "show.wav";
    }
    void failedUploadKeepsTheOldFiles()
    {
        QFETCH(QString, failure);
        QFETCH(int, cause);
        QFETCH(QString, file);
        FtpStandIn::Setup setup;
        // Only the login row gives the server another password, so the link's credentials are
        // refused.
        setup.password = failure == "login" ? QStringLiteral("another") : password;
        setup.throttle = failure == "killed" ? 20000 : 0;
        // 100500 bytes free: the 100000-byte .dot2 fits and the 2000-byte .csv does not.
        setup.diskFree = failure == "full" ? 100000 + 500 : -1;   // the download file fits, its twin not
        // 30000 is less than the 100000-byte file, so the upload stalls partway and only
        // ftp_Stall_Ms can end it.
        setup.stallAfter = failure == "stalled" ? 30000 : -1;
        setup.keepHalf = failure.startsWith("half");
        // Old contents that every row but "folder" must find unchanged at the end. QMap keeps the
        // keys sorted by name.
        const QMap<QString, QByteArray> old{{"show.dot2", "old show"}, {"show.csv", "old twin"}, {"show.wav", "old music"}};
        for (auto entry = old.cbegin(); entry != old.cend(); ++entry)
            QVERIFY(write_file(show_File(entry.key()), entry.value()));
        // Removes the whole show folder after the old files were written; at the end the only
        // check is that it was not recreated.
        if (failure == "folder")
            QVERIFY(QDir(served.filePath("korval")).removeRecursively());
        if (failure == "refused")
            start(nullptr, unused_Port());
        else
            start(&setup);
        QVERIFY(write_file(download.filePath("show.dot2"), random_Bytes(100000)));
        QVERIFY(write_file(download.filePath("show.csv"), random_Bytes(2000)));
        // Removed after start(), so the link is asked to upload a file that no longer exists.
        if (failure == "deleted")
            QVERIFY(QFile::remove(download.filePath("show.dot2")));

        if (failure == "name") {
            QVERIFY(write_file(download.filePath(file), "music"));
            link->down_Music(download.filePath(file));
        } else if (failure == "half music") {
            // Read back from past the half the server kept.
            QVERIFY(write_file(download.filePath(file), random_Bytes(3 << 20)));
            link->down_Music(download.filePath(file));
        } else {
            link->ftp_Down(download.filePath("show.dot2"));
        }
        // Waits until the temporary .show.dot2.part holds data, so the server is stopped in the
        // middle of the transfer; the throttle keeps the transfer slow enough for this.
        if (failure == "killed") {
            WAIT_VERIFY(QFileInfo(show_File(".show.dot2.part")).size() > 0);
            ftp.stop();
        }
        QVERIFY(wait_For_Completion(20000));
        // The extra 300 ms lets any late success, reload or second failure arrive before the
        // counts are checked.
        QTest::qWait(300);
        QCOMPARE(success->size(), 0);
        // Searches everything the controller received, not just commands(), for the reload bytes.
        QVERIFY(!controller.received.contains(reload));
        QCOMPARE(failed->size(), 1);
        const UploadFailure told = failures().first();
        QCOMPARE(int(told.cause), cause);
        QCOMPARE(told.file, file);
        QCOMPARE(told.server, QStringLiteral("127.0.0.1"));
        QVERIFY(told.old_Files_Kept);
        // The text shown to the user must not hold the password, even when the login was refused.
        QVERIFY(!told.text().contains(password));

        if (failure == "killed") {
            // The board comes back: the next upload first removes what the cut one left.
            setup.throttle = 0;
            // Restarting on the same port keeps the link's configured FTP port valid. The
            // follow-up file is removed so that the folder comparison below checks that the cut
            // upload's .part is gone.
            setup.port = ftp.port;
            QVERIFY(ftp.start(served.path(), setup));
            QVERIFY(write_file(download.filePath("next.wav"), "next music"));
            icons->clear();
            link->down_Music(download.filePath("next.wav"));
            QVERIFY(wait_For_Completion(10000));
            QCOMPARE(success->size(), 1);
            QVERIFY(QFile::remove(show_File("next.wav")));
        }
        if (failure == "folder") {
            QVERIFY(!QFile::exists(served.filePath("korval")));
            return;
        }
        // QMap's sorted keys match show_Folder's name order, so exactly the three old files must
        // remain and no temporary file.
        QCOMPARE(show_Folder(), QStringList(old.keys()));
        for (auto entry = old.cbegin(); entry != old.cend(); ++entry)
            QCOMPARE(file_bytes_or_missing(show_File(entry.key())), entry.value());
    }
};

QTEST_MAIN(TestNetworkFtp)
#include "tst_network_ftp.moc"
