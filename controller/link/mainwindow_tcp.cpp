// The TCP link to the editor: a server the editor connects to (or a client of a server on the PC),
// the heartbeat, and the one-message commands: reload the uploaded files, reboot, install an
// uploaded program, clear the scenes and libraries and, on the autofire page, stop, play from a
// position, pause and set the volume. A message is whatever one read returns, up to the bound of
// link/command_port.h; nothing is answered to a byte command. The work a message asks for runs
// where it belongs: the reload and the install beside the loop (mainwindow_autofire_list.cpp,
// mainwindow_program_install.cpp), merged and paced there.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "hw/loop_handler.h"

#include "app/paced_command.h"
#include "app/startup.h"
#include "files/library_files.h"
#include "hw/dataroot.h"
#include "link/command_port.h"
#include "link/key_lamps.h"
#include "show/audio_output.h"
#include "show/showplayer.h"
#include "show/showtime.h"

#include <QDebug>
#include <QHostAddress>
#include <QSlider>

namespace {

const QByteArray kHeartbeat = QByteArrayLiteral("heartbeat");

/** The server's address: the USB network's own when rndis_ip holds an IPv4 address. */
QHostAddress listen_address()
{
    QHostAddress address;
    if (address.setAddress(rndis_ip) && address.protocol() == QAbstractSocket::IPv4Protocol)
        return address;
    return QHostAddress(QHostAddress::AnyIPv4);
}

} // namespace

void MainWindow::open_tcp_link()
{
    if (tcp_mode == QLatin1String("client"))
        open_tcp_client();
    else if (tcp_mode == QLatin1String("server"))
        open_tcp_server();
}

void MainWindow::open_tcp_server()
{
    // A connection silent for two heartbeats has no editor behind it.
    tcp_server = new CommandServer(2 * tcp_heartbeat_ms, this);
    if (!tcp_server->listen_for_commands(listen_address(), quint16(server_port))) {
        qDebug() << "TCP server start faild!" << tcp_server->errorString();
        write_info(tr("TCP server start faild!"), 0xFFFFFF, 5);
        return;
    }
    connect(tcp_server, &QTcpServer::newConnection, this, &MainWindow::onServerNewConnection);
    qDebug() << "TCP server start success!" << tcp_server->serverAddress().toString() << tcp_server->serverPort();
}

void MainWindow::open_tcp_client()
{
    tcp_client = new CommandSocket(this);
    qDebug().noquote() << QStringLiteral("readbuffersize = %1").arg(tcp_client->readBufferSize());
    connect_to_server();
    connect(tcp_client, &QTcpSocket::connected, this, &MainWindow::startTransfer);
    connect(tcp_client, &QTcpSocket::readyRead, this, &MainWindow::processPendingDatagrams);
    connect(tcp_client, &QTcpSocket::errorOccurred, this, &MainWindow::displayError);
    connect(&connect_server_timer, &QTimer::timeout, this, &MainWindow::connect_server_timer_out);
    connect(&connect_server_overtime_timer, &QTimer::timeout, this, &MainWindow::connect_server_overtime_timer_out);
    connect_server_overtime_timer.start(tcp_watchdog_ms);
}

void MainWindow::connect_to_server()
{
    tcp_client->connectToHost(server_ip, quint16(server_port), QIODevice::ReadWrite);
}

void MainWindow::onServerNewConnection()
{
    const LoopHandler handler;
    qDebug() << "onNewConnection";
    QTcpSocket *connection = tcp_server->nextPendingConnection();
    if (!connection)
        return;
    const QString name = peer_name(*connection);
    qDebug().noquote() << QStringLiteral("新的客户端连入:%1").arg(name);
    connection->setObjectName(name);
    qDebug() << "info=" << name;
    connect(connection, &QTcpSocket::disconnected, this, &MainWindow::onServerDisconnected);
    connect(connection, &QTcpSocket::readyRead, this, &MainWindow::onServerDataReady);
}

void MainWindow::onServerDisconnected()
{
    const LoopHandler handler;
    auto *connection = qobject_cast<QTcpSocket *>(sender());
    if (!connection)
        return;
    qDebug() << "onServerDisconnected";
    qDebug() << "Local Address:" << connection->peerAddress().toString();
    qDebug() << "Local Port:" << connection->peerPort();
    qDebug().noquote() << QStringLiteral("客户端断开连接:%1").arg(connection->objectName());
    connection->abort();
    // Closed connections are not kept.
    connection->deleteLater();
}

void MainWindow::onServerDataReady()
{
    const LoopHandler handler;
    auto *connection = qobject_cast<CommandSocket *>(sender());
    if (!connection)
        return;
    if (const std::optional<QByteArray> message = connection->take_message()) {
        if (tcp_message(connection, *message, TcpServer))
            connection->heard_whole_message(*message == kHeartbeat);
    }
}

void MainWindow::processPendingDatagrams()
{
    const LoopHandler handler;
    if (const std::optional<QByteArray> message = tcp_client->take_message())
        tcp_message(tcp_client, *message, TcpClient);
}

bool MainWindow::tcp_message(QTcpSocket *from, const QByteArray &message, TcpMode mode)
{
    log_received_message(message);
    if (mode == TcpClient)
        connect_server_overtime_timer.stop();
    if (message == kHeartbeat) {
        if (mode == TcpServer) {
            qDebug() << "send heartbeat";
            from->write(kHeartbeat);
        }
    } else if (message == "quit") {
        if (mode == TcpServer)
            from->abort();
    } else if (message == "ok" || message == "respond" || message == "close") {
        // Accepted and ignored.
    } else if (!message.isEmpty() && (u8(message.at(0)) & 0xF0) == 0xF0) {
        tcp_byte_command(message, mode);
    } else {
        return false;
    }
    return true;
}

