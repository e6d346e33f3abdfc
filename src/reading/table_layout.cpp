// Reading the header lines of a peak table into its layout.
#include "reading/table_layout.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "reading/classic_columns.h"
#include "text/text.h"

namespace {

// Z_A<k> with k a decimal number. Past the number of columns any k stands
// for a gap, so it is held at a bound there rather than overflow.
bool seriesIndex(std::string_view name, long long *k)
{
    // Needs at least one character after "Z_A", and every one must be a digit, so "Z_AXIS" fails
    // at 'X'. The clamp keeps "Z_A99999999999" at 1000000000 instead of overflowing.
    constexpr std::string_view prefix = "Z_A";
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix)
        return false;
    long long v = 0;
    for (const char c : name.substr(prefix.size())) {
        if (!isDecimalDigit(c))
            return false;
        v = std::min(v * 10 + (c - '0'), 1000000000LL);
    }
    *k = v;
    return true;
}

// One Z_A column: its number k, its 0-based field, and its name for messages.
struct SeriesColumn {
    long long k;
    int field;
    std::string_view name;
};

// Z_A0 .. Z_A<n-1>, each once, into their fields in that order.
bool orderSeries(std::vector<SeriesColumn> series, std::vector<int> *fields, std::string *error)
{
    // After sorting by k, entry i must have k == i. In 0,0 the second entry has k 0 < 1, a
    // duplicate Z_A0; in 0,2 it has 2 > 1, a gap before Z_A2. Fields are pushed in k order.
    std::sort(series.begin(), series.end(),
              [](const SeriesColumn &a, const SeriesColumn &b) { return a.k < b.k; });
    for (size_t i = 0; i < series.size(); ++i) {
        const long long want = static_cast<long long>(i);
        if (series[i].k < want) {
            *error = "its VARS line names Z_A" + std::to_string(series[i].k) + " twice";
            return false;
        }
        if (series[i].k > want) {
            *error = "its VARS line has " + std::string(series[i].name) + " but no Z_A" +
                     std::to_string(want);
            return false;
        }
        fields->push_back(series[i].field);
    }
    return true;
}

// Sets *field to the position of a column that may stand once.
bool placeOnce(const char *column, int position, int *field, std::string *error)
{
    // A second occurrence of the column is an error; the first sets *field.
    if (*field >= 0) {
        *error = std::string("its VARS line has two ") + column + " columns";
        return false;
    }
    *field = position;
    return true;
}

bool requireColumn(const char *column, int field, std::string *error)
{
    if (field < 0)
        *error = std::string("its VARS line has no ") + column + " column";
    return field >= 0;
}

// Whole names only: seriesTab's Z_A0 is not Z_AXIS.
int dimensionOf(const bool hasAxis[4])
{
    // A_AXIS gives 4 whatever else is present, and a missing Y_AXIS gives 1 even with Z_AXIS. For
    // example, X_AXIS and Z_AXIS alone give 1.
    if (hasAxis[3])
        return 4;
    if (!hasAxis[1])
        return 1;
    return hasAxis[2] ? 3 : 2;
}

// Builds into the scratch `vars` and copies into *layout only after every check passes, so a
// refused VARS line leaves *layout as it was. Each field is the word's index minus one, because
// words[0] is "VARS".
bool readVars(const std::vector<std::string_view> &words, TableLayout *layout, std::string *error)
{
    if (layout->sawVars) {
        *error = "it has a second VARS line";
        return false;
    }
    const char *const axes[4] = {"X_AXIS", "Y_AXIS", "Z_AXIS", "A_AXIS"};
    bool hasAxis[4] = {false, false, false, false};
    TableLayout vars;
    std::vector<SeriesColumn> series;
    for (size_t w = 1; w < words.size(); ++w) {
        const std::string_view name = words[w];
        const int field = static_cast<int>(w - 1);
        long long k = 0;
        bool ok = true;
        if (name == "INDEX")
            ok = placeOnce("INDEX", field, &vars.indexField, error);
        else if (name == "HEIGHT")
            ok = placeOnce("HEIGHT", field, &vars.heightField, error);
        else if (name == "ASS")
            ok = placeOnce("ASS", field, &vars.assignmentField, error);
        else if (seriesIndex(name, &k))
            series.push_back({k, field, name});
        for (int a = 0; a < 4; ++a)
            hasAxis[a] = hasAxis[a] || name == axes[a];
        // Checked after the axis flags are updated. The message was already set by placeOnce.
        if (!ok)
            return false;
    }
    if (!orderSeries(std::move(series), &vars.intensityFields, error))
        return false;
    // A table of another dimension without intensity columns is refused for
    // its dimension, whatever else its VARS line lacks.
    const bool refused = vars.intensityFields.empty() && dimensionOf(hasAxis) != 3;
    if (!refused && (!requireColumn("HEIGHT", vars.heightField, error) ||
                     !requireColumn("ASS", vars.assignmentField, error)))
        return false;
    layout->sawVars = true;
    // The names leave out the VARS keyword itself, so their positions match the field numbers.
    layout->names.assign(words.begin() + 1, words.end());
    layout->indexField = vars.indexField;
    layout->heightField = vars.heightField;
    layout->assignmentField = vars.assignmentField;
    layout->intensityFields = std::move(vars.intensityFields);
    layout->dimension = dimensionOf(hasAxis);
    return true;
}

