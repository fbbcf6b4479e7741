#pragma once
// The panel simulator as a small program: line commands on standard input set
// the panel's fields, and a summary of the DMX frames is printed every second.

#include "sim/panel_simulator.h"
#include "sim/timecode_run.h"

#include <QObject>
#include <QTimer>

#include <optional>

class QSocketNotifier;

/** Drives a PanelSimulator from standard input and reports on standard output. */
class PanelConsole : public QObject
{
    Q_OBJECT
public:
    explicit PanelConsole(PanelSimulator &sim, QObject *parent = nullptr);

    /** Applies one command line; false with a message for an unknown command. */
    bool command(const QString &line);

private:
    void readStdin();
    void report();
    void startRunningTimeCode(bool midi, int rate);
    void stopRunningTimeCode();
    void sendRunningTimeCode();

    PanelSimulator &m_sim;
    QSocketNotifier *m_input = nullptr;
    QTimer m_report;
    QTimer m_version;
    int m_reported = 0;
    // A running time code: one status frame per frame, sent when the frame is due.
    QTimer m_timeCode;
    std::optional<TimeCodeRun> m_run;
    qint64 m_nextFrame = 0;
    int m_statusMs = 0;
};
