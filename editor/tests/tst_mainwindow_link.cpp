// The controller link in the running window: the indicator and upload commands follow the
// connection, "Download Music" and "Download Dot" of the File menu upload into the show folder of
// an FTP stand-in, the success box and the reload bytes come only when the uploads succeeded; a
// failed upload (no server, server killed mid-file, full disk, hung server) leaves the old files
// and no temporary one, and tells why in one box, in the window's language.

#include "filebytes.h"
#include "ftpstandin.h"
#include "linkfixture.h"
#include "timelinewindow.h"
#include "waitfor.h"

#include "model/globals.h"
#include "shell/project.h"
#include "shell/network.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>

namespace {

const QByteArray reload = "\xF4\xFF";

/** The link's indicator and upload commands as they stood after each change of any of them, in
 *  order: a state the window passes through quickly is seen however late the test looks. */
class LinkStates : public QObject
{
public:
    struct State {
        bool connected;
        bool commands;  ///< every upload command enabled
        bool no_Command;  ///< every upload command disabled
    };

    LinkStates(QLabel *indicator, const QList<QWidget *> &buttons, const QList<QAction *> &actions)
        : indicator(indicator), buttons(buttons), actions(actions)
    {
        indicator->installEventFilter(this);
        for (QWidget *button : buttons)
            button->installEventFilter(this);
        for (QAction *action : actions)
            connect(action, &QAction::changed, this, &LinkStates::keep);
    }

    QVector<State> seen;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::StyleChange || event->type() == QEvent::EnabledChange)
            keep();
        return false;
    }

private:
    void keep()
    {
        int enabled = 0;
        for (QWidget *button : buttons)
            enabled += button->isEnabled();
        for (QAction *action : actions)
            enabled += action->isEnabled();
        seen.append({indicator->styleSheet().contains(":/icon/icon/6.png"), enabled == buttons.size() + actions.size(),
                     enabled == 0});
    }

    QLabel *indicator;
    QList<QWidget *> buttons;
    QList<QAction *> actions;
};

} // namespace

class TestMainWindowLink : public QObject
{
    Q_OBJECT

    FakeHostNetwork host;
    FakeController controller;
    QTemporaryDir served;
    QTemporaryDir projectFolder;
    FtpStandIn ftp;
    int ftpPort = 0;
    RecordingPresenter *presenter = nullptr;
    MainWindow *window = nullptr;

    template <typename T> T *child(const char *name) { return window_Child<T>(window, name); }

    QString show_File(const QString &name) const { return served.filePath("korval/autofire/" + name); }

