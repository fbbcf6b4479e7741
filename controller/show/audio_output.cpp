#include "show/audio_output.h"

#include "app/loopjobs.h"
#include "app/paced_command.h"
#include "hw/audio_sink.h"
#include "hw/commandrunner.h"
#include "app/globals.h"
#include "show/wavheader.h"

#include <QDebug>

#include <algorithm>

namespace {

// Byte of the music's samples at which what the feed wrote to the device ends; -1 when nothing was
// written since the device was opened.
qint64 queue_end = -1;

std::shared_ptr<const MusicFile> music;   // the loaded show's, for the read jobs
QByteArray music_start;                   // its first samples, kept for every start
QByteArray ahead;                         // the samples read so far from ahead_from on
qint64 ahead_from = 0;
qint64 unreadable_from = -1;              // a place that could not be read, not asked for again

void run_mixer(int percent, const char *state)
{
    const QStringList arguments{QStringLiteral("-c"), QStringLiteral("0"), QStringLiteral("sset"),
                                QStringLiteral("Headphone,0"), QString::number(percent) + QLatin1Char('%'),
                                QLatin1String(state)};
    qDebug().noquote() << "volume_str=" << CommandRunner::commandLine(QStringLiteral("amixer"), arguments);
    run_paced_command(MixerJob, QStringLiteral("amixer"), arguments);
}

bool piece_fits_buffer()
{
    return wav_buffer_size > 0 && wav_buffer_size <= kWavPieceMax;
}

int frame_bytes()
{
    return wav_channels * wav_bits / 8;
}

// The first byte of music time ms, on a whole frame.
qint64 music_byte(int ms)
{
    return qint64(ms) * wav_sample_rate / 1000 * frame_bytes();
}

// The device tells its queue only to within a block, so a smaller drift is no reason to restart.
qint64 drift_limit()
{
    return std::max<qint64>(dsp_blocksize, music_byte(20));
}

bool held(qint64 byte)
{
    return byte >= ahead_from && byte < ahead_from + ahead.size();
}

// A piece read from from: joined to what is held when it follows on, else in its place.
void take_piece(qint64 from, const QByteArray &piece)
{
    if (from == ahead_from + ahead.size()) {
        const int played = int(qBound<qint64>(0, queue_end - ahead_from, ahead.size()));
        ahead = ahead.mid(played) + piece;
        ahead_from += played;
    } else {
        ahead = piece;
        ahead_from = from;
    }
}

// A piece asked for elsewhere would take the place of the one the feed now writes from.
void forget_asked_music()
{
    loop_jobs().drop(MusicReadJob);
}

void ask_music(qint64 from)
{
    if (!music || loop_jobs().asked(MusicReadJob, from) || from == unreadable_from || from >= music->length())
        return;
    if (from < music_start.size()) {
        forget_asked_music();
        ahead = music_start;
        ahead_from = 0;
        return;
    }
    loop_jobs().run(
        MusicReadJob, from,
        [file = music, from, length = music_ahead_bytes(wav_bitrate, frame_bytes())](const JobStop &) {
            return file->read(from, length);
        },
        [from](const QByteArray &piece) {
            if (piece.isEmpty())
                unreadable_from = from;
            else
                take_piece(from, piece);
        });
}

// Writes the music from queue_end on while it lies before end and the device has room, from what
// was read beside the loop; asks for what is not there yet, and for the next piece in time.
void write_music_until(qint64 end, qint64 room)
{
    while (queue_end < end && room > 0) {
        if (!held(queue_end)) {
            ask_music(queue_end);
            return;
        }
        const qint64 offset = queue_end - ahead_from;
        const int length = int(std::min({end - queue_end, room, qint64(wav_buffer_size), ahead.size() - offset}));
        const int taken = audio_sink().write(ahead.constData() + offset, length);
        if (taken <= 0)
            return;
        queue_end += taken;
        room -= taken;
        if (taken < length)
            return;   // the device is full
    }
    if (ahead_from + ahead.size() - queue_end < music_ahead_bytes(wav_bitrate, frame_bytes()) / 2)
        ask_music(ahead_from + ahead.size());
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
    queue_end = 0;
    write_music_until(wav_buffer_size, alsa_buffer_size);
    return true;
}

void take_show_music_file(std::shared_ptr<const MusicFile> file, const QByteArray &start)
{
    music = std::move(file);
    music_start = music ? start : QByteArray();
    ahead = music_start;
    ahead_from = 0;
    unreadable_from = -1;
    forget_asked_music();
}

void write_audio_ahead(int t)
{
    if (p_dsp < 0 || !piece_fits_buffer() || frame_bytes() <= 0 || !music)
        return;
    const int free = audio_sink().freeBytes();
    if (free < 0)
        return;   // a device that cannot tell its room might make a write wait
    const qint64 queued = std::max(0, alsa_buffer_size - free);
    const qint64 now = music_byte(t);
    if (queue_end < 0 || qAbs(queue_end - queued - now) > drift_limit()) {
        // Nothing written yet, the show moved or the device ran dry: what is queued plays out
        // first, and the music goes on from where the show clock will then be.
        queue_end = now + queued / frame_bytes() * frame_bytes();
    }
    write_music_until(music_byte(t + kAudioLeadMs), free);
}

void reset_audio_feed()
{
    queue_end = -1;
}
