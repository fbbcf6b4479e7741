// The main window's MIDI ports over real JACK MIDI ports: time code sent to a peer while
// the preview plays, and time code from the peer driving the window.

#include "jackserver.h"
#include "readcheck.h"
#include "shell/mainwindow.h"
#include "testseams.h"
#include "windowproject.h"

#include "gui/cuegui.h"
#include "model/globals.h"
#include "waitfor.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMutex>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

/** The other end: a JACK MIDI client with one virtual input and one virtual output. */
class MidiPeer
{
public:
    MidiPeer() : input(RtMidi::UNIX_JACK, "Peer In Client"), output(RtMidi::UNIX_JACK, "Peer Out Client")
    {
        input.openVirtualPort("peer in");
        input.ignoreTypes(false, false, false);
        input.setCallback(&MidiPeer::received, this);
        output.openVirtualPort("peer out");
    }

    /** A message as it came, and the seconds since the one before it. */
    struct Received {
        QByteArray bytes;
        double gap_S;
    };

    QList<Received> taken()
    {
        QMutexLocker locker(&lock);
        QList<Received> all = messages;
        messages.clear();
        return all;
    }

    void send(const QByteArray &bytes)
    {
        output.sendMessage(reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size()));
    }

private:
    static void received(double gap_S, std::vector<unsigned char> *message, void *self)
    {
        auto *peer = static_cast<MidiPeer *>(self);
        QMutexLocker locker(&peer->lock);
        peer->messages << Received{QByteArray(reinterpret_cast<const char *>(message->data()), int(message->size())), gap_S};
    }

    RtMidiIn input;
    RtMidiOut output;
    QMutex lock;
    QList<Received> messages;
};

/** The quarter frames of show time 0 onwards, at 25 fps, for the first three seconds: more than
 *  a third of a second's play reaches on a busy machine. */
QList<QByteArray> quarter_Frames_From_Zero()
{
    QList<QByteArray> frames;
    for (int second = 0; second < 3; ++second) {
        for (int g = 0; g < 25; g += 2) {
            const char data[] = {char(g & 0x0F), char(0x10 + (g >> 4)), char(0x20 + second), 0x30, 0x40, 0x50, 0x60, 0x72};
            for (char byte : data)
                frames << QByteArray("\xF1", 1) + byte;
        }
    }
    return frames;
}

QByteArray full_Frame(int frames)
{
    // 01:02:03 at 30 fps (byte 5: rate code 3, hours 1).
    QByteArray message("\xF0\x7F\x7F\x01\x01\x61\x02\x03", 8);
    return message + char(frames) + char(0xF7);
}

} // namespace

class TestMidiPorts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void writeSendsQuarterFramesOfThePreview();
    void readFollowsTheTimeCodeOfThePeer();

private:
    template <typename T> T *child(const char *name) { return window_Child<T>(window, name); }
    /** Chooses the action of menu whose text ends with port, with the mouse. */
    void choose(QMenu *menu, const QString &port);

    JackServer jack;
    MidiPeer *peer = nullptr;
    RecordingPresenter *presenter = nullptr;
    MainWindow *window = nullptr;
    QTemporaryDir folder;
};

void TestMidiPorts::initTestCase()
{
    QVERIFY2(jack.start(), qPrintable("jackd -d dummy did not start: " + jack.output()));
    peer = new MidiPeer;
}

void TestMidiPorts::init()
{
    presenter = new RecordingPresenter;
    window = new MainWindow;
    music_Offset = 0;
    new_Project_Through(window, folder.path(),
                        [this] { QTest::mouseClick(child<QPushButton>("new_Pro_Btn"), Qt::LeftButton); });
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 0);
}

void TestMidiPorts::cleanup()
{
    delete window;
    window = nullptr;
    delete presenter;
    presenter = nullptr;
    project_Dir.clear();
    if (QTest::currentTestFunction() == QLatin1String("readFollowsTheTimeCodeOfThePeer")) {
        delete peer;
        peer = nullptr;
        jack.stop();
    }
}

void TestMidiPorts::choose(QMenu *menu, const QString &port)
{
    QAction *chosen = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text().endsWith(port))
            chosen = action;
    }
    QVERIFY2(chosen, qPrintable(port + " is not in the menu"));
    menu->popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    WAIT_VERIFY(!menu->isVisible());
}

