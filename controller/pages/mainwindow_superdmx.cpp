// The super DMX page: opening it loads the current scene from its two files; the device table,
// its overview twin and the summary, check mode, the full-screen view and the page's small buttons.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/emergency_stop2.h"
#include "dmx/superdmx_scene.h"
#include "app/loopjobs.h"
#include "files/lib_file_process.h"
#include "files/scene_files.h"
#include "link/key_lamps.h"
#include "link/panel_link.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>

namespace {

// Passed as which to update_tableWidget_super_dev to redraw every cell instead of one device.
constexpr int kAllDevices = 65535;
// Cell capacity of the device tables: position p sits at row p / 8, column p % 8, so the 256 cells
// fill rows 0 to 31.
constexpr int kDeviceCells = 256;

/** The scene's devices as the DMX link polls them; a reply is shown in the device table. */
class SceneDevicePoll : public PolledDevices
{
public:
    explicit SceneDevicePoll(MainWindow *window)
        : window(window)
    {
    }
    // Adapts dev_super to PolledDevices: an index is a position in dev_super, a reply is stored in
    // reply_value, and showing it redraws only that device's cell.
    int count() const override { return dev_super.size(); }
    int address(int index) const override { return dev_super.at(index).addr; }
    void setReply(int index, int value) override { dev_super[index].reply_value = value; }
    void showReply(int index) override { window->update_tableWidget_super_dev(index); }

private:
    MainWindow *window;
};

/** The code a check-mode cell shows for a poll reply. */
QString reply_code(int reply)
{
    static const struct {
        int value;
        const char *code;
    } codes[] = {{-1, "..."}, {800, "E5"}, {955, "E9"}, {960, "E8"}, {965, "E7"}, {970, "E4"},
                 {975, "E6"}, {980, "E3"}, {985, "E1"}, {990, "E0"}, {995, "E2"}};
    // -1, which check mode sets before any reply arrives, shows "..."; a value not listed shows
    // its own number, so 512 shows "512".
    for (const auto &code : codes) {
        if (code.value == reply)
            return QLatin1String(code.code);
    }
    return QString::number(reply);
}

QTableWidgetItem *cell_item(QTableWidget *table, int position)
{
    const int row = position / 8;
    const int column = position % 8;
    QTableWidgetItem *item = table->item(row, column);
    // Creates the cell's item on first use, so the callers always get an item.
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, column, item);
    }
    return item;
}

/** Sets brush as the cell's background, with a text colour that reads on it, unless it has it
 *  already, so that an unchanged state costs no repaint. */
void set_cell_background(QTableWidgetItem *item, const QBrush &brush, const QColor &text)
{
    if (item->data(Qt::BackgroundRole).value<QBrush>() != brush)
        colour_cell(item, brush, text);
}

bool effect0_has_safe_channel(const device_super &patched)
{
    const device *type = library_type(patched);
    // A device with no library type or no effects gives false.
    if (!type || type->effects.isEmpty())
        return false;
    const QVector<dev_effect_ch> &channels = type->effects.first().channels;
    return std::any_of(channels.begin(), channels.end(), [](const dev_effect_ch &ch) { return ch.is_safe; });
}

// Running wins over disabled, and a disabled device is never blue. Blue marks a device whose
// effect 0 has a safe channel, while safe_ch_key_flag is set, or while safe_ch_key_flag_ready is
// set and the device is ready.
QBrush device_background(const device_super &patched)
{
    if (patched.running)
        return safe_ch_key_flag ? QBrush(Qt::red) : QBrush(QColor(0x80, 0x80, 0x80));
    if (patched.disable)
        return QBrush(Qt::transparent);
    const bool safeOutput = safe_ch_key_flag || (safe_ch_key_flag_ready && patched.ready);
    if (safeOutput && effect0_has_safe_channel(patched))
        return QBrush(Qt::blue);
    return QBrush(Qt::transparent);
}

} // namespace

