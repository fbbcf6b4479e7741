#pragma once

#include <QObject>
#include <QVector>
#include <memory>

struct WaveRun;

/** A waveform worker: in its own thread it claims 60 s pieces of the music and reduces each,
 *  where it lies in the run's mapping of the file, to one peak point per 10 ms. */
class WaveThread : public QObject
{
    Q_OBJECT
public:
    explicit WaveThread(std::shared_ptr<WaveRun> run);

    /** The computation this worker belongs to. */
    const std::shared_ptr<WaveRun> run;

    /** Peak points of the first channel of piece, whose bytes lie mapped at data, one per 10 ms of
     *  its whole seconds: x in show seconds, y the scaled peak, y2 its mirror. The samples are read
     *  where they lie, as 16-bit values (8-bit ones centred, float ones scaled, wider ones by their
     *  two most significant bytes). */
    static void compute_Piece(const WaveRun &run, const uchar *data, qint64 bytes, int piece, QVector<double> &x,
                              QVector<double> &y, QVector<double> &y2);

public slots:
    /** Works until no piece is left, then reports completion, also after a failure. */
    void child_Start();

signals:
    /** Points of one piece; the receiver owns the three vectors. */
    void set_Music_Data_Sig(QVector<double> *x_Data, QVector<double> *y_Data, QVector<double> *y2_Data);
    void delete_Thread_Sig(WaveThread *data);
};

Q_DECLARE_METATYPE(QVector<double> *)
