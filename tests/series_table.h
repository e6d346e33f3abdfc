// Peak tables written by column names, as seriesTab writes them, and the
// report lines the program must print for their peaks.
#ifndef KOVA_TESTS_SERIES_TABLE_H
#define KOVA_TESTS_SERIES_TABLE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fit/classic_fit.h"
#include "fit/peak_fit.h"
#include "fixtures.h"

inline std::vector<std::string> namesOf(const std::string &text)
{
    std::vector<std::string> names;
    std::istringstream in(text);
    for (std::string name; in >> name;)
        names.push_back(name);
    return names;
}

// The standard columns of nmrDraw's 2D, 3D and 4D tables.
inline const std::vector<std::string> columns2d =
    namesOf("INDEX X_AXIS Y_AXIS DX DY X_PPM Y_PPM X_HZ Y_HZ XW YW XW_HZ YW_HZ X1 X3 Y1 Y3 "
            "HEIGHT DHEIGHT VOL PCHI2 TYPE ASS CLUSTID MEMCNT");
inline const std::vector<std::string> columns3d =
    namesOf("INDEX X_AXIS Y_AXIS Z_AXIS DX DY DZ X_PPM Y_PPM Z_PPM X_HZ Y_HZ Z_HZ XW YW ZW XW_HZ "
            "YW_HZ ZW_HZ X1 X3 Y1 Y3 Z1 Z3 HEIGHT DHEIGHT VOL PCHI2 TYPE ASS CLUSTID MEMCNT");
inline const std::vector<std::string> columns4d =
    namesOf("INDEX X_AXIS Y_AXIS Z_AXIS A_AXIS DX DY DZ DA X_PPM Y_PPM Z_PPM A_PPM X_HZ Y_HZ "
            "Z_HZ A_HZ XW YW ZW AW XW_HZ YW_HZ ZW_HZ AW_HZ X1 X3 Y1 Y3 Z1 Z3 A1 A3 HEIGHT "
            "DHEIGHT VOL PCHI2 TYPE ASS CLUSTID MEMCNT");

// The columns followed by seriesTab's intensity columns Z_A0 ... Z_A<n-1>.
inline std::vector<std::string> withSeries(std::vector<std::string> names, int n)
{
    for (int k = 0; k < n; ++k)
        names.push_back("Z_A" + std::to_string(k));
    return names;
}

// One peak of a table written by column names.
struct SeriesPeak {
    std::string assignment;
    std::string height;
    std::vector<std::string> intensities;      // Z_A0, Z_A1, ...
    std::map<std::string, std::string> other;  // other columns' text; a filler if absent
};

// A peak whose intensities follow A sin(PI J tau) at the delays, written
// %7.4f as seriesTab writes them, with its height at the given S/N for the
// noise 35 the tests run with.
inline SeriesPeak modelPeak(const std::string &assignment, double A, double J, double snr = 20.0,
                            const std::vector<float> &tau = defaultDelays)
{
    SeriesPeak p{assignment, "", {}, {}};
    char s[32];
    std::snprintf(s, sizeof s, "%+e", snr * 35.0);
    p.height = s;
    for (const float t : tau) {
        std::snprintf(s, sizeof s, "%7.4f", A * std::sin(PI * J * static_cast<double>(t)));
        p.intensities.push_back(s);
    }
    return p;
}

// Z_A0, Z_A1, ... but not Z_AXIS.
inline bool isSeriesName(const std::string &name)
{
    return name.size() > 3 && name.compare(0, 3, "Z_A") == 0 &&
           name.find_first_not_of("0123456789", 3) == std::string::npos;
}

// The peak's line: INDEX right-aligned in 5 columns, so that the line
// starts with a blank, every other field as the peak gives it; integer
// columns hold 7, other numbers 1.500. Without Z_A columns the intensities
// follow the columns, as in a classic table.
inline std::string peakLine(const std::vector<std::string> &names, int index, const SeriesPeak &p)
{
    const std::vector<std::string> integers =
        namesOf("X1 X3 Y1 Y3 Z1 Z3 A1 A3 TYPE CLUSTID MEMCNT");
    std::vector<std::string> fields;
    bool series = false;
    for (const std::string &name : names) {
        char text[16];
        std::snprintf(text, sizeof text, "%5d", index);
        std::string field = name == "INDEX" ? text : "1.500";
        if (std::find(integers.begin(), integers.end(), name) != integers.end())
            field = "7";
        if (name == "HEIGHT")
            field = p.height;
        if (name == "ASS")
            field = p.assignment;
        const size_t k = isSeriesName(name) ? std::stoul(name.substr(3)) : 0;
        if (isSeriesName(name))
            field = k < p.intensities.size() ? p.intensities[k] : "1.0000";
        series = series || isSeriesName(name);
        if (p.other.count(name) != 0)
            field = p.other.at(name);
        fields.push_back(field);
    }
    if (!series)
        fields.insert(fields.end(), p.intensities.begin(), p.intensities.end());
    std::string line;
    for (const std::string &f : fields)
        line += (line.empty() ? "" : " ") + f;
    return (line[0] == ' ' ? "" : " ") + line + "\n";
}

// Six header lines, then the peaks: the first peak is line 7.
inline std::string seriesTable(const std::vector<std::string> &names,
                               const std::vector<SeriesPeak> &peaks)
{
    std::string text = "REMARK SeriesTab Input: test.tab Output: test.ser\nVARS  ";
    for (const std::string &name : names)
        text += " " + name;
    text += "\n\nNULLVALUE -666\nNULLSTRING *\n\n";
    for (size_t i = 0; i < peaks.size(); ++i)
        text += peakLine(names, static_cast<int>(i + 1), peaks[i]);
    return text;
}

// The report line of the peak as kova must print it at the noise 35: the
// assignment shown as `shown`, padded to `width` (0: a number, %4d).
inline std::string reportLine(const std::string &shown, int width, const SeriesPeak &p,
                              const std::vector<float> &tau = defaultDelays)
{
    Points points;
    points.tau = tau;
    for (const std::string &i : p.intensities)
        points.a.push_back(std::strtof(i.c_str(), nullptr));
    const PeakFit fit = classicFit(points.data());
    const float snr = std::strtof(p.height.c_str(), nullptr) / 35.0f;
    char s[300];
    if (width == 0)
        std::snprintf(s, sizeof s, "Assignment: %4d", std::atoi(shown.c_str()));
    else
        std::snprintf(s, sizeof s, "Assignment: %-*s", width, shown.c_str());
    std::string line = s;
    std::snprintf(s, sizeof s, "  RMS: %8.3f  S/N: %7.2f A: % 9.3f J: % 9.3f\n",
                  static_cast<double>(fit.rms), static_cast<double>(snr),
                  static_cast<double>(fit.A), static_cast<double>(fit.J));
    return line + s;
}

#endif