void MainWindow::setup_super_dmx_page()
{
    // Key buttons c and c + 8 are the two rows of the same column, as show_key_face expects; each
    // linkage bar starts hidden.
    for (int c = 0; c < 8; ++c) {
        pushbutton_super_locked_key[c] = findChild<QPushButton *>(QStringLiteral("pushButton_key%1").arg(c + 1));
        pushbutton_super_locked_key[c + 8] = findChild<QPushButton *>(QStringLiteral("pushButton_key%1_2").arg(c + 1));
        label_cue_linkage[c] = findChild<QLabel *>(QStringLiteral("label_cue_linkage_%1").arg(c));
        label_cue_linkage[c]->hide();
    }
    // All sixteen keys share one slot for pressed and one slot for released.
    for (QPushButton *key : pushbutton_super_locked_key) {
        connect(key, &QPushButton::pressed, this, &MainWindow::pushbutton_super_locked_key_pressed);
        connect(key, &QPushButton::released, this, &MainWindow::pushbutton_super_locked_key_released);
    }
    for (int i = 0; i < 4; ++i) {
        pushButton_dev_cue_Fx[i] = findChild<QPushButton *>(QStringLiteral("pushButton_dev_cue_F%1").arg(i + 1));
        connect(pushButton_dev_cue_Fx[i], &QPushButton::clicked, this, &MainWindow::pushButton_dev_cue_Fx_clicked);
    }
    // Scrolling the cue table redraws the arrows of rows out of view.
    connect(ui->tableWidget_super_cue->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { update_have_next_cue_tips(); });
    ui->tableWidget_super_cue->setFocusPolicy(Qt::NoFocus);
    ui->tableWidget_super_dev->setFocusPolicy(Qt::NoFocus);
    // Eight equal columns across each table, and the cells' lines as they are composed: a line
    // too long for its column ends in "…", the whole text in the cell's tool tip.
    for (QTableWidget *table : {ui->tableWidget_super_dev, ui->tableWidget_super_dev_d, ui->tableWidget_super_cue}) {
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        table->setWordWrap(false);
    }
    // The device grid breaks a name at its spaces to the column's width, whichever width the
    // page gives it; a word wider than the column, or lines more than the cell holds, end in "…".
    ui->tableWidget_super_dev->setWordWrap(true);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 8; ++column) {
            // Creates any missing item in the first four rows of the cue table and centres its
            // text.
            QTableWidgetItem *item = ui->tableWidget_super_cue->item(row, column);
            if (!item) {
                item = new QTableWidgetItem;
                ui->tableWidget_super_cue->setItem(row, column, item);
            }
            item->setTextAlignment(Qt::AlignCenter);
        }
    }
    // key_timer repeats until it is stopped.
    key_timer.setSingleShot(false);
    connect(&key_timer, &QTimer::timeout, this, &MainWindow::key_timer_out);
    connect(&cue_table_timer, &QTimer::timeout, this, &MainWindow::cue_table_timer_out);
    // A key held while the keyboard goes to a field or another window never sees its release here.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (qobject_cast<QLineEdit *>(now) || qobject_cast<QComboBox *>(now))
            release_held_usb_keys();
    });
    // scene_poll owns the object whose pointer set_polled_devices is given, so the object must
    // outlive that registration.
    scene_poll = std::make_unique<SceneDevicePoll>(this);
    set_polled_devices(scene_poll.get());
    process_usb_keyboard_value_file();
}

void MainWindow::on_pushButton_main_superdmx_clicked()
{
    // Entry is refused while DMX is armed.
    if (dmxarm_key_flag) {
        blink_warning(tr("Please Disarm : DMX!"));
        return;
    }
    // Zeroes the 512 bytes from data_dmx[3] to data_dmx[514].
    std::fill(data_dmx + 3, data_dmx + 515, u8(0));
    // The read finishes later; the redraws below use the devices and cues memory already holds,
    // and read_current_scene redraws again when the files arrive.
    read_current_scene();
    update_tableWidget_super_dev(kAllDevices);
    update_tableWidget_super_cue();
    reset_cue_panel();
    reset_cue_times();
    tableWidget_super_dev_id_old = -1;
    // Marks the F button of the scene in use.
    for (int i = 0; i < 4; ++i)
        pushButton_dev_cue_Fx[i]->setStyleSheet(i == current_sys_dev_cue_index ? style_button_selected : style_button);
    show_cue_page_labels();
    show_page(PageSuperDmx);
    update_linkage_line();
    if (Emergency_stop)
        panic_notice_dialog->show();
}

// The scene's files are read beside the loop; the page shows what it had until they arrive, and
// the scene is not saved meanwhile: what memory holds is not yet the files'.
void MainWindow::read_current_scene(std::function<void()> taken)
{
    // The scene index and both paths are taken now. A result that arrives after another scene was
    // chosen is dropped, and taken is then not called.
    const int scene = current_sys_dev_cue_index;
    loop_jobs().run(SceneReadJob, [devices = current_sys_dev_path[scene], cues = current_sys_cue_path[scene]](const JobStop &) {
        return read_scene(devices, cues);
    }, [this, scene, taken = std::move(taken)](const SceneRead &read) {
        if (scene != current_sys_dev_cue_index)
            return;
        // Devices come before cues, then the redraws, then taken, so taken runs with the new scene
        // already drawn.
        take_scene_devices(read.devices);
        take_scene_cues(read.cues);
        update_tableWidget_super_dev(kAllDevices);
        update_tableWidget_super_cue();
        update_linkage_line();
        if (taken)
            taken();
    });
}

