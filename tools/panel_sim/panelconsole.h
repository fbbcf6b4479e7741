#pragma once
// The panel simulator as a small program: line commands on standard input set
// the panel's fields, and a summary of the DMX frames is printed every second.

#include "sim/panel_simulator.h"
#include "sim/timecode_run.h"

#include <QObject>
#include <QTimer>
#include <QVector>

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
    /** A piece of a running time code: from code time fromMs (-1: on from the frame after the last
     *  sent) at speed for boardMs; at speed 0 the code is lost and the status frames carry none. */
    struct Piece
    {
        qint64 fromMs;
        double speed;
        qint64 boardMs;
    };

    void readStdin();
    void report();
    void startRunningTimeCode(bool midi, int rate, qint64 startUs, const QVector<Piece> &pieces, bool tell);
    void stopRunningTimeCode();
    void enterPiece(int index, qint64 startUs);
    void sendRunningTimeCode();
    /** Sends the status frame, and tells it when a plan asks for it. */
    void sendTold(qint64 codeUs);

    PanelSimulator &m_sim;
    QSocketNotifier *m_input = nullptr;
    QTimer m_report;
    QTimer m_version;
    int m_reported = 0;
    // A running time code: one status frame per frame, sent when the frame is due; while it is
    // lost, one without time code every 40 ms.
    QTimer m_timeCode;
    std::optional<TimeCodeRun> m_code;   // the code's kind and rate, frames from 0 at speed 1
    QVector<Piece> m_pieces;
    int m_piece = -1;
    qint64 m_pieceEndUs = 0;
    std::optional<TimeCodeRun> m_run;    // the current piece's frames, none while the code is lost
    qint64 m_nextFrame = 0;
    qint64 m_lostFrameUs = 0;
    bool m_tell = false;                 // each frame sent is told on standard output
    int m_statusMs = 0;
};
