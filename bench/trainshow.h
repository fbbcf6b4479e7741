#pragma once
// The fire train of the time code benchmark: one fire every 520 ms over 60 minutes, each on an
// address of its own among 16 modules and lit for 120 ms, so that every fire is the first command
// of its slot and its lateness is the slot's.

constexpr int train_Show_Ms = 3'600'000;
constexpr int train_First_Ms = 1000;
constexpr int train_Gap_Ms = 520;   // 13 slots: the fires meet the frames of every rate at changing points
constexpr int train_Fire_Ms = 120;
constexpr int train_Fires = (train_Show_Ms - train_First_Ms) / train_Gap_Ms;
constexpr int train_Modules = 16;

constexpr int train_Fire_Time(int i) { return train_First_Ms + i * train_Gap_Ms; }
constexpr int train_Module(int i) { return i % train_Modules; }
constexpr int train_Channel(int i) { return i / train_Modules % 16; }
