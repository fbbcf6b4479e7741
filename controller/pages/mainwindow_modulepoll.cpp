// The module poll of the module check page, two steps of every main loop pass on that page: the
// replies both radios received, then every 300 ms the evaluation of the answers and the next request,
// a check and a battery request in turn; a scan walks through the modules the show uses. A request
// whose answers may have come before the radios listened is asked again in the next pass, and one
// that no radio listened to in time is no answer: it is asked for another 300 ms.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "hw/board_clock.h"
#include "link/radio_messages.h"
#include "link/rf22b.h"

#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace {

constexpr quint8 kIntStatus1 = 0x03, kFifo = 0x7F, kPacketValid = 0x02;
constexpr int kLowBattery = 29;
constexpr int kRequestBytes = 3;
// A module answers about 2 ms after a request has gone out: a radio listening later than this may
// have missed the answer.
constexpr qint64 kAnswerAfterUs = 1000;

// The poll sends the check and the battery request in turn.
u8 *last_request()
{
    return rf22_send_flag ? RF_BUF_check_slave : RF_BUF_bat;
}

QTableWidgetItem *read_only_item(const QString &text = QString())
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

void MainWindow::receive_module_replies()
{
    const struct {
        quint8 (*read)(quint8);
        void (*listen)();
        u8 slave_state::*replied;
        bool *response;
        QLabel *lamp;
    } radios[] = {
        {ReadRawRC1, to_rx_mode1, &slave_state::replied_low, &rf22_response_low, ui->label_check_low},
        {ReadRawRC2, to_rx_mode2, &slave_state::replied_high, &rf22_response_high, ui->label_check_high},
    };
    for (const auto &radio : radios) {
        if (!(radio.read(kIntStatus1) & kPacketValid))
            continue;
        u8 reply[3];
        for (u8 &b : reply)
            b = radio.read(kFifo);
        radio.listen();
        rf22_rev_data_process(reply);
        rf22[current_slave & 0xFF].*radio.replied = 1;
        radio.lamp->show();
        *radio.response = true;
    }
}

void MainWindow::clear_check_page(bool no_response)
{
    ui->label_check_response->setVisible(no_response);
    ui->label_check_bat->setText(tr("Bat:"));
    check_slave_update();
    ui->label_check_low->hide();
    ui->label_check_high->hide();
}

void MainWindow::poll_module()
{
    check_slave_timer += 10;
    if (!pyroarm_key_flag) {
        if (check_slave_timer % 500 == 0) {
            clear_check_page(false);
        }
        return;
    }
    bool scan_step = false;
    if (check_slave_timer % 800 == 0) {
        check_slave_timer = 500;   // the next request leaves in this pass
        if (module_request_late && !rf22_response_low && !rf22_response_high) {
            // Every ask of this request came too late to be heard: the silence says nothing of the
            // module, which is asked the same again for another 300 ms.
            ask_module(last_request());
            return;
        }
        scan_step = evaluate_module_answers();
    } else if (check_slave_timer % 500 != 0) {
        if (module_request_late && !(rf22_response_low && rf22_response_high))
            ask_module(last_request());
        return;
    }
    if (scan_step)
        advance_scan();
    send_module_request();
}

// The answers to the last request; true when a scan has its result for a module.
bool MainWindow::evaluate_module_answers()
{
    const bool result_due = check_scan && !rf22_send_flag;   // the last request was the battery's
    QString result;
    if (!rf22_response_low && !rf22_response_high) {
        clear_check_page(true);
        result = tr("No response!");
    } else {
        ui->label_check_response->hide();
        if (!rf22_response_low)
            ui->label_check_low->hide();
        if (!rf22_response_high)
            ui->label_check_high->hide();
        result = scan_result();
    }
    QTableWidget *table = ui->tableWidget_check_scan;
    if (result_due && table->rowCount() > 0)
        table->item(table->rowCount() - 1, 1)->setText(result);
    return result_due;
}

QString MainWindow::scan_result() const
{
    const slave_state &slave = rf22[current_slave & 0xFF];
    QString result;
    if (slave.battery <= kLowBattery)
        result += tr("Power") + QLatin1Char(',');
    if (!rf22_response_low)
        result += tr("Low") + QLatin1Char(',');
    if (!rf22_response_high)
        result += tr("High") + QLatin1Char(',');
    const u16 used = fire_dev_ch_used[current_slave & 0xFF];
    for (int channel = 0; channel < 16; ++channel) {
        if ((used >> channel & 1) && !(slave.channel_state >> channel & 1))
            result += QStringLiteral("%1,").arg(channel, 1, 16).toUpper();
    }
    if (result.isEmpty())
        return tr("All point ready");
    result.chop(1);
    return result;
}

void MainWindow::advance_scan()
{
    int next = current_slave + 1;
    while (next <= 255 && fire_dev_ch_used[next] == 0)
        ++next;
    if (next > 255) {
        current_slave = current_slave_old;
        check_scan = false;
        write_info(tr("Scan finished"), 0xFFFFFF, 5);
    } else {
        current_slave = next;
    }
    show_check_address();
}

void MainWindow::send_module_request()
{
    u8 *request = rf22_send_flag ? RF_BUF_bat : RF_BUF_check_slave;
    request[1] = module_on_air(current_slave);
    ask_module(request);
    rf22_send_flag = !rf22_send_flag;
    rf22_response_low = false;
    rf22_response_high = false;
    if (check_scan && !rf22_send_flag) {
        QTableWidget *table = ui->tableWidget_check_scan;
        const int row = table->rowCount();
        table->insertRow(row);
        QTableWidgetItem *address = read_only_item(module_address_text(current_slave));
        address->setTextAlignment(Qt::AlignCenter);
        table->setItem(row, 0, address);
        table->setItem(row, 1, read_only_item());
    }
}

// Sends the request on both radios and listens for the answers. When the loop was held up between
// the send and the listening (a busy board), the answers may have come unheard.
void MainWindow::ask_module(const u8 *request)
{
    const qint64 sentUs = board_clock().nowUs();
    to_tx_mode(request, kRequestBytes);
    to_rx_mode();
    const qint64 listeningAfterUs = board_clock().nowUs() - sentUs;
    module_request_late = listeningAfterUs > packet_air_time_us(kRequestBytes) + kAnswerAfterUs;
    if (module_request_late)
        qDebug().noquote() << QStringLiteral("the radios listened %1 us after module request %2 went out: asked again")
                                  .arg(listeningAfterUs)
                                  .arg(QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(request), kRequestBytes).toHex(' ')));
}
