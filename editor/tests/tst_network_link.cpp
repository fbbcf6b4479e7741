// The TCP link to a controller on 127.0.0.1 with short periods: connection, heartbeat (the first on
// connecting) and answer, reconnection after silence, the indicator and command states, what tcp_Send
// drops, and how the link rests while no controller answers.

#include "linkfixture.h"

#include "shell/network.h"
#include "waitfor.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

constexpr int heartbeat_Ms = 300;
constexpr int answer_Ms = 150;
constexpr int quick_Tries = 3;
/** Longer than any test: a link that rests this long is seen resting by its timers. */
constexpr int rest_Ms = 3600000;
/** A controller's address on the USB network, which no test reaches without an adapter. */
const QString usb_Controller = QStringLiteral("192.168.7.2");

using Icon = QPair<int, bool>;

QList<Icon> icons(const QSignalSpy &spy)
{
    QList<Icon> list;
    for (const QList<QVariant> &call : spy)
        list.append({call.at(0).toInt(), call.at(1).toBool()});
    return list;
}

/** How long until the link next wakes by itself; -1 while none of its timers runs. */
int next_Wake_Ms(const NetWork &link)
{
    int next = -1;
    for (const QTimer *timer : link.findChildren<QTimer *>()) {
        if (timer->isActive())
            next = next < 0 ? timer->remainingTime() : qMin(next, timer->remainingTime());
    }
    return next;
}

} // namespace

class TestNetworkLink : public QObject
{
    Q_OBJECT

    FakeHostNetwork host;
    FakeController controller;
    std::unique_ptr<NetWork> link;

    void start_Link(const QString &server = QStringLiteral("127.0.0.1"))
    {
        write_Link_Settings(controller.port(), server);
        link = std::make_unique<NetWork>();
        link->init(nullptr, nullptr);
        link->thread_Init();
    }

private slots:
    void initTestCase()
    {
        NetWork::default_Options().heartbeat_Ms = heartbeat_Ms;
        NetWork::default_Options().answer_Ms = answer_Ms;
        QVERIFY(controller.server.isListening());
    }

    void init()
    {
        NetWork::default_Options().heartbeat_Ms = heartbeat_Ms;
        NetWork::default_Options().quick_Tries = quick_Tries;
        NetWork::default_Options().rest_Ms = rest_Ms;
        host.watched = true;
        host.adapterQueries = 0;
        if (!controller.server.isListening())
            QVERIFY(controller.server.listen(QHostAddress::LocalHost, quint16(controller.port())));
        controller.received.clear();
        controller.answer = "heartbeat";
        controller.accepted = controller.closed = 0;
    }

    void cleanup()
    {
        link.reset();
        WAIT_COMPARE(controller.closed, controller.accepted);
    }

    void connectsAfterOneAnswerPeriodAndEnablesTheCommands()
    {
        start_Link();
        QSignalSpy icon(link.get(), &NetWork::set_Icon);
        QTest::qWait(answer_Ms / 2);
        QCOMPARE(controller.accepted, 0);   // the first attempt waits one period
        WAIT_COMPARE(controller.accepted, 1);
        WAIT_COMPARE(icons(icon), (QList<Icon>{{1, true}, {2, true}, {3, true}}));
    }

    void firstHeartbeatGoesOnConnecting()
    {
        // A period longer than the test: what comes is the heartbeat sent on connecting, and a
        // controller that does not answer it is left one answer period later.
        NetWork::default_Options().heartbeat_Ms = 600000;
        controller.answer = QByteArray();
        start_Link();
        WAIT_COMPARE(controller.accepted, 1);
        WAIT_COMPARE(controller.received, QByteArray("heartbeat"));
        WAIT_VERIFY(controller.accepted >= 2);
    }

    void heartbeatAnsweredKeepsTheConnection()
    {
        start_Link();
        WAIT_COMPARE(controller.accepted, 1);
        WAIT_COMPARE(controller.received, QByteArray("heartbeatheartbeat"));
        QCOMPARE(controller.accepted, 1);
        QCOMPARE(controller.closed, 0);
    }

