// The span in which the planner may place delays.
#ifndef KOVA_DELAY_RANGE_H
#define KOVA_DELAY_RANGE_H

// Delays from min to max, seconds, 0 < min < max.
struct DelayRange {
    float min;
    float max;
};

// The range --design suggests delays in when none is given.
constexpr DelayRange defaultDelayRange{0.0015f, 0.012f};

#endif
