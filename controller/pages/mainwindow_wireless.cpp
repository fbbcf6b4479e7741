// The settings page's wireless group: the radio channel and customer ID of the controller and its
// firing modules, and the commands that put the modules to sleep and wake them up again.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "link/rf22b.h"

#include <QDebug>

namespace {

constexpr int kCommandSpacingMs = 12;
constexpr int kChannelCommands = 100, kSleepCommands = 10, kWakeUpCommands = 1000;

} // namespace

void MainWindow::show_wireless_channel_buttons()
{
    QPushButton *const buttons[] = {ui->pushButton_wireless_ch0, ui->pushButton_wireless_ch1,
                                    ui->pushButton_wireless_ch2, ui->pushButton_wireless_ch3};
    for (int channel = 0; channel < 4; ++channel)
        buttons[channel]->setStyleSheet(channel == rf22_channel ? style_button_selected : style_button);
}

// While one command loop runs, the wireless buttons and the home page's wake-up button take no
// press: a second loop would overwrite the message and the channel of the first.
void MainWindow::send_wireless_command(const u8 *command, int count, const std::function<QString(int)> &progress,
                                       std::function<void(bool)> sent, const std::function<bool()> &stopped)
{
    ui->groupBox_setup_wireless_settings->setEnabled(false);
    ui->pushButton_nc3->setEnabled(false);
    QVector<TimedSteps::Step> sends;
    for (int n = 1; n <= count; ++n) {
        sends.append({n == 1 ? 0 : kCommandSpacingMs, [this, message = QByteArray(reinterpret_cast<const char *>(command), 3),
                                                      n, progress, stopped] {
                          if (stopped && stopped())
                              return false;
                          to_tx_mode(reinterpret_cast<const u8 *>(message.constData()), message.size());
                          write_info(progress(n), 0xFFFFFF, 5);
                          return true;
                      }});
    }
    // The last command has its spacing too before the buttons take presses again.
    sends.append({kCommandSpacingMs, [] { return true; }});
    wireless_commands.start(sends, [this, sent = std::move(sent)](bool completed) {
        ui->groupBox_setup_wireless_settings->setEnabled(true);
        ui->pushButton_nc3->setEnabled(true);
        sent(completed);
    });
}

void MainWindow::change_wireless_channel(int channel)
{
    if (rf22_channel == channel)
        return;
    rf22_channel = u8(channel);
    show_wireless_channel_buttons();
    RF_BUF_change_channel[1] = RF_BUF_change_channel[2] = u8(channel + 1);
    // The modules hear these on the old carrier; then the controller follows them.
    send_wireless_command(
        RF_BUF_change_channel, kChannelCommands,
        [this](int sent) { return tr("wait...") + QString::number(sent) + QStringLiteral("%"); },
        [this, channel](bool) {
            change_channel(u8(channel));
            write_config_file();
        });
}

void MainWindow::on_pushButton_wireless_ch0_clicked() { change_wireless_channel(0); }
void MainWindow::on_pushButton_wireless_ch1_clicked() { change_wireless_channel(1); }
void MainWindow::on_pushButton_wireless_ch2_clicked() { change_wireless_channel(2); }
void MainWindow::on_pushButton_wireless_ch3_clicked() { change_wireless_channel(3); }

void MainWindow::on_pushButton_wireless_customer_id_clicked()
{
    bool ok = false;
    const qulonglong typed = ui->lineEdit_wireless_custome_id->text().toULongLong(&ok, 16);
    if (!ok)
        return;
    custom_id = u16(typed & 0xFFFF);
    qDebug().noquote() << "custom_id=" << QString::number(custom_id, 16);
    RFM2xB_Init();
    write_config_file();
}

void MainWindow::on_pushButton_wireless_sleep_clicked()
{
    send_wireless_command(
        RF_BUF_sleep, kSleepCommands,
        [this](int sent) { return tr("sleep,wait...") + QString::number(sent * 10) + QStringLiteral("%"); },
        [this](bool) {
            wireless_pyro_sleep = true;
            show_wake_up_button();
            write_config_file();
        });
}

void MainWindow::on_pushButton_wireless_wake_up_clicked()
{
    // The operator stops the wake-up by leaving the settings page.
    send_wireless_command(
        RF_BUF_wake_up, kWakeUpCommands,
        [this](int sent) { return tr("Wake_up,wait...") + QString::number(sent / 10) + QStringLiteral("%"); },
        [this](bool woken) {
            if (!woken)
                return;
            wireless_pyro_sleep = false;
            show_wake_up_button();
            write_config_file();
        },
        [this] {
            if (current_page() == PageSettings)
                return false;
            write_info(tr("Wake_up,stop!"), 0xFFFFFF, 5);
            return true;
        });
}

void MainWindow::on_pushButton_nc3_clicked()
{
    if (!wireless_pyro_sleep)
        return;
    on_pushButton_main_settings_clicked();
    on_pushButton_wireless_wake_up_clicked();
}