bool MainWindow::scene_read_under_way() const
{
    // True while either the scene read job or the library scenes job is running.
    return loop_jobs().busy(SceneReadJob) || loop_jobs().busy(LibraryScenesJob);
}

void MainWindow::page_super_dmx_disp_all(bool full)
{
    ui->stackedWidget_cue_setting_and_value->setVisible(!full);
    ui->pushButton_superdmx_ok->setVisible(!full);
    // A QRect built from two corners includes both, so the device table is 1260 pixels wide in
    // full screen and 982 otherwise.
    const int right = full ? 1269 : 991;
    ui->tableWidget_super_dev->setGeometry(QRect(QPoint(10, 90), QPoint(right, 449)));
    ui->label_dev_info->setGeometry(QRect(QPoint(full ? 860 : 580, 460), QPoint(full ? 1269 : 989, 479)));
    // Leaving full screen forgets the remembered device type, so the next device press loads the
    // name and effects again.
    if (!full)
        tableWidget_super_dev_id_old = -1;
}

// Main-loop block: the page goes full screen after the idle time and back on the next touch.
void MainWindow::super_dmx_idle_tick()
{
    // Each call is one tick; limit is the idle time in seconds times TICK_1S_MAX.
    const int limit = page_super_dmx_full_screen_time * TICK_1S_MAX;
    // While stacked page 1 shows, the count is held at 2 and full screen is left. Holding it above
    // 0 keeps the tick-0 reset below from running when that page is left.
    if (ui->stackedWidget_cue_setting_and_value->currentIndex() == 1) {
        tick_page_super_dmx = 2;
        if (flag_page_super_dmx_disp_all) {
            flag_page_super_dmx_disp_all = false;
            page_super_dmx_disp_all(false);
        }
        return;
    }
    // At the limit the page goes full screen and the count stops rising.
    if (tick_page_super_dmx >= limit) {
        if (!flag_page_super_dmx_disp_all) {
            flag_page_super_dmx_disp_all = true;
            page_super_dmx_disp_all(true);
        }
        return;
    }
    // A count of 0 resets the panel and the times once, before counting starts.
    if (tick_page_super_dmx == 0) {
        reset_cue_panel();
        reset_cue_times();
    }
    ++tick_page_super_dmx;
    // With an idle time of 10 seconds, the warning comes when the count reaches 7 * TICK_1S_MAX,
    // three seconds before full screen.
    if (tick_page_super_dmx == (page_super_dmx_full_screen_time - 3) * TICK_1S_MAX)
        write_info(tr("CUE Setting disappear in 3 seconds"), 0xFFFFFF, 5);
    if (flag_page_super_dmx_disp_all) {
        flag_page_super_dmx_disp_all = false;
        page_super_dmx_disp_all(false);
    }
}

void MainWindow::set_device_cell(QTableWidget *table, int position, const QString &text, bool disabled)
{
    // Keeps the cell's background and sets only its text, tool tip, strike-out and text colour.
    QTableWidgetItem *item = cell_item(table, position);
    item->setText(text);
    item->setToolTip(text);
    QFont font = table->font();
    font.setStrikeOut(disabled);
    item->setFont(font);
    colour_cell(item, item->background(), device_text_colour(disabled));
}

QColor MainWindow::device_text_colour(bool disabled) const
{
    // Disabled text is darkened by 100 in each channel, floored at 0: characters_rgb (230, 80, 40)
    // gives (130, 0, 0).
    const int drop = disabled ? 100 : 0;
    return QColor(std::max(characters_rgb[0] - drop, 0), std::max(characters_rgb[1] - drop, 0),
                  std::max(characters_rgb[2] - drop, 0));
}

