// The noise page (the signal strength both radios measure on the channel in use) and the wireless
// analyser behind it (five taps on the noise page's title), which lists every packet with the
// controller's customer ID that the radios receive.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/log_rate.h"
#include "link/mythread1.h"
#include "link/rf22b.h"

#include <QDebug>
#include <QTime>

namespace {

constexpr quint8 kRssi = 0x26;
constexpr quint8 kFireMessage = 0x04;
constexpr int kCaptureStopWaitMs = 1000;

// Packets as pairs of hexadecimal digits, a blank after each packet; counts consecutive fire packets.
QString packet_text(const u8 *bytes, int length, int &fire_count)
{
    QString text;
    for (int i = 0; i + 2 < length; i += 3) {
        fire_count = bytes[i] == kFireMessage ? fire_count + 1 : 0;
        for (int b = i; b < i + 3; ++b)
            text += QStringLiteral("%1").arg(bytes[b], 2, 16, QLatin1Char('0')).toUpper();
        text += QLatin1Char(' ');
    }
    return text;
}

QTableWidgetItem *analyser_item(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

void MainWindow::on_pushButton_main_noiseinfo_clicked()
{
    to_rx_mode();
    show_page(PageNoise);
    show_noise_title();
}

void MainWindow::show_noise_title()
{
    ui->label_noise_title->setText(tr("Noise Info  ( Ch  ") + QString::number(rf22_channel + 1) + QStringLiteral(" )"));
}

void MainWindow::show_noise_levels()
{
    const struct { quint8 (*read)(quint8); QSlider *slider; QLabel *value; const char *log; } bands[] = {
        {ReadRawRC1, ui->horizontalSlider_noise_low, ui->label_noise_low_value, "NOSIE_LOW"},
        {ReadRawRC2, ui->horizontalSlider_noise_high, ui->label_noise_high_value, "NOSIE_HIGH"},
    };
    for (const auto &band : bands) {
        const int level = band.read(kRssi);
        band.slider->setValue(level);
        band.value->setText(QString::number(level));
        qDebug() << band.log << level;
    }
}

void MainWindow::open_wireless_analyzer()
{
    show_page(PageAnalyser);
}

void MainWindow::show_wireless_analyzer_controls()
{
    ui->pushButton_wireless_analyzer_start->setText(wireless_analyzer_start ? tr("Stop") : tr("Start"));
    switch (wireless_analyzer_band_select) {
    case 2:
        ui->pushButton_wireless_analyzer_band_select->setText(tr("High"));
        break;
    case 3:
        ui->pushButton_wireless_analyzer_band_select->setText(tr("All"));
        break;
    default:
        ui->pushButton_wireless_analyzer_band_select->setText(tr("Low"));
        break;
    }
}

void MainWindow::on_pushButton_wireless_analyzer_start_clicked()
{
    if (wireless_analyzer_start) {
        wireless_analyzer_start = false;   // the thread ends after its pass
        analyser_remainder_pending = true;
    } else {
        // A capture that was just stopped finishes its pass before the next one starts.
        capture_thread->wait_for_end(kCaptureStopWaitMs);
        wireless_analyzer_start = true;
        capture_thread->start(QThread::TimeCriticalPriority);
    }
    show_wireless_analyzer_controls();
}

void MainWindow::stop_wireless_analyzer()
{
    if (!capture_thread->stop_capture(kCaptureStopWaitMs))
        qWarning("wireless analyser: the capture thread did not end within %d ms", kCaptureStopWaitMs);
    show_wireless_analyzer_controls();
}

void MainWindow::on_pushButton_wireless_analyzer_band_select_clicked()
{
    const u8 band = wireless_analyzer_band_select;
    wireless_analyzer_band_select = band == 1 ? 2 : band == 2 ? 3 : 1;
    show_wireless_analyzer_controls();
}

void MainWindow::on_pushButton_wireless_analyzer_clean_clicked()
{
    ui->tableWidget_wireless_analyzer->setRowCount(0);
}

// Main loop step 2: the half the capture thread left is shown and emptied, or a switch is asked for.
void MainWindow::exchange_wireless_analyzer_buffers()
{
    const int filling = which_buffer.load(std::memory_order_acquire);
    if (buffer_changed.load(std::memory_order_acquire)) {
        show_wireless_analyzer_half(1 - filling);
        buffer_changed.store(false, std::memory_order_release);
    } else if (analyser_remainder_pending && capture_thread->ended()) {
        // A stopped capture leaves its last packets in the half it was filling.
        analyser_remainder_pending = false;
        if (buffer_low_len[filling] > 0 || buffer_high_len[filling] > 0)
            show_wireless_analyzer_half(filling);
    } else {
        buffer_request_change.store(true, std::memory_order_release);
    }
}

void MainWindow::show_wireless_analyzer_half(int half)
{
    update_tableWidget_wireless_analyzer(buffer_low[half], buffer_low_len[half], buffer_high[half],
                                         buffer_high_len[half]);
    buffer_low_len[half] = 0;
    buffer_high_len[half] = 0;
    if (const int dropped = take_wireless_analyzer_drops())
        qCWarning(lines_that_count, "wireless analyser: %d packets dropped, their buffer half was full", dropped);
}

void MainWindow::update_tableWidget_wireless_analyzer(const u8 *low, int low_len, const u8 *high, int high_len)
{
    QTableWidget *table = ui->tableWidget_wireless_analyzer;
    const int row = table->rowCount();
    table->insertRow(row);
    QTableWidgetItem *time = analyser_item(QTime::currentTime().toString(QStringLiteral("hh:mm:ss:zzz")));
    time->setTextAlignment(Qt::AlignCenter);
    table->setItem(row, 0, time);
    table->setItem(row, 1, analyser_item(packet_text(low, low_len, analyser_fire_count_low)));
    table->setItem(row, 2, analyser_item(packet_text(high, high_len, analyser_fire_count_high)));
    table->setItem(row, 3, analyser_item(QStringLiteral("%1,%2").arg(analyser_fire_count_low).arg(analyser_fire_count_high)));
    // A pass that heard many packets lists them on as many lines as they take.
    table->resizeRowToContents(row);
    table->scrollToBottom();
}
