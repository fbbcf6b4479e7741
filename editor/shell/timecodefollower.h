#pragma once

#include <QObject>

class CueGui;
class QPushButton;

/** Follows received MIDI time code in the GUI thread: presses Play when time code runs,
 *  moves the music and the preview to the received time when the play line is more than
 *  150 ms away from it, and presses Pause once when the time code stops. */
class TimeCodeFollower : public QObject
{
    Q_OBJECT
public:
    TimeCodeFollower(CueGui *timeline, QPushButton *play_Button, QPushButton *pause_Button,
                     QObject *parent = nullptr);

    /** state 1: time code runs at ms; 0: it has stopped. */
    void follow(int state, int ms);
    /** A new input port: no time code has run on it yet. */
    void forget() { last_State = 0; }

private:
    CueGui *timeline;
    QPushButton *play_Button;
    QPushButton *pause_Button;
    int last_State = 0;
};
