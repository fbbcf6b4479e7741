#pragma once
// The fire train of the time code benchmark: one fire every 520 ms over 60 minutes, each on an
// address of its own among 16 modules and lit for 120 ms, so that every fire is the first command
// of its slot and its lateness is the slot's; between two fires a DMX cue of one slot on one of 32
// sixteen-channel devices, which fill the 512 channels of the DMX frame.

constexpr int train_Show_Ms = 3'600'000;
constexpr int train_First_Ms = 1000;
constexpr int train_Gap_Ms = 520;   // 13 slots: the fires meet the frames of every rate at changing points
constexpr int train_Fire_Ms = 120;
constexpr int train_Fires = (train_Show_Ms - train_First_Ms) / train_Gap_Ms;
constexpr int train_Modules = 16;

constexpr int train_Fire_Time(int i) { return train_First_Ms + i * train_Gap_Ms; }
constexpr int train_Module(int i) { return i % train_Modules; }
constexpr int train_Channel(int i) { return i / train_Modules % 16; }

constexpr int train_Devices = 32;
constexpr int train_Device_Channels = 16;
constexpr int train_Dmx_Cue_Ms = 40;   // one slot
/** The DMX cue after fire i: device i % 32 from 240 ms after the fire. */
constexpr int train_Dmx_Cue_Time(int i) { return train_Fire_Time(i) + 240; }
constexpr int train_Dmx_Device(int i) { return i % train_Devices; }
/** DMX address of device d's channel k (0-based). */
constexpr int train_Dmx_Address(int d, int k) { return 1 + d * train_Device_Channels + k; }
/** The value device d's effect sets channel k to; never 0, the rest value. */
constexpr int train_Dmx_Value(int d, int k) { return 1 + (d * train_Device_Channels + k) % 255; }
