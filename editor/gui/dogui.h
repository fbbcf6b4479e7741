#pragma once

#include "model/records.h"

#include <QObject>
#include <QVector>

/** Where a moved cue stands: all that a move changes of it. */
struct CuePlace {
    int timecode = 0;
    double x = 0;
    double y = 0;
};

/** Carrier of one undo command's cues: its signals reach the timeline's insert, remove
 *  and change operations. Refers to the cue records; its command decides
 *  who owns them. */
class DoGui : public QObject
{
    Q_OBJECT
public:
    DoGui() = default;
    ~DoGui() override;

    /** Stores the cues with the values after and before a change. */
    void set_Data(const QVector<Cuedata_t *> &cues, const QVector<Cuedata_t> &new_Data,
                  const QVector<Cuedata_t> &old_Data);
    void send_Insert();
    void send_Remove();
    /** Sends the cues with the given values to write into them. */
    void send_Change(const QVector<Cuedata_t> &values);
    /** Sends the cues with the places to move them to. */
    void send_Move(const QVector<CuePlace> &places);

    QVector<Cuedata_t *> cues;
    QVector<Cuedata_t> new_Data;
    QVector<Cuedata_t> old_Data;
    /** Of a move: the cues' places after and before it. */
    QVector<CuePlace> new_Places;
    QVector<CuePlace> old_Places;

signals:
    void insert_Cue_Sig(QVector<Cuedata_t *> &data);
    void change_Cue_Sig(QVector<Cuedata_t *> &newdata, QVector<Cuedata_t> &olddata);
    void move_Cue_Sig(QVector<Cuedata_t *> &cues, const QVector<CuePlace> &places);
    void remove_Cue_Sig(QVector<Cuedata_t *> &data);
};
