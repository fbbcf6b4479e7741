#pragma once

#include <QByteArray>
#include <QObject>
#include <QVector>
#include <memory>

class QFile;
struct WaveRun;

/** A waveform worker: in its own thread it claims 60 s pieces of the music and reduces each,
 *  read a few hundred kilobytes at a time, to one peak point per 10 ms. */
class WaveThread : public QObject
{
    Q_OBJECT
public:
    explicit WaveThread(std::shared_ptr<WaveRun> run);
    /** In its thread, once the window let it go (remove_Worker). */
    ~WaveThread() override;

    /** The computation this worker belongs to. */
    const std::shared_ptr<WaveRun> run;

    /** Scaled peaks of the first channel of count 10 ms steps whose frames lie at data: y the peak,
     *  y2 its mirror. The samples are read where they lie, as 16-bit values (8-bit ones centred,
     *  float ones scaled, wider ones by their two most significant bytes). */
    static void compute_Peaks(const WaveRun &run, const uchar *data, int count, double *y, double *y2);

public slots:
    /** Works until no piece is left, then reports completion, also after a failure. */
    void child_Start();

signals:
    /** Points of one piece; the receiver owns the three vectors. */
    void set_Music_Data_Sig(int piece, QVector<double> *x_Data, QVector<double> *y_Data, QVector<double> *y2_Data);
    void delete_Thread_Sig(WaveThread *data);

private:
    /** The points of piece, bytes long, read from file: one per 10 ms of its whole seconds, x in
     *  show seconds. False when the file gave fewer bytes than the piece holds. */
    bool read_Piece(QFile &file, int piece, qint64 bytes, QVector<double> &x, QVector<double> &y,
                    QVector<double> &y2);

    QByteArray buffer;
};

Q_DECLARE_METATYPE(QVector<double> *)
