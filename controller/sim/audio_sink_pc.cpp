/*
 * Simulates an audio device's output queue, which empties at the format's byte rate by the board
 * clock. open checks the format and resets the counters. Each query and write first drains the
 * bytes that would have played since the last call. write queues only what fits in kQueueBytes and
 * optionally copies it to a recording file.
 */
#include "sim/audio_sink_pc.h"

#include "hw/board_clock.h"

#include <QDebug>

#include <linux/soundcard.h>

#include <algorithm>

int PcAudioSink::open(int format, int channels, int rate)
{
    close();
    const int sampleBytes = format == AFMT_S16_LE ? 2 : format == AFMT_U8 ? 1 : 0;
    if (sampleBytes == 0 || channels < 1 || channels > 8 || rate < 1000 || rate > 192000) {
        qWarning() << "audio sink: format" << format << "channels" << channels << "rate" << rate
                   << "not playable";
        return -1;
    }
    // 44100 Hz, 2 channels, 16 bits: 176400 bytes a second.
    m_bytesPerSecond = qint64(rate) * channels * sampleBytes;
    m_queued = 0;
    m_carry = 0;
    m_written = 0;
    m_underruns = 0;
    m_lastMs = board_clock().nowMs();
    if (!m_recordPath.isEmpty()) {
        m_record.setFileName(m_recordPath);
        if (!m_record.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            qWarning() << "audio sink: cannot record to" << m_recordPath << m_record.errorString();
    }
    m_open = true;
    return 0;
}

void PcAudioSink::close()
{
    m_open = false;
    m_queued = 0;
    if (m_record.isOpen())
        m_record.close();
}

void PcAudioSink::drain()
{
    const qint64 now = board_clock().nowMs();
    const qint64 elapsed = std::max<qint64>(0, now - m_lastMs);
    m_lastMs = now;
    if (m_queued == 0)
        return;
    // Counted in byte-milliseconds, with the remainder carried over: 3 ms at 44100 bytes a second
    // is 132300, so 132 bytes play and 300 carry.
    const qint64 units = elapsed * m_bytesPerSecond + m_carry;
    const qint64 played = units / 1000;
    if (played >= m_queued) {
        // Played out before now: the device went silent for a while.
        if (played > m_queued)
            ++m_underruns;
        m_queued = 0;
        m_carry = 0;
    } else {
        m_queued -= int(played);
        m_carry = units % 1000;
    }
}

int PcAudioSink::queuedBytes()
{
    drain();
    return m_queued;
}

int PcAudioSink::freeBytes()
{
    if (!m_open)
        return -1;
    return kQueueBytes - queuedBytes();
}

int PcAudioSink::write(const char *data, int len)
{
    if (!m_open || len < 0)
        return -1;
    drain();
    // The write can be partial; the caller gets the count taken and must send the rest later.
    const int taken = std::min(len, kQueueBytes - m_queued);
    m_queued += taken;
    m_written += taken;
    if (m_record.isOpen() && taken > 0)
        m_record.write(data, taken);
    return taken;
}
