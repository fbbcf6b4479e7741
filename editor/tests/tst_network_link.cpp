// The TCP link to a controller on 127.0.0.1 with short periods: connection, heartbeat (the first on
// connecting) and answer, reconnection after silence, the indicator and command states, and what tcp_Send drops.

#include "linkfixture.h"

#include "shell/network.h"
#include "waitfor.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

constexpr int heartbeat_Ms = 300;
constexpr int answer_Ms = 150;

using Icon = QPair<int, bool>;

QList<Icon> icons(const QSignalSpy &spy)
{
    QList<Icon> list;
    for (const QList<QVariant> &call : spy)
        list.append({call.at(0).toInt(), call.at(1).toBool()});
    return list;
}

} // namespace

class TestNetworkLink : public QObject
{
    Q_OBJECT

    FakeHostNetwork host;
    FakeController controller;
    std::unique_ptr<NetWork> link;

    void start_Link()
    {
        write_Local_Settings(controller.port());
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

    void sendBeforeTheLinkThreadStartedIsDropped()
    {
        NetWork idle;
        idle.tcp_Send("x");   // no socket yet: nothing happens
    }
};

QTEST_MAIN(TestNetworkLink)
#include "tst_network_link.moc"