void MainWindow::update_tableWidget_super_dev(int which)
{
    // which is a position in dev_super, or kAllDevices for all positions; a negative value does
    // nothing.
    if (which < 0)
        return;
    const int count = std::min(int(dev_super.size()), kDeviceCells);
    // A poll of a list that has since become shorter refreshes nothing.
    if (which != kAllDevices && which >= count)
        return;
    const int first = which == kAllDevices ? 0 : which;
    const int last = which == kAllDevices ? count - 1 : which;
    for (int p = first; p <= last; ++p) {
        const device_super &patched = dev_super.at(p);
        const device *type = library_type(patched);
        const QString name = type ? type->productName : QString();
        // Position 2 with address 17 reads "3. ", then the product name, then " / 17". Check mode
        // adds a second line with the reply code.
        QString text = QStringLiteral("%1. %2 / %3").arg(p + 1).arg(name).arg(patched.addr);
        if (check_flag)
            text += QStringLiteral("\n< ") + reply_code(patched.reply_value) + QStringLiteral(" >");
        set_device_cell(ui->tableWidget_super_dev, p, text, patched.disable);
        set_device_cell(ui->tableWidget_super_dev_d, p, text, patched.disable);
        QTableWidgetItem *item = cell_item(ui->tableWidget_super_dev, p);
        // Only the main table's cells become selectable; the overview only displays.
        item->setFlags(item->flags() | Qt::ItemIsSelectable);
    }
    if (which != kAllDevices)
        return;
    // Only a full redraw blanks the cells past the list, makes them unselectable and updates the
    // summary.
    for (int p = count; p < kDeviceCells; ++p) {
        for (QTableWidget *table : {ui->tableWidget_super_dev, ui->tableWidget_super_dev_d}) {
            QTableWidgetItem *item = cell_item(table, p);
            item->setText(QString());
            item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
            set_cell_background(item, QBrush(Qt::transparent), device_text_colour(false));
        }
    }
    show_device_summary();
}

void MainWindow::show_device_summary()
{
    if (dev_super.isEmpty()) {
        ui->label_dev_info->setText(tr("Device No. ") + QLatin1Char('0'));
        return;
    }
    // A device's last channel is addr + channelNum - 1: address 1 with 16 channels ends at 16.
    // Without a library type it is addr - 1.
    auto last_channel = [](const device_super &patched) {
        const device *type = library_type(patched);
        return patched.addr + (type ? type->channelNum : 0) - 1;
    };
    // The list counts as packed when each device starts right after the previous one's last
    // channel, in list order: address 1 with 16 channels followed by 17 is packed, and 1 followed
    // by 20 is not.
    bool packed = true;
    for (int p = 1; p < dev_super.size(); ++p)
        packed = packed && dev_super.at(p).addr == last_channel(dev_super.at(p - 1)) + 1;
    // The range runs from the first device's address to the last device's last channel, in list
    // order, not from the lowest to the highest address.
    QString text = tr("Device No. ") + QString::number(dev_super.size()) + QString(8, QLatin1Char(' '))
        + tr("Address range : ") + QString::number(dev_super.first().addr) + QStringLiteral(" ~ ")
        + QString::number(last_channel(dev_super.last()));
    if (packed)
        text += tr(" FULL");
    ui->label_dev_info->setText(text);
}

void MainWindow::update_tableWidget_super_dev_d()
{
    // Both tables get the same brush and text colour, and only cells whose brush changes are
    // recoloured.
    for (int p = 0; p < std::min(int(dev_super.size()), kDeviceCells); ++p) {
        const QBrush brush = device_background(dev_super.at(p));
        const QColor text = device_text_colour(dev_super.at(p).disable);
        set_cell_background(cell_item(ui->tableWidget_super_dev, p), brush, text);
        set_cell_background(cell_item(ui->tableWidget_super_dev_d, p), brush, text);
    }
}

void MainWindow::on_tableWidget_super_dev_cellPressed(int row, int column)
{
    const int position = row * 8 + column;
    // Presses past the end of the list do nothing.
    if (position >= dev_super.size())
        return;
    on_pushButton_cue_value_to_setting_clicked();
    const device_super &patched = dev_super.at(position);
    QTableWidget *table = ui->tableWidget_super_dev;
    const QTableWidgetItem *item = table->item(row, column);
    // When the pressed cell is not selected after the press, only its type is remembered. If
    // nothing is selected at all, the name, the effects and the remembered type are cleared.
    if (!item || !item->isSelected()) {
        tableWidget_super_dev_id_old = patched.id;
        tableWidget_super_dev_lib_old = patched.lib;
        if (table->selectedItems().isEmpty()) {
            ui->lineEdit_super_dev_name->clear();
            ui->comboBox_super_effect->clear();
            tableWidget_super_dev_id_old = -1;
            tableWidget_super_dev_lib_old = -1;
        }
        return;
    }
    // A selected device of the type already shown changes nothing.
    if (patched.id == tableWidget_super_dev_id_old && patched.lib == tableWidget_super_dev_lib_old)
        return;
    tableWidget_super_dev_id_old = patched.id;
    tableWidget_super_dev_lib_old = patched.lib;
    const device *type = library_type(patched);
    ui->lineEdit_super_dev_name->setText(type ? type->productName : QString());
    ui->comboBox_super_effect->clear();
    if (type) {
        for (const dev_effect &effect : type->effects)
            ui->comboBox_super_effect->addItem(effect.effectName);
    }
    // Leaves the pressed cell as the only selection.
    table->clearSelection();
    table->item(row, column)->setSelected(true);
    fit_effect_box_to_selected_cue();
}

