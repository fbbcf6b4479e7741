#include "wavethread.h"

#include "model/errorlog.h"
#include "waverun.h"

#include <QtEndian>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace {

/** The largest value sample_At reads from the first step frames at frame. */
template <typename SampleAt, typename FrameBytes>
int peak_Of(const uchar *frame, FrameBytes frame_Bytes, int step, SampleAt sample_At)
{
    int peak = sample_At(frame);
    for (int k = 1; k < step; ++k)
        peak = qMax(peak, sample_At(frame + k * frame_Bytes));
    return peak;
}

} // namespace

WaveThread::WaveThread(std::shared_ptr<WaveRun> run) : run(std::move(run))
{
}

void WaveThread::compute_Piece(const WaveRun &run, const uchar *data, qint64 bytes, int piece, QVector<double> &x,
                               QVector<double> &y, QVector<double> &y2)
{
    const int sample_Bytes = run.header.bits / 8;
    const qint64 frame_Bytes = qint64(run.header.channels) * sample_Bytes;
    const qint64 frames = bytes / frame_Bytes;
    const int count = int(frames / run.header.sample_Rate) * 100;
    const double scale = run.header.bits == 8 ? 128.0 : 32768.0;
    const int step = int(run.header.sample_Rate / 100);
    x.resize(count);
    y.resize(count);
    y2.resize(count);
    double *x_At = x.data();
    double *y_At = y.data();
    double *y2_At = y2.data();
    const auto put_Points = [&](auto sample_At, auto frame_Size) {
        for (int i = 0; i < count; ++i) {
            const uchar *first = data + qint64(i) * step * frame_Size;
            const int peak = step > 0 ? peak_Of(first, frame_Size, step, sample_At) : 0;
            const double v = std::trunc(double(qint64(peak * 400) * run.boots) * 0.5 / scale);
            x_At[i] = run.offset_Ms / 1000.0 + (piece * WaveRun::piece_Seconds + i / 100.0);
            y_At[i] = v;
            y2_At[i] = -v;
        }
    };
    const auto sample_16 = [](const uchar *sample) { return int(qFromLittleEndian<qint16>(sample)); };
    if (sample_Bytes == 1) {
        put_Points([](const uchar *sample) { return int(sample[0]) - 128; }, frame_Bytes);
    } else if (run.header.is_Float()) {
        put_Points(
            [](const uchar *sample) {
                float f;
                std::memcpy(&f, sample, sizeof f);
                return int(qint16(std::isfinite(f) ? qBound(-1.0f, f, 1.0f) * 32767.0f : 0.0f));
            },
            frame_Bytes);
    } else if (sample_Bytes == 2 && frame_Bytes == 4) {
        // Most music: a frame size the compiler knows lets it read many samples at once.
        put_Points(sample_16, std::integral_constant<qint64, 4>());
    } else if (sample_Bytes == 2 && frame_Bytes == 2) {
        put_Points(sample_16, std::integral_constant<qint64, 2>());
    } else {
        // The two most significant bytes, so wider samples keep their 16-bit scale.
        const int high = sample_Bytes - 2;
        put_Points([&sample_16, high](const uchar *sample) { return sample_16(sample + high); }, frame_Bytes);
    }
}

void WaveThread::child_Start()
{
    int piece = 0;
    const uchar *samples = nullptr;
    qint64 bytes = 0;
    WaveRun::Claim claim;
    while ((claim = run->claim_Piece(piece, samples, bytes)) == WaveRun::Claimed) {
        auto *x = new QVector<double>;
        auto *y = new QVector<double>;
        auto *y2 = new QVector<double>;
        compute_Piece(*run, samples, bytes, piece, *x, *y, *y2);
        emit set_Music_Data_Sig(x, y, y2);
    }
    // Completion is still reported below, so the computation always ends.
    if (claim == WaveRun::Unopened)
        LOG_ERR(QStringLiteral("打开文件失败,num:%1").arg(piece));
    else if (claim == WaveRun::Unmapped)
        LOG_ERR(QStringLiteral("map failed,num:%1").arg(piece));
    emit delete_Thread_Sig(this);
}
