#pragma once

#include <QObject>
#include <QVector>
#include <memory>

class QThread;
struct WaveRun;

/** A waveform worker: in its own thread it claims 60 s pieces of the music, maps each
 *  from the file and reduces it to one peak point per 10 ms. */
class WaveThread : public QObject
{
    Q_OBJECT
public:
    explicit WaveThread(std::shared_ptr<WaveRun> run);

    /** The computation this worker belongs to. */
    const std::shared_ptr<WaveRun> run;
    /** The thread the worker lives in; created without a parent. */
    QThread *thread = nullptr;

    /** Peak points of samples (one 16-bit value per frame) for count 10 ms steps of piece:
     *  x in show seconds, y the scaled peak, y2 its mirror. */
    static void compute_Piece(const WaveRun &run, const QVector<qint16> &samples, int count, int piece,
                              QVector<double> &x, QVector<double> &y, QVector<double> &y2);
    /** The first channel of each frame of a mapped piece as a 16-bit value. */
    static QVector<qint16> first_Channel(const WaveRun &run, const uchar *data, qint64 bytes);

public slots:
    /** Works until no piece is left, then reports completion, also after a failure. */
    void child_Start();

signals:
    /** Points of one piece; the receiver owns the three vectors. */
    void set_Music_Data_Sig(QVector<double> *x_Data, QVector<double> *y_Data, QVector<double> *y2_Data);
    void delete_Thread_Sig(WaveThread *data);

private:
    void reduce_Piece(class QFile &file, int piece, qint64 bytes);
};

Q_DECLARE_METATYPE(QVector<double> *)
