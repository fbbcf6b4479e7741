// The settings page and, from it, the network page: network addresses, date and time, backlight,
// options, the wireless DMX module, the global safe channel, the language and the touch
// calibration. Every setting is stored in its global and the settings file rewritten beside the loop.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/loopjobs.h"
#include "app/paced_command.h"
#include "app/startup.h"
#include "hw/backlight.h"
#include "hw/commandrunner.h"
#include "hw/dataroot.h"
#include "hw/netconfig.h"
#include "link/wireless_dmx.h"

#include <QDateTime>
#include <QIcon>
#include <QAbstractItemView>
#include <QStyledItemDelegate>
#include <QDebug>
#include <QHash>
#include <QSignalBlocker>

namespace {

/** A language as its own speakers name it, which they find in the list whatever the window's
 *  language; a language the table does not know keeps its catalogue's name. */
QString own_name(const QString &language)
{
    static const QHash<QString, QString> names{{QStringLiteral("English"), QStringLiteral("English")},
                                               {QStringLiteral("Chinese"), QStringLiteral("中文")}};
    // A language missing from the table is shown under its catalogue name.
    return names.value(language, language);
}

} // namespace

void MainWindow::on_pushButton_main_settings_clicked()
{
    show_page(PageSettings);
    // The fields are refilled from the stored globals on each visit, so edits not saved are
    // discarded.
    ui->lineEdit_local_ip->setText(local_ip);
    ui->lineEdit_local_netmask->setText(local_netmask);
    ui->lineEdit_local_gw->setText(local_gateway);
    ui->lineEdit_dns1->setText(dns_first);
    ui->lineEdit_rndis_ip->setText(rndis_ip);
    ui->lineEdit_rndis_netmask->setText(rndis_netmask);
    ui->lineEdit_server_ip->setText(server_ip);
    ui->lineEdit_server_port->setText(QString::number(server_port));
    ui->checkBox_del_confirm->setChecked(del_confirm);
    ui->dateTimeEdit_set->setDateTime(QDateTime::currentDateTime());
    ui->lineEdit_font_size->setText(QString::number(theme_font_size));
    ui->lineEdit_border_radius->setText(QString::number(theme_border_radius));
}

void MainWindow::on_pushButton_setup_wireless_setting_clicked()
{
    show_page(PageNetwork);
}

void MainWindow::setup_settings_page()
{
    QComboBox *languages = ui->comboBox_setup_language;
    // The blocker keeps filling and selecting from reaching the change handler, which would ask to
    // switch language.
    const QSignalBlocker blocker(languages);
    // Each entry names its catalogue in its data.
    for (const QString &language : qAsConst(language_list))
        languages->addItem(own_name(language), language);
    // findData gives -1 when language_name is not in the list, which leaves no entry selected.
    languages->setCurrentIndex(languages->findData(language_name));
    // Rows a finger can choose: only a styled delegate takes the row height from a style sheet.
    languages->setItemDelegate(new QStyledItemDelegate(languages));
    languages->view()->setStyleSheet(QStringLiteral("QAbstractItemView::item{min-height:48px;}"));
    show_volume();
    show_theme_colours();
    const struct {
        QPushButton *button;
        const char *picture;
    } actions[] = {{ui->pushButton_setup_clean_scene, ":/settings_clean_scene.png"},
                   {ui->pushButton_setup_recovery, ":/settings_recovery.png"},
                   {ui->pushButton_setup_clean_autofire, ":/settings_clean_autofire.png"},
                   {ui->pushButton_setup_wireless_setting, ":/settings_network.png"}};
    for (const auto &action : actions) {
        action.button->setIcon(QIcon(QLatin1String(action.picture)));
        action.button->setIconSize(QSize(24, 24));
    }
}

