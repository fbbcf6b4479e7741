// Cue keys from hardware: the panel's eight cue keys and a USB keyboard start and stop the cues of
// a key's linked range, momentary while held or latching at each press. A release always acts on
// the keys its press acted on, whatever page or focus it meets.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "dmx/cue_keys.h"
#include "dmx/superdmx_scene.h"
#include "hw/dataroot.h"
#include "link/gpio.h"
#include "link/key_lamps.h"
#include "link/panel_keys.h"

#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

void MainWindow::process_usb_keyboard_value_file()
{
    QFile file(korval_path(QStringLiteral("config_usb_keyboard_value")));
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "No config file:config_usb_keyboard_value_file!";
        return;
    }
    usb_keyboard_value = parse_usb_keyboard_values(file.readAll());
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    const int n = usb_cue_key(usb_keyboard_value, event->key());
    QWidget *focus = QApplication::focusWidget();
    const bool reachable = current_page() == PageSuperDmx && !qobject_cast<QLineEdit *>(focus)
        && !qobject_cast<QComboBox *>(focus);
    if (n < 0 || !reachable)
        return QMainWindow::keyPressEvent(event);
    // A held key repeats as release and press pairs; and a key already down is not pressed again.
    if (event->isAutoRepeat() || usb_key[n])
        return;
    usb_key[n] = true;
    if (n / 8 != current_cue_page) {
        change_cue_page(n / 8);
        write_info(tr("Current page is ") + QString::number(current_cue_page + 1), 0xFFFFFF, 5);
        show_cue_page_labels();
    }
    usb_pressed_keys[n] = cue[n][0].enable ? usb_key_press(n, system_tick + 10) : QVector<int>();
    for (int j : qAsConst(usb_pressed_keys[n]))
        update_tableWidget_super_cue_d(j % 8);
    reset_cue_panel();
    led_key2();
}

void MainWindow::keyReleaseEvent(QKeyEvent *event)
{
    const int n = usb_cue_key(usb_keyboard_value, event->key());
    if (n < 0)
        return QMainWindow::keyReleaseEvent(event);
    if (event->isAutoRepeat())
        return;
    usb_key[n] = false;
    const QVector<int> keys = std::exchange(usb_pressed_keys[n], {});
    cue_keys_release(keys);
    for (int j : keys)
        update_tableWidget_super_cue_d(j % 8);
    led_key2();
}

void MainWindow::release_held_usb_keys()
{
    bool any = false;
    for (int n = 0; n < USB_CUE_KEYS; ++n) {
        if (!usb_key[n])
            continue;
        usb_key[n] = false;
        const QVector<int> keys = std::exchange(usb_pressed_keys[n], {});
        cue_keys_release(keys);
        for (int j : keys)
            update_tableWidget_super_cue_d(j % 8);
        any = true;
    }
    if (any)
        led_key2();
}

// Panel steps of the super DMX pages for a status frame whose key word changed. DMX ARM gates the
// scene's output also while it runs behind the manual fire page, whose keys are the cue keys there.
void MainWindow::key_process_superdmx(u16 key, u16 changed)
{
    ui->label_dmxarm->setVisible(dmxarm_key_flag);
    if (changed & (kKeyDmxArm | kKeyEmergency))
        safe_ch_key_flag = dmxarm_key_flag;
    if (superdmx_page_on)
        return;
    for (int c = 7; c >= 0; --c) {
        const u16 bit = u16(1u << (7 - c));
        if (!(changed & bit))
            continue;
        const int k = 8 * current_cue_page + c;
        if (key & bit) {
            panel_pressed_keys[c] = cue[k][0].enable ? panel_key_press(k, system_tick) : QVector<int>();
            for (int j : qAsConst(panel_pressed_keys[c]))
                update_tableWidget_super_cue_d(j % 8);
            reset_cue_panel();
        } else {
            const QVector<int> keys = std::exchange(panel_pressed_keys[c], {});
            cue_keys_release(keys);
            for (int j : keys)
                update_tableWidget_super_cue_d(j % 8);
        }
    }
    ready_light = safe_ch_key_flag;
    led_key2();
}

// Every status frame while the emergency stop is down: output off, every cue stopped.
void MainWindow::key_process_superdmx_emergency()
{
    dmxarm_key_flag = false;
    ui->label_dmxarm->hide();
    safe_ch_key_flag = false;
    update_tableWidget_super_dev_d();
    led_key(0);
    std::fill(data_dmx + 3, data_dmx + 515, u8(0));
    stop_all_cue_rows();
    for (auto &keys : panel_pressed_keys)
        keys.clear();
    update_tableWidget_super_cue_d(-1);
    ready_light = false;
    led_key2();
}
