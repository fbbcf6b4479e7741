#pragma once
// The wireless analyser's capture thread: every millisecond it takes the packets that the radios of
// the chosen band received into the current half of the analyser buffers, and switches halves when
// the main loop asks for one.

#include <QThread>

/** The capture thread; it runs while wireless_analyzer_start is true. */
class mythread1 : public QThread
{
public:
    mythread1() = default;

    /** Clears wireless_analyzer_start and waits at most timeoutMs for the thread to end. */
    bool stop_capture(int timeoutMs);
    /** Waits at most timeoutMs for the thread to end: true when it has, what it wrote then the
     *  caller's. */
    bool wait_for_end(int timeoutMs);
    /** True when the thread has ended, what it wrote then the caller's. */
    bool ended();

protected:
    void run() override;
};

/** One pass of the capture loop, without its one-millisecond sleep. */
void wireless_analyzer_capture_pass();

/** Packets left out since the last call because their buffer half was full. */
int take_wireless_analyzer_drops();