void MainWindow::on_pushButton_setup_network_save_clicked()
{
    struct AddressField
    {
        QLineEdit *edit;
        QString *setting;
        QString message;
    };
    // In server mode the server address is hidden and not used: it is neither checked nor stored.
    const bool server_mode = tcp_mode == QLatin1String("server");
    QList<AddressField> fields{
        {ui->lineEdit_local_ip, &local_ip, tr("Local IP error!")},
        {ui->lineEdit_local_netmask, &local_netmask, tr("Local netmask error!")},
        {ui->lineEdit_local_gw, &local_gateway, tr("Local gateway error!")},
        {ui->lineEdit_dns1, &dns_first, tr("Dns first error!")},
        {ui->lineEdit_rndis_ip, &rndis_ip, tr("Rndis ip error!")},
        {ui->lineEdit_rndis_netmask, &rndis_netmask, tr("Rndis netmask error!")},
    };
    if (!server_mode)
        fields.append({ui->lineEdit_server_ip, &server_ip, tr("Server ip error!")});
    for (const AddressField &field : qAsConst(fields)) {
        // Each address must parse as IPv4. The first failing field is reported and selected, and
        // nothing is stored.
        if (!is_ipv4_address(field.edit->text().trimmed())) {
            write_info(field.message, 0xFFFFFF, 5);
            field.edit->selectAll();
            return;
        }
    }
    bool port_ok = false;
    const int port = ui->lineEdit_server_port->text().trimmed().toInt(&port_ok);
    // Only ports from 5000 to 65535 are taken.
    if (!port_ok || port < 5000 || port > 65535) {
        write_info(tr("Server port error![5000~65535]"), 0xFFFFFF, 5);
        ui->lineEdit_server_port->selectAll();
        return;
    }

    // The settings are stored only after every field has passed, so a refusal changes nothing.
    for (const AddressField &field : qAsConst(fields))
        *field.setting = field.edit->text().trimmed();
    server_port = port;
    write_config_file();
    QVector<BoardCommand> commands;
    for (const QStringList &arguments : {configure_interface_arguments(QStringLiteral("eth0"), local_ip, local_netmask),
                                         configure_interface_arguments(QStringLiteral("usb0"), rndis_ip, rndis_netmask, true)}) {
        // An empty argument list from configure_interface_arguments adds no command for that
        // interface.
        if (!arguments.isEmpty())
            commands.append({QStringLiteral("ifconfig"), arguments});
    }
    run_commands_beside_loop(NetworkJob, commands);
    // The message is shown once the commands are queued beside the loop, not once they end.
    write_info(tr("Network modified successfully"), 0xFFFFFF, 5);
}

void MainWindow::on_pushButton_setup_time_ok_clicked()
{
    ClockEdit *clock = ui->dateTimeEdit_set;
    const QDateTime chosen = clock->shownDateTime();
    // The edit can show a date that does not exist; its text is echoed in the message.
    if (!chosen.isValid())
        return write_info(tr("No such date and time: %1").arg(clock->text()), 0xFF0000, 5);
    if (chosen < clock->minimumDateTime() || chosen > clock->maximumDateTime())
        return write_info(tr("The clock takes the years %1 to %2")
                              .arg(clock->minimumDate().year())
                              .arg(clock->maximumDate().year()),
                          0xFF0000, 5);
    // The system clock is set first, then written to the hardware clock on /dev/rtc1 with -w, then
    // read back from it with -s, in that order.
    run_commands_beside_loop(ClockJob, {{QStringLiteral("date"), {QStringLiteral("-s"), chosen.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))}},
                                        {QStringLiteral("hwclock"), {QStringLiteral("-w"), QStringLiteral("-f"), QStringLiteral("/dev/rtc1")}},
                                        {QStringLiteral("hwclock"), {QStringLiteral("-s"), QStringLiteral("-f"), QStringLiteral("/dev/rtc1")}}});
}

void MainWindow::show_backlight()
{
    ui->horizontalSlider_backlight->setValue(backlight_pwm);
    ui->label_setup_backlight_value->setText(QString::number(backlight_pwm) + QLatin1Char('%'));
}

void MainWindow::on_horizontalSlider_backlight_valueChanged(int value)
{
    // While dragging, only the label follows. The backlight and the file are set once on release,
    // not for each step.
    ui->label_setup_backlight_value->setText(QString::number(value) + QLatin1Char('%'));
}

void MainWindow::on_horizontalSlider_backlight_sliderReleased()
{
    backlight_pwm = ui->horizontalSlider_backlight->value();
    set_backlight(backlight_pwm);
    write_config_file();
}

void MainWindow::on_checkBox_del_confirm_clicked(bool checked)
{
    del_confirm = checked;
    write_config_file();
}

void MainWindow::on_checkBox_manualfire_must_pyroarmed_clicked(bool checked)
{
    manualfire_must_pyroarmed = checked;
    write_config_file();
}

void MainWindow::on_checkBox_setup_autofire_timecode_stop_firing_stop_clicked(bool checked)
{
    timecode_stop_firing_stop = checked;
    write_config_file();
}

void MainWindow::on_checkBox_setup_disable_deadman_buttom_clicked(bool checked)
{
    disable_deadman_buttom = checked;
    write_config_file();
}

void MainWindow::on_checkBox_Wireless_DMX_enable_clicked(bool checked)
{
    wireless_dmx_enable = checked;
    write_config_file();
    // The module is driven after the file is written, with the new flag.
    drive_wireless_dmx();
    ui->label_wireless_dmx->setVisible(wireless_dmx_enable);
}

void MainWindow::on_comboBox_Wireless_DMX_id_currentIndexChanged(int index)
{
    // The index is -1 when the list is emptied, as during a refill; that must not overwrite the
    // stored identifier.
    if (index < 0)
        return;
    wireless_dmx_id = index;
    write_config_file();
    drive_wireless_dmx();
}

