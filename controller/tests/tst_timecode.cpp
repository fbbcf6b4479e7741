// Time code input on the autofire page: the external time to the millisecond, never ahead of the
// code, the LTC frame sequence and the rate LTC tells by its new times' period and its wrap, the
// MIDI rate and stop detection, the start of a loaded show by LTC or MIDI, and the page and
// emergency-stop gating of status frames read by the main loop over ptys.

#include "sidejobs.h"
#include "app/globals.h"
#include "app/mainwindow.h"
#include "sim/panel_simulator.h"
#include "sim/timecode_run.h"
#include "hw/serial_link.h"
#include "libraryroot.h"
#include "show/showtime.h"
#include "simboard_fixture.h"
#include "show/timecode.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeWidget>
#include <QtTest>
#include <unistd.h>

namespace {

// The chosen button of a group: the highlight of the form's button colour while no theme is read.
const QString selectedColour = QStringLiteral("rgb(189,165,150)");

// A status frame with the time code fields of code.
QByteArray panelFrame(const PanelTimeCode &code)
{
    PanelSimulator panel;
    panel.setTimeCode(code);
    return panel.statusFrame();
}

// A status frame with LTC h:m:s:f (when ltc) and MIDI at rate code with h:m:s:f (when midi).
QByteArray frame(const int *ltc, const int *midi, int rateCode = 1)
{
    PanelTimeCode code;
    if (ltc) {
        code.flags |= 0x01;
        for (int i = 0; i < 4; ++i)
            code.ltc[i] = quint8(ltc[i]);
    }
    if (midi) {
        code.flags |= 0x02;
        for (int i = 0; i < 3; ++i)
            code.midi[i] = quint8(midi[i]);
        code.midiRateFrames = quint8(rateCode << 6 | (midi[3] & 0x1F));
    }
    return panelFrame(code);
}

QByteArray ltcFrame(int h, int m, int s, int f)
{
    const int ltc[4] = {h, m, s, f};
    return frame(ltc, nullptr);
}

QByteArray midiFrame(int h, int m, int s, int f, int rateCode = 1)
{
    const int midi[4] = {h, m, s, f};
    return frame(nullptr, midi, rateCode);
}

} // namespace

class TestTimeCode : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void externalTime_data();
    void externalTime();
    void simulatorTimeCodeReadsBack_data();
    void simulatorTimeCodeReadsBack();
    void midiRateAndDisplay();
    void midiStopDetection();
    void ltcRateFromTheWrap();
    void ltcTellsItsRate_data();
    void ltcTellsItsRate();
    void ltcStartsOnTheSecondFrameInSequence();
    void midiStartsTheShow();
    void nothingLeftToPlayStartsNothing();
    void noShowLoadedStartsNothing();
    void readOnlyOnTheAutofirePageWithoutEmergencyStop_data();
    void readOnlyOnTheAutofirePageWithoutEmergencyStop();

private:
    /** A status frame read by a pass of its own. */
    void process(const QByteArray &bytes)
    {
        window->time_code_process(reinterpret_cast<const u8 *>(bytes.constData()));
        window->take_time_code_reading();
    }
    QLabel *label(const char *name) const { return window->findChild<QLabel *>(name); }
    QString style(const char *button) const { return window->findChild<QPushButton *>(button)->styleSheet(); }
    void loadShow(int lengthMs, int mode);

    QScopedPointer<QTemporaryDir> root;
    SimBoardFixture board;
    QScopedPointer<MainWindow> window;
};

void TestTimeCode::init()
{
    root.reset(new QTemporaryDir);
    qputenv("TESSARON_ROOT", root->path().toUtf8());
    QVERIFY(install_device_libraries(root->path()));
    init_data_paths();
    board.setUp();
    time_ltc = LTC();
    time_midi = MIDI_TIME();
    time_frame = 25;
    time_midi_frame_previous = -1;
    time_midi_frame_same_count = 0;
    auto_fire_mode = 1;
    show_time() = ShowTime();
    dot_row = 0;
    dot_len_max = 0;
    wav_time_max = 0;
    fire_key_flag = false;
    Emergency_stop = false;
    window.reset(new MainWindow);
    settle_side_jobs();
    play_video_flag = 1;
}

void TestTimeCode::cleanup()
{
    window.reset();
    board.tearDown();
}

void TestTimeCode::loadShow(int lengthMs, int mode)
{
    dot_ratio = 40;
    dot_row = lengthMs / 40;
    dot_len_max = lengthMs;
    auto_fire_mode = mode;
}

