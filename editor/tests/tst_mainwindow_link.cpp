// The controller link in the running window: the indicator and upload commands follow the
// connection, "Download Music" and "Download Dot" upload into the show folder of an FTP stand-in,
// the success box and the reload bytes come only when the uploads succeeded, failures show the
// "Err" boxes.

#include "ftpstandin.h"
#include "linkfixture.h"
#include "testseams.h"

#include "gui/addcue.h"
#include "model/globals.h"
#include "shell/project.h"
#include "shell/mainwindow.h"
#include "shell/network.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

const QByteArray reload = "\xF4\xFF";

} // namespace

class TestMainWindowLink : public QObject
{
    Q_OBJECT

    FakeHostNetwork host;
    FakeController controller;
    QTemporaryDir served;
    QTemporaryDir projectFolder;
    FtpStandIn ftp;
    RecordingPresenter *presenter = nullptr;
    MainWindow *window = nullptr;

    template <typename T> T *child(const char *name) { return window_Child<T>(window, name); }

    bool connected() { return child<QLabel>("server_info")->styleSheet().contains(":/icon/icon/6.png"); }

    QList<QStringList> boxes() const
    {
        QList<QStringList> shown;
        for (const RecordingPresenter::Shown &box : presenter->shown)
            shown.append({box.title, box.text});
        return shown;
    }

    /** A new project through the start page's button, with one pyro cue. */
    void new_Project()
    {
        FakeFilePicker picker;
        picker.answer = projectFolder.path();
        window->findChild<Project *>()->set_Dialog_Runner([](Project *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("show"));
            dialog->findChild<QPushButton *>(QStringLiteral("createokBtn"))->click();
        });
        QTest::mouseClick(child<QPushButton>("new_Pro_Btn"), Qt::LeftButton);
        auto *cue = new Cuedata_t;
        cue->type = 2;
        cue->timecode = 1000;
        cue->durf = 500;
        cue->times = 1;
        cue->addrs = {Addr_t{1, 2}};
        QVector<Cuedata_t *> cues{cue};
        emit window->findChild<AddCue *>()->cue_Insert_Noundo_Sig(cues);
    }

private slots:
    void initTestCase()
    {
        NetWork::default_Options().answer_Ms = 100;
        NetWork::default_Options().ftp_Stall_Ms = 5000;
        QVERIFY(QDir().mkpath(served.filePath("korval/autofire")));
        QVERIFY(ftp.start(served.path(), {}));
        NetWork::default_Options().ftp_Port = ftp.port;
        QFile settings(QStringLiteral("IPinfo.ini"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(QStringLiteral("IP_Addr = 127.0.0.2\nport = %1\nuser = root\npass = vorp\nserver_IP = 127.0.0.1\n")
                           .arg(controller.port())
                           .toLatin1());
        settings.close();
        presenter = new RecordingPresenter;
        window = new MainWindow;
        window->show();
    }

    void cleanupTestCase()
    {
        delete window;
        delete presenter;
    }

    void commandsFollowTheConnection()
    {
        QVERIFY(!child<QPushButton>("downloadmusicBtn")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(connected(), 5000);
        QVERIFY(child<QPushButton>("downloadmusicBtn")->isEnabled());
        QVERIFY(child<QPushButton>("downloaddotBtn")->isEnabled());

        controller.current->abort();
        QTRY_VERIFY_WITH_TIMEOUT(child<QLabel>("server_info")->styleSheet().contains(":/icon/icon/7.1.png"), 5000);
        QVERIFY(!child<QPushButton>("downloadmusicBtn")->isEnabled());
        QVERIFY(!child<QAction>("actionDownload_Dot")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(connected(), 5000);
    }

    void musicAndDownloadFileReachTheShowFolder()
    {
        QTRY_VERIFY_WITH_TIMEOUT(connected(), 5000);
        new_Project();
        controller.received.clear();
        music_Path = projectFolder.filePath("download/song.wav");
        QFile music(music_Path);
        QVERIFY(music.open(QIODevice::WriteOnly));
        music.write(QByteArray(70000, 'm'));
        music.close();

        QTest::mouseClick(child<QPushButton>("downloadmusicBtn"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(boxes(), (QList<QStringList>{{"success", "Download successful"}}), 10000);
        QCOMPARE(presenter->shown.first().icon, QMessageBox::Warning);
        QTRY_COMPARE_WITH_TIMEOUT(controller.received, reload, 5000);
        QCOMPARE(QFileInfo(served.filePath("korval/autofire/song.wav")).size(), 70000);
        QVERIFY(child<QPushButton>("downloadmusicBtn")->isEnabled());
        QCOMPARE(child<QProgressBar>("progressBar")->value(), child<QProgressBar>("progressBar")->maximum());

        // "Download Dot": the dialog's Ok builds the file under the typed name and uploads it.
        QTimer::singleShot(0, this, [] {
            QWidget *dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("Finale"));
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okBtn")), Qt::LeftButton);
        });
        child<QAction>("actionDownload_Dot")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(presenter->shown.size(), 2, 10000);
        QCOMPARE(boxes().last(), (QStringList{"success", "Download successful"}));
        QTRY_COMPARE_WITH_TIMEOUT(controller.received, reload + reload, 5000);
        for (const char *name : {"Finale.dot2", "Finale.csv"}) {
            QFile uploaded(served.filePath(QStringLiteral("korval/autofire/") + name));
            QFile built(projectFolder.filePath(QStringLiteral("download/") + name));
            QVERIFY(uploaded.open(QIODevice::ReadOnly) && built.open(QIODevice::ReadOnly));
            QCOMPARE(uploaded.readAll(), built.readAll());
        }
    }

    void failedUploadShowsTheErrBoxesOnly()
    {
        QTRY_VERIFY_WITH_TIMEOUT(connected(), 5000);
        ftp.stop();
        presenter->shown.clear();
        controller.received.clear();
        QTest::mouseClick(child<QPushButton>("downloadmusicBtn"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(boxes(), (QList<QStringList>{{"Err", "ConnectionRefusedError"}, {"Err", "Err"}}),
                                  10000);
        QCOMPARE(presenter->shown.first().icon, QMessageBox::Critical);
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>("downloadmusicBtn")->isEnabled(), 5000);
        QTest::qWait(700);
        QCOMPARE(presenter->shown.size(), 2);
        QVERIFY(!controller.received.contains(reload));
    }
};

QTEST_MAIN(TestMainWindowLink)
#include "tst_mainwindow_link.moc"
