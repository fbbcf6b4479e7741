/*
 * Maps board time in microseconds to the frames of a time code run that has a start time, a first
 * frame and a speed, and packs a frame into the panel status frame's MIDI or LTC fields.
 */
#include "sim/timecode_run.h"

#include <cmath>

TimeCodeRun::TimeCodeRun(bool midi, int rate, qint64 startUs, qint64 firstFrame, double speed)
    : m_midi(midi), m_rate(rate), m_fps(midi ? PanelTimeCode::midiFramesPerSecond(rate) : rate),
      m_startUs(startUs), m_first(firstFrame), m_speed(speed > 0 ? speed : 1.0)
{
}

TimeCodeRun TimeCodeRun::midi(int rateCode, qint64 startUs, qint64 firstFrame, double speed)
{
    // Only the low two bits are kept as the rate code.
    return TimeCodeRun(true, rateCode & 3, startUs, firstFrame, speed);
}

TimeCodeRun TimeCodeRun::ltc(int fps, qint64 startUs, qint64 firstFrame, double speed)
{
    return TimeCodeRun(false, fps, startUs, firstFrame, speed);
}

TimeCodeRun TimeCodeRun::from(qint64 frame, qint64 startUs, double speed) const
{
    return TimeCodeRun(m_midi, m_rate, startUs, frame, speed);
}

qint64 TimeCodeRun::frameAt(qint64 us) const
{
    if (us < m_startUs)
        return m_first - 1;
    // Example: at 25 fps and speed 1, 80 000 us after the start gives floor(2.0), so the first
    // frame plus 2.
    return m_first + qint64(std::floor(double(us - m_startUs) * m_fps * m_speed / 1e6));
}

qint64 TimeCodeRun::dueUs(qint64 frame) const
{
    // This is frameAt turned round and rounded up: at 25 fps and speed 1, the first frame plus 2
    // is due 80 000 us after the start.
    return m_startUs + qint64(std::ceil(double(frame - m_first) * 1e6 / (m_fps * m_speed)));
}

PanelTimeCode TimeCodeRun::fields(qint64 frame) const
{
    PanelTimeCode code;
    const qint64 seconds = frame / m_fps;
    const quint8 hms[3] = {quint8(seconds / 3600), quint8(seconds / 60 % 60), quint8(seconds % 60)};
    const quint8 frames = quint8(frame % m_fps);
    if (m_midi) {
        code.flags = 0x02;
        std::copy(hms, hms + 3, code.midi);
        // The rate code goes in bits 6-7 and the frame number in the low five bits; flags 0x02
        // marks MIDI and 0x01 marks LTC.
        code.midiRateFrames = quint8(m_rate << 6 | (frames & 0x1F));
    } else {
        code.flags = 0x01;
        std::copy(hms, hms + 3, code.ltc);
        code.ltc[3] = frames;
    }
    return code;
}
