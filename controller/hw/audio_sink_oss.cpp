/*
 * Wraps one OSS device descriptor. open reopens it and sets the stream. The other calls query or
 * write it and report 0 or -1 while nothing is open.
 */
#include "hw/audio_sink_oss.h"

#include <QDebug>

#include <fcntl.h>
#include <linux/soundcard.h>
#include <sys/ioctl.h>
#include <unistd.h>

OssAudioSink::OssAudioSink(const QString &path)
    : m_path(path)
{
}

OssAudioSink::~OssAudioSink()
{
    close();
}

int OssAudioSink::open(int format, int channels, int rate)
{
    // Closing first keeps a reopen from leaking the earlier descriptor.
    close();
    m_fd = ::open(m_path.toLocal8Bit().constData(), O_RDWR);
    if (m_fd < 0)
        return -1;
    // The device's answers are not checked: it plays what it can.
    ioctl(m_fd, SNDCTL_DSP_SETFMT, &format);
    // The values the device writes back land in the local copies and are dropped.
    ioctl(m_fd, SNDCTL_DSP_SPEED, &rate);
    ioctl(m_fd, SNDCTL_DSP_CHANNELS, &channels);
    return m_fd;
}

void OssAudioSink::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Reset even when nothing was open, so close() may run any number of times, as the destructor
    // does after it.
    m_fd = -1;
}

int OssAudioSink::blockSize()
{
    int size = 0;
    if (m_fd < 0 || ioctl(m_fd, SNDCTL_DSP_GETBLKSIZE, &size) < 0)
        return 0;
    return size;
}

int OssAudioSink::freeBytes()
{
    audio_buf_info info{};
    if (m_fd < 0 || ioctl(m_fd, SNDCTL_DSP_GETOSPACE, &info) < 0)
        return -1;
    return info.bytes;
}

int OssAudioSink::write(const char *data, int len)
{
    if (m_fd < 0)
        return -1;
    // Returns what write(2) returns, which can be fewer bytes than len or -1 on error.
    return int(::write(m_fd, data, size_t(len)));
}
