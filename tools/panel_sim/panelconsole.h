#pragma once
// The panel simulator as a small program: line commands on standard input set
// the panel's fields, and a summary of the DMX frames is printed every second.

#include "sim/panel_simulator.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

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
    // A running time code: one status frame per time code frame, the time from m_clock.
    QTimer m_timeCode;
    QElapsedTimer m_clock;
    bool m_midi = true;
    int m_rate = 1;
    int m_statusMs = 0;
};
