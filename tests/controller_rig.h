#pragma once
// The controller of the cross-program tests: its window on the simulated board, two firing modules
// on the air, the panel microcontroller simulator on ptys and a recording audio sink, on a data root
// of the test. Passes of the main loop are run one by one against the board clock.

#include "sidejobs.h"
#include "dialoganswers.h"
#include "app/globals.h"
#include "app/mainwindow.h"
#include "controllerstate.h"
#include "hw/serial_link.h"
#include "libraryroot.h"
#include "panellinks.h"
#include "show/showtime.h"
#include "sim/audio_sink_pc.h"
#include "sim/panel_simulator.h"
#include "simboard_fixture.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QThread>
#include <QtTest>

#include <memory>

struct ControllerRig
{
    static constexpr u16 kPyroArm = 0x0100, kDmxArm = 0x0800, kFire = 0x0400, kStop = 0x1000, kReady = 0x2000;
    static constexpr int kSlotMs = 40;

    SimBoardFixture board;
    PcAudioSink sink;
    std::unique_ptr<PanelSimulator> panel;
    std::unique_ptr<MainWindow> window;

    /** Once per test program: the data root with the device libraries, and message boxes answered
     *  at once, their texts reported and kept in boxes. */
    static void use_root(const QString &root, QStringList *boxes)
    {
        QVERIFY(install_device_libraries(root));
        qputenv("TESSARON_ROOT", root.toUtf8());
        init_data_paths();
        answer_dialogs_with([boxes](QDialog &dialog) {
            *boxes << static_cast<QMessageBox &>(dialog).text();
            qWarning() << "unexpected box:" << boxes->last();
            return int(QMessageBox::Ok);
        });
    }

    /** The board with firing modules 0 to modules - 1 on the air, and its links, as at power-on;
     *  the window comes with open_window(). */
    void start(const QString &recordPath, int modules)
    {
        reset_controller_state();
        board.setUp();
        for (int module = 0; module < modules; ++module)
            board.board->air().addModule(quint8(module), 0x1234);
        custom_id = 0x1234;
        rf22_channel = 0;
        QFile::remove(recordPath);
        sink.setRecordPath(recordPath);
        set_audio_sink(&sink);
        panel = std::make_unique<PanelSimulator>();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no custom divisor"));
        QVERIFY(attach_panel(*panel));
    }

    /** The window as main() makes it, once the lists its start asked for were read beside the loop. */
    void open_window()
    {
        window = std::make_unique<MainWindow>();
        settle_side_jobs();
    }

    void stop()
    {
        window.reset();
        set_audio_sink(nullptr);
        detach_panel();
        panel.reset();
        board.tearDown();
    }

    /** One pass of the main loop at the next 10 ms point of board time, as the loop's timer runs it
     *  (what the radios' air time took of the previous pass is not added), after the show's reads
     *  where the board's reads keep up (SimBoardFixture::reads_keep_up). A DMX frame written in the
     *  pass is waited for until the simulator has it, so that it carries the board time of its
     *  pass. */
    void pass()
    {
        const int framesBefore = panel->dmxFrames().size();
        if (board.reads_keep_up)
            board.await_show_reads();
        board.clock.set(board.clock.nowMs() / 10 * 10 + 10);
        window->timer_out0();
        panel->readDmxLink();
        for (int i = 0; i < 200 && system_tick % kSlotMs == 0 && panel->dmxFrames().size() == framesBefore; ++i) {
            QThread::usleep(500);
            panel->readDmxLink();
        }
    }

    /** Passes, as pass() runs them, until the show selected was read beside the loop and taken;
     *  false when it was not within 30 s of real time. */
    bool pass_until_show_loaded()
    {
        QElapsedTimer waited;
        waited.start();
        while (window->show_load_under_way() && waited.elapsed() < 30000) {
            QThread::msleep(1);
            pass();
        }
        return !window->show_load_under_way();
    }

    /** A status frame from the panel, waited for until the controller's end of the link has it,
     *  then a pass. */
    void sendStatus(u16 keys, const PanelTimeCode &code = {})
    {
        queueStatus(keys, code);
        pass();
    }

    /** A status frame from the panel, waited for until the controller's end of the link has it
     *  behind the frames already waiting there; no pass reads it yet. */
    void queueStatus(u16 keys, const PanelTimeCode &code = {})
    {
        panel->setTimeCode(code);
        QVERIFY(send_panel_keys(*panel, keys));
    }
};

