#pragma once
// Whether the open show differs from what was last opened or saved. Writing the show out as
// the project file costs as much as saving; a digest of the values costs a small part of it.

#include "records.h"

#include <QByteArray>
#include <QVector>

/** A digest of what the project file holds of the show: the path globals, download time, music
 *  offset and gain, the placed devices with their types and the cues (in list order), but not
 *  the cues' x, which follows the timeline's zoom. A device cue counts by its devices' addresses:
 *  their types are those of the placed devices. Built from the values, without writing text. */
QByteArray show_Digest(const QVector<Cuedata_t *> &cues, const QVector<DmxDev_t *> &devices);
