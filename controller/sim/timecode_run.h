#pragma once
// A time code running as the panel microcontroller delivers it: each new frame's time, in the
// status frame's fields, at the moment the panel has decoded that frame. A run starts at a frame
// and goes at a speed (1: the code's own rate), so that a peer can send a code that starts,
// jumps, changes speed or stops, frame by frame, on the board clock or on a clock a test sets.

#include "sim/panel_simulator.h"

class TimeCodeRun
{
public:
    /** MIDI time code of rate code 0-3 (24, 25, 30 drop-frame, 30 fps). */
    static TimeCodeRun midi(int rateCode, qint64 startUs, qint64 firstFrame = 0, double speed = 1.0);
    /** LTC of fps frames a second. */
    static TimeCodeRun ltc(int fps, qint64 startUs, qint64 firstFrame = 0, double speed = 1.0);

    bool isMidi() const { return m_midi; }
    int framesPerSecond() const { return m_fps; }
    qint64 firstFrame() const { return m_first; }
    /** The run going on from frame at startUs, at speed. */
    TimeCodeRun from(qint64 frame, qint64 startUs, double speed = 1.0) const;

    /** The last frame decoded by us; firstFrame() - 1 before the start. */
    qint64 frameAt(qint64 us) const;
    /** When frame is decoded. */
    qint64 dueUs(qint64 frame) const;
    /** The code's time at frame in microseconds (frame x 1 s / fps). */
    qint64 codeUs(qint64 frame) const { return frame * 1000000 / m_fps; }
    /** The first frame whose time is ms or later. */
    qint64 firstFrameAtOrAfter(qint64 ms) const { return (ms * m_fps + 999) / 1000; }
    /** The status frame's time code fields at frame. */
    PanelTimeCode fields(qint64 frame) const;

private:
    TimeCodeRun(bool midi, int rate, qint64 startUs, qint64 firstFrame, double speed);

    bool m_midi;
    int m_rate;   // MIDI rate code, or LTC frames a second
    int m_fps;
    qint64 m_startUs;
    qint64 m_first;
    double m_speed;
};
