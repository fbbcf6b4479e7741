#pragma once
// Placing devices of one type in the show's DMX universe (channels 1 to 512).

#include "model/records.h"

#include <QVector>

/** Highest DMX channel a device may occupy. */
constexpr int dmx_Channels = 512;

enum class PlaceResult {
    Placed,     ///< count devices placed (none for count 0)
    BadStart,   ///< start address outside 1 to 512
    CrossLine,  ///< the block's last channel would lie beyond 512
    Overlap     ///< the block shares a channel with a placed device
};

/** Places count devices of type back to back from start into devices, which stays sorted by
 *  address with no two devices sharing a channel; nothing changes unless the result is Placed. */
PlaceResult place_Devices(QVector<DmxDev_t *> &devices, const Devdata_t &type, int start, int count);

/** The first channel after the last placed device (1 for an empty show). */
int next_Free_Address(const QVector<DmxDev_t *> &devices);
