#pragma once
// How late the pyro fires of the benchmark hour show reached their modules: each fire's first
// reception (the radios repeat it) against its designed time from the show's start, beside its
// floor, the latency its slot's start and its place among the slot's commands allow, one command
// leaving a pass on the three passes after the slot's 40 ms step.

#include "hourshowpyro.h"
#include "sim/air.h"
#include "sim/firing_module.h"

#include <QtGlobal>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

/** A designed fire: its time, and its floor. */
struct Hour_Fire_Designed {
    int ms, floor_Ms;
};

/** The designed fires of the first played_Ms of the show, by module and channel; count, how many. */
inline std::map<std::pair<int, int>, std::vector<Hour_Fire_Designed>> hour_Designed_Fires(qint64 played_Ms, int &count)
{
    std::map<std::pair<int, int>, std::vector<Hour_Fire_Designed>> designed;
    count = 0;
    for (int cue = 1; cue < hour_Cue_Count && hour_Cue_Ms(cue) <= played_Ms; cue += 2) {
        const int ms = hour_Cue_Ms(cue);
        for (int place = 0; place < hour_Pyro_Addresses; ++place) {
            const int module = hour_Pyro_Module(cue, place);
            int queued_Before = 0;   // the slot queues its commands by module
            for (int other = 0; other < hour_Pyro_Addresses; ++other)
                queued_Before += hour_Pyro_Module(cue, other) < module;
            designed[{module, hour_Pyro_Channel(cue)}].push_back(
                {ms, ms / 40 * 40 - ms + 10 * (queued_Before + queued_Before / 3 + 1)});
            ++count;
        }
    }
    return designed;
}

/** A designed fire: its module, channel and designed time. */
struct Hour_Fire_Key {
    int module, channel, ms;
};

/** The latency of each designed fire of the first played_Ms after the board clock's start_Ms (the
 *  show's 0) that reached its module (its first reception, the radios repeat it), and the floor of
 *  that fire; each designed fire that never reached its module goes to missing. Gives how many
 *  were designed. */
inline int hour_Fire_Latency(Air &air, qint64 start_Ms, qint64 played_Ms, std::vector<double> &latency,
                             std::vector<double> &floors, std::vector<Hour_Fire_Key> &missing)
{
    int designed_Count = 0;
    const auto designed = hour_Designed_Fires(played_Ms, designed_Count);
    std::set<std::tuple<int, int, int>> reached;   // module, channel, designed ms
    for (int address = 0; address < hour_Modules; ++address) {
        for (const ModuleFire &fire : air.module(quint8(address))->fires()) {
            const auto found = designed.find({address, fire.channel});
            if (found == designed.end())
                continue;
            const std::vector<Hour_Fire_Designed> &fires = found->second;
            const qint64 show_Ms = fire.timeMs - start_Ms;
            const auto after = std::upper_bound(fires.begin(), fires.end(), show_Ms,
                                                [](qint64 ms, const Hour_Fire_Designed &d) { return ms < d.ms; });
            if (after == fires.begin())
                continue;
            if (reached.insert({address, fire.channel, std::prev(after)->ms}).second) {
                latency.push_back(double(show_Ms - std::prev(after)->ms));
                floors.push_back(std::prev(after)->floor_Ms);
            }
        }
    }
    for (const auto &[address, fires] : designed) {
        for (const Hour_Fire_Designed &fire : fires) {
            if (reached.count({address.first, address.second, fire.ms}) == 0)
                missing.push_back({address.first, address.second, fire.ms});
        }
    }
    std::sort(missing.begin(), missing.end(), [](const Hour_Fire_Key &a, const Hour_Fire_Key &b) {
        return std::tie(a.ms, a.module, a.channel) < std::tie(b.ms, b.module, b.channel);
    });
    return designed_Count;
}
