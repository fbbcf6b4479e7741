// The simple DMX page: eight faders over channels 1 to 128, sixteen pages, and the panel's cue keys
// as flash keys. Values live in memory only; the main loop puts them on the DMX frame.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/emergency_stop2.h"
#include "dmx/simple_dmx.h"
#include "link/gpio.h"
#include "link/key_lamps.h"
#include "link/panel_keys.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <algorithm>

namespace {

// The cue-key bits of a panel key word: key_process_simpledmx warns when any of them is down while
// unarmed, and flash_simple_channels passes the held ones to led_key.
constexpr u16 kKeyCues = 0x00FF;

/** Column 0 to 7 of the widget in the array, -1 when it is none of them. */
template <typename Widget>
int column_of(const std::array<Widget *, kSimpleColumns> &widgets, const QObject *widget)
{
    // Matches by pointer identity, so a sender outside the eight widgets gives -1 and the callers
    // then do nothing with it; a slot called directly gets nullptr from sender(), which also gives
    // -1.
    const auto found = std::find(widgets.begin(), widgets.end(), widget);
    return found == widgets.end() ? -1 : int(found - widgets.begin());
}

int simple_index(int column)
{
    // Zero-based channel index of a column on the current page: with eight columns, page index 2
    // and column 5 give 8*2+5 = 21, which the column's label shows as channel 22.
    return kSimpleColumns * simple_current_page + column;
}

} // namespace

// Each column's four widgets are looked up by the object-name suffix k+1. All eight faders share
// one slot, and so do all eight clear buttons; the slots tell the columns apart by passing the
// sender to column_of.
void MainWindow::setup_simple_dmx_page()
{
    for (int k = 0; k < kSimpleColumns; ++k) {
        const QString number = QString::number(k + 1);
        simple_slider[k] = findChild<QSlider *>(QStringLiteral("verticalSlider_") + number);
        label_simple_ch[k] = findChild<QLabel *>(QStringLiteral("label_simple_ch_") + number);
        pushbutton_simple_clear[k] = findChild<QPushButton *>(QStringLiteral("pushButton_simple_clear_") + number);
        label_simple_value[k] = findChild<QLabel *>(QStringLiteral("label_simple_value_") + number);
        // The faders keep the form's own vertical-groove sheet.
        simple_slider[k]->setValue(0);
        // Faders stay disabled until simple_page_update enables them while safe_ch_key_flag is
        // set.
        simple_slider[k]->setEnabled(false);
        connect(simple_slider[k], &QSlider::valueChanged, this, &MainWindow::simple_slider_valueChanged);
        connect(pushbutton_simple_clear[k], &QPushButton::clicked, this, &MainWindow::pushbutton_simple_clear_clicked);
    }
    // -1 means the key of that column holds no channel; flash_simple_channels depends on it.
    simple_flash_channel.fill(-1);
}

void MainWindow::simple_page_update()
{
    // setValue below emits valueChanged. With the flag set, simple_slider_valueChanged ignores it,
    // so a channel flashed at 255 is not written back into its resting level.
    verticalSlider_flag = true;
    // -1 when there is no safe channel, a value no column's index can equal.
    const int safe = simple_safe_index();
    for (int k = 0; k < kSimpleColumns; ++k) {
        const int i = simple_index(k);
        simple_slider[k]->setValue(simple_dmx_value[i]);
        label_simple_ch[k]->setText(QString::number(i + 1));
        label_simple_value[k]->setText(simple_value_text(simple_dmx_value[i]));
        const bool safeColumn = i == safe;
        // The safe channel's fader stays locked; the others move only while safe_ch_key_flag is
        // set, which key_process_simpledmx keeps equal to the arm state.
        simple_slider[k]->setEnabled(!safeColumn && safe_ch_key_flag);
        pushbutton_simple_clear[k]->setText(safeColumn ? tr("SAFETY") : tr("Clear"));
    }
    verticalSlider_flag = false;
}

void MainWindow::simple_slider_valueChanged(int value)
{
    if (verticalSlider_flag)
        return;
    const int k = column_of(simple_slider, sender());
    if (k < 0)
        return;
    const int i = simple_index(k);
    // The resting level is set as well, because a released flash key restores its channel to
    // simple_dmx_value_min.
    simple_dmx_value[i] = simple_dmx_value_min[i] = u8(value);
    label_simple_value[k]->setText(simple_value_text(value));
}

void MainWindow::show_simple_page_number()
{
    simple_page_update();
    write_info(tr("Current page is ") + QString::number(simple_current_page + 1), 0xFFFFFF, 5);
}

void MainWindow::on_pushButton_simple_page_sub_clicked()
{
    // At the first page the page stays as it is, but it is still redrawn and reported; the add
    // button behaves the same way at the last page.
    if (simple_current_page > 0)
        --simple_current_page;
    show_simple_page_number();
}

void MainWindow::on_pushButton_simple_page_add_clicked()
{
    if (simple_current_page < kSimplePages - 1)
        ++simple_current_page;
    show_simple_page_number();
}

