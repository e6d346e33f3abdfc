/*
 * Keeps a table's fits keyed by assignment. put probes an open-addressing index of record numbers
 * and either overwrites the record found or appends a new record, its intensities and, when kept,
 * its noise. A label's text is stored once in labels_, with its id as the record's key; a number
 * is its own key. sortForReport then fills order_ from before.
 */
#include "fit/fit_table.h"

#include <algorithm>
#include <functional>
#include <new>
#include <string_view>

namespace {

// Numbers in a table come in runs: mixed, they spread over the index.
std::size_t mixed(std::uint64_t x)
{
    // The shift, multiply and shift spread neighbouring numbers such as 41, 42 and 43 across the
    // low bits that choose a slot.
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return static_cast<std::size_t>(x);
}

std::size_t labelHash(std::string_view text)
{
    return mixed(std::hash<std::string_view>()(text) ^ 0x9e3779b97f4a7c15ULL);
}

}  // namespace

FitTable::FitTable(int points)
    : points_(points), intensities_(static_cast<std::size_t>(points)),
      noise_(static_cast<std::size_t>(points))
{
}

void FitTable::keepPointNoise()
{
    keepsNoise_ = true;
}

namespace {

// The points' own noise as given, or none (NaN) for each.
void copyNoise(const float *noise, int points, float *to)
{
    for (int k = 0; k < points; ++k)
        to[k] = noise != nullptr ? noise[k] : NAN;
}

}  // namespace

Assignment FitTable::assignment(std::size_t i) const
{
    const FitRecord &r = record(i);
    if (!r.isLabel)
        return Assignment{false, static_cast<int>(r.key), ""};
    // Label id i runs from labelStart_[i] to labelStart_[i + 1], so labelStart_ holds one entry
    // more than there are labels.
    const std::uint32_t from = labelStart_[r.key];
    return Assignment{true, 0, labels_.substr(from, labelStart_[r.key + 1] - from)};
}

std::size_t FitTable::hashOf(const Assignment &a) const
{
    return a.isLabel ? labelHash(a.label) : mixed(static_cast<std::uint32_t>(a.number));
}

std::size_t FitTable::hashOf(const FitRecord &r) const
{
    if (!r.isLabel)
        return mixed(r.key);
    const std::uint32_t from = labelStart_[r.key];
    return labelHash(std::string_view(labels_).substr(from, labelStart_[r.key + 1] - from));
}

bool FitTable::holds(std::uint32_t i, const Assignment &a) const
{
    const FitRecord &r = record(i);
    if (r.isLabel != a.isLabel)
        return false;
    if (!a.isLabel)
        return static_cast<int>(r.key) == a.number;
    const std::uint32_t from = labelStart_[r.key];
    return std::string_view(labels_).substr(from, labelStart_[r.key + 1] - from) == a.label;
}

// The slot holding `a`'s record, or the empty slot where it belongs.
std::uint32_t FitTable::slotOf(const Assignment &a) const
{
    // The slot count is a power of two (16, then doubled by each grow), so the mask wraps the
    // probe. The probe ends because put keeps the index at most half full.
    const std::size_t mask = slots_.size() - 1;
    std::size_t s = hashOf(a) & mask;
    while (slots_[s] != empty && !holds(slots_[s], a))
        s = (s + 1) & mask;
    return static_cast<std::uint32_t>(s);
}

void FitTable::grow()
{
    // The new slots are swapped in, leaving the previous ones in old. Every record is placed again
    // by its own hash, since its slot depends on the mask.
    std::vector<std::uint32_t> old(std::max<std::size_t>(16, slots_.size() * 2), empty);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const std::uint32_t i : old) {
        if (i == empty)
            continue;
        std::size_t s = hashOf(record(i)) & mask;
        while (slots_[s] != empty)
            s = (s + 1) & mask;
        slots_[s] = i;
    }
}

long FitTable::put(const Assignment &a, const FitRecord &r, const float *intensities,
                   const float *noise)
{
    // The first put makes 16 slots. With 8 records, (8 + 1) * 2 = 18 > 16 doubles them to 32. This
    // test runs even when the put only replaces a record.
    if ((size() + 1) * 2 > slots_.size())
        grow();
    const std::uint32_t s = slotOf(a);
    FitRecord stored = r;
    stored.isLabel = a.isLabel;
    long replaced = 0;
    // A repeated assignment keeps its record number and key, so its label text and its place in
    // the table stay. The fit, line, intensities and noise are overwritten.
    if (slots_[s] != empty) {
        FitRecord &old = record(slots_[s]);
        replaced = old.line;
        stored.key = old.key;
        old = stored;
        std::copy(intensities, intensities + points_, intensities_.at(slots_[s]));
        if (keepsNoise_)
            copyNoise(noise, points_, noise_.at(slots_[s]));
        return replaced;
    }
    // Record numbers and label offsets are 32 bits: a table beyond them
    // (hundreds of GB of fits) is out of memory rather than misnumbered.
    if (size() >= empty - 1 || labels_.size() + a.label.size() >= empty)
        throw std::bad_alloc();
    if (a.isLabel) {
        // A new label gets the current count of labels as its id. The first label "a1" gets id 0
        // and makes labelStart_ {0, 2}.
        stored.key = static_cast<std::uint32_t>(labelStart_.size() - 1);
        labels_ += a.label;
        labelStart_.push_back(static_cast<std::uint32_t>(labels_.size()));
    } else {
        stored.key = static_cast<std::uint32_t>(a.number);
    }
    slots_[s] = static_cast<std::uint32_t>(size());
    *records_.append() = stored;
    std::copy(intensities, intensities + points_, intensities_.append());
    if (keepsNoise_)
        copyNoise(noise, points_, noise_.append());
    return replaced;
}

// As reportsBefore; two numbers of zero or more without their texts.
bool FitTable::before(std::uint32_t a, std::uint32_t b) const
{
    const FitRecord &ra = record(a);
    const FitRecord &rb = record(b);
    // Numbers up to INT32_MAX compare directly. Labels, and keys that assignment's int cast would
    // turn negative, go through reportsBefore.
    if (!ra.isLabel && !rb.isLabel && ra.key <= INT32_MAX && rb.key <= INT32_MAX)
        return ra.key < rb.key;
    return reportsBefore(assignment(a), assignment(b));
}

void FitTable::sortForReport()
{
    order_.clear();
    std::size_t count = 0;
    // Counting first lets the reserve be exact; record 0 is left out.
    for (std::size_t i = 0; i < size(); ++i)
        count += record(i).isLabel || record(i).key != 0;
    order_.reserve(count);
    for (std::size_t i = 0; i < size(); ++i)
        if (record(i).isLabel || record(i).key != 0)
            order_.push_back(static_cast<std::uint32_t>(i));
    const auto reportOrder = [this](std::uint32_t a, std::uint32_t b) { return before(a, b); };
    // Tables often list their peaks in the report's order already.
    if (!std::is_sorted(order_.begin(), order_.end(), reportOrder))
        std::sort(order_.begin(), order_.end(), reportOrder);
}
