/*
 * Holds one undo command's cue pointers with their values after and before a change, as set_Data
 * stores them. It re-emits the pointers through one signal per operation: insert, remove, change
 * with the values to write, or move with the places to move to.
 */
#include "dogui.h"

#include <QDebug>

DoGui::~DoGui()
{
    qDebug() << "dogui delete";
}

// Replaces all three lists together; only the pointers are stored, not the records they point at.
void DoGui::set_Data(const QVector<Cuedata_t *> &cues, const QVector<Cuedata_t> &new_Data,
                     const QVector<Cuedata_t> &old_Data)
{
    this->cues = cues;
    this->new_Data = new_Data;
    this->old_Data = old_Data;
}

// Receivers get copies, so they may change what they are given.
void DoGui::send_Insert()
{
    QVector<Cuedata_t *> data = cues;
    emit insert_Cue_Sig(data);
}

void DoGui::send_Remove()
{
    QVector<Cuedata_t *> data = cues;
    emit remove_Cue_Sig(data);
}

void DoGui::send_Change(const QVector<Cuedata_t> &values)
{
    QVector<Cuedata_t *> data = cues;
    QVector<Cuedata_t> copy = values;
    emit change_Cue_Sig(data, copy);
}

void DoGui::send_Move(const QVector<CuePlace> &places)
{
    QVector<Cuedata_t *> data = cues;
    emit move_Cue_Sig(data, places);
}