void MainWindow::tcp_info(const QString &text)
{
    write_info(text, 0xFFFFFF, 5);
}

void MainWindow::tcp_byte_command(const QByteArray &message, TcpMode mode)
{
    const u8 b0 = u8(message.at(0));
    // A one-byte message is read with a second byte of 0.
    const u8 b1 = message.size() > 1 ? u8(message.at(1)) : 0;
    if (b0 == 0xF7 && b1 == 0xFF) {
        tcp_info(tr("TCP reboot system."));
        reboot_controller();
    } else if (b0 == 0xF4 && b1 == 0xFF) {
        // The show's files were replaced: the server stops the show at once, and nothing plays until
        // the new list is read (a client leaves a running show alone, and the load then refuses).
        if (mode == TcpServer) {
            play_video_finished(0, 0);
            tcp_play_flag[TcpServer] = false;
        }
        if (reload_show_list())
            tcp_info(tr("TCP updata file."));
    } else if (b0 == 0xF5 && b1 == 0xAA) {
        install_uploaded_program();
    } else if (b0 == 0xF6) {
        tcp_clear_scenes(b1);
    } else if (current_page() != PageAutoFire) {
        tcp_info(tr("Open Auto Fire first!"));
    } else if (b0 != 0xF3) {
        tcp_show_command(b0, b1, message, mode);
    }
}

void MainWindow::tcp_clear_scenes(u8 libraries)
{
    clean_all_scenes();
    if (libraries == 0xFA)
        remove_device_libraries(QStringLiteral("dev_KORVAL*.xml"), 0);
    else if (libraries == 0xFB)
        remove_device_libraries(QStringLiteral("dev_USER*.xml"), 1);
    // One sync for the scenes and the libraries, however many clears come.
    sync_storage();
}

void MainWindow::tcp_show_command(u8 b0, u8 b1, const QByteArray &message, TcpMode mode)
{
    if (!safe_ch_key_flag)
        return tcp_info(tr("Not ready"));
    if (auto_fire_mode != 1)
        return tcp_info(tr("MIDI and LTC mode not need pressed!"));
    bool &played_by_link = tcp_play_flag[mode];
    if (b0 == 0xF0 && b1 == 0xEB) {
        if (play_video_flag != 1) {
            play_video_finished(0, 0);
            fire_key_flag = false;
            clear_autofire_abnormal();
            led_key2();
        }
        played_by_link = false;
    } else if (b0 == 0xF1 && b1 == 0xEA && message.size() >= 6) {
        if (refuse_play_during_reload())
            return;
        const quint32 position = quint32(u8(message.at(2))) << 24 | quint32(u8(message.at(3))) << 16
                                 | quint32(u8(message.at(4))) << 8 | u8(message.at(5));
        // A position past the show's end plays from the end, which ends the show.
        show_time().moveTo(int(qMin<quint32>(position, quint32(qMax(dot_len_max, wav_time_max)))));
        update_data_fired();
        play_video_flag = 1;
        on_pushButton_auto_play_clicked();
        played_by_link = true;
        fire_key_flag = true;
        autofire_abnormal_proc();
        led_key2();
    } else if (b0 == 0xF2 && b1 == 0xEC) {
        if (!played_by_link)
            return;
        play_video_flag = 2;
        on_pushButton_auto_play_clicked();
        fire_key_flag = false;
        clear_autofire_abnormal();
        led_key2();
    } else if (b0 == 0xFA) {
        if (b1 > 100)
            return tcp_info(tr("Volume:[0,100]"));
        tcp_info(tr("TCP change volume to %1%").arg(b1));
        volume = b1;
        if (auto *slider = findChild<QSlider *>(QStringLiteral("horizontalSlider_autofire_volume")))
            slider->setValue(b1);
        change_volume(b1);
        write_config_file();
    } else {
        tcp_info(tr("Unsupported directive!"));
    }
}

void MainWindow::startTransfer()
{
    const LoopHandler handler;
    tcp_info(tr("Connected!"));
    qDebug() << "connect server ok!";
    network_flag = true;
    tcp_client->write(kHeartbeat);
    connect_server_timer.start(tcp_heartbeat_ms);
}

void MainWindow::connect_server_timer_out()
{
    const LoopHandler handler;
    qDebug() << "heartbeat";
    tcp_client->write(kHeartbeat);
    // The watchdog counts from the first heartbeat left unanswered: restarted by every heartbeat,
    // it would never run out while heartbeats go on.
    if (!connect_server_overtime_timer.isActive())
        connect_server_overtime_timer.start(tcp_watchdog_ms);
}

void MainWindow::connect_server_overtime_timer_out()
{
    const LoopHandler handler;
    if (network_flag) {
        tcp_info(tr("Connect broken!"));
        qDebug() << "tcp overtime";
    }
    network_flag = false;
    tcp_client->close();
    tcp_client->abort();
    connect_server_timer.stop();
    connect_to_server();
    connect_server_overtime_timer.start(tcp_watchdog_ms);
}

void MainWindow::displayError(QAbstractSocket::SocketError error)
{
    const LoopHandler handler;
    qDebug() << "tcp client error" << error << tcp_client->errorString();
    network_flag = false;
}
