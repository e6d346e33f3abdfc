// The fits of a table as one value: a record per assignment in the order
// the table first named it, the intensities of all records in one array,
// and the report's order as record numbers.
#ifndef KOVA_FIT_TABLE_H
#define KOVA_FIT_TABLE_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "reading/assignment.h"

// One fit: the first values are the report's, the rest say where the fit
// came from, for the TSV report and the plots. Its intensities are kept by
// the FitTable, beside the record.
struct FitRecord {
    FitRecord() : line(0), isLabel(false), refit(0) {}

    float rms = 0.0f;
    float snr = 0.0f;  // peak height / NOISE
    float A = 0.0f;
    float J = 0.0f;
    float height = 0.0f;
    // How well the fit matches the noise (see fit_quality.h); NaN until the
    // table's kind of intensities is known, and without -noise.
    float chi2 = NAN;

    int index = 0;  // the line's field 1
    // The assignment: a number, or the id of a label the table keeps once.
    std::uint32_t key = 0;
    // The table line of the fit, and two flags in its spare bits, so that a
    // record takes 40 bytes.
    std::int64_t line : 62;
    bool isLabel : 1;
    unsigned refit : 1;  // 1 if a normalised fit was kept
};
static_assert(sizeof(FitRecord) <= 40, "a record of a large table");

// The precision of a fit's A and J, by Monte Carlo (see peak_mc.h).
struct Precision {
    // Half the spread of the central 68 % of the trials: for normally
    // distributed trials, their standard deviation.
    float errA = NAN;
    float errJ = NAN;  // Hz
    // The share of trials whose J lies outside the basin of the peak's J:
    // fits that went to another minimum the data do not exclude.
    float alias = NAN;
};

// Values in blocks of a fixed size: growing never copies what is stored, so
// a large table needs no room for two copies of itself.
template <class T> class BlockArray {
public:
    explicit BlockArray(std::size_t width) : width_(width) {}
    std::size_t size() const { return size_; }
    T *at(std::size_t i) { return blocks_[i / perBlock].get() + (i % perBlock) * width_; }
    const T *at(std::size_t i) const
    {
        return blocks_[i / perBlock].get() + (i % perBlock) * width_;
    }
    T *append()
    {
        if (size_ % perBlock == 0)
            blocks_.push_back(std::make_unique<T[]>(perBlock * width_));
        return at(size_++);
    }

private:
    static constexpr std::size_t perBlock = 4096;
    std::size_t width_;
    std::size_t size_ = 0;
    std::vector<std::unique_ptr<T[]>> blocks_;
};

class FitTable {
public:
    // `points` intensities per record.
    explicit FitTable(int points = 0);

    // Stores the fit `r` of assignment `a` with its `points` intensities;
    // a fit of an assignment already stored replaces that record in its
    // place. Returns the line of the replaced fit, or 0.
    //
    // An intensity of NaN is a point the peak lacks (a series of peak lists
    // where the peak is missing from a spectrum). `noise`, if given, holds
    // each point's own noise (NaN where it has none: the kind of
    // intensities then tells it); the table keeps it once keepPointNoise
    // has been called, before the first put.
    long put(const Assignment &a, const FitRecord &r, const float *intensities,
             const float *noise = nullptr);
    void keepPointNoise();

    // Sorts the records to report (every label and every number from 1 up:
    // record 0 is fitted but never reported) into the report's order.
    void sortForReport();

    int points() const { return points_; }
    std::size_t size() const { return records_.size(); }
    const FitRecord &record(std::size_t i) const { return *records_.at(i); }
    FitRecord &record(std::size_t i) { return *records_.at(i); }
    const float *intensities(std::size_t i) const { return intensities_.at(i); }
    // Record i's points' own noise, or nullptr where the table keeps none.
    const float *pointNoise(std::size_t i) const { return keepsNoise_ ? noise_.at(i) : nullptr; }
    Assignment assignment(std::size_t i) const;

    // The records in the report's order, as sortForReport left it: the
    // k-th reported peak is record reportOrder()[k].
    const std::vector<std::uint32_t> &reportOrder() const { return order_; }
    std::size_t reported() const { return order_.size(); }
    const FitRecord &reportedRecord(std::size_t k) const { return record(order_[k]); }
    const float *reportedIntensities(std::size_t k) const { return intensities(order_[k]); }
    Assignment reportedAssignment(std::size_t k) const { return assignment(order_[k]); }

private:
    static constexpr std::uint32_t empty = UINT32_MAX;
    std::uint32_t slotOf(const Assignment &a) const;
    bool holds(std::uint32_t record, const Assignment &a) const;
    std::size_t hashOf(const Assignment &a) const;
    std::size_t hashOf(const FitRecord &r) const;
    void grow();
    bool before(std::uint32_t a, std::uint32_t b) const;

    int points_;
    BlockArray<FitRecord> records_{1};
    BlockArray<float> intensities_;
    bool keepsNoise_ = false;
    BlockArray<float> noise_;
    // The labels, each once, end to end; label id i is the text from
    // labelStart_[i] to labelStart_[i + 1].
    std::string labels_;
    std::vector<std::uint32_t> labelStart_{0};
    // An open-addressing index from assignment to record, at most half full.
    std::vector<std::uint32_t> slots_;
    std::vector<std::uint32_t> order_;
};

#endif
