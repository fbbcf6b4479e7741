/*
 * Waveform workers. Each worker claims pieces of a shared WaveRun, reads every piece from the WAV
 * file in buffers of about chunk_Bytes, and reduces each 10 ms step of frames to one scaled peak
 * of the first channel, with its mirror. child_Start loops over claim_Piece, read_Piece and
 * compute_Peaks, and emits each piece's three vectors with their ownership passed to the receiver.
 * After the loop it logs any failure, and it always emits delete_Thread_Sig.
 */
#include "wavethread.h"

#include "model/errorlog.h"
#include "threadhandoff.h"
#include "waverun.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

/** Bytes read at a time: the read and the peaks computed from it share the processor's cache. */
constexpr qint64 chunk_Bytes = 1 << 18;

/** The largest value sample_At reads from the first step frames at frame. */
template <typename SampleAt>
int peak_Of(const uchar *frame, qint64 frame_Bytes, int step, SampleAt sample_At)
{
    // The first frame seeds the peak, so step must be at least 1; compute_Peaks only calls this
    // when step > 0.
    int peak = sample_At(frame);
    for (int k = 1; k < step; ++k)
        peak = qMax(peak, sample_At(frame + k * frame_Bytes));
    return peak;
}

/** The largest first-channel value of step frames of Channels 16-bit samples at frame. Sixty-four
 *  samples are compared at a time, all channels alike, each read where it lies, so that the compiler
 *  keeps the maxima in vector registers; the first channel's lanes are picked out at the end. */
template <int Channels>
int peak_16(const uchar *frame, int step)
{
    // Lane j of a block of 64 samples always holds channel j % Channels. In stereo a block is 32
    // frames (128 bytes), and the lanes of the first channel are 0, 2, 4 and so on.
    constexpr int lanes = 64;
    constexpr int block_Frames = lanes / Channels;
    constexpr int frame_Bytes = Channels * 2;
    int peak = qFromLittleEndian<qint16>(frame);
    int k = 0;
    // The block loop runs only when a whole block fits; shorter steps are read entirely by the
    // frame loop below.
    if (step >= block_Frames) {
        qint16 top[lanes];
        for (int j = 0; j < lanes; ++j)
            top[j] = qFromLittleEndian<qint16>(frame + 2 * j);
        // Starts at block_Frames because the first block seeded top. At 44.1 kHz stereo (step 441)
        // the blocks cover frames 0 to 415, and k stops at 416.
        for (k = block_Frames; k + block_Frames <= step; k += block_Frames) {
            const uchar *block = frame + k * frame_Bytes;
            for (int j = 0; j < lanes; ++j)
                top[j] = std::max(top[j], qFromLittleEndian<qint16>(block + 2 * j));
        }
        // Only the lanes of the first channel are taken; the maxima of the other channels are
        // discarded.
        for (int j = 0; j < lanes; j += Channels)
            peak = std::max(peak, int(top[j]));
    }
    // Reads the frames that no whole block covered, for example frames 416 to 440 when step is
    // 441.
    for (; k < step; ++k)
        peak = std::max(peak, int(qFromLittleEndian<qint16>(frame + k * frame_Bytes)));
    return peak;
}

} // namespace

WaveThread::WaveThread(std::shared_ptr<WaveRun> run) : run(std::move(run))
{
}

WaveThread::~WaveThread()
{
    taken_over(this);
}