void TestTimeCode::externalTime_data()
{
    QTest::addColumn<QVector<int>>("code");   // h, m, s, frames, fps
    QTest::addColumn<int>("ms");
    QTest::newRow("MIDI 25 fps 00:01:02:12") << QVector<int>{0, 1, 2, 12, 25} << 62480;
    QTest::newRow("30 fps, one frame: 33.3 ms") << QVector<int>{0, 0, 0, 1, 30} << 33;
    QTest::newRow("30 fps, two frames: 66.7 ms") << QVector<int>{0, 0, 0, 2, 30} << 66;
    QTest::newRow("24 fps, the last frame") << QVector<int>{0, 0, 0, 23, 24} << 958;
    QTest::newRow("hours") << QVector<int>{2, 0, 0, 23, 24} << 7200958;
    QTest::newRow("no rate") << QVector<int>{0, 0, 1, 5, 0} << 1000;
}

void TestTimeCode::externalTime()
{
    QFETCH(QVector<int>, code);
    QFETCH(int, ms);
    QCOMPARE(external_time_ms(code[0], code[1], code[2], code[3], code[4]), ms);
}

// The panel simulator's running time code, read as the controller reads it, gives its time back
// on the frame grid.
void TestTimeCode::simulatorTimeCodeReadsBack_data()
{
    QTest::addColumn<bool>("midi");
    QTest::addColumn<int>("rate");   // MIDI rate code, or LTC frames a second
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<int>("expected");
    QTest::newRow("MIDI 25 fps") << true << 1 << qint64(62480) << 62480;
    QTest::newRow("MIDI 24 fps, between frames") << true << 0 << qint64(3725100) << 3725083;
    QTest::newRow("LTC 30 fps") << false << 30 << qint64(1999) << 1966;
}

void TestTimeCode::simulatorTimeCodeReadsBack()
{
    QFETCH(bool, midi);
    QFETCH(int, rate);
    QFETCH(qint64, ms);
    QFETCH(int, expected);
    PanelSimulator panel;
    panel.setTimeCode(midi ? PanelTimeCode::midiAt(ms, rate) : PanelTimeCode::ltcAt(ms, rate));
    const QByteArray f = panel.statusFrame();
    const auto b = [&f](int i) { return int(quint8(f.at(i))); };
    const int t = midi ? external_time_ms(b(10), b(11), b(12), b(13) & 0x1F, table_midi_frame[b(13) >> 6])
                       : external_time_ms(b(6), b(7), b(8), b(9), rate);
    QCOMPARE(t, expected);
    QCOMPARE(b(5), midi ? 0x02 : 0x01);
}

void TestTimeCode::midiRateAndDisplay()
{
    process(midiFrame(0, 1, 2, 12, 2));

    QCOMPARE(time_frame, 30);
    QVERIFY(style("pushButton_auto_f30").contains(selectedColour));
    QVERIFY(!style("pushButton_auto_f25").contains(selectedColour));
    QCOMPARE(label("label_time_midi")->text(), QString("00:01:02:12"));
    QCOMPARE(label("label_midi")->styleSheet(), QString("QLabel{background:#FF0000;}"));
    QCOMPARE(label("label_ltc")->styleSheet(), QString("QLabel{background:Qt::transparent;}"));
    QVERIFY(time_midi.fresh);

    process(ltcFrame(0, 0, 0, 5));
    QCOMPARE(label("label_midi")->styleSheet(), QString("QLabel{background:Qt::transparent;}"));
    QCOMPARE(label("label_time_ltc")->text(), QString("00:00:00:05"));
    QCOMPARE(label("label_time_midi")->text(), QString("00:01:02:12"));
}

void TestTimeCode::midiStopDetection()
{
    QVector<bool> present;
    for (int i = 0; i < 5; ++i) {
        process(midiFrame(0, 0, 1, 7));
        present << time_midi.present;
    }
    process(midiFrame(0, 0, 1, 8));
    present << time_midi.present;

    // The third repeat of one frame number counts as stopped, and so does every further one.
    QCOMPARE(present, (QVector<bool>{true, true, true, false, false, true}));
}

void TestTimeCode::ltcRateFromTheWrap()
{
    for (int f = 0; f < 30; ++f)
        process(ltcFrame(0, 0, 0, f));
    QCOMPARE(time_frame, 25);
    process(ltcFrame(0, 0, 1, 0));

    QCOMPARE(time_frame, 30);
    QVERIFY(style("pushButton_auto_f30").contains(selectedColour));
    QVERIFY(!style("pushButton_auto_f25").contains(selectedColour));

    // LTC gone for one frame forgets the highest frame number.
    process(midiFrame(0, 0, 0, 1, 2));
    QCOMPARE(int(time_ltc.frame_max), 0);
}

