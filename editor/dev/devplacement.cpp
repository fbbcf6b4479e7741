/*
 * Inserts new devices into an address-sorted vector after checking that the block stays within
 * channels 1 to 512 and fits a gap between placed devices. end_Of gives the first channel after a
 * device.
 */
#include "devplacement.h"

namespace {

int end_Of(const DmxDev_t *device)
{
    return device->address + device->devdata->channelnum;
}

} // namespace

PlaceResult place_Devices(QVector<DmxDev_t *> &devices, const Devdata_t &type, int start, int count)
{
    if (start < 1 || start > dmx_Channels)
        return PlaceResult::BadStart;
    if (count <= 0)
        return PlaceResult::Placed;
    const int channels = type.channelnum;
    const qint64 end = start + qint64(count) * channels;  // first channel after the block
    if (end - 1 > dmx_Channels)
        return PlaceResult::CrossLine;

    // Example: devices sit at 1 and 20 with four channels each. Start 5 with count 2 gives end 13,
    // and the gap after the first device takes the block at index 1, with addresses 5 and 9.
    int position = devices.size();
    int freeFrom = 0;
    for (int i = 0; i < devices.size(); ++i) {
        if (start >= freeFrom && devices.at(i)->address >= end) {
            position = i;
            break;
        }
        freeFrom = end_Of(devices.at(i));
    }
    if (position == devices.size() && start < freeFrom)
        return PlaceResult::Overlap;

    for (int j = 0; j < count; ++j) {
        auto *device = new DmxDev_t(type);
        device->address = start + j * channels;
        devices.insert(position + j, device);
    }
    return PlaceResult::Placed;
}

int next_Free_Address(const QVector<DmxDev_t *> &devices)
{
    return devices.isEmpty() ? 1 : end_Of(devices.last());
}
