#include "show/audio_output.h"

#include "hw/audio_sink.h"
#include "hw/commandrunner.h"
#include "app/globals.h"

#include <QDebug>

#include <algorithm>

namespace {

// Music time in ms up to which the feed has written; -1 when nothing was written.
int last_written_time = -1;

int run_mixer(int percent, const char *state)
{
    const QStringList arguments{QStringLiteral("-c"), QStringLiteral("0"), QStringLiteral("sset"),
                                QStringLiteral("Headphone,0"), QString::number(percent) + QLatin1Char('%'),
                                QLatin1String(state)};
    qDebug().noquote() << "volume_str=" << CommandRunner::commandLine(QStringLiteral("amixer"), arguments);
    const int status = CommandRunner::instance().run(QStringLiteral("amixer"), arguments);
    qDebug() << "system()=" << status;
    return status;
}

bool piece_fits_buffer()
{
    return wav_buffer_size > 0 && wav_buffer_size <= int(sizeof wav_buffer);
}

int queued_bytes()
{
    const int free = audio_sink().freeBytes();
    return free < 0 ? 0 : alsa_buffer_size - free;
}

} // namespace

int open_audio_play_device(int format, int channels, int rate)
{
    p_dsp = audio_sink().open(format, channels, rate);
    if (p_dsp < 0) {
        qDebug() << "Open dsp error\n";
        return -1;
    }
    dsp_blocksize = audio_sink().blockSize();
    qDebug() << "dsp_blocksize=" << dsp_blocksize;
    qDebug() << "Open dsp success!";
    reset_audio_feed();
    run_mixer(volume, "unmute");
    return 0;
}

int close_audio_play_device()
{
    if (p_dsp < 0)
        return -1;
    run_mixer(volume, "mute");
    audio_sink().close();
    p_dsp = -1;
    return 0;
}

void change_volume(int percent)
{
    run_mixer(percent, "unmute");
}

bool open_show_music_output()
{
    if (!piece_fits_buffer()) {
        qDebug() << "wav piece of" << wav_buffer_size << "bytes does not fit the audio buffer";
        no_wav_file = true;
        return false;
    }
    if (open_audio_play_device(wav_format, wav_channels, wav_sample_rate) < 0)
        return false;
    alsa_buffer_size = std::max(0, audio_sink().freeBytes());
    wav_delta = (2 * dsp_blocksize / wav_buffer_size) * 40;
    if (!wav_file.seek(wav_head_length))
        return true;
    const qint64 read = wav_file.read(reinterpret_cast<char *>(wav_buffer), wav_buffer_size);
    if (read > 0)
        audio_sink().write(reinterpret_cast<const char *>(wav_buffer), int(read));
    return true;
}

bool audio_written_ahead(int t)
{
    const int ahead = last_written_time - t;
    return ahead > 0 && ahead <= wav_delta;
}

void write_audio_ahead(int t)
{
    if (p_dsp < 0 || !piece_fits_buffer() || !wav_file.isOpen())
        return;
    const int limit = 2 * dsp_blocksize;
    if (queued_bytes() > limit)
        return;
    // 160 ms ahead of t: the refill starts where the show clock says the music is.
    if (!wav_file.seek(wav_head_length + qint64(t / 40 + 4) * wav_buffer_size))
        return;
    last_written_time = t;
    // A device that takes nothing (or reports no space) ends the refill after one queue's worth.
    const int most_pieces = alsa_buffer_size / wav_buffer_size + 1;
    for (int piece = 0; piece < most_pieces; ++piece) {
        const qint64 read = wav_file.read(reinterpret_cast<char *>(wav_buffer), wav_buffer_size);
        if (read <= 0)
            break;
        const int taken = audio_sink().write(reinterpret_cast<const char *>(wav_buffer), int(read));
        last_written_time += 40;
        if (taken < read || queued_bytes() > limit)
            break;
    }
}

void reset_audio_feed()
{
    last_written_time = -1;
}