void TestMidiPorts::writeSendsQuarterFramesOfThePreview()
{
    auto *state = child<QLineEdit>("midi_state_lineEdit");
    QCOMPARE(state->text(), QStringLiteral("NULL"));
    choose(child<QMenu>("menuWrite_Midi"), QStringLiteral("peer in"));
    QCOMPARE(state->text(), QStringLiteral("Write"));
    QVERIFY(state->styleSheet() != QStringLiteral("QLineEdit{color: white;}"));
    QVERIFY2(screen::faint_Texts(state).isEmpty(), qPrintable(screen::faint_Texts(state).join('\n')));
    QCOMPARE(child<QLineEdit>("midi_smpte_lineEdit")->text(), QStringLiteral("25"));
    QVERIFY(!child<QMenu>("menuRead_Midi")->isEnabled());
    QVERIFY(peer->taken().isEmpty());  // nothing is sent while the preview stands

    // Play from 0 for about a third of a second.
    QCOMPARE(child<CueGui>("cueGui")->play_Ms(), 0);
    QTest::mouseClick(child<QPushButton>("MusicPlayBtn"), Qt::LeftButton);
    QTest::qWait(350);
    QTest::mouseClick(child<QPushButton>("MusicPauseBtn"), Qt::LeftButton);
    QTest::qWait(100);
    const QList<MidiPeer::Received> sent = peer->taken();

    // In the order of the table: a piece may be skipped (a busy machine), never repeated or wrong.
    // The same bytes twice in a row are the same piece repeated when they come a piece's time
    // apart (10 ms at 25 fps); a stall that skipped the seven pieces between parts them further.
    // The peer's arrival times are its JACK cycle's, though: a cycle that came late delivers a
    // piece sent after a stall with the one before it. So a pair that came close is a repeat only
    // where such pairs come in every other frame pair or more, as a piece sent twice makes them.
    constexpr double repeat_Gap_S = 0.04;
    const QList<QByteArray> expected = quarter_Frames_From_Zero();
    QVERIFY2(sent.size() >= 4, qPrintable(QString::number(sent.size())));
    int at = -1;
    QByteArray previous;
    int close_Pairs = 0;
    int frame_Pairs = 0;
    for (const MidiPeer::Received &message : sent) {
        const int next = expected.indexOf(message.bytes, at + 1);
        QVERIFY2(next > at, qPrintable("out of order: " + message.bytes.toHex(' ')));
        close_Pairs += message.bytes == previous && message.gap_S < repeat_Gap_S;
        frame_Pairs += next % 8 == 0;
        at = next;
        previous = message.bytes;
    }
    QVERIFY2(2 * close_Pairs < qMax(frame_Pairs, 2),
             qPrintable(QStringLiteral("%1 pieces repeated in %2 frame pairs").arg(close_Pairs).arg(frame_Pairs)));

    // Paused: nothing more; disconnected: the state shows it.
    QTest::qWait(60);
    QVERIFY(peer->taken().isEmpty());
    child<QAction>("actiondisconnect")->trigger();
    QCOMPARE(state->text(), QStringLiteral("NULL"));
    QCOMPARE(state->styleSheet(), QStringLiteral("QLineEdit{color: white;}"));
    QVERIFY(child<QMenu>("menuRead_Midi")->isEnabled());
    QVERIFY(child<QMenu>("menuWrite_Midi")->isEnabled());
}

void TestMidiPorts::readFollowsTheTimeCodeOfThePeer()
{
    auto *play = child<QPushButton>("MusicPlayBtn");
    auto *pause = child<QPushButton>("MusicPauseBtn");
    QSignalSpy played(play, &QPushButton::clicked);
    QSignalSpy paused(pause, &QPushButton::clicked);
    choose(child<QMenu>("menuRead_Midi"), QStringLiteral("peer out"));
    auto *state = child<QLineEdit>("midi_state_lineEdit");
    QCOMPARE(state->text(), QStringLiteral("Read"));
    QVERIFY(state->styleSheet() != QStringLiteral("QLineEdit{color: white;}"));
    QVERIFY2(screen::faint_Texts(state).isEmpty(), qPrintable(screen::faint_Texts(state).join('\n')));

    // Opening the port alone moves nothing.
    QTest::qWait(200);
    QCOMPARE(played.count(), 0);
    QCOMPARE(paused.count(), 0);
    QCOMPARE(int(play_State), 3);

    // 01:02:03 and running, read at the menu's 25 fps: frame f is f x 40 ms. On a busy machine
    // the test may send a frame late: a gap past the editor's wait for the next frame (about
    // 100 ms, less the link's own delay) is a stop of the code, after which it plays again.
    constexpr qint64 stop_Gap_Ms = 60;
    QElapsedTimer sending;
    sending.start();
    qint64 last_Sent_Ms = 0;
    int stops = 0;
    for (int frame = 0; frame < 12; ++frame) {
        peer->send(full_Frame(frame));
        const qint64 sent_Ms = sending.elapsed();
        if (frame > 0 && sent_Ms - last_Sent_Ms > stop_Gap_Ms)
            ++stops;
        last_Sent_Ms = sent_Ms;
        QTest::qWait(40);
    }
    QCOMPARE(child<QLineEdit>("midi_smpte_lineEdit")->text(), QStringLiteral("30"));
    QVERIFY2(played.count() >= 1 && played.count() <= 1 + stops,
             qPrintable(QStringLiteral("played %1 times, %2 gaps in the sending").arg(played.count()).arg(stops)));
    const int plays = played.count();
    QCOMPARE(int(play_State), 1);
    const int line = child<CueGui>("cueGui")->play_Ms();
    QVERIFY2(line >= 3723000 && line <= 3723000 + 12 * 40 + 300, qPrintable(QString::number(line)));

    // The time code stops: Pause, once after each play.
    WAIT_COMPARE(paused.count(), plays);
    QTest::qWait(200);
    QCOMPARE(paused.count(), plays);
    QCOMPARE(played.count(), plays);
    QCOMPARE(int(play_State), 2);

    child<QAction>("actiondisconnect")->trigger();
    QCOMPARE(state->text(), QStringLiteral("NULL"));
}

QTEST_MAIN(TestMidiPorts)
#include "tst_midi_ports.moc"
