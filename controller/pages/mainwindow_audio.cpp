// The audio feed the show player calls every 40 ms, and the volume slider of the settings page.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "show/audio_output.h"
#include "show/showplayer.h"

#include <QLabel>
#include <QSlider>

namespace {

// The position slider value the feed set last.
qint64 last_slider_value = -1;

} // namespace

void MainWindow::pcm_data_process(int t)
{
    if (t >= wav_time_max || dot_len_max <= 0) {
        ui->label_wav->hide();
        return;
    }
    ui->label_wav->show();
    ui->label_time_now->setText(time_process_ms(t));
    const qint64 position = qint64(100) * t / dot_len_max;
    if (position != last_slider_value) {
        last_slider_value = position;
        const bool blocked = ui->horizontalSlider->blockSignals(true);
        ui->horizontalSlider->setValue(int(position));
        ui->horizontalSlider->blockSignals(blocked);
    }
    write_audio_ahead(t);
}

void MainWindow::on_horizontalSlider_autofire_volume_valueChanged(int value)
{
    volume = value;
    ui->label_volume_value->setText(QString::number(value));
}

void MainWindow::on_horizontalSlider_autofire_volume_sliderReleased()
{
    change_volume(volume);
    write_config_file();
}
