// A table's header lines read into its layout: the columns found by name
// wherever VARS puts them, the seriesTab intensity columns, the dimension,
// NULLVALUE and NULLSTRING, and the header lines that stop the reading.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "reading/table_layout.h"
#include "run_kova.h"

namespace {

// 33 names after VARS, counted from 0: INDEX 0, HEIGHT 25, ASS 30, three axes.
const std::string classic3d =
    "VARS   INDEX X_AXIS Y_AXIS Z_AXIS DX DY DZ X_PPM Y_PPM Z_PPM X_HZ Y_HZ Z_HZ XW YW ZW "
    "XW_HZ YW_HZ ZW_HZ X1 X3 Y1 Y3 Z1 Z3 HEIGHT DHEIGHT VOL PCHI2 TYPE ASS CLUSTID MEMCNT";
// 27 names: HEIGHT 17, ASS 22, and intensities Z_A0 and Z_A1 at 25 and 26.
const std::string seriesTab2d =
    "VARS   INDEX X_AXIS Y_AXIS DX DY X_PPM Y_PPM X_HZ Y_HZ XW YW XW_HZ YW_HZ X1 X3 Y1 Y3 "
    "HEIGHT DHEIGHT VOL PCHI2 TYPE ASS CLUSTID MEMCNT Z_A0 Z_A1";
// 41 names: HEIGHT 33, ASS 38; the A_AXIS makes it 4D.
const std::string standard4d =
    "VARS   INDEX X_AXIS Y_AXIS Z_AXIS A_AXIS DX DY DZ DA X_PPM Y_PPM Z_PPM A_PPM X_HZ Y_HZ "
    "Z_HZ A_HZ XW YW ZW AW XW_HZ YW_HZ ZW_HZ AW_HZ X1 X3 Y1 Y3 Z1 Z3 A1 A3 HEIGHT DHEIGHT VOL "
    "PCHI2 TYPE ASS CLUSTID MEMCNT";

// Feeds the lines in order; the first error, or "" if every line was taken.
std::string readHeader(const std::vector<std::string> &lines, TableLayout *layout)
{
    for (const std::string &line : lines) {
        // A fresh error for each line, so only the refusing line's text is returned.
        std::string error;
        // Stops at the first refused line; later lines are never read, and the layout keeps
        // whatever earlier lines set.
        if (!readHeaderLine(line, layout, &error))
            return error;
    }
    return "";
}

// Field positions are counted from 0 among the names after VARS, with -1 for a column that is
// absent (see the "no INDEX" case); intensities are listed in Z_A order.
struct Expected {
    int varsCount;
    int index, height, assignment;
    std::vector<int> intensities;
    int dimension;
};

// Also requires sawVars, so it suits only headers that contain a VARS line.
void expectLayout(const TableLayout &got, const Expected &want)
{
    EXPECT_TRUE(got.sawVars);
    EXPECT_EQ(static_cast<int>(got.names.size()), want.varsCount);
    EXPECT_EQ(got.indexField, want.index);
    EXPECT_EQ(got.heightField, want.height);
    EXPECT_EQ(got.assignmentField, want.assignment);
    EXPECT_EQ(got.intensityFields, want.intensities);
    EXPECT_EQ(got.dimension, want.dimension);
}

// A VARS line without any axis name still gives dimension 1. Intensity fields follow the Z_A
// number, not the position: Z_A0 at 10 and Z_A1 at 7 give {10, 7}. A trailing blank or CR LF adds
// no name. Names like Z_A, Z_Ax and Z_A1b count as columns but not as intensities.
TEST(TableLayout, VarsLinesGiveTheColumnsByName)
{
    const struct {
        const char *what;
        std::string vars;
        Expected want;
    } cases[] = {
        {"classic 3D", classic3d, {33, 0, 25, 30, {}, 3}},
        {"3D with three intensities",
         classic3d + " Z_A0 Z_A1 Z_A2",
         {36, 0, 25, 30, {33, 34, 35}, 3}},
        {"seriesTab 2D", seriesTab2d, {27, 0, 17, 22, {25, 26}, 2}},
        {"4D with intensities",
         standard4d + " Z_A0 Z_A1 Z_A2 Z_A3",
         {45, 0, 33, 38, {41, 42, 43, 44}, 4}},
        {"X1 Y1 X3 Y3, ASS before HEIGHT, intensities out of order",
         "VARS INDEX X_AXIS Y_AXIS X1 Y1 X3 Y3 Z_A1 ASS VOL Z_A0 HEIGHT",
         {12, 0, 11, 8, {10, 7}, 2}},
        {"no INDEX, intensities before the axes",
         "VARS Z_A0 Z_A1 X_AXIS Y_AXIS Z_AXIS HEIGHT ASS",
         {7, -1, 5, 6, {0, 1}, 3}},
        {"one blank after VARS, CR LF",
         "VARS INDEX X_AXIS Y_AXIS Z_AXIS HEIGHT ASS Z_A0 \r\n",
         {7, 0, 4, 5, {6}, 3}},
        {"line feed", "VARS INDEX X_AXIS Y_AXIS HEIGHT ASS\n", {5, 0, 3, 4, {}, 2}},
        {"Z_A names that are not intensities",
         "VARS X_AXIS Y_AXIS Z_A Z_Ax Z_A1b HEIGHT ASS",
         {7, -1, 5, 6, {}, 2}},
        {"Z_A0 is not Z_AXIS", "VARS X_AXIS Y_AXIS Z_A0 HEIGHT ASS A_AXISx", {6, -1, 3, 4, {2}, 2}},
        {"no Y_AXIS", "VARS INDEX X_AXIS HEIGHT ASS Z_A0", {5, 0, 2, 3, {4}, 1}},
        {"no axes at all", "VARS INDEX X_PPM Y_PPM VOL HEIGHT ASS", {6, 0, 4, 5, {}, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TableLayout layout;
        // The REMARK line before VARS must be accepted and change nothing.
        EXPECT_EQ(readHeader({"REMARK x", c.vars}, &layout), "");
        expectLayout(layout, c.want);
    }
}

TEST(TableLayout, BrokenVarsLinesAreRefusedWithTheReason)
{
    // An empty error means readHeaderLine accepts the lines. The HEIGHT and ASS checks run for a
    // 3D line, or for one with Z_A columns, but not for a bare VARS or a 2D line without them. Z_A
    // numbers are compared as numbers, so Z_A00 repeats Z_A0, and a huge number is reported as a
    // gap after Z_A0.
    const struct {
        std::vector<std::string> lines;
        const char *error;
    } cases[] = {
        {{"VARS INDEX X_AXIS Y_AXIS Z_AXIS ASS Z_A0"}, "its VARS line has no HEIGHT column"},
        {{"VARS INDEX X_AXIS Y_AXIS Z_AXIS HEIGHT Z_A0"}, "its VARS line has no ASS column"},
        {{"VARS X_AXIS Y_AXIS Z_AXIS"}, "its VARS line has no HEIGHT column"},
        // A table of another dimension without intensity columns is refused
        // for its dimension, whatever else it lacks.
        {{"VARS"}, ""},
        {{"VARS INDEX X_AXIS Y_AXIS ASS"}, ""},
        {{"VARS HEIGHT ASS Z_A0 Z_A2"}, "its VARS line has Z_A2 but no Z_A1"},
        {{"VARS HEIGHT ASS Z_A1 Z_A2"}, "its VARS line has Z_A1 but no Z_A0"},
        {{"VARS HEIGHT ASS Z_A0 Z_A99999999999999999999"},
         "its VARS line has Z_A99999999999999999999 but no Z_A1"},
        {{"VARS HEIGHT ASS Z_A0 Z_A1 Z_A1 Z_A2"}, "its VARS line names Z_A1 twice"},
        {{"VARS HEIGHT ASS Z_A0 Z_A00"}, "its VARS line names Z_A0 twice"},
        {{"VARS HEIGHT ASS HEIGHT"}, "its VARS line has two HEIGHT columns"},
        {{"VARS ASS HEIGHT ASS"}, "its VARS line has two ASS columns"},
        {{"VARS INDEX HEIGHT ASS INDEX"}, "its VARS line has two INDEX columns"},
        {{"VARS HEIGHT ASS", "VARS HEIGHT ASS"}, "it has a second VARS line"},
        {{"NULLVALUE"}, "its NULLVALUE line does not give one number"},
        {{"NULLVALUE -666x"}, "its NULLVALUE line does not give one number"},
        {{"NULLVALUE -666 0"}, "its NULLVALUE line does not give one number"},
        {{"NULLSTRING"}, "its NULLSTRING line does not give one word"},
        {{"NULLSTRING * ?"}, "its NULLSTRING line does not give one word"},
    };
    // A fresh layout per case; the last line fed is printed when a case fails.
    for (const auto &c : cases) {
        TableLayout layout;
        EXPECT_EQ(readHeader(c.lines, &layout), c.error) << c.lines.back();
    }
}

// A refused VARS line must change nothing: sawVars stays false, heightField stays -1 and no
// intensities are kept, so all checks happen before the layout is written.
TEST(TableLayout, RefusedVarsLineLeavesTheLayoutAsItWas)
{
    TableLayout layout;
    EXPECT_EQ(readHeader({"VARS INDEX X_AXIS Y_AXIS HEIGHT Z_A0"}, &layout),
              "its VARS line has no ASS column");
    EXPECT_FALSE(layout.sawVars);
    EXPECT_EQ(layout.heightField, -1);
    EXPECT_TRUE(layout.intensityFields.empty());
}

// FORMAT and blank lines are accepted; the CR LF after the NULLSTRING word is not part of the
// word; -666 is kept as a float.
TEST(TableLayout, NullValueAndNullStringAreKept)
{
    TableLayout layout;
    EXPECT_EQ(
        readHeader({seriesTab2d, "FORMAT %5d", "", "NULLVALUE -666", "NULLSTRING *\r\n"}, &layout),
        "");
    ASSERT_TRUE(layout.nullValue.has_value());
    EXPECT_EQ(*layout.nullValue, -666.0f);
    ASSERT_TRUE(layout.nullString.has_value());
    EXPECT_EQ(*layout.nullString, "*");

    // Without NULLVALUE and NULLSTRING lines both stay empty rather than taking a default.
    TableLayout none;
    EXPECT_EQ(readHeader({classic3d}, &none), "");
    EXPECT_FALSE(none.nullValue.has_value());
    EXPECT_FALSE(none.nullString.has_value());
}

// A keyword counts only as the exact first word at the start of a line: a leading blank, VARSX,
// NULLVALUES or a keyword later in the line are all ignored. A DATA line leaves dimension at 0,
// which is what a layout with no VARS keeps.
TEST(TableLayout, OnlyHeaderKeywordsAtTheLineStartCount)
{
    TableLayout layout;
    EXPECT_EQ(readHeader({"REMARK VARS HEIGHT", " VARS INDEX", "VARSX INDEX", "NULLVALUES 3",
                          "    1 2 3 NULLSTRING", "DATA X_AXIS HN 1 512 12.0ppm 6.0ppm", ""},
                         &layout),
              "");
    EXPECT_FALSE(layout.sawVars);
    EXPECT_EQ(layout.dimension, 0);
    EXPECT_FALSE(layout.nullValue.has_value());
    EXPECT_FALSE(layout.nullString.has_value());
}

// peakColumnsOf gives the fields a peak row is read from; minFields is one past the last
// intensity. With no VARS, or a classic 3D line, intensities start at field 33, one per delay,
// whatever later fields are named. A reduced 3D line puts them right after its own names. Z_A
// columns set the intensities themselves (two for seriesTab 2D despite delays 3). Other dimensions
// without Z_A, and any 1D table, are refused with the reason refusalOf gives.
TEST(TableLayout, PeakColumnsFollowTheReadingRules)
{
    const struct {
        const char *what;
        std::vector<std::string> header;
        std::optional<PeakColumns> want;
        const char *refusal;
        // Cases that give no delay count read three intensities.
        int delays = 3;
    } cases[] = {
        {"no VARS line: the fixed classic fields",
         {"REMARK x"},
         PeakColumns{0, 25, 30, {33, 34, 35}, 36},
         ""},
        {"classic 3D", {classic3d}, PeakColumns{0, 25, 30, {33, 34, 35}, 36}, ""},
        {"classic 3D with six delays",
         {classic3d},
         PeakColumns{0, 25, 30, {33, 34, 35, 36, 37, 38}, 39},
         "",
         6},
        {"classic 3D naming its intensities: the fields after the 33, whatever their names",
         {classic3d + " I0 I1 I2"},
         PeakColumns{0, 25, 30, {33, 34, 35}, 36},
         ""},
        {"classic 3D naming four intensities, four delays",
         {classic3d + " tau1 tau2 tau3 tau4"},
         PeakColumns{0, 25, 30, {33, 34, 35, 36}, 37},
         "",
         4},
        {"reduced 3D without intensity names: three fields after its columns",
         {"VARS INDEX X_AXIS Y_AXIS Z_AXIS ASS HEIGHT"},
         PeakColumns{0, 5, 4, {6, 7, 8}, 9},
         ""},
        {"3D with Z_A columns",
         {classic3d + " Z_A0 Z_A1 Z_A2"},
         PeakColumns{0, 25, 30, {33, 34, 35}, 36},
         ""},
        {"seriesTab 2D", {seriesTab2d}, PeakColumns{0, 17, 22, {25, 26}, 27}, ""},
        {"4D with Z_A columns",
         {standard4d + " Z_A0 Z_A1"},
         PeakColumns{0, 33, 38, {41, 42}, 43},
         ""},
        {"2D without Z_A columns",
         {"VARS INDEX X_AXIS Y_AXIS HEIGHT ASS"},
         std::nullopt,
         "a 2D peak table (its VARS line has no Z_AXIS)"},
        {"4D without Z_A columns",
         {standard4d},
         std::nullopt,
         "a 4D peak table (its VARS line has an A_AXIS)"},
        {"1D even with Z_A columns",
         {"VARS INDEX X_AXIS HEIGHT ASS Z_A0"},
         std::nullopt,
         "a 1D peak table (its VARS line has no Y_AXIS)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TableLayout layout;
        ASSERT_EQ(readHeader(c.header, &layout), "");
        EXPECT_EQ(refusalOf(layout), c.refusal);
        // nullopt exactly when refusalOf gives a reason, as each case pairs them.
        const std::optional<PeakColumns> got = peakColumnsOf(layout, c.delays);
        ASSERT_EQ(got.has_value(), c.want.has_value());
        if (!got)
            continue;
        EXPECT_EQ(got->index, c.want->index);
        EXPECT_EQ(got->height, c.want->height);
        EXPECT_EQ(got->assignment, c.want->assignment);
        EXPECT_EQ(got->intensities, c.want->intensities);
        EXPECT_EQ(got->minFields, c.want->minFields);
    }
}

// getline drops each '\n', so it is added back to give readHeaderLine the lines as in the file; a
// last line without one gains it too.
std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line + "\n");
    return lines;
}

// Skipped when SOURCES.md under realDataDir is missing or empty. Every line of each table, peak
// rows included, goes through readHeader, so none of them may be refused.
TEST(TableLayout, RealTablesHeaders)
{
    const std::string dir = realDataDir();
    if (readFile(dir + "SOURCES.md").empty())
        GTEST_SKIP() << "no real tables beside the project";
    // 25 names: HEIGHT 17, ASS 22, no intensities.
    const Expected standard2d = {25, 0, 17, 22, {}, 2};
    const struct {
        const char *name;
        Expected want;
        bool hasNulls;
        const char *refusal;
    } tables[] = {
        {"datatonic_4d_noesy_assigned.tab",
         {41, 0, 33, 38, {}, 4},
         true,
         "a 4D peak table (its VARS line has an A_AXIS)"},
        {"datatonic_CS_av900_2d_assigned.tab", standard2d, true,
         "a 2D peak table (its VARS line has no Z_AXIS)"},
        {"datatonic_seriestab_2d_ZA_columns.tab", {27, 0, 17, 22, {25, 26}, 2}, true, ""},
        {"nefpipelines_gb3_2d_assigned_dataseq.tab", standard2d, false,
         "a 2D peak table (its VARS line has no Z_AXIS)"},
        {"nmrglue_test_2d_hsqc_pkFindROI.tab", standard2d, false,
         "a 2D peak table (its VARS line has no Z_AXIS)"},
        {"snaps_P3a_L273R_2d_hsqc_unassigned.tab", standard2d, false,
         "a 2D peak table (its VARS line has no Z_AXIS)"},
    };
    for (const auto &t : tables) {
        SCOPED_TRACE(t.name);
        const std::string text = readFile(dir + t.name);
        ASSERT_FALSE(text.empty());
        TableLayout layout;
        EXPECT_EQ(readHeader(linesOf(text), &layout), "");
        expectLayout(layout, t.want);
        EXPECT_EQ(layout.nullValue.has_value(), t.hasNulls);
        // value_or lets one check cover both cases: any NULLVALUE present must be -666 and any
        // NULLSTRING present must be "*".
        EXPECT_EQ(layout.nullValue.value_or(-666.0f), -666.0f);
        EXPECT_EQ(layout.nullString.value_or("*"), "*");
        // Only the seriesTab table with Z_A columns is readable; the 2D and 4D tables without them
        // are refused for their dimension.
        EXPECT_EQ(refusalOf(layout), t.refusal);
    }
}

}  // namespace
