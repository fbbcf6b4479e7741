#pragma once
// When the cues of the 60-minute benchmark show fall, and what its pyro cues fire: every other cue
// a device cue, every other a pyro cue firing one channel on four modules at its time.

constexpr int hour_Show_Ms = 3'600'000;
constexpr int hour_Cue_Count = 5000;
constexpr int hour_Pyro_Addresses = 4;
constexpr int hour_Modules = 64;   // the modules its pyro cues fire on

/** The time of cue i in ms; the odd cues are the pyro cues. */
constexpr int hour_Cue_Ms(int i)
{
    return int(static_cast<long long>(i) * hour_Show_Ms / hour_Cue_Count);
}

/** The module of the place-th address of pyro cue i, and the channel all its addresses fire. */
constexpr int hour_Pyro_Module(int i, int place)
{
    return (i + place * 16) % 64;
}
constexpr int hour_Pyro_Channel(int i)
{
    return i % 16;
}
