// The window of J that the global J search looks in.
#ifndef KOVA_J_WINDOW_H
#define KOVA_J_WINDOW_H

// J from lo to hi, Hz, 0 <= lo < hi.
struct JWindow {
    float lo;
    float hi;
};

// The window searched when none is given (from four delays on): it holds the
// one-bond carbon couplings of proteins (about 100 to 600 Hz) with room on
// either side, and no more, as every extra hertz is room for an alias.
constexpr JWindow defaultJWindow{50.0f, 700.0f};

#endif
