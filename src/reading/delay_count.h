// How many delays a series may have: kova fits two parameters, so it needs
// three delays for one degree of freedom, and it takes at most 64.
#ifndef KOVA_DELAY_COUNT_H
#define KOVA_DELAY_COUNT_H

constexpr int minDelays = 3;
constexpr int maxDelays = 64;

#endif
