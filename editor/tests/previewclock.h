#pragma once

#include "shell/showclock.h"

/** A monotonic clock that stands still until the test moves it. */
class ManualClock : public MonotonicClock
{
public:
    qint64 now_Ms() const override { return value; }
    qint64 value = 1000000;
};
