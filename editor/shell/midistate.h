#pragma once

#include <QString>
#include <array>
#include <atomic>
#include <functional>
#include <vector>

/** MIDI time code state shared by the GUI thread, the time-code thread and the MIDI input
 *  thread; each field is read and written whole, and a reader may see the last value. */
struct MidiState {
    std::atomic<quint8> midi_Rate{1};      ///< rate code chosen in the "Smpte" menu
    std::atomic<quint8> midi_Get_Rate{1};  ///< rate code of the last received time
    std::atomic<int> midi_Get_Ms{0};       ///< last received time
    /** 2 on every received time, one less on every watch tick; at 0 and below nothing is received. */
    std::atomic<int> midi_Watch{0};
    std::array<std::atomic<quint8>, 8> mtc_Piece{};
    std::atomic<bool> midi_Write_On{false};
    std::atomic<bool> midi_Read_On{false};
    /** Called in the input thread after each received time, so that a resting watch wakes; set
     *  before a port opens and cleared after it closed. */
    std::function<void()> time_Received;
};

/** The "Smpte:" text of a rate code: "29.97" for drop-frame, else its frames per second. */
QString midi_Rate_Text(int rate);

/** RtMidi's input callback: decodes full-frame messages and quarter frames into the state
 *  behind user_Data (a MidiState); anything else is ignored. */
void midi_In_Callback(double delta_Time, std::vector<unsigned char> *message, void *user_Data);