// LTC tells its rate by the spacing of its new times (each arriving in the first 10 ms pass after
// the frame's time and how late it was held up; five frames in a run that fit one rate's grid
// within 12 ms and leave another's by more than 25 ms rule that other out) or by its frames'
// numbers and their wrap, whatever the page shows; it is read at the highest rate its frames and
// arrivals still allow.
void TestTimeCode::ltcTellsItsRate_data()
{
    QTest::addColumn<int>("fps");
    QTest::addColumn<double>("speed");     // of the code against its rate
    QTest::addColumn<int>("firstFrame");   // of the code, its frames numbered at fps
    QTest::addColumn<int>("frames");       // sent
    QTest::addColumn<int>("chosen");       // clicked on the page; 0 for none (25 from start-up)
    QTest::addColumn<QVector<int>>("heldUpMs");   // how late each frame arrives, repeated
    QTest::addColumn<QVector<int>>("told");       // after each frame: time_frame
    QTest::addColumn<QVector<int>>("reading");    // after each frame but the first: the rate its time was read at

    // Arrivals 0, 40, 70, 100, 140, 170 ms: against 24's grid 0 to -26.7 ms at the fifth, against
    // 25's 0 to -30 ms at the sixth, against 30's within 6.7 ms.
    QTest::newRow("30 fps, the page at 25: the sixth frame tells 30")
        << 30 << 1.0 << 0 << 7 << 0 << QVector<int>{0} << QVector<int>{25, 25, 25, 25, 25, 30, 30}
        << QVector<int>(6, 30);
    // Arrivals 40 ms apart: against 30's grid they are 26.7 ms off at the fifth frame, against
    // 24's at the seventeenth.
    QTest::newRow("25 fps, 30 chosen: the spacing rules out 30, then 24")
        << 25 << 1.0 << 0 << 18 << 30 << QVector<int>{0} << (QVector<int>(16, 30) + QVector<int>{25, 25})
        << (QVector<int>(3, 30) + QVector<int>(14, 25));
    QTest::newRow("24 fps from frame 20: the wrap tells 24 before the spacing")
        << 24 << 1.0 << 20 << 5 << 0 << QVector<int>{0} << QVector<int>{25, 25, 25, 25, 24} << QVector<int>{30, 30, 30, 24};
    // Arrivals held up 0, 6 and 13 ms in turn fit 25's grid at the third frame, 30's within
    // 13.3 ms: never far enough from it to rule it out.
    QTest::newRow("30 fps held up like 25's spacing for three frames: read at 30")
        << 30 << 1.0 << 0 << 8 << 0 << QVector<int>{0, 6, 13} << QVector<int>(8, 25) << QVector<int>(7, 30);
    QTest::newRow("25 fps held up on its way: the arrivals tell nothing, the wrap tells 25")
        << 25 << 1.0 << 18 << 8 << 30 << QVector<int>{0, 30, 0, 20} << QVector<int>{30, 30, 30, 30, 30, 30, 30, 25}
        << QVector<int>{30, 30, 30, 30, 30, 30, 25};
    // A code that starts running slow is taken for a lower rate until a frame number that rate does
    // not have: its arrivals 41.7 ms apart leave 30's grid by 36.7 ms at the fifth frame and 25's
    // by 30 ms at the fourteenth; frame 24 rules out 24, frame 25 leaves 30 alone.
    QTest::newRow("30 fps at 0.8 speed looks like 24 until its frame 24; its frame 25 tells 30")
        << 30 << 0.8 << 10 << 22 << 0 << QVector<int>{0}
        << (QVector<int>(13, 25) + QVector<int>(2, 24) + QVector<int>(7, 30))
        << (QVector<int>(3, 30) + QVector<int>(9, 25) + QVector<int>{24} + QVector<int>(8, 30));
}

void TestTimeCode::ltcTellsItsRate()
{
    QFETCH(int, fps);
    QFETCH(double, speed);
    QFETCH(int, firstFrame);
    QFETCH(int, frames);
    QFETCH(int, chosen);
    QFETCH(QVector<int>, heldUpMs);
    QFETCH(QVector<int>, told);
    QFETCH(QVector<int>, reading);
    loadShow(600000, 3);
    if (chosen > 0)
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("pushButton_auto_f%1").arg(chosen)), Qt::LeftButton);
    const TimeCodeRun code = TimeCodeRun::ltc(fps, board.clock.nowUs(), firstFrame, speed);
    QVector<int> toldAfter;
    QVector<int> readMs;
    QVector<int> expectedMs;
    for (int i = 0; i < frames; ++i) {
        // Read in the first pass of the loop's 10 ms grid after its time and its hold-up.
        const qint64 arrives = code.dueUs(firstFrame + i) + heldUpMs.at(i % heldUpMs.size()) * 1000;
        board.clock.setUs((arrives + 9999) / 10000 * 10000);
        const PanelTimeCode fields = code.fields(firstFrame + i);
        process(panelFrame(fields));
        toldAfter << time_frame;
        if (i > 0) {
            readMs << show_time().external();
            expectedMs << fields.ltc[2] * 1000 + fields.ltc[3] * 1000 / reading.at(i - 1);
        }
    }
    QCOMPARE(toldAfter, told);
    QVERIFY(style(qPrintable(QStringLiteral("pushButton_auto_f%1").arg(told.last()))).contains(selectedColour));
    QCOMPARE(readMs, expectedMs);
}

