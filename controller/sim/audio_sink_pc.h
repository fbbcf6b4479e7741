#pragma once
// The audio device of a PC run: a queue that the board clock drains at the music's real rate
// (rate x channels x sample bytes a second), with OSS's block size and queue size. What is
// written can be recorded to a file, so that tests compare it with the music.

#include "hw/audio_sink.h"

#include <QFile>
#include <QString>

class PcAudioSink : public AudioSink
{
public:
    static constexpr int kBlockBytes = 4096;
    static constexpr int kQueueBytes = 16 * kBlockBytes;

    PcAudioSink() = default;

    /** Appends every accepted byte to path from the next open on (empty: no recording). */
    void setRecordPath(const QString &path) { m_recordPath = path; }

    int open(int format, int channels, int rate) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    int blockSize() override { return m_open ? kBlockBytes : 0; }
    int freeBytes() override;
    int write(const char *data, int len) override;

    /** Bytes taken since the last open. */
    qint64 bytesWritten() const { return m_written; }
    /** Bytes still waiting to be played. */
    int queuedBytes();
    /** Times the queue ran empty while music was being written. */
    int underruns() const { return m_underruns; }

private:
    void drain();

    QString m_recordPath;
    QFile m_record;
    bool m_open = false;
    qint64 m_bytesPerSecond = 0;
    int m_queued = 0;
    qint64 m_lastMs = 0;
    qint64 m_carry = 0;     // played bytes x 1000 not yet whole
    qint64 m_written = 0;
    int m_underruns = 0;
};
