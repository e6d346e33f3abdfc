// Reading a fuzz input's leading settings: bytes and raw floats (so that
// NaN, infinities and absurd values are reached), and what they choose.
#ifndef KOVA_FUZZ_INPUT_H
#define KOVA_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "fit/fit.h"
#include "fit/fit_choice.h"
#include "fit/j_window.h"
#include "fit/peak_fit.h"

class FuzzInput {
public:
    FuzzInput(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}

    // False once a read went past the end; what was read then is 0.
    bool whole() const { return whole_; }
    const std::uint8_t *rest() const { return data_ + at_; }
    std::size_t restSize() const { return size_ - at_; }

    std::uint8_t byte()
    {
        std::uint8_t b = 0;
        take(&b, 1);
        return b;
    }
    float number()
    {
        float x = 0.0f;
        take(&x, sizeof x);
        return x;
    }
    std::vector<float> numbers(int count)
    {
        std::vector<float> v(static_cast<std::size_t>(count));
        for (float &x : v)
            x = number();
        return v;
    }
    // Every delay count a fit takes, 3 to 64, from one byte.
    int delayCount() { return minDelays + byte() % (maxDelays - minDelays + 1); }
    // The window --j-range gives: none, the default one, or a narrow one.
    std::optional<JWindow> jRange()
    {
        switch (byte() % 3) {
        case 1:
            return defaultJWindow;
        case 2:
            return JWindow{150.0f, 450.0f};
        default:
            return std::nullopt;
        }
    }
    // The window of the global J search: the run's default for the delays
    // (none for three), or the one jRange gives.
    std::optional<JWindow> window(std::size_t delays) { return searchWindow(delays, jRange()); }

private:
    void take(void *to, std::size_t n)
    {
        if (size_ - at_ < n) {
            whole_ = false;
            return;
        }
        std::memcpy(to, data_ + at_, n);
        at_ += n;
    }

    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool whole_ = true;
};

#endif