    void unansweredHeartbeatAbortsAndReconnects_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("silence") << QByteArray();
        QTest::newRow("two answers in one read") << QByteArray("heartbeatheartbeat");
        QTest::newRow("answer with a line feed") << QByteArray("heartbeat\n");
        QTest::newRow("answer in capitals") << QByteArray("HEARTBEAT");
    }
    void unansweredHeartbeatAbortsAndReconnects()
    {
        QFETCH(QByteArray, answer);
        controller.answer = answer;
        start_Link();
        QSignalSpy icon(link.get(), &NetWork::set_Icon);
        WAIT_COMPARE(controller.accepted, 1);
        WAIT_VERIFY(controller.received.startsWith("heartbeat"));
        // One answer period after the heartbeat the link gives up and connects anew.
        WAIT_VERIFY(controller.accepted >= 2);
        QVERIFY(controller.closed >= 1);
        WAIT_VERIFY(icons(icon).size() >= 9);
        QCOMPARE(icons(icon).mid(0, 9), (QList<Icon>{{1, true}, {2, true}, {3, true}, {1, false}, {2, false},
                                                     {3, false}, {1, true}, {2, true}, {3, true}}));
    }

    void answerEndsAtTheFirstZeroByte()
    {
        controller.answer = QByteArray("heartbeat\0tail", 14);
        start_Link();
        WAIT_COMPARE(controller.received, QByteArray("heartbeatheartbeat"));
        QCOMPARE(controller.accepted, 1);
    }

    void controllerGoneDisablesTheCommandsUntilItIsBack()
    {
        start_Link();
        QSignalSpy icon(link.get(), &NetWork::set_Icon);
        WAIT_COMPARE(controller.accepted, 1);
        WAIT_COMPARE(icon.size(), 3);
        controller.current->abort();
        WAIT_COMPARE(icon.size(), 6);
        QCOMPARE(icons(icon).mid(3), (QList<Icon>{{1, false}, {2, false}, {3, false}}));
        WAIT_COMPARE(controller.accepted, 2);
        WAIT_COMPARE(icon.size(), 9);
    }

    void sendDropsBytesOnlyWhileUnconnected()
    {
        start_Link();
        link->tcp_Send("dropped");   // unconnected: lost without notice
        WAIT_COMPARE(controller.accepted, 1);
        WAIT_VERIFY(controller.current);
        QTest::qWait(20);
        link->tcp_Send("\xF4\xFF");
        WAIT_VERIFY(controller.commands().startsWith("\xF4\xFF"));
        QVERIFY(!controller.received.contains("dropped"));
    }

    void withoutAdapterTheLinkWaitsForTheNetworkToChange()
    {
        start_Link(usb_Controller);
        const int queried = host.adapterQueries;
        WAIT_COMPARE(host.adapterQueries, queried + 1);   // the first try, one period on
        WAIT_COMPARE(next_Wake_Ms(*link), -1);
        // Plugging a controller changes the network: the link tries again, once for many changes.
        emit host.changes->changed();
        emit host.changes->changed();
        WAIT_COMPARE(host.adapterQueries, queried + 2);
        WAIT_COMPARE(next_Wake_Ms(*link), -1);
        QCOMPARE(host.adapterQueries, queried + 2);
    }

    void unwatchedNetworkIsTriedQuicklyThenAtRest()
    {
        host.watched = false;
        start_Link(usb_Controller);
        const int queried = host.adapterQueries;
        WAIT_COMPARE(host.adapterQueries, queried + quick_Tries);
        QVERIFY(next_Wake_Ms(*link) > rest_Ms / 2);
    }

    void restingLinkTriesAgainOnANetworkChangeAndThenWaitsOneAnswerPeriod()
    {
        // The controller is away until the link rests, then comes back without answering heartbeats.
        const quint16 port = quint16(controller.port());
        controller.answer = QByteArray();
        start_Link();
        controller.server.close();   // before the first try, one answer period on
        WAIT_VERIFY(next_Wake_Ms(*link) > rest_Ms / 2);
        QVERIFY(controller.server.listen(QHostAddress::LocalHost, port));
        emit host.changes->changed();
        WAIT_COMPARE(controller.accepted, 1);
        WAIT_VERIFY(controller.received.startsWith("heartbeat"));
        // Its silence is found out one answer period after the heartbeat, not a rest later.
        WAIT_VERIFY(controller.accepted >= 2);
    }

    void restedTryThatConnectsWaitsOneAnswerPeriodForItsHeartbeat()
    {
        // Without network changes told, the controller is found by a try at rest, whose period
        // the heartbeat's answer must not wait.
        host.watched = false;
        NetWork::default_Options().heartbeat_Ms = 600000;
        NetWork::default_Options().rest_Ms = 2000;
        const quint16 port = quint16(controller.port());
        controller.answer = QByteArray();
        start_Link();
        controller.server.close();
        WAIT_VERIFY(next_Wake_Ms(*link) > answer_Ms);
        QVERIFY(controller.server.listen(QHostAddress::LocalHost, port));
        WAIT_VERIFY(controller.received.startsWith("heartbeat"));
        QVERIFY(next_Wake_Ms(*link) <= answer_Ms);
    }

    void sendBeforeTheLinkThreadStartedIsDropped()
    {
        NetWork idle;
        idle.tcp_Send("x");   // no socket yet: nothing happens
    }
};

QTEST_MAIN(TestNetworkLink)
#include "tst_network_link.moc"
