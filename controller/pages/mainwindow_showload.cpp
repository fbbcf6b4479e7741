// Show loading: the selected project's music header, download file and cue list.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "show/audio_output.h"
#include "show/cuelist.h"
#include "dotformat.h"
#include "show/dotfirespans.h"
#include "show/dotreader.h"
#include "link/key_lamps.h"
#include "show/showfiles.h"
#include "show/showplayer.h"
#include "show/wavheader.h"

#include <QDebug>
#include <QElapsedTimer>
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
    const int musicCutFromMs = load_show_music(name);
    DotFireSpans fires;
    const DownloadFileLoad download = load_show_download_file(name, fires);
    if (download != DownloadFileLoad::Loaded)
        unload_show_download_file();
    const bool cuesRead = load_show_cue_list(name);
    const bool cuesMatch = download != DownloadFileLoad::Loaded || !cuesRead || cue_list_matches(fires);

    // Said last, so that no other line of the loading hides it. A box that a peer's reload raises
    // waits for no one: the loop goes on under it.
    if (download == DownloadFileLoad::StartError || download == DownloadFileLoad::HeaderError) {
        const QString error = download == DownloadFileLoad::StartError ? tr("Dot file start error!")
                                                                       : tr("Dot file header error!");
        write_info(error, 0xFF0000, 5);
        message(error);
    } else if (download == DownloadFileLoad::NotWhole) {
        write_info(tr("Dot file not complete"), 0xFF0000, 5);
    } else if (!cuesMatch) {
        write_info(tr("Cue list does not match the dot file"), 0xFF0000, 5);
    } else if (musicCutFromMs > 0) {
        write_info(tr("Music file cut short:\n%1 of %2").arg(time_process_ms(wav_time_max), time_process_ms(musicCutFromMs)),
                   0xFFFFFF, 5);
    }
}

// Whether the cue list just read lists the fires of the download file just loaded; when not,
// neither is played or listed until an upload brings the pair that belongs together.
bool MainWindow::cue_list_matches(const DotFireSpans &fires)
{
    const QString difference = fires.difference(autofire_cue_list, dot_ratio);
    if (difference.isEmpty())
        return true;
    qDebug().noquote() << "cue list and download file differ:" << difference;
    unload_show_download_file();
    empty_show_cue_list();
    return false;
}