    QStringList show_Folder() const
    {
        return QDir(served.filePath("korval/autofire")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    /** Clicks action in the File menu of the menu bar. */
    void choose_In_File_Menu(const char *action)
    {
        choose_In_Menu_Bar(child<QMenuBar>("menubar"), child<QMenu>("menuFile"), child<QAction>(action));
    }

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
        // The window reconnects within this after the controller closes the link; a busy machine's
        // window still reads a heartbeat's answer within it: a reconnection drops the reload bytes
        // not yet sent, as the link is meant to.
        NetWork::default_Options().answer_Ms = 2000;
        NetWork::default_Options().ftp_Stall_Ms = 5000;
        QVERIFY(QDir().mkpath(served.filePath("korval/autofire")));
        QVERIFY(ftp.start(served.path(), {}));
        ftpPort = ftp.port;
        NetWork::default_Options().ftp_Port = ftpPort;
        QFile settings(QStringLiteral("IPinfo.ini"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(QStringLiteral("IP_Addr = 127.0.0.2\nport = %1\nuser = root\npass = vorp\nserver_IP = 127.0.0.1\n")
                           .arg(controller.port())
                           .toLatin1());
        settings.close();
        presenter = new RecordingPresenter;
        window = new MainWindow;
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    void cleanupTestCase()
    {
        delete window;
        delete presenter;
    }

    void commandsFollowTheConnection()
    {
        QVERIFY(!child<QPushButton>("downloadmusicBtn")->isEnabled());
        WAIT_VERIFY(connected());
        QVERIFY(child<QPushButton>("downloadmusicBtn")->isEnabled());
        QVERIFY(child<QPushButton>("downloaddotBtn")->isEnabled());

        // The window connects again at once: the indicator and the commands go off and come back,
        // in that order.
        const LinkStates states(child<QLabel>("server_info"),
                                {child<QPushButton>("downloadmusicBtn"), child<QPushButton>("downloaddotBtn")},
                                {child<QAction>("actionDownload_Music"), child<QAction>("actionDownload_Dot")});
        controller.current->abort();
        const auto off = [&states] {
            return std::find_if(states.seen.cbegin(), states.seen.cend(),
                                [](const LinkStates::State &state) { return !state.connected && state.no_Command; });
        };
        WAIT_VERIFY(off() != states.seen.cend());
        WAIT_VERIFY(std::any_of(off(), states.seen.cend(),
                                [](const LinkStates::State &state) { return state.connected && state.commands; }));
    }

    void musicAndDownloadFileReachTheShowFolder()
    {
        WAIT_VERIFY(connected());
        new_Project();
        controller.received.clear();
        music_Path = projectFolder.filePath("download/song.wav");
        QFile music(music_Path);
        QVERIFY(music.open(QIODevice::WriteOnly));
        music.write(QByteArray(70000, 'm'));
        music.close();

        QTest::mouseClick(child<QPushButton>("downloadmusicBtn"), Qt::LeftButton);
        WAIT_COMPARE(boxes(), (QList<QStringList>{{"success", "Download successful"}}));
        QCOMPARE(presenter->shown.first().icon, QMessageBox::Warning);
        WAIT_COMPARE(controller.commands(), reload);
        QCOMPARE(QFileInfo(served.filePath("korval/autofire/song.wav")).size(), 70000);
        QVERIFY(child<QPushButton>("downloadmusicBtn")->isEnabled());
        QCOMPARE(child<QProgressBar>("progressBar")->value(), child<QProgressBar>("progressBar")->maximum());

        // "Download Dot": the dialog's Ok builds the file under the typed name and uploads it.
        when_Up([] { return QApplication::activeModalWidget(); },
                [](QWidget *dialog) {
                    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
                    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(name, QStringLiteral("Finale"));
                    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okBtn")), Qt::LeftButton);
                });
        choose_In_File_Menu("actionDownload_Dot");
        WAIT_COMPARE(presenter->shown.size(), 2);
        QCOMPARE(boxes().last(), (QStringList{"success", "Download successful"}));
        WAIT_COMPARE(controller.commands(), reload + reload);
        for (const char *name : {"Finale.dot2", "Finale.csv"}) {
            QFile uploaded(served.filePath(QStringLiteral("korval/autofire/") + name));
            QFile built(projectFolder.filePath(QStringLiteral("download/") + name));
            QVERIFY(uploaded.open(QIODevice::ReadOnly) && built.open(QIODevice::ReadOnly));
            QCOMPARE(uploaded.readAll(), built.readAll());
        }
    }

    void failedUploadKeepsTheOldFilesAndTellsWhyOnce_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const QString kept = QStringLiteral("\nThe files on the controller were left as they were.");
        QTest::newRow("no server") << "none" << QByteArray("actionEnglish") << "Err"
                                   << "The controller at 127.0.0.1 does not answer: song.wav was not uploaded." + kept;
        QTest::newRow("server killed mid-file") << "killed" << QByteArray("actionEnglish") << "Err"
                                                << "The connection was lost during the upload of song.wav." + kept;
        QTest::newRow("full disk") << "full" << QByteArray("actionChinese") << "错误"
                                   << "控制器的磁盘已满：song.wav 放不下。\n控制器上的文件保持原样。";
        QTest::newRow("hung server") << "stalled" << QByteArray("actionEnglish") << "Err"
                                     << "The controller stopped taking data during the upload of song.wav, which was "
                                        "given up." + kept;
    }
    void failedUploadKeepsTheOldFilesAndTellsWhyOnce()
    {
        QFETCH(QString, failure);
        QFETCH(QByteArray, language);
        QFETCH(QString, title);
        QFETCH(QString, text);
        WAIT_VERIFY(connected());
        choose_Language(window, language.constData());
        const QStringList before = show_Folder();
        const QByteArray oldSong = file_bytes_or_missing(show_File("song.wav"));
        QCOMPARE(oldSong.size(), 70000);
        FtpStandIn::Setup setup;
        setup.port = ftpPort;
        setup.throttle = failure == "killed" ? 20000 : 0;
        setup.diskFree = failure == "full" ? 50000 : -1;
        setup.stallAfter = failure == "stalled" ? 30000 : -1;
        ftp.stop();
        if (failure != "none")
            QVERIFY(ftp.start(served.path(), setup));
        QByteArray newSong(200000, Qt::Uninitialized);
        for (char &byte : newSong)
            byte = char(QRandomGenerator::global()->bounded(256));
        QVERIFY(write_file(music_Path, newSong));
        presenter->shown.clear();
        controller.received.clear();

        choose_In_File_Menu("actionDownload_Music");
        if (failure == "killed") {
            WAIT_VERIFY(QFileInfo(show_File(".song.wav.part")).size() > 0);
            ftp.stop();
        }
        WAIT_COMPARE(presenter->shown.size(), 1);
        QCOMPARE(boxes(), (QList<QStringList>{{title, text}}));
        QCOMPARE(presenter->shown.first().icon, QMessageBox::Critical);
        WAIT_VERIFY(child<QPushButton>("downloadmusicBtn")->isEnabled());
        QTest::qWait(700);
        QCOMPARE(presenter->shown.size(), 1);
        QVERIFY(!controller.received.contains(reload));
        QCOMPARE(file_bytes_or_missing(show_File("song.wav")), oldSong);

        if (failure == "killed") {
            // The killed server could not remove the temporary file; the next upload, once the
            // board is back, does, and then replaces the music.
            QStringList withTemporary = before;
            withTemporary << QStringLiteral(".song.wav.part");
            withTemporary.sort();
            QCOMPARE(show_Folder(), withTemporary);
            setup.throttle = 0;
            QVERIFY(ftp.start(served.path(), setup));
            choose_In_File_Menu("actionDownload_Music");
            WAIT_COMPARE(presenter->shown.size(), 2);
            QCOMPARE(boxes().last(), (QStringList{"success", "Download successful"}));
            QCOMPARE(file_bytes_or_missing(show_File("song.wav")), newSong);
            QVERIFY(write_file(show_File("song.wav"), oldSong));
        }
        QCOMPARE(show_Folder(), before);
        choose_Language(window, "actionEnglish");
    }
};

QTEST_MAIN(TestMainWindowLink)
#include "tst_mainwindow_link.moc"