// With one cue selected, the effect box follows that cue when it runs the pressed device's type;
// otherwise it shows effect 0 and the cue is no longer custom.
void MainWindow::fit_effect_box_to_selected_cue()
{
    const QList<QTableWidgetItem *> cues = ui->tableWidget_super_cue->selectedItems();
    if (cues.size() != 1) {
        ui->comboBox_super_effect->setCurrentIndex(0);
        return;
    }
    // Taken as non-const because a cue that does not fit loses its custom flag here.
    cue_table &selected = cue[8 * current_cue_page + cues.first()->column()][cues.first()->row()];
    const device_super *first = selected.dev_id.isEmpty() ? nullptr : scene_device(selected.dev_id.first());
    const bool fits = first && first->id == tableWidget_super_dev_id_old && first->lib == tableWidget_super_dev_lib_old;
    if (!fits) {
        ui->comboBox_super_effect->setCurrentIndex(0);
        selected.custom = false;
    } else if (selected.custom) {
        // A custom cue of the same type leaves the effect box empty.
        ui->comboBox_super_effect->clear();
    } else {
        ui->comboBox_super_effect->setCurrentIndex(selected.effect_select.value(0, 0));
    }
}

void MainWindow::set_device_row_heights(bool doubled)
{
    QTableWidget *table = ui->tableWidget_super_dev;
    // The main table sets every row to twice or half the height of row 0; the overview scales each
    // row from its own height.
    const int height = doubled ? table->rowHeight(0) * 2 : table->rowHeight(0) / 2;
    for (int row = 0; row < table->rowCount(); ++row)
        table->setRowHeight(row, height);
    QTableWidget *overview = ui->tableWidget_super_dev_d;
    for (int row = 0; row < overview->rowCount(); ++row) {
        const int current = overview->rowHeight(row);
        overview->setRowHeight(row, doubled ? current * 2 : current / 2);
    }
}

void MainWindow::on_pushButton_check_clicked()
{
    check_flag = !check_flag;
    // Entering check mode marks every device as unanswered, so its cell shows "..." until a reply
    // comes; leaving sets data_dmx[3] to 0.
    if (check_flag) {
        check_twinkle_count = -1;
        for (device_super &patched : dev_super)
            patched.reply_value = -1;
    } else {
        data_dmx[3] = 0;
    }
    const QString &style = check_flag ? style_button_selected : style_button;
    ui->pushButton_check->setStyleSheet(style);
    ui->pushButton_check_2->setStyleSheet(style);
    // Rows double to fit the reply line and halve again when check mode is left.
    set_device_row_heights(check_flag);
    update_tableWidget_super_dev(kAllDevices);
}

void MainWindow::on_pushButton_check_2_clicked()
{
    on_pushButton_check_clicked();
}

void MainWindow::on_pushButton_add_device_clicked()
{
    // Refused while DMX is armed. Otherwise the frame is zeroed and every cue row is stopped
    // before the library editor opens.
    if (dmxarm_key_flag)
        return refuse(tr("Please Disarm : DMX!"));
    std::fill(data_dmx + 3, data_dmx + 515, u8(0));
    stop_all_cue_rows();
    // The cue colours are redrawn after the stop, so no cell still shows a cue running.
    update_tableWidget_super_cue_d(-1);
    led_key2();
    on_pushButton_cue_value_to_setting_clicked();
    show_page(PageLibraryEditor);
    change_but_not_save = false;
}

void MainWindow::on_pushButton_select_clear_clicked()
{
    ui->tableWidget_super_dev->clearSelection();
    on_pushButton_cue_value_to_setting_clicked();
}

void MainWindow::on_pushButton_superdmx_jump_clicked()
{
    superdmx_page_on = true;
    // The ready light follows the pyro arm flag, and the pyro arm label shows whether that flag is
    // set.
    ready_light = pyroarm_key_flag;
    manualfire_page_on = false;
    led_key2();
    ui->label_pyroarm->setVisible(pyroarm_key_flag);
    show_page(PageManualFire);
}
