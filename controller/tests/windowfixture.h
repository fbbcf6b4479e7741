#pragma once
// A controller window on a fresh data root with the device libraries, driven as an operator
// drives it: clicks, typed text, main loop passes on the simulated board's clock. Message boxes
// are answered from a list of answers, the folder dialog with a chosen folder; the command log,
// the status lines and the questions asked are recorded.

#include "dialoganswers.h"
#include "app/globals.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "dmx/superdmx_scene.h"
#include "filebytes.h"
#include "files/lib_file_process.h"
#include "hw/commandrunner.h"
#include "hw/dataroot.h"
#include "libraryroot.h"
#include "sidejobs.h"
#include "simboard_fixture.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

/** Runs the event loop until the scene the window asked for beside its loop was read and taken. */
inline void settle_scene_read()
{
    QVERIFY(QTest::qWaitFor([] { return !loop_jobs().busy(SceneReadJob); }, generous_Wait_Ms));
}

inline QStringList &window_log_lines()
{
    static QStringList lines;
    return lines;
}

inline void record_window_log(QtMsgType, const QMessageLogContext &, const QString &text)
{
    window_log_lines() << text;
}

struct WindowFixture
{
    std::unique_ptr<QTemporaryDir> root;
    SimBoardFixture board;
    std::unique_ptr<MainWindow> window;
    QStringList questions;        ///< texts of the message boxes shown
    QStringList offers;           ///< the button texts of each box shown, joined by "/"
    QStringList statusWhenAsked;  ///< the status line as each box was shown
    QList<bool> answers;          ///< Yes (true) or No for the next boxes; Yes when empty
    QString chosenFolder;         ///< the folder dialog's choice; empty cancels it
    QColor chosenColour;          ///< the colour dialog's choice; invalid cancels it
    QList<QColor> colourDialogStarts;  ///< the colour each colour dialog opened on

    void initTestCase()
    {
        answer_dialogs_with([this](QDialog &dialog) {
            if (auto *folders = qobject_cast<QFileDialog *>(&dialog)) {
                if (chosenFolder.isEmpty())
                    return int(QDialog::Rejected);
                folders->selectFile(chosenFolder);
                return int(QDialog::Accepted);
            }
            if (auto *colours = qobject_cast<QColorDialog *>(&dialog)) {
                colourDialogStarts << colours->currentColor();
                if (!chosenColour.isValid())
                    return int(QDialog::Rejected);
                colours->setCurrentColor(chosenColour);
                return int(QDialog::Accepted);
            }
            auto *box = qobject_cast<QMessageBox *>(&dialog);
            if (!box)
                return int(QDialog::Rejected);
            // Shown, a box lives through the events waiting in the loop (a language change among
            // them; the application passes it on to each window), as under exec().
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents();
            questions << box->text();
            if (auto *status = window ? window->findChild<QLabel *>(QStringLiteral("label_info")) : nullptr)
                statusWhenAsked << status->text();
            QStringList buttons;
            for (QAbstractButton *button : box->buttons())
                buttons << button->text();
            offers << buttons.join(QLatin1Char('/'));
            const bool yes = answers.isEmpty() || answers.takeFirst();
            if (box->standardButtons() & QMessageBox::Ok)
                return int(QMessageBox::Ok);
            return int(yes ? QMessageBox::Yes : QMessageBox::No);
        });
        qInstallMessageHandler(record_window_log);
    }

    void cleanupTestCase()
    {
        qInstallMessageHandler(nullptr);
        stop_answering_dialogs();
    }

    /** A fresh root with the libraries and the stick's plug script; state as after a start. */
    void makeRoot()
    {
        root = std::make_unique<QTemporaryDir>();
        QVERIFY(root->isValid());
        qputenv("TESSARON_ROOT", root->path().toUtf8());
        init_data_paths();
        QVERIFY(install_device_libraries(root->path()));
        QVERIFY(QFile::copy(QStringLiteral(SOURCE_ROOT "/tools/sample_root/usb_disk_plug"), path("usb_disk_plug")));
        QVERIFY(QDir().mkpath(path("autofire")));
        forget_read_libraries();
        reset_settings();
        have_usb_disk = false;
        usb_opt_path = usb_mount_path();
        play_video_flag = 1;
        auto_fire_mode = 0;   // as at start-up: the window chooses its time source and shows the choice
        dmxarm_key_flag = pyroarm_key_flag = Emergency_stop = false;
        questions.clear();
        offers.clear();
        statusWhenAsked.clear();
        answers.clear();
        chosenFolder.clear();
        chosenColour = QColor();
        colourDialogStarts.clear();
    }

