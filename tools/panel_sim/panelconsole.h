#pragma once
// The panel simulator as a small program: line commands on standard input set
// the panel's fields, and a summary of the DMX frames is printed every second.

#include "panel_simulator.h"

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

    PanelSimulator &m_sim;
    QSocketNotifier *m_input = nullptr;
    QTimer m_report;
    QTimer m_version;
    int m_reported = 0;
};
