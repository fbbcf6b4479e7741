#pragma once
// The show's music output: the OSS device of the board, or on a PC a sink that plays PCM
// away at the real rate and can record it. The requests are those of OSS: format, rate and
// channels on opening, the block size, the free output space, writes.

#include <QtGlobal>

/** One audio output device. */
class AudioSink
{
public:
    virtual ~AudioSink() = default;

    /** Opens the device and sets format (OSS AFMT_*), rate and channels in that order; returns a
     *  descriptor (0 or more) or -1 when the device cannot be opened. */
    virtual int open(int format, int channels, int rate) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    /** The device's block size in bytes; 0 when it cannot be told. */
    virtual int blockSize() = 0;
    /** Bytes the device can take now; -1 when it cannot be told. */
    virtual int freeBytes() = 0;
    /** Writes up to len bytes without waiting; returns the bytes taken, -1 on failure. */
    virtual int write(const char *data, int len) = 0;
};

/** The sink in use: OSS "/dev/dsp" on the board; elsewhere OSS on $TESSARON_DSP when that is
 *  set, else the PC sink, recording to $TESSARON_AUDIO_RECORD when that is set. */
AudioSink &audio_sink();
/** Installs sink (not owned) in place of the default; nullptr restores the default. */
void set_audio_sink(AudioSink *sink);