void TestTimeCode::ltcStartsOnTheSecondFrameInSequence()
{
    loadShow(60000, 3);
    system_tick = 1230;

    process(ltcFrame(0, 0, 10, 0));
    QCOMPARE(play_video_flag, 1);
    process(ltcFrame(0, 0, 10, 5));   // a jump is ignored for one frame
    QCOMPARE(play_video_flag, 1);
    QVERIFY(!time_ltc.fresh);
    process(ltcFrame(0, 0, 10, 6));

    QCOMPARE(play_video_flag, 2);
    QVERIFY(time_ltc.fresh);
    QCOMPARE(show_time().external(), 10200);   // read at 30 frames a second until LTC tells its rate
    QVERIFY(show_time().externalStartWaits());
    QCOMPARE(system_tick, qint64(1200));
    QCOMPARE(label("label_auto_play")->text(), QString("Play"));
}

void TestTimeCode::midiStartsTheShow()
{
    loadShow(60000, 2);
    system_tick = 1010;

    process(midiFrame(0, 0, 20, 10));

    QCOMPARE(play_video_flag, 2);
    QCOMPARE(show_time().external(), 20400);
    QVERIFY(show_time().externalStartWaits());
    QVERIFY(fire_key_flag);
    QCOMPARE(system_tick, qint64(1000));
    QCOMPARE(window->findChild<QTreeWidget *>("treeWidget_autofire_list")->headerItem()->text(0),
             QString("Autofire_proj   LOCK"));

    // While the show plays the external time follows every new frame.
    show_time().takeExternalStart();
    process(midiFrame(0, 0, 20, 11));
    QCOMPARE(show_time().external(), 20440);
    QVERIFY(!show_time().externalStartWaits());
}

void TestTimeCode::nothingLeftToPlayStartsNothing()
{
    loadShow(60000, 2);
    wav_time_max = 30000;
    process(midiFrame(0, 1, 1, 0));
    QCOMPARE(play_video_flag, 1);
    QCOMPARE(show_time().external(), 61000);

    // Music that outlasts the slots still starts the show.
    wav_time_max = 90000;
    process(midiFrame(0, 1, 1, 1));
    QCOMPARE(play_video_flag, 2);
}

void TestTimeCode::noShowLoadedStartsNothing()
{
    auto_fire_mode = 2;
    process(midiFrame(0, 0, 1, 0));
    QCOMPARE(play_video_flag, 1);
    QCOMPARE(show_time().external(), -1);

    // Time code of the other source starts nothing either.
    loadShow(60000, 3);
    process(midiFrame(0, 0, 1, 1));
    QCOMPARE(play_video_flag, 1);
}

void TestTimeCode::readOnlyOnTheAutofirePageWithoutEmergencyStop_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("emergency");
    QTest::addColumn<bool>("read");
    QTest::newRow("autofire page") << int(MainWindow::PageAutoFire) << false << true;
    QTest::newRow("home page") << int(MainWindow::PageHome) << false << false;
    QTest::newRow("autofire page, emergency stop") << int(MainWindow::PageAutoFire) << true << false;
}

void TestTimeCode::readOnlyOnTheAutofirePageWithoutEmergencyStop()
{
    QFETCH(int, page);
    QFETCH(bool, emergency);
    QFETCH(bool, read);
    PanelSimulator panel;
    QVERIFY(panel.open());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no custom divisor"));
    uart_init(&fd_stm32_uart2, panel.panelLinkPath().toLocal8Bit().constData(), 31250);
    rev2_len = 0;
    window->show_page(page);
    Emergency_stop = emergency;
    PanelTimeCode code;
    code.flags = 0x02;
    code.midi[2] = 5;
    code.midiRateFrames = 0x40 | 3;
    panel.setTimeCode(code);
    panel.sendStatusFrame();

    // Passes until the frame is read, however long a busy machine takes to bring it.
    const QDeadlineTimer deadline(60000);
    while (power_value_old == 0 && !deadline.hasExpired()) {
        QThread::usleep(1000);
        window->timer_out0();
    }
    QVERIFY(power_value_old != 0);   // the frame was read

    QCOMPARE(label("label_time_midi")->text(), QString(read ? "00:00:05:03" : "00:00:00:00"));
    close(fd_stm32_uart2);
    fd_stm32_uart2 = -1;
    power_value = power_value_old = 0;
}

QTEST_MAIN(TestTimeCode)
#include "tst_timecode.moc"
