// The 33 columns of a standard 3D nmrDraw peak table, in the order such a
// table writes them. A classic table (no Z_A columns) has its intensities
// after them, one per delay; without a VARS line these are its columns.
#ifndef KOVA_CLASSIC_COLUMNS_H
#define KOVA_CLASSIC_COLUMNS_H

#include <string_view>

struct ClassicColumn {
    std::string_view name;
    bool integer;  // the column holds integers; the others numbers (ASS aside)
};

inline constexpr ClassicColumn classicColumns[] = {
    {"INDEX", true},   {"X_AXIS", false},  {"Y_AXIS", false}, {"Z_AXIS", false}, {"DX", false},
    {"DY", false},     {"DZ", false},      {"X_PPM", false},  {"Y_PPM", false},  {"Z_PPM", false},
    {"X_HZ", false},   {"Y_HZ", false},    {"Z_HZ", false},   {"XW", false},     {"YW", false},
    {"ZW", false},     {"XW_HZ", false},   {"YW_HZ", false},  {"ZW_HZ", false},  {"X1", true},
    {"X3", true},      {"Y1", true},       {"Y3", true},      {"Z1", true},      {"Z3", true},
    {"HEIGHT", false}, {"DHEIGHT", false}, {"VOL", false},    {"PCHI2", false},  {"TYPE", true},
    {"ASS", true},     {"CLUSTID", true},  {"MEMCNT", true},
};

constexpr int classicColumnCount = static_cast<int>(sizeof classicColumns / sizeof *classicColumns);

// The 0-based place of a column among them; -1 for another name.
constexpr int classicColumnOf(std::string_view name)
{
    for (int k = 0; k < classicColumnCount; ++k)
        if (classicColumns[k].name == name)
            return k;
    return -1;
}

// Whether a column of this name holds integers: the integer columns above
// and a 4D table's A1 and A3.
constexpr bool isIntegerColumn(std::string_view name)
{
    const int k = classicColumnOf(name);
    return k >= 0 ? classicColumns[k].integer : name == "A1" || name == "A3";
}

static_assert(classicColumnCount == 33, "the standard 3D table's columns");
static_assert(classicColumnOf("HEIGHT") == 25 && classicColumnOf("ASS") == 30,
              "HEIGHT and ASS in fields 26 and 31, where a classic table has them");

#endif