void MainWindow::drive_wireless_dmx()
{
    // A train of pulses cut short would give the module a wrong identifier: the newest settings
    // follow the one that runs.
    if (wireless_dmx_pulses.running()) {
        // Requests that arrive during a train are merged: however many come, one more train runs
        // after it with the globals as they then are.
        wireless_dmx_asked = true;
        return;
    }
    wireless_dmx_pulses.start(wireless_dmx_steps(), [this](bool) {
        // std::exchange clears the flag before driving again, so a request made during the next
        // train sets it anew.
        if (std::exchange(wireless_dmx_asked, false))
            drive_wireless_dmx();
    });
}

void MainWindow::show_global_safe_channel()
{
    // A channel and a value of 0 both mean off; both fields show empty then, and the value field
    // is disabled.
    const bool on = global_safe_channel > 0 && global_safe_channel_value > 0;
    ui->lineEdit_global_safe_channel->setText(on ? QString::number(global_safe_channel) : QString());
    ui->lineEdit_global_safe_channel_value->setText(on ? QString::number(global_safe_channel_value) : QString());
    ui->lineEdit_global_safe_channel_value->setEnabled(on);
}

void MainWindow::on_lineEdit_global_safe_channel_editingFinished()
{
    const QString text = ui->lineEdit_global_safe_channel->text().trimmed();
    bool ok = false;
    const int channel = text.toInt(&ok);
    // Emptying the channel switches the safe channel off, clearing its value too.
    if (text.isEmpty()) {
        global_safe_channel = 0;
        global_safe_channel_value = 0;
        show_global_safe_channel();
    } else if (ok && channel >= 1 && channel <= 512) {
        global_safe_channel = channel;
        // A channel set without a value gets 255.
        if (global_safe_channel_value == 0)
            global_safe_channel_value = 255;
        ui->lineEdit_global_safe_channel_value->setText(QString::number(global_safe_channel_value));
        ui->lineEdit_global_safe_channel_value->setEnabled(true);
    } else {
        // Invalid text is replaced by the stored channel, or emptied when off. The file is still
        // rewritten below.
        ui->lineEdit_global_safe_channel->setText(
            global_safe_channel > 0 ? QString::number(global_safe_channel) : QString());
    }
    write_config_file();
}

void MainWindow::on_lineEdit_global_safe_channel_value_editingFinished()
{
    const QString text = ui->lineEdit_global_safe_channel_value->text().trimmed();
    bool ok = false;
    const int value = text.toInt(&ok);
    // Emptying the value also switches the channel off.
    if (text.isEmpty()) {
        global_safe_channel = 0;
        global_safe_channel_value = 0;
        show_global_safe_channel();
    } else if (ok && value >= 1 && value <= 255) {
        global_safe_channel_value = value;
    } else {
        // Invalid values, outside 1 to 255, restore the stored value's text.
        ui->lineEdit_global_safe_channel_value->setText(
            global_safe_channel_value > 0 ? QString::number(global_safe_channel_value) : QString());
    }
    write_config_file();
}

void MainWindow::on_comboBox_setup_language_currentIndexChanged(int index)
{
    QComboBox *languages = ui->comboBox_setup_language;
    if (index < 0)
        return;
    const QString chosen = languages->itemData(index).toString();
    // The combo is reset to the language in use without re-entering this handler; this is the
    // action for "no".
    const auto select_language_name = [languages] {
        const QSignalBlocker blocker(languages);
        languages->setCurrentIndex(languages->findData(language_name));
    };
    ask_yes_no(tr("Change to %1?").arg(languages->itemText(index)), [this, chosen, select_language_name] {
        // Loading a catalogue retranslates the form, which refills the identifier list: it must
        // neither change nor save wireless_dmx_id meanwhile. The loop's next second selects it and
        // unblocks.
        ui->comboBox_Wireless_DMX_id->blockSignals(true);
        load_language_catalogue(chosen);
        select_language_name();   // English when the chosen catalogue could not be loaded
        // The language name is saved before the reboot question, so answering no keeps the new
        // language for the next start.
        save_language_name();
        language_changed = true;
        ask_yes_no(tr("reboot?"), [] { reboot_controller(); });
    }, select_language_name);
}

void MainWindow::on_pushButton_setup_touch_panel_calibrate_clicked()
{
    ask_yes_no(tr("calibrate and reboot?"), [this] { start_touch_calibration(); });
}

// The calibration runs beside the loop: the clock, the keys and the emergency stop, DMX and the link
// go on while the operator touches its marks. One at a time.
void MainWindow::start_touch_calibration()
{
    // Only one calibration runs at a time; a second request while busy is logged and dropped.
    if (loop_jobs().busy(TouchCalibrationJob)) {
        qDebug() << "touch calibration still running";
        return;
    }
    loop_jobs().run(TouchCalibrationJob, [program = korval_path(QStringLiteral("touch_calibrate"))](const JobStop &stop) {
        // The job waits for the program to end but gives up when stop asks it to. The exit code is
        // only logged.
        return CommandRunner::instance().startOnBoardOnly(program, {}, CommandRunner::TimeoutMs)
            ->waitForEnd(stop.as_function());
    }, [](int exit_code) { qDebug() << "touch_calibrate=" << exit_code; });
}