// Each of the count outputs reads step frames from where the previous step ended. The peak is the
// largest signed value, so a step that lies wholly below zero gives a negative y.
void WaveThread::compute_Peaks(const WaveRun &run, const uchar *data, int count, double *y, double *y2)
{
    const int sample_Bytes = run.header.bits / 8;
    const qint64 frame_Bytes = qint64(run.header.channels) * sample_Bytes;
    // Samples are brought to a 16-bit range before scaling, except 8-bit ones, which keep their
    // range of 256 values.
    const double scale = run.header.bits == 8 ? 128.0 : 32768.0;
    // Frames per 10 ms, truncated; for example, 44100 Hz gives 441.
    const int step = int(run.header.sample_Rate / 100);
    const auto put_Peaks_Of = [&](auto peak_At) {
        for (int i = 0; i < count; ++i) {
            const int peak = step > 0 ? peak_At(data + qint64(i) * step * frame_Bytes) : 0;
            // Full scale maps to about 200 times boots. With a 16-bit peak of 16384 and boots 1, v
            // is 16384·400·0.5/32768 = 100; the int product stays below 32768·400.
            const double v = std::trunc(double(qint64(peak * 400) * run.boots) * 0.5 / scale);
            y[i] = v;
            y2[i] = -v;
        }
    };
    const auto put_Peaks = [&](auto sample_At, qint64 frame_Size) {
        put_Peaks_Of([&](const uchar *first) { return peak_Of(first, frame_Size, step, sample_At); });
    };
    const auto sample_16 = [](const uchar *sample) { return int(qFromLittleEndian<qint16>(sample)); };
    if (sample_Bytes == 1) {
        // 8-bit WAV samples are unsigned, so subtracting 128 centres them on zero.
        put_Peaks([](const uchar *sample) { return int(sample[0]) - 128; }, frame_Bytes);
    } else if (run.header.is_Float()) {
        put_Peaks(
            [](const uchar *sample) {
                float f;
                std::memcpy(&f, sample, sizeof f);
                // The float is clamped to ±1 and scaled to the 16-bit range; NaN and infinity
                // count as 0.
                return int(qint16(std::isfinite(f) ? qBound(-1.0f, f, 1.0f) * 32767.0f : 0.0f));
            },
            frame_Bytes);
    } else if (sample_Bytes == 2 && frame_Bytes == 4) {
        // Most music.
        put_Peaks_Of([step](const uchar *first) { return peak_16<2>(first, step); });
    } else if (sample_Bytes == 2 && frame_Bytes == 2) {
        put_Peaks_Of([step](const uchar *first) { return peak_16<1>(first, step); });
    } else {
        // The two most significant bytes, so wider samples keep their 16-bit scale.
        const int high = sample_Bytes - 2;
        put_Peaks([&sample_16, high](const uchar *sample) { return sample_16(sample + high); }, frame_Bytes);
    }
}

// Points cover only whole seconds of the piece. A 60 s stereo 16-bit piece at 44.1 kHz is
// 10,584,000 bytes, which gives 60 s and 6000 points; a part second at the end is dropped, and a
// piece shorter than one second gives none.
bool WaveThread::read_Piece(QFile &file, int piece, qint64 bytes, QVector<double> &x, QVector<double> &y,
                            QVector<double> &y2)
{
    const WavHeader &header = run->header;
    const qint64 frame_Bytes = qint64(header.channels) * (header.bits / 8);
    const int count = int(bytes / frame_Bytes / header.sample_Rate) * 100;
    x.resize(count);
    y.resize(count);
    y2.resize(count);
    for (int i = 0; i < count; ++i)
        x[i] = run->offset_Ms / 1000.0 + (piece * WaveRun::piece_Seconds + i / 100.0);

    const qint64 step_Bytes = header.sample_Rate / 100 * frame_Bytes;
    // How many steps fit in one buffer, between 1 and count. At 1764 bytes a step, 262144 bytes
    // hold 148 steps.
    const int chunk_Steps = int(qBound<qint64>(1, chunk_Bytes / qMax<qint64>(step_Bytes, 1), count));
    buffer.resize(int(chunk_Steps * step_Bytes));
    // The QFile is reused across pieces, so every piece seeks to its own first byte.
    if (!file.seek(run->offset_Of(piece)))
        return false;
    for (int i = 0; i < count; i += chunk_Steps) {
        const int steps = qMin(chunk_Steps, count - i);
        const qint64 wanted = steps * step_Bytes;
        // A short read means the file lost bytes after the check; child_Start reports it as Short.
        if (file.read(buffer.data(), wanted) != wanted)
            return false;
        compute_Peaks(*run, reinterpret_cast<const uchar *>(buffer.constData()), steps, y.data() + i, y2.data() + i);
    }
    return true;
}

void WaveThread::child_Start()
{
    taken_over(this);
    QFile file(run->path);
    int piece = 0;
    qint64 bytes = 0;
    WaveRun::Claim claim;
    while ((claim = run->claim_Piece(piece, bytes)) == WaveRun::Claimed) {
        // The file is opened once, on the first claimed piece. It is unbuffered because read_Piece
        // reads into its own buffer.
        if (!file.isOpen() && !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            claim = WaveRun::Unopened;
            break;
        }
        // unique_ptr frees the vectors when a failure breaks the loop; release passes them to the
        // receiver only after a successful read.
        auto x = std::make_unique<QVector<double>>();
        auto y = std::make_unique<QVector<double>>();
        auto y2 = std::make_unique<QVector<double>>();
        if (!read_Piece(file, piece, bytes, *x, *y, *y2)) {
            claim = WaveRun::Short;
            break;
        }
        handing_over(x.get());
        emit set_Music_Data_Sig(piece, x.release(), y.release(), y2.release());
    }
    // Completion is still reported below, so the computation always ends.
    if (claim == WaveRun::Unopened)
        LOG_ERR(QStringLiteral("打开文件失败,num:%1").arg(piece));
    else if (claim == WaveRun::Short)
        LOG_ERR(QStringLiteral("read failed,num:%1").arg(piece));
    // Emitted on every path, whether pieces ran out, the run was cancelled or a failure occurred.
    emit delete_Thread_Sig(this);
}
