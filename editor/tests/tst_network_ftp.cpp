// FTP uploads against the board's FTP service stood in for by pyftpdlib on 127.0.0.1: files land in
// "/korval/autofire/" whatever the login folder, success and the reload bytes only when every
// transfer ended without an error, and the password in no message.

#include "ftpstandin.h"
#include "linkfixture.h"

#include "shell/network.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString password = QStringLiteral("Pw-7f3q");
const QByteArray reload = "\xF4\xFF";

QByteArray random_Bytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

bool write_File(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray read_File(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestNetworkFtp : public QObject
{
    Q_OBJECT

    FakeHostNetwork host;
    FakeController controller;
    QTemporaryDir served;       // the board's "/": korval/autofire is the show folder
    QTemporaryDir download;     // the project's download folder
    FtpStandIn ftp;
    std::unique_ptr<NetWork> link;
    std::unique_ptr<QSignalSpy> success, errors, failed, icons;

    QString show_File(const QString &name) const { return served.filePath("korval/autofire/" + name); }

    /** Starts the stand-in (unless setup is null) and a link connected to the controller. */
    void start(const FtpStandIn::Setup *setup, int ftpPort = 0)
    {
        if (setup) {
            QVERIFY(ftp.start(served.path(), *setup));
            ftpPort = ftp.port;
        }
        NetWork::default_Options().ftp_Port = ftpPort;
        QFile settings(QStringLiteral("IPinfo.ini"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(QStringLiteral("IP_Addr = 127.0.0.2\nport = %1\nuser = root\npass = %2\nserver_IP = 127.0.0.1\n")
                           .arg(controller.port())
                           .arg(password)
                           .toUtf8());
        settings.close();
        link = std::make_unique<NetWork>();
        link->init(nullptr, nullptr);
        link->thread_Init();
        QTRY_COMPARE_WITH_TIMEOUT(controller.accepted, 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(controller.current && controller.current->state() == QAbstractSocket::ConnectedState, 5000);
        QTest::qWait(50);
        success = std::make_unique<QSignalSpy>(link.get(), &NetWork::download_Success_Sig);
        errors = std::make_unique<QSignalSpy>(link.get(), &NetWork::upload_Error_Sig);
        failed = std::make_unique<QSignalSpy>(link.get(), &NetWork::upload_Failed_Sig);
        icons = std::make_unique<QSignalSpy>(link.get(), &NetWork::set_Icon);
    }

    /** Waits until the commands are enabled again after an upload. */
    bool wait_For_Completion(int timeoutMs)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < timeoutMs) {
            for (const QList<QVariant> &call : qAsConst(*icons)) {
                if (call.at(0).toInt() == 3 && call.at(1).toBool())
                    return true;
            }
            QTest::qWait(20);
        }
        return false;
    }

    QStringList error_Texts() const
    {
        QStringList texts;
        for (const QList<QVariant> &call : qAsConst(*errors))
            texts << call.at(0).toString();
        return texts;
    }

private slots:
    void initTestCase()
    {
        NetWork::default_Options().heartbeat_Ms = 60000;
        NetWork::default_Options().answer_Ms = 100;
        NetWork::default_Options().ftp_Stall_Ms = 5000;   // over the server's 3 s delay after a failed login
    }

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

    void downloadFileAndTwinLandInTheShowFolder()
    {
        FtpStandIn::Setup setup;
        setup.password = password;
        setup.loginFolder = QStringLiteral("/home/root");
        start(&setup);
        QSignalSpy progress(link.get(), &NetWork::loadProgress_Sig);
        const QByteArray dot = random_Bytes(60000), csv = "Type,Time\r\nPyro,00:00:01.00\r\n";
        QVERIFY(write_File(download.filePath("Finale 1.dot2"), dot));
        QVERIFY(write_File(download.filePath("Finale 1.csv"), csv));

        link->ftp_Down(download.filePath("Finale 1.dot2"));
        QCOMPARE(icons->mid(0, 2), (QList<QList<QVariant>>{{2, false}, {3, false}}));
        QVERIFY(wait_For_Completion(10000));
        QCOMPARE(success->size(), 1);
        QCOMPARE(read_File(show_File("Finale 1.dot2")), dot);
        QCOMPARE(read_File(show_File("Finale 1.csv")), csv);
        QVERIFY(!QFile::exists(served.filePath("home/root/korval")));
        QVERIFY(!progress.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(controller.received, reload, 5000);
        QVERIFY(errors->isEmpty() && failed->isEmpty());

        // The music keeps its own name; no music file, no upload.
        const QByteArray music = random_Bytes(90000);
        const QString song = QStringLiteral("歌 100%41 #1.wav");   // the name is taken as it is
        QVERIFY(write_File(download.filePath(song), music));
        icons->clear();
        link->down_Music(download.filePath(song));
        QVERIFY(wait_For_Completion(10000));
        QCOMPARE(read_File(show_File(song)), music);
        QCOMPARE(success->size(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(controller.received, reload + reload, 5000);
        icons->clear();
        link->down_Music(QString());
        QTest::qWait(100);
        QVERIFY(icons->isEmpty());
    }

    void slowUploadCompletesOnlyAtItsEnd()
    {
        FtpStandIn::Setup setup;
        setup.password = password;
        setup.throttle = 50000;
        start(&setup);
        QSignalSpy progress(link.get(), &NetWork::loadProgress_Sig);
        QElapsedTimer clock;
        qint64 lastProgressMs = 0;
        connect(link.get(), &NetWork::loadProgress_Sig, this, [&] { lastProgressMs = clock.elapsed(); });
        const QByteArray dot = random_Bytes(150000);
        QVERIFY(write_File(download.filePath("slow.dot2"), dot));
        QVERIFY(write_File(download.filePath("slow.csv"), "x"));

        clock.start();
        link->ftp_Down(download.filePath("slow.dot2"));
        QVERIFY(wait_For_Completion(20000));
        const qint64 doneMs = clock.elapsed();
        // The transfer went quiet for longer than the completion period, and still success came
        // only once the whole file was stored.
        QVERIFY2(doneMs - lastProgressMs > 600, qPrintable(QString::number(doneMs - lastProgressMs)));
        QCOMPARE(success->size(), 1);
        QCOMPARE(read_File(show_File("slow.dot2")), dot);
        QTRY_COMPARE_WITH_TIMEOUT(controller.received, reload, 5000);
    }

    void failedUploadReportsOnlyErrors_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("errorName");
        QTest::newRow("no FTP server") << "refused" << "ConnectionRefusedError";
        QTest::newRow("wrong password") << "login" << "AuthenticationRequiredError";
        QTest::newRow("no show folder") << "folder" << "ContentAccessDenied";
        QTest::newRow("download file deleted") << "deleted" << "ContentNotFoundError";
        QTest::newRow("server ends mid-transfer") << "killed" << "";
    }
    void failedUploadReportsOnlyErrors()
    {
        QFETCH(QString, failure);
        QFETCH(QString, errorName);
        FtpStandIn::Setup setup;
        setup.password = failure == "login" ? QStringLiteral("another") : password;
        setup.throttle = failure == "killed" ? 20000 : 0;
        if (failure == "folder")
            QVERIFY(QDir(served.filePath("korval")).removeRecursively());
        if (failure == "refused")
            start(nullptr, unused_Port());
        else
            start(&setup);
        QVERIFY(write_File(download.filePath("show.dot2"), random_Bytes(100000)));
        QVERIFY(write_File(download.filePath("show.csv"), "csv"));
        if (failure == "deleted")
            QVERIFY(QFile::remove(download.filePath("show.dot2")));

        link->ftp_Down(download.filePath("show.dot2"));
        if (failure == "killed") {
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(show_File("show.dot2")).size() > 0, 10000);
            ftp.stop();
        }
        QVERIFY(wait_For_Completion(20000));
        QTest::qWait(700);
        QCOMPARE(success->size(), 0);
        QVERIFY(!controller.received.contains(reload));
        QVERIFY(!errors->isEmpty());
        QVERIFY(!failed->isEmpty());
        if (!errorName.isEmpty())
            QVERIFY2(error_Texts().contains(errorName), qPrintable(error_Texts().join(',')));
        for (const QString &text : error_Texts())
            QVERIFY(!text.contains(password));
    }
};

QTEST_MAIN(TestNetworkFtp)
#include "tst_network_ftp.moc"