void MainWindow::on_pushButton_simple_page_home_clicked()
{
    simple_current_page = 0;
    show_simple_page_number();
}

void MainWindow::pushbutton_simple_clear_clicked()
{
    const int k = column_of(pushbutton_simple_clear, sender());
    if (k >= 0) {
        const int i = simple_index(k);
        // The safe channel is never cleared here: the warning takes the place of the clear, and
        // the page is redrawn either way.
        if (i == simple_safe_index())
            write_info(tr("Global safe channel"), 0xFFFFFF, 5);
        else
            simple_dmx_value[i] = simple_dmx_value_min[i] = 0;
    }
    simple_page_update();
}

void MainWindow::on_pushButton_simple_clear_all_clicked()
{
    const int safe = simple_safe_index();
    for (int i = 0; i < kSimpleChannels; ++i) {
        // Every channel except the safe one goes to 0, including those on pages not shown.
        if (i != safe)
            simple_dmx_value[i] = simple_dmx_value_min[i] = 0;
    }
    simple_page_update();
    write_info(tr("Clean all"), 0xFFFFFF, 5);
}

void MainWindow::on_pushButton_main_simpledmx_clicked()
{
    // Entry is refused while DMX is armed. Otherwise the 512 bytes from data_dmx[3] to
    // data_dmx[514] are zeroed before the page shows.
    if (dmxarm_key_flag)
        return blink_warning(tr("Please Disarm : DMX!"));
    std::fill(data_dmx + 3, data_dmx + 515, u8(0));
    show_page(PageSimpleDmx);
    simple_page_update();
    if (Emergency_stop)
        panic_notice_dialog->show();
}

void MainWindow::zero_simple_channels()
{
    std::fill(std::begin(simple_dmx_value), std::end(simple_dmx_value), u8(0));
    std::fill(std::begin(simple_dmx_value_min), std::end(simple_dmx_value_min), u8(0));
    // Nothing flashes now: a key still held takes the column shown when DMX is armed again.
    simple_flash_channel.fill(-1);
}

void MainWindow::key_process_simpledmx(u16 key, u16 changed)
{
    // While the emergency stop holds, only a change of the emergency key acts: it disarms, zeroes
    // every channel, redraws and calls led_key(0). Every other key is ignored.
    if (Emergency_stop) {
        if (changed & kKeyEmergency) {
            dmxarm_key_flag = false;
            ui->label_dmxarm->hide();
            safe_ch_key_flag = false;
            zero_simple_channels();
            simple_page_update();
            led_key(0);
        }
        return;
    }
    if (changed & (kKeyDmxArm | kKeyEmergency)) {
        ui->label_dmxarm->setVisible(dmxarm_key_flag);
        // The safe flag and the ready light both take the arm state from dmxarm_key_flag.
        safe_ch_key_flag = ready_light = dmxarm_key_flag;
        led_key2();
        const int safe = simple_safe_index();
        // On arming, the safe channel takes the global safe value as both its level and its
        // resting level.
        if (safe_ch_key_flag && safe >= 0)
            simple_dmx_value[safe] = simple_dmx_value_min[safe] = u8(global_safe_channel_value);
    }
    if (safe_ch_key_flag)
        return flash_simple_channels(key);
    // While unarmed, every key event zeroes all channels and frees held keys, so pressing a cue
    // key only brings the warning.
    zero_simple_channels();
    if (key & kKeyCues)
        write_info(tr("Please enable ARM : DMX"), 0xFFFFFF, 5);
    simple_page_update();
    led_key(0);
}

void MainWindow::flash_simple_channels(u16 key)
{
    const int safe = simple_safe_index();
    // Column k reads key bit kKeyCue1 >> k, so column 0 answers to kKeyCue1 itself and column 7 to
    // kKeyCue1 shifted right by seven.
    for (int k = kSimpleColumns - 1; k >= 0; --k) {
        // A key keeps the channel it raised, so that paging before its release cannot strand it at full.
        int &channel = simple_flash_channel[k];
        if (key & (kKeyCue1 >> k)) {
            // The key pressed on page index 1 in column 2 takes index 10 and keeps raising it
            // until it is released, whichever page is shown meanwhile.
            if (channel < 0)
                channel = simple_index(k);
            // Holding a key on the safe channel repeats the warning on each key event and leaves
            // that channel at its level.
            if (channel == safe)
                write_info(tr("Global safe channel"), 0xFFFFFF, 5);
            else
                simple_dmx_value[channel] = 255;
        } else if (channel >= 0) {
            // On release the channel returns to its resting level, unless it is the safe channel,
            // and the key is free to take a new channel.
            if (channel != safe)
                simple_dmx_value[channel] = simple_dmx_value_min[channel];
            channel = -1;
        }
    }
    simple_page_update();
    // Passes the held cue-key bits together with kLampReady.
    led_key((key & kKeyCues) | kLampReady);
}