// A number as strtof reads it that takes the whole word; the word lies in a
// zero-terminated line and ends at white space or the line's end.
bool readNullValue(const std::vector<std::string_view> &words, TableLayout *layout,
                   std::string *error)
{
    char *end = nullptr;
    if (words.size() == 2) {
        const float v = std::strtof(words[1].data(), &end);
        // strtof must stop exactly at the word's end, so "1.0x" is refused. Only a line of exactly
        // two words is accepted.
        if (end == words[1].data() + words[1].size()) {
            layout->nullValue = v;
            return true;
        }
    }
    *error = "its NULLVALUE line does not give one number";
    return false;
}

bool readNullString(const std::vector<std::string_view> &words, TableLayout *layout,
                    std::string *error)
{
    // Exactly one word must follow the keyword; it is kept as written.
    if (words.size() != 2) {
        *error = "its NULLSTRING line does not give one word";
        return false;
    }
    layout->nullString = std::string(words[1]);
    return true;
}

}  // namespace

bool readHeaderLine(const std::string &line, TableLayout *layout, std::string *error)
{
    // Header keywords stand at the start of the line; a peak line starts
    // with its index or a blank.
    if (line.empty() || isWhite(line[0]))
        return true;
    const std::vector<std::string_view> words = splitWords(line);
    if (words[0] == "VARS")
        return readVars(words, layout, error);
    if (words[0] == "NULLVALUE")
        return readNullValue(words, layout, error);
    if (words[0] == "NULLSTRING")
        return readNullString(words, layout, error);
    // Any other keyword line is accepted without changing the layout.
    return true;
}

namespace {

// With VARS, the standard columns are the names minus the named intensity columns; without VARS
// they are classicColumnCount. The `delays` intensities follow directly. In a reduced table,
// namedIntensityFields is empty, so the intensities start after the last VARS name. minFields
// counts the standard columns plus the delays.
PeakColumns classicColumnsOf(const TableLayout &layout, int delays)
{
    PeakColumns c;
    const int named = static_cast<int>(namedIntensityFields(layout).size());
    const int columns =
        layout.sawVars ? static_cast<int>(layout.names.size()) - named : classicColumnCount;
    c.index = layout.sawVars ? layout.indexField : classicColumnOf("INDEX");
    c.height = layout.sawVars ? layout.heightField : classicColumnOf("HEIGHT");
    c.assignment = layout.sawVars ? layout.assignmentField : classicColumnOf("ASS");
    for (int k = 0; k < delays; ++k)
        c.intensities.push_back(columns + k);
    c.minFields = columns + delays;
    return c;
}

}  // namespace

PeakColumns classicPeakColumns(int delays)
{
    // A default layout has sawVars false, so every position comes from classicColumnOf.
    return classicColumnsOf(TableLayout(), delays);
}

std::vector<int> namedIntensityFields(const TableLayout &layout)
{
    // The Z_A fields when there are any; otherwise every name position from classicColumnCount on.
    if (!layout.intensityFields.empty())
        return layout.intensityFields;
    std::vector<int> fields;
    for (int k = classicColumnCount; k < static_cast<int>(layout.names.size()); ++k)
        fields.push_back(k);
    return fields;
}

std::optional<PeakColumns> peakColumnsOf(const TableLayout &layout, int delays)
{
    if (!refusalOf(layout).empty())
        return std::nullopt;
    // Reached only by 3D tables and tables without VARS, because refusalOf turns away 1D tables
    // and 2D or 4D tables without Z_A columns.
    if (layout.intensityFields.empty())
        return classicColumnsOf(layout, delays);
    PeakColumns c;
    c.index = layout.indexField;
    c.height = layout.heightField;
    c.assignment = layout.assignmentField;
    c.intensities = layout.intensityFields;
    // With Z_A columns, a peak line must carry a field for every VARS name.
    c.minFields = static_cast<int>(layout.names.size());
    return c;
}

std::string refusalOf(const TableLayout &layout)
{
    // Without a VARS line nothing is refused; the table is read as classic 3D. Since dimensionOf
    // returns 1 to 4, dimension 3 always falls to the default and is read.
    if (!layout.sawVars)
        return "";
    switch (layout.dimension) {
    case 1:
        return "a 1D peak table (its VARS line has no Y_AXIS)";
    case 2:
        if (layout.intensityFields.empty())
            return "a 2D peak table (its VARS line has no Z_AXIS)";
        return "";
    case 4:
        if (layout.intensityFields.empty())
            return "a 4D peak table (its VARS line has an A_AXIS)";
        return "";
    default:
        return "";
    }
}
