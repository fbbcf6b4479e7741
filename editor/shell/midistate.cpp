/*
 * Decodes MIDI time code into a MidiState: a full-frame message carries the whole time, while
 * quarter frames are kept piece by piece and decoded once piece 7 arrives. Both routes end in
 * set_Received, which stores the rate and the milliseconds, rearms the watch and calls
 * time_Received.
 */
#include "midistate.h"

#include "model/globals.h"

namespace {

void set_Received(MidiState &state, int rate, int hours, int minutes, int seconds, int frames)
{
    // Frames are timed with the rate chosen in the menu, not the received one, at four quarters
    // per frame; 1:00:02 with 0 frames gives 3602000.
    const double quarter_Ms = midi_Quarter_Ms_Table.at(state.midi_Rate);
    state.midi_Get_Rate = quint8(rate);
    state.midi_Get_Ms = int(frames * 4 * quarter_Ms + (hours * 3600 + minutes * 60 + seconds) * 1000);
    state.midi_Watch = 2;
    if (state.time_Received)
        state.time_Received();
}

bool is_Full_Frame(const std::vector<unsigned char> &m)
{
    return m.size() == 10 && m[0] == 0xF0 && m[1] == 0x7F && m[3] == 0x01 && m[4] == 0x01 && m[9] == 0xF7;
}

} // namespace

QString midi_Rate_Text(int rate)
{
    return rate == 2 ? QStringLiteral("29.97") : QString::number(midi_Fps_Table.at(rate));
}

void midi_In_Callback(double, std::vector<unsigned char> *message, void *user_Data)
{
    MidiState &state = *static_cast<MidiState *>(user_Data);
    const std::vector<unsigned char> &m = *message;
    if (is_Full_Frame(m)) {
        set_Received(state, m[5] >> 5, m[5] & 0x1F, m[6], m[7], m[8]);
        return;
    }
    if (m.size() != 2 || m[0] != 0xF1)
        return;
    const quint8 data = m[1];
    const int piece = data >> 4;
    if (piece > 7)
        return;
    // Pieces 0 to 6 may still be from an older frame; they are joined as they stand when piece 7
    // comes.
    state.mtc_Piece[piece] = data;
    if (piece != 7)
        return;
    auto joined = [&state](int low) {
        return ((state.mtc_Piece[low + 1] << 4) | (state.mtc_Piece[low] & 0x0F)) & 0xFF;
    };
    const quint8 last = state.mtc_Piece[7];
    set_Received(state, (last & 0x0F) >> 1, ((last & 1) << 4) | (state.mtc_Piece[6] & 0x0F), joined(4), joined(2),
                 joined(0));
}
