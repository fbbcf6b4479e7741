// Show loading: the selected project's files are read beside the loop (show/showload.h), and a later
// pass takes them: the music on the audio device, the download file's handles and maps, the cue list.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/loopjobs.h"
#include "show/audio_output.h"
#include "show/cuelist.h"
#include "dotformat.h"
#include "show/dotreader.h"
#include "link/key_lamps.h"
#include "show/showfiles.h"
#include "show/showplayer.h"
#include "show/wavheader.h"

#include <QDebug>
#include <QSlider>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>

namespace {

const QString kWebPrefix = QStringLiteral("[W]");

void zero_dmx_channels()
{
    std::fill(data_dmx + 3, data_dmx + 515, u8(0));
}

QTableWidgetItem *cell(QTableWidget *table, int row, int column)
{
    QTableWidgetItem *item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, column, item);
    }
    return item;
}

} // namespace

void MainWindow::set_widget_style(const char *name, const QString &style)
{
    if (auto *widget = named<QWidget>(name))
        widget->setStyleSheet(style);
}

void MainWindow::on_treeWidget_autofire_list_currentItemChanged(QTreeWidgetItem *current,
                                                                QTreeWidgetItem *previous)
{
    if (play_video_flag != 1)
        return refuse_show_selection(current, previous);
    if (!current)
        return;

    if (previous) {
        previous->setBackground(0, Qt::transparent);
        previous->setForeground(0, Qt::black);
    }
    current->setBackground(0, Qt::transparent);
    current->setForeground(0, Qt::red);

    QString name = current->text(0);
    if (name.startsWith(kWebPrefix))
        name.remove(0, kWebPrefix.size());
    ui->label_play_name->setText(name);
    ui->label_check_which_proj->setText(name);
    autofire_current_proj_name = current->text(0);
    write_current_proj();
    current_node_fire = ui->treeWidget_autofire_list->indexOfTopLevelItem(current);

    if (!plain_show_name(name)) {
        qDebug() << "show name is not a file name:" << name;
        name.clear();
    }
    load_show_beside_loop(name);
}

// The files are read beside the loop; a later pass takes the show, and play waits for it meanwhile.
// A selection made while one is read supersedes it: that reading is stopped and its result dropped.
void MainWindow::load_show_beside_loop(const QString &name)
{
    if (loop_jobs().busy(ShowLoadJob))
        qDebug() << "show load superseded:" << show_loading_name;
    show_loading_name = name;
    auto many_rows = std::make_shared<std::atomic_bool>(false);
    show_many_rows = many_rows;
    loop_jobs().run(ShowLoadJob, [name, many_rows](const JobStop &stop) {
        return read_show_files(name, stop.as_function(), [many_rows] { *many_rows = true; });
    }, [this](std::unique_ptr<ShowRead> read) { take_loaded_show(*read); });
}

void MainWindow::tell_show_load_progress()
{
    if (show_many_rows && show_many_rows->exchange(false))
        write_info(tr("wait..."), 0xFFFFFF, 5);
}

void MainWindow::take_loaded_show(ShowRead &read)
{
    // Play waits for a loading show; a show that plays all the same is not pulled from under it.
    if (play_video_flag != 1) {
        qDebug() << "loaded show not taken while the show plays:" << read.name;
        return write_info(tr("Reset first!"), 0xFF0000, 5);
    }
    const int musicCutFromMs = take_show_music(read);
    const bool loaded = take_show_download_file(read);
    const bool cuesRead = take_show_cue_list(read);
    // Neither a download file nor a cue list that do not belong together is played or listed, nor
    // the cue list of a show whose download file was refused: its rows would stand as "Ready".
    const bool cuesMatch = !loaded || !cuesRead || read.cues_match;
    if (!cuesMatch)
        unload_show_download_file();
    if (!loaded || !cuesMatch)
        empty_show_cue_list();

    // Said last, so that no other line of the loading hides it. A box that a peer's reload raises
    // waits for no one: the loop goes on under it.
    if (read.download == DownloadRead::StartError || read.download == DownloadRead::HeaderError) {
        const QString error = read.download == DownloadRead::StartError ? tr("Dot file start error!")
                                                                        : tr("Dot file header error!");
        write_info(error, 0xFF0000, 5);
        message(error);
    } else if (read.download == DownloadRead::Refused) {
        write_info(tr("Dot file not support!"), 0xFF0000, 5);
    } else if (read.download == DownloadRead::NotWhole) {
        write_info(tr("Dot file not complete"), 0xFF0000, 5);
    } else if (!cuesMatch) {
        write_info(tr("Cue list does not match the dot file"), 0xFF0000, 5);
    } else if (musicCutFromMs > 0) {
        write_info(tr("Music file cut short:\n%1 of %2").arg(time_process_ms(wav_time_max), time_process_ms(musicCutFromMs)),
                   0xFFFFFF, 5);
    }
}

// No show stays loaded: its download file, its cue list, its music and its DMX values go.
void MainWindow::unload_show()
{
    unload_show_download_file();
    empty_show_cue_list();
    close_audio_play_device();
    take_show_music_file(nullptr, {});
    no_wav_file = true;
    zero_dmx_channels();
    ui->label_dot_file_ver->setText(tr("File Ver : "));
}

