#pragma once
// The OSS audio device ("/dev/dsp" on the board) through open, ioctl and write.

#include "hw/audio_sink.h"

#include <QString>

class OssAudioSink : public AudioSink
{
public:
    explicit OssAudioSink(const QString &path);
    ~OssAudioSink() override;

    int open(int format, int channels, int rate) override;
    void close() override;
    bool isOpen() const override { return m_fd >= 0; }
    int blockSize() override;
    int freeBytes() override;
    int write(const char *data, int len) override;

private:
    QString m_path;
    int m_fd = -1;
};
