/*
 * Turns each received time-code state into presses of the play and pause buttons, keeping the last
 * state so that a change presses a button once, and moves the timeline when running code strays.
 */
#include "timecodefollower.h"

#include "gui/cuegui.h"

#include <QPushButton>
#include <cstdlib>

namespace {
constexpr int max_Distance_Ms = 150;
}

TimeCodeFollower::TimeCodeFollower(CueGui *timeline, QPushButton *play_Button, QPushButton *pause_Button,
                                   QObject *parent)
    : QObject(parent), timeline(timeline), play_Button(play_Button), pause_Button(pause_Button)
{
}

void TimeCodeFollower::follow(int state, int ms)
{
    const int play_Line = timeline->play_Ms();
    if (state != last_State) {
        if (state == 1) {
            emit play_Button->clicked(false);
        } else {
            emit pause_Button->clicked(false);
            last_State = 0;
            return;
        }
    }
    if (state != 1) {
        last_State = 0;
        return;
    }
    if (play_Button->isEnabled())
        emit play_Button->clicked(false);
    // With the play line at 1000 ms and code at 1200, the 200 ms gap exceeds 150 and the timeline
    // jumps to 1200.
    if (std::abs(play_Line - ms) > max_Distance_Ms)
        emit timeline->doubleClick_Sig(ms);
    last_State = 1;
}