    /** The settings as they are while the settings file is missing. */
    static void reset_settings()
    {
        machine_number.clear();
        server_ip.clear();
        server_port = 9175;
        for (QString *address : {&local_ip, &local_netmask, &local_gateway, &dns_first, &rndis_ip, &rndis_netmask})
            address->clear();
        backligth_time = 3600;
        del_confirm = false;
        global_safe_channel = global_safe_channel_value = 0;
        wireless_dmx_enable = false;
        wireless_dmx_id = 0;
        backlight_pwm = 100;
        custom_id = 0;
        rf22_channel = 0;
        page_super_dmx_full_screen_time = 20;
        tcp_mode = QStringLiteral("server");
        volume = 50;
        have_ex_ready_key = false;
        manualfire_must_pyroarmed = true;
        timecode_stop_firing_stop = false;
        wireless_pyro_sleep = true;
        disable_deadman_buttom = false;
        language_name = QStringLiteral("english");
    }

    /** The window as main() makes it, after the language; the log of its start is kept when asked. */
    void startWindow(bool keepStartLog = false)
    {
        board.setUp();
        load_language();
        window = std::make_unique<MainWindow>();
        // The lists, the manual-fire scene, the mixer level and the current project that the start
        // asked for follow beside the loop.
        settle_side_jobs();
        if (!keepStartLog)
            window_log_lines().clear();
        QFile::remove(CommandRunner::logPath());
    }

    void cleanup()
    {
        window.reset();
        board.tearDown();
        root.reset();
    }

    QString path(const QString &relative) const { return root->filePath(relative); }

    template <typename T = QWidget>
    T *widget(const char *name) const
    {
        T *found = window->findChild<T *>(QLatin1String(name));
        if (!found)
            qWarning() << "no widget" << name;
        return found;
    }

    int page() const { return widget<QStackedWidget>("stackedWidget")->currentIndex(); }

    void click(const char *name) const
    {
        auto *button = widget<QAbstractButton>(name);
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    /** Replaces the text of the line edit name as typed, then Return. */
    void type(const char *name, const QString &text) const
    {
        auto *edit = widget<QLineEdit>(name);
        QVERIFY2(edit, name);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    /** Main loop passes, 10 ms of board time each. */
    void run(int passes) { board.run_passes(*window, passes); }

    /** Passes until no chosen show is being read beside the loop (within 30 s). */
    bool wait_for_load() { return board.run_passes_while(*window, [this] { return window->show_load_under_way(); }); }

    /** Passes up to and including the next once-a-second pass. */
    void runToNextSecond()
    {
        do
            run(1);
        while (system_tick % 1000 != 0);
    }

    /** Runs second after second, the work beside the loop given a breath after each, until done()
     *  holds; false when it still does not within the bound of a wait. */
    template <typename Done>
    bool runSecondsUntil(Done done)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < generous_Wait_Ms) {
            runToNextSecond();
            QTest::qWait(100);
        }
        return done();
    }

    QStringList commands() const
    {
        QFile log(CommandRunner::logPath());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    /** The commands run but the stick detection's plug script, which a page with the stick's
     *  buttons runs once a second beside whatever the test waits for. */
    QStringList commandsBesideStickDetection() const
    {
        QStringList run = commands();
        run.removeAll("/bin/sh " + path("usb_disk_plug"));
        return run;
    }

    void clearCommands() const { QFile::remove(CommandRunner::logPath()); }

    QStringList statusLines() const
    {
        QStringList lines;
        for (const QString &line : window_log_lines()) {
            if (line.startsWith(QLatin1String("info: ")))
                lines << line.mid(6);
        }
        return lines;
    }

    bool logged(const QString &part) const
    {
        for (const QString &line : window_log_lines()) {
            if (line.contains(part))
                return true;
        }
        return false;
    }

    QByteArray bytes(const QString &relative) const { return file_bytes(path(relative)); }

    bool write(const QString &relative, const QByteArray &data) const { return write_file(path(relative), data); }
};