// No show stays loaded: neither the previous one nor one that cannot be played.
void MainWindow::unload_show_download_file()
{
    dot_file.close();
    dot_file_index.close();
    dot_forget_show();
    rewind_show_buffers();
    std::fill(std::begin(fire_dev_ch_used), std::end(fire_dev_ch_used), u16(0));
    std::fill(std::begin(have), std::end(have), u8(0));
    ui->label_auto_slider->update();
    ui->label_time_len->setText(time_process_ms(0));
    autofire_ready_proc();
    ready_light = safe_ch_key_flag;
    led_key2();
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

int MainWindow::load_show_music(const QString &name)
{
    close_audio_play_device();
    wav_file.close();
    no_wav_file = false;
    wav_file.setFileName(show_file_path(name, QStringLiteral(".wav")));
    if (name.isEmpty() || !wav_file.open(QIODevice::ReadOnly)) {
        ui->label_time_length->setText(tr("No wav file"));
        no_wav_file = true;
        return 0;
    }
    const WavHeaderReading reading = read_wav_header(wav_file);
    if (!reading.data_found)
        write_info(tr("Can't find 'data'"), 0xFFFFFF, 5);
    ui->label_time_length->setText(no_wav_file ? tr("No wav file") : time_process_ms(wav_time_max));
    if (no_wav_file)
        return 0;
    wav_in.setDevice(&wav_file);
    open_show_music_output();
    return reading.cut_from_ms;
}

MainWindow::DownloadFileLoad MainWindow::load_show_download_file(const QString &name, DotFireSpans &fires)
{
    dot_file.close();
    dot_file_index.close();
    const QString path = show_file_path(name, QStringLiteral(".dot2"));
    dot_file.setFileName(path);
    dot_file_index.setFileName(path);
    if (name.isEmpty() || !dot_file.open(QIODevice::ReadOnly)) {
        qDebug() << "can't find" << path;
        return DownloadFileLoad::Missing;
    }
    if (!dot_file_index.open(QIODevice::ReadOnly)) {
        qDebug() << "can't open the index of" << path;
        return DownloadFileLoad::Missing;
    }
    dot_in.setDevice(&dot_file);
    dot_in_index.setDevice(&dot_file_index);

    u8 header[dotformat::HEADER_SIZE] = {};
    if (dot_in.readRawData(reinterpret_cast<char *>(header), sizeof header) != int(sizeof header))
        return DownloadFileLoad::StartError;
    dot_key_from(header, dot_xor);
    dot_xor_process(header + 4, dotformat::HEADER_SIZE - 4, 4);
    const DotHeaderValues values = dot_header_values(header);
    if (!values.marker_ok)
        return DownloadFileLoad::StartError;
    ui->label_dot_file_ver->setText(tr("File Ver : ") + dot_time_stamp_text(values.sec));
    if (values.wav_delay % dotformat::SLOT_MS != 0) {
        write_info(tr("Wav delay time automatic change to %1ms")
                       .arg(values.wav_delay - values.wav_delay % dotformat::SLOT_MS),
                   0xFFFFFF, 5);
    }
    if (!dot_header_playable(values))
        return DownloadFileLoad::HeaderError;
    const qint64 indexEnd = dotformat::index_Pos(values.dmx_col) + dotformat::INDEX_ENTRY_SIZE * values.row;
    if (dot_file.size() < indexEnd) {
        qDebug() << "Dot file not complete:" << dot_file.size() << "bytes, its index ends at" << indexEnd;
        return DownloadFileLoad::NotWhole;
    }
    dot_take_header(values);

    autofire_ready_proc();
    ready_light = safe_ch_key_flag;
    led_key2();
    ui->label_time_len->setText(time_process_ms(dot_len_max));
    zero_dmx_channels();

    if (!scan_show_slots(fires))
        return DownloadFileLoad::NotWhole;
    rewind_show_buffers();
    const bool blocked = ui->horizontalSlider->blockSignals(true);
    ui->horizontalSlider->setValue(0);
    ui->horizontalSlider->blockSignals(blocked);
    return DownloadFileLoad::Loaded;
}

// One pass over the slots for the channel map, the position bar and the fires; false when the file
// is not the whole file its header and index describe: each record where the one before it ends,
// then the padding to a multiple of 4 and nothing more.
bool MainWindow::scan_show_slots(DotFireSpans &fires)
{
    QElapsedTimer timer;
    timer.start();
    std::fill(std::begin(fire_dev_ch_used), std::end(fire_dev_ch_used), u16(0));
    std::fill(std::begin(have), std::end(have), u8(0));
    fires.clear();
    const float slotsPerBucket = float(dot_row) / 1000.0f;
    const int bucketCount = int(sizeof have);
    const int recordSize = dot_dmx_col + dot_fire_col;
    qint64 nextRecord = dotformat::index_Pos(dot_dmx_col) + qint64(dotformat::INDEX_ENTRY_SIZE) * dot_row;
    u8 line[1024];
    for (int slot = 0; slot < dot_row; ++slot) {
        const int bucket = std::min(bucketCount - 1, int(float(slot) / slotsPerBucket));
        const quint32 entry = dot_read_index_entry(slot);
        if (entry != 0 && entry != nextRecord) {
            qDebug() << "Dot file not complete: the record of slot" << slot << "is at" << entry << "not at" << nextRecord;
            return false;
        }
        if (!dot_read_record(entry, line))
            return false;   // logged by the reader
        if (entry != 0)
            nextRecord += recordSize;
        for (int c = 0; c < dot_dmx_col; ++c) {
            if (line[c])
                have[bucket] = 1;
        }
        for (int k = 0; k < dot_fire_col; ++k) {
            const u8 bits = line[dot_dmx_col + k];
            if (!bits)
                continue;
            fire_dev_ch_used[k / 2] |= u16(bits << (8 * (k % 2)));
            have[bucket] = 1;
        }
        fires.take_slot(slot, line + dot_dmx_col, dot_fire_col);
    }
    fires.finish(dot_row);
    const qint64 length = (nextRecord + dotformat::GROUP_SIZE - 1) / dotformat::GROUP_SIZE * dotformat::GROUP_SIZE;
    if (dot_file.size() != length) {
        qDebug() << "Dot file not complete:" << dot_file.size() << "bytes, its header and index describe" << length;
        return false;
    }
    qDebug() << "qtime=" << timer.elapsed();
    ui->label_auto_slider->update();
    return true;
}

// True when the show's cue list was read.
bool MainWindow::load_show_cue_list(const QString &name)
{
    const bool read = !name.isEmpty()
                      && read_autofire_cue_list(show_file_path(name, QStringLiteral(".csv")), [this] {
                             write_info(tr("wait..."), 0xFFFFFF, 5);
                         });
    if (read) {
        queue_first_group();
        show_cue_window();
        write_info(QString(), 0xFFFFFF, 5);
    } else {
        // The previous show's cues never stand beside this show's slots.
        empty_show_cue_list();
    }
    ui->horizontalSlider->setEnabled(true);
    return read;
}

void MainWindow::empty_show_cue_list()
{
    autofire_cue_list.clear();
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