// No show stays loaded: neither the previous one nor one that cannot be played.
void MainWindow::unload_show_download_file()
{
    take_show_slots(nullptr, nullptr, nullptr);
    dot_forget_show();
    rewind_show_buffers();
    std::fill(std::begin(fire_dev_ch_used), std::end(fire_dev_ch_used), u16(0));
    std::fill(std::begin(have), std::end(have), u8(0));
    ui->label_auto_slider->update();
    ui->label_time_len->setText(time_process_ms(0));
    autofire_ready_proc();
    ready_light = safe_ch_key_flag;
    led_key2();
    enable_show_buttons();
}

void MainWindow::refuse_show_selection(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    QTreeWidget *list = ui->treeWidget_autofire_list;
    list->blockSignals(true);
    if (current)
        current->setSelected(false);
    if (previous) {
        previous->setSelected(true);
        list->setCurrentItem(previous);
    } else {
        list->setCurrentItem(nullptr);
    }
    list->blockSignals(false);
    write_info(tr("Reset first!"), 0xFF0000, 5);
}

int MainWindow::take_show_music(ShowRead &read)
{
    close_audio_play_device();
    take_show_music_file(nullptr, {});
    if (!read.music_opened) {
        ui->label_time_length->setText(tr("No wav file"));
        no_wav_file = true;
        return 0;
    }
    take_wav_header(read.music);
    if (!read.music.data_found)
        write_info(tr("Can't find 'data'"), 0xFFFFFF, 5);
    if (!read.music_file)
        no_wav_file = true;
    ui->label_time_length->setText(no_wav_file ? tr("No wav file") : time_process_ms(wav_time_max));
    if (no_wav_file)
        return 0;
    take_show_music_file(read.music_file, read.music_start);
    open_show_music_output();
    return read.music.cut_from_ms;
}

bool MainWindow::take_show_download_file(ShowRead &read)
{
    if (read.header.marker_ok) {
        ui->label_dot_file_ver->setText(tr("File Ver : ") + read.time_stamp);
        const qint64 wavDelay = read.header.wav_delay;
        if (wavDelay % dotformat::SLOT_MS != 0) {
            write_info(tr("Wav delay time automatic change to %1ms").arg(wavDelay - wavDelay % dotformat::SLOT_MS),
                       0xFFFFFF, 5);
        }
    }
    if (read.download != DownloadRead::Loaded) {
        unload_show_download_file();
        return false;
    }
    dot_take_header(read.header);
    std::copy(read.rest, read.rest + dot_dmx_col, dot_data_s);
    take_show_slots(std::move(read.slot_file), std::move(read.first_block), std::move(read.fire_rises));
    std::copy(std::begin(read.fire_map), std::end(read.fire_map), fire_dev_ch_used);
    std::copy(std::begin(read.have), std::end(read.have), have);
    ui->label_auto_slider->update();

    autofire_ready_proc();
    ready_light = safe_ch_key_flag;
    led_key2();
    enable_show_buttons();
    ui->label_time_len->setText(time_process_ms(dot_len_max));
    zero_dmx_channels();

    rewind_show_buffers();
    const bool blocked = ui->horizontalSlider->blockSignals(true);
    ui->horizontalSlider->setValue(0);
    ui->horizontalSlider->blockSignals(blocked);
    return true;
}

bool MainWindow::take_show_cue_list(ShowRead &read)
{
    if (read.cues_read) {
        autofire_cue_list = std::move(read.cues);
        take_show_cue_fires(std::move(read.cue_fires));
        queue_first_group();
        show_cue_window();
        write_info(QString(), 0xFFFFFF, 5);
    } else {
        // The previous show's cues never stand beside this show's slots.
        empty_show_cue_list();
    }
    ui->horizontalSlider->setEnabled(true);
    return read.cues_read;
}

void MainWindow::empty_show_cue_list()
{
    autofire_cue_list.clear();
    take_show_cue_fires(nullptr);
    queue_first_group();
    show_cue_window();
}

void MainWindow::show_cue_window()
{
    for (int r = 0; r < 16; ++r)
        write_cue_window_row(r);
}

void MainWindow::write_cue_window_row(int r)
{
    QTableWidget *table = ui->tableWidget_auto_dot;
    if (r >= table->rowCount() || table->columnCount() < 11)
        return;
    const int first = p_expect.isEmpty() ? 0 : p_expect.first() / 16 * 16;
    const int row = first + r;
    if (row >= autofire_cue_list.size()) {
        for (int column = 0; column < 11; ++column)
            cell(table, r, column)->setText(QString());
        cell(table, r, 3)->setBackground(Qt::transparent);
        return;
    }
    const autofire_cue &cue = autofire_cue_list.at(row);
    cell(table, r, 0)->setText(QString::number(row + 1));
    cell(table, r, 1)->setText(cue.text[0]);
    cell(table, r, 2)->setText(cue.text[1]);
    cell(table, r, 3)->setText(state_namelist.value(cue.state));
    colour_cell(cell(table, r, 3), cue.state == 1 ? QBrush(Qt::darkGray) : QBrush(Qt::transparent),
                table->palette().color(QPalette::Text));
    for (int column = 4; column <= 10; ++column)
        cell(table, r, column)->setText(cue.text[column - 2]);
}

void MainWindow::show_cue_state(int row, const QColor &background)
{
    QTableWidget *table = ui->tableWidget_auto_dot;
    if (row < 0 || row >= autofire_cue_list.size() || table->columnCount() < 4)
        return;
    QTableWidgetItem *state = cell(table, row % 16, 3);
    state->setText(state_namelist.value(autofire_cue_list.at(row).state));
    colour_cell(state, background, table->palette().color(QPalette::Text));
}
