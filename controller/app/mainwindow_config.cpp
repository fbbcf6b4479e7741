// The settings file: read once at start and applied, rewritten after every change.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "show/audio_output.h"
#include "hw/backlight.h"
#include "app/configfile.h"
#include "app/paced_command.h"
#include "hw/logline.h"
#include "hw/dataroot.h"
#include "hw/netconfig.h"
#include "link/wireless_dmx.h"

#include <QDebug>
#include <QFile>
#include <QSignalBlocker>
#include <QSlider>

// Each entry's key is applied in file order, and a key that appears twice is applied twice.
// apply_config_setting receives only the key and shows or applies the member of that name, so it
// reads no value from the entry.
void MainWindow::process_config_file()
{
    QFile file(korval_path(QStringLiteral("config")));
    // A missing or unreadable file is only logged. The two end steps below still run, on whatever
    // values the members already hold.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "no config file!";
    } else {
        for (const ConfigEntry &entry : read_config_text(file.readAll()))
            apply_config_setting(entry.key);
        file.close();
        // Quietly: the end steps drive the module once, and the file need not be written again.
        const QSignalBlocker quiet(ui->comboBox_Wireless_DMX_id);
        // The blocker lives only to the end of this block, so it silences just this one index
        // change.
        ui->comboBox_Wireless_DMX_id->setCurrentIndex(wireless_dmx_id);
    }
    // Runs whether or not the file opened, after every setting is in place.
    show_global_safe_channel();
    drive_wireless_dmx();
}

// A key matched by no branch does nothing. Network keys also apply the value to the interface at
// once, so reading the file reconfigures the device.
void MainWindow::apply_config_setting(const QString &key)
{
    if (key == QLatin1String("server_ip")) {
        ui->lineEdit_server_ip->setText(server_ip);
    } else if (key == QLatin1String("server_port")) {
        ui->lineEdit_server_port->setText(QString::number(server_port));
    } else if (key == QLatin1String("local_ip")) {
        ui->lineEdit_local_ip->setText(local_ip);
        set_interface_address(QStringLiteral("eth0"), local_ip);
    } else if (key == QLatin1String("local_netmask")) {
        ui->lineEdit_local_netmask->setText(local_netmask);
        set_interface_netmask(QStringLiteral("eth0"), local_netmask);
    } else if (key == QLatin1String("local_gateway")) {
        ui->lineEdit_local_gw->setText(local_gateway);
        set_default_gateway(local_gateway);
    } else if (key == QLatin1String("dns_first")) {
        ui->lineEdit_dns1->setText(dns_first);
    } else if (key == QLatin1String("rndis_ip")) {
        ui->lineEdit_rndis_ip->setText(rndis_ip);
        set_interface_address(QStringLiteral("usb0"), rndis_ip, true);
    } else if (key == QLatin1String("rndis_netmask")) {
        ui->lineEdit_rndis_netmask->setText(rndis_netmask);
        set_interface_netmask(QStringLiteral("usb0"), rndis_netmask);
    } else if (key == QLatin1String("custom_id")) {
        // Shown as upper-case hex, padded with zeros to four digits, so 0x2a shows as "002A". A
        // value above 0xFFFF shows more than four digits.
        ui->lineEdit_wireless_custome_id->setText(QStringLiteral("%1").arg(custom_id, 4, 16, QLatin1Char('0')).toUpper());
    } else if (key == QLatin1String("backlight_pwm")) {
        // The setting is shown first and then applied to the hardware.
        show_backlight();
        set_backlight(backlight_pwm);
    } else if (key == QLatin1String("del_confirm")) {
        ui->checkBox_del_confirm->setChecked(del_confirm);
    } else if (key == QLatin1String("wireless_dmx_enable")) {
        ui->checkBox_Wireless_DMX_enable->setChecked(wireless_dmx_enable);
        // The wireless DMX label's visibility follows the setting's value.
        ui->label_wireless_dmx->setVisible(wireless_dmx_enable);
    } else if (key == QLatin1String("manualfire_must_pyroarmed")) {
        ui->checkBox_manualfire_must_pyroarmed->setChecked(manualfire_must_pyroarmed);
    } else if (key == QLatin1String("timecode_stop_firing_stop")) {
        ui->checkBox_setup_autofire_timecode_stop_firing_stop->setChecked(timecode_stop_firing_stop);
    } else if (key == QLatin1String("disable_deadman_buttom")) {
        ui->checkBox_setup_disable_deadman_buttom->setChecked(disable_deadman_buttom);
    } else if (key == QLatin1String("tcp_mode")) {
        // Any mode other than exactly "client" hides the server address fields.
        const bool client = tcp_mode == QLatin1String("client");
        ui->label_setup_server_ip->setVisible(client);
        ui->lineEdit_server_ip->setVisible(client);
    } else if (key == QLatin1String("wireless_pyro_sleep")) {
        show_wake_up_button();
    } else if (key == QLatin1String("volume")) {
        apply_volume_setting();
    }
}

// The slider and label are updated first, and then the volume is applied to the output.
void MainWindow::apply_volume_setting()
{
    show_volume();
    change_volume(volume);
}

void MainWindow::show_volume()
{
    // setValue gives no change notice when the slider already holds this value.
    ui->horizontalSlider_autofire_volume->setValue(volume);
    // Also when the slider already stood there and so reported no change.
    ui->label_volume_value->setText(QString::number(volume));
}

void MainWindow::show_wake_up_button()
{
    // While sleeping, the blank button becomes a labelled wake-up button. Otherwise it goes back
    // to an empty face.
    if (wireless_pyro_sleep) {
        ui->pushButton_nc3->setText(tr("Wake-up"));
        ui->pushButton_nc3->setStyleSheet(style_wake_button_sleeping);
    } else {
        ui->pushButton_nc3->setText(QString());
        ui->pushButton_nc3->setStyleSheet(style_wake_button);
    }
}

// The file has one writer, beside the loop: at most once a second, with the values of the newest
// change, after the write before it has ended; a change not yet written at quit still is.
void MainWindow::write_config_file()
{
    // The path and text are captured when this is called. A job that runs later writes that
    // snapshot, not values that change afterwards.
    write_beside_loop(ConfigJob, [path = korval_path(QStringLiteral("config")), text = config_text()](const SaveTurn &turn) {
        LogLine() << "write_config_file";
        return write_config_bytes(path, text, turn);
    });
}
