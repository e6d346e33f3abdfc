// The scales of the pictures: where data land in pixels, which values get
// a tick, and how a tick's number is written.
#ifndef KOVA_PLOT_SCALE_H
#define KOVA_PLOT_SCALE_H

#include <string>
#include <vector>

// A linear map from data to pixels.
struct Axis {
    double lo, hi;    // data range
    double from, to;  // pixel range
    double at(double v) const { return from + (v - lo) / (hi - lo) * (to - from); }
};

// Tick values from lo to hi: a step of 1, 2 or 5 times a power of ten
// giving 3 to 7 ticks. None for an empty or not finite range.
std::vector<double> tickValues(double lo, double hi);

// %.*g without the exponent's padding: "-5e7" rather than "-5e+07", so that
// tick labels of raw spectrum units stay short.
std::string compactNumber(double v, int digits);

// A value and its error as a paper writes them: the error to two
// significant digits, the value to the same decimal place ("374.5", "1.9";
// "370", "150"). An error that is not finite and above 0 gives no place to
// round to: then the value keeps `digits` decimals and the error is written
// as printf writes it ("nan", "0.000").
struct Rounded {
    std::string value;
    std::string error;
};
Rounded roundedToError(double value, double error, int digits);

#endif
