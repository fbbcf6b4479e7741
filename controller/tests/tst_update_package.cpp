// The program update as a maker makes it with scripts/make-update.sh from this build (the board's
// under the emulator), installed by the controller as a user installs it: from a stick folder with
// the File page's Update, and over the PC link with the install command. Only an update signed with
// the key the controller holds replaces its program and catalogues.

#include "filebytes.h"
#include "hw/commandrunner.h"
#include "signing.h"
#include "spawnedprogram.h"
#include "usbpagetest.h"

#include <QTcpServer>
#include <QTcpSocket>

class TestUpdatePackage : public UsbPageTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { f.cleanupTestCase(); }
    void cleanup() { f.cleanup(); }
    void fromTheStick_data() { signings(); }
    void fromTheStick();
    void overTheLink_data() { signings(); }
    void overTheLink();

private:
    static void signings();
    /** The controller's key (the maker's or another's), its old program and catalogues. */
    void prepareController(const QString &key) const;
    /** Whether the controller's program (and, when given, its catalogue) are those of the update. */
    void checkInstalled(bool program, bool catalogue) const;

    QTemporaryDir made;   // the maker's keys and the script's update
    const QString program = QStringLiteral(BUILD_ROOT "/controller/Tessaron2");
    const QString catalogue = QStringLiteral(BUILD_ROOT "/tools/sample_root/Chinese.qm");
};

void TestUpdatePackage::initTestCase()
{
    f.initTestCase();
    QVERIFY(signing::make_key_pair(made.filePath("maker.pem"), made.filePath("maker_public.pem")));
    QVERIFY(signing::make_key_pair(made.filePath("other.pem"), made.filePath("other_public.pem")));
    const ProgramRun script = run_program(QStringLiteral("bash"),
                                          {QStringLiteral(SOURCE_ROOT "/scripts/make-update.sh"), "--key",
                                           made.filePath("maker.pem"), "--build", BUILD_ROOT, "--out",
                                           made.filePath("out")});
    QVERIFY2(script.exitCode == 0, script.errors.constData());
}

void TestUpdatePackage::signings()
{
    QTest::addColumn<QString>("key");          // the public key the controller holds
    QTest::addColumn<bool>("signature");       // the update's signature beside it
    QTest::addColumn<QString>("status");       // the status line after the install
    QTest::newRow("signed") << "maker_public.pem" << true << "";
    QTest::newRow("unsigned") << "maker_public.pem" << false << "Update file not signed";
    QTest::newRow("signed by another maker") << "other_public.pem" << true << "Update file not signed";
}

void TestUpdatePackage::prepareController(const QString &key) const
{
    QVERIFY(QFile::copy(made.filePath(key), f.path("update_key.pem")));
    QVERIFY(write_file(f.path("Tessaron2"), "old program"));
    QVERIFY(write_file(f.path("Chinese.qm"), "old catalogue"));
}

void TestUpdatePackage::checkInstalled(bool program, bool catalogue) const
{
    QCOMPARE(file_bytes_or_missing(f.path("Tessaron2")), program ? file_bytes(this->program) : QByteArray("old program"));
    QCOMPARE(QFileInfo(f.path("Tessaron2")).isExecutable(), program);
    QCOMPARE(file_bytes_or_missing(f.path("Chinese.qm")), catalogue ? file_bytes(this->catalogue) : QByteArray("old catalogue"));
}

void TestUpdatePackage::fromTheStick()
{
    QFETCH(QString, key);
    QFETCH(bool, signature);
    QFETCH(QString, status);
    start();
    prepareController(key);
    const QString installer = made.filePath("out/update/update");
    QVERIFY(write_file(stick("update/update"), file_bytes(installer)));
    if (signature)
        QVERIFY(write_file(stick("update/update.sig"), file_bytes(installer + ".sig")));
    plug();
    f.clearCommands();
    f.answers = {true};

    f.click("pushButton_usb_update");
    // Read and checked beside the loop, then run beside it: passes until the update's end shows.
    const bool installed = status.isEmpty();
    WAIT_VERIFY((f.run(1), installed ? !f.questions.isEmpty() : f.statusLines().contains(status)));

    QVERIFY(f.statusLines().contains(installed ? QStringLiteral("Starting update,please wait.") : status));
    checkInstalled(installed, installed);
    QCOMPARE(f.questions, installed ? QStringList{"Update complete, reboot?"} : QStringList());
    QCOMPARE(f.commandsBesideStickDetection(), installed ? (QStringList{f.path("update"), "sync", "reboot"}) : QStringList());
}

void TestUpdatePackage::overTheLink()
{
    QFETCH(QString, key);
    QFETCH(bool, signature);
    QFETCH(QString, status);
    f.makeRoot();
    prepareController(key);
    const QString uploaded = made.filePath("out/Tessaron2_ftp");
    QVERIFY(write_file(f.path("Tessaron2_ftp"), file_bytes(uploaded)));
    if (signature)
        QVERIFY(write_file(f.path("Tessaron2_ftp.sig"), file_bytes(uploaded + ".sig")));
    f.startWindow();
    auto *server = f.window->findChild<QTcpServer *>();
    QVERIFY(server && server->isListening());
    QTcpSocket editor;
    editor.connectToHost(QHostAddress::LocalHost, server->serverPort());
    QVERIFY(editor.waitForConnected(generous_Wait_Ms));

    editor.write("\xF5\xAA");
    QVERIFY(editor.waitForBytesWritten(generous_Wait_Ms));
    // Read and checked beside the loop; the outcome follows on a later pass.
    const bool installed = status.isEmpty();
    const QString told = installed ? QStringLiteral("TCP updata program,restart later.") : status;
    WAIT_VERIFY((f.run(1), f.statusLines().contains(told)));

    checkInstalled(installed, false);   // the link's install takes the program alone
    QCOMPARE(f.commands(), installed ? (QStringList{"sync", "reboot"}) : QStringList());
}

QTEST_MAIN(TestUpdatePackage)
#include "tst_update_package.moc"
