/*
 * Checks that readPeakList turns five peak-list formats (Sparky, xpk, CcpNmr CSV, NEF and nmrPipe
 * table) into the same PeakList, using inline fixtures built to hold the same two assigned peaks
 * and one unassigned peak. readAs makes one call and keeps the list, the problem and the success
 * flag together so each test can inspect them afterwards. Further tests cover choosing a spectrum
 * in a NEF file with several, refusals that give a line and a reason, and telling a format from
 * its text (listFormatOf) or its name (listFormatNamed).
 */
#include "reading/peak_list.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Sparky: two-word headings, a volume with its method word, a column the
// reader does not use, the residue left out where it repeats, ?-?-?, a Note.
const char *const sparky = "      Assignment         w1         w2         w3   Data Height     "
                           "Volume   lw1 (hz)    S/N  Note\n"
                           "\n"
                           "      K6CA-T7N-H     56.120    121.340      8.210      1834000   "
                           "3.20e+06 ga      31.2    91.7  broad peak\n"
                           "           ?-?-?     60.000    120.000      8.000        50000   "
                           "9.00e+04 bx      30.0     2.5\n"
                           "   T7CB-L8N-L8H      70.100    118.200      7.900     -1200000   "
                           "-2.10e+06 lo     29.0    60.0\n";

// xpk: braces, a deleted peak (stat -1), an unassigned one, ? values.
const char *const xpk = "label dataset sw sf\n"
                        "C N H\n"
                        "cbcaconh.nv\n"
                        "{6000.0} {2000.0} {8000.0}\n"
                        "{150.9} {60.8} {600.1}\n"
                        "C.L C.P C.W C.B C.E C.J C.U N.L N.P N.W N.B N.E N.J N.U H.L H.P H.W H.B "
                        "H.E H.J H.U vol int stat comment flag0\n"
                        "0 {6.CA} 56.1 0.1 0.2 ++ 0.0 {?} {7.N} 121.3 0.1 0.2 ++ 0.0 {?} {7.H} "
                        "8.21 0.02 0.03 ++ 0.0 {?} 3.2e6 1834000 0 {} 0\n"
                        "1 {} 0 0 0 ++ 0 {?} {} 0 0 0 ++ 0 {?} {} 0 0 0 ++ 0 {?} 0 0 -1 {} 0\n"
                        "2 {} 60 0.1 0.2 ++ 0.0 {?} {} 120 0.1 0.2 ++ 0.0 {?} {} 8.0 0.02 0.03 "
                        "++ 0.0 {?} 9e4 50000 0 {} 0\n"
                        "3 {7.CB} 70.1 0.1 0.2 ++ 0.0 {?} {8.N} 118.2 0.1 0.2 ++ 0.0 {?} {8.H} "
                        "7.9 0.02 0.03 ++ 0.0 {?} ? -1200000 0 {a comment} 0\n";

// CcpNmr Analysis 2: quoted fields (one holding a comma), a leading blank
// in labels, empty fields for an unassigned peak.
const char *const ccpn =
    "Number,#,Position F1,Position F2,Position F3,Assign F1,Assign F2,Assign F3,Height,Volume,"
    "Details\n"
    "1,1,56.120,121.340,8.210, 6LysCA, 7ThrN, 7ThrH,1834000,3.2e6,\"broad, weak\"\n"
    "2,2,60.0,120.0,8.0,,,,50000,9e4,\n"
    "3,3,70.1,118.2,7.9,\" 7ThrCB\",\" 8LeuN\",\" 8LeuH\",-1.2e+06,,\n";

// NEF: two spectra in one file, nulls, quoted values, a text field, a peak
// with two assignments (the second row of peak_id 1 is an alternative).
const char *const nef = "data_series\n"
                        "save_nef_nmr_spectrum_tau1\n"
                        "   _nef_nmr_spectrum.sf_category   nef_nmr_spectrum\n"
                        "   _nef_nmr_spectrum.sf_framecode  nef_nmr_spectrum_tau1\n"
                        "   _nef_nmr_spectrum.num_dimensions 3\n"
                        "   _nef_nmr_spectrum.comment\n"
                        ";\nrecorded at 1.93 ms; 'quoted' text\n;\n"
                        "   loop_\n"
                        "      _nef_peak.index\n      _nef_peak.peak_id\n"
                        "      _nef_peak.volume\n      _nef_peak.volume_uncertainty\n"
                        "      _nef_peak.height\n      _nef_peak.height_uncertainty\n"
                        "      _nef_peak.chain_code_1\n      _nef_peak.sequence_code_1\n"
                        "      _nef_peak.residue_name_1\n      _nef_peak.atom_name_1\n"
                        "      _nef_peak.chain_code_2\n      _nef_peak.sequence_code_2\n"
                        "      _nef_peak.residue_name_2\n      _nef_peak.atom_name_2\n"
                        "      _nef_peak.chain_code_3\n      _nef_peak.sequence_code_3\n"
                        "      _nef_peak.residue_name_3\n      _nef_peak.atom_name_3\n"
                        "      1 1 3.2e6 . 1834000 20000 A 6 LYS CA A 7 THR N A 7 THR H\n"
                        "      2 1 3.2e6 . 1834000 20000 A 9 LYS CA A 10 THR N A 10 THR H\n"
                        "      3 2 . . 50000 . . . . . . . . . . . . .\n"
                        "      4 3 . . -1.2e6 25000 'A' \"7\" THR CB A 8 LEU N A 8 LEU H\n"
                        "   stop_\n"
                        "save_\n"
                        "save_nef_nmr_spectrum_tau2\n"
                        "   _nef_nmr_spectrum.sf_category   nef_nmr_spectrum\n"
                        "   loop_\n"
                        "      _nef_peak.index _nef_peak.peak_id _nef_peak.height "
                        "_nef_peak.chain_code_1 _nef_peak.sequence_code_1 "
                        "_nef_peak.residue_name_1 _nef_peak.atom_name_1\n"
                        "      1 1 999 A 6 LYS CA\n"
                        "   stop_\n"
                        "save_\n";

// An nmrPipe table as one spectrum's list: HEIGHT and ASS by VARS.
const char *const pipe = "REMARK a 3D table\n"
                         "VARS   INDEX X_AXIS Y_AXIS Z_AXIS HEIGHT VOL ASS\n"
                         "FORMAT %5d %9.3f %9.3f %9.3f %+e %+e %s\n"
                         "NULLVALUE -666\nNULLSTRING *\n\n"
                         "    1 10.0 20.0 30.0 +1.834000e+06 +3.2e+06 K6CA-T7N-H\n"
                         "    2 11.0 21.0 31.0 +5.000000e+04 +9.0e+04 *\n"
                         "    3 12.0 22.0 32.0 -1.200000e+06 -666 T7CB-L8N-H\n";

// Holds both outputs of readPeakList: list is the result when ok is true, and problem (line and
// reason) explains a refusal when ok is false.
struct Read {
    PeakList list;
    ListProblem problem;
    bool ok;
};

// The spectrum name is passed through unchanged; the empty default names no spectrum, and a NEF
// file with two spectra refuses that (see NefNamesItsSpectra).
Read readAs(ListFormat format, const std::string &text, const std::string &spectrum = "")
{
    Read r;
    // readPeakList fills list and problem through pointers and returns whether it read the text,
    // so r.ok decides which of the two the caller may trust.
    r.ok = readPeakList(text, format, spectrum, &r.list, &r.problem);
    return r;
}

// Every format's fixture holds the same two assigned peaks, K6CA-T7N-H of
// height 1834000 and T7CB-L8N-H of height -1.2e6, and one unassigned.
TEST(PeakList, EachFormatReadsTheSamePeaks)
{
    // Only the values that differ between formats are listed per case; the shared expectations are
    // checked in the loop below.
    const struct {
        const char *name;
        ListFormat format;
        const char *text;
        float volume0;
        // Sparky derives it from height over S/N, 1834000 / 91.7 ≈ 20000; NEF gives
        // height_uncertainty 20000 directly; the other fixtures give none, so NaN is expected.
        float sigma0;  // the first peak's height uncertainty
        // Only xpk's row with stat -1 counts as deleted.
        long deleted;
        // Only NEF's second row for peak_id 1 counts, as an alternative assignment of that peak.
        long alternatives;
    } cases[] = {
        {"sparky", ListFormat::Sparky, sparky, 3.2e6f, 1834000.0f / 91.7f, 0, 0},
        {"xpk", ListFormat::Xpk, xpk, 3.2e6f, NAN, 1, 0},
        {"ccpn", ListFormat::Ccpn, ccpn, 3.2e6f, NAN, 0, 0},
        {"nef", ListFormat::Nef, nef, 3.2e6f, 20000.0f, 0, 1},
        {"pipe", ListFormat::Pipe, pipe, 3.2e6f, NAN, 0, 0},
    };
    // matchKey gives each formats' labels a common form, so xpk's {6.CA}, CcpNmr's " 6LysCA" and
    // NEF's separate columns can all be compared to one key; the results are dereferenced, so both
    // labels must parse.
    const std::string first = matchKey(*parseSparkyLabel("K6CA-T7N-H"));
    const std::string second = matchKey(*parseSparkyLabel("T7CB-L8N-H"));
    for (const auto &c : cases) {
        // Each fixture must also be recognised from its text alone.
        EXPECT_EQ(listFormatOf(c.text), c.format) << c.name;
        // The NEF fixture holds two spectra, so one must be named; the short "tau1" is accepted
        // here, while the next test names the whole framecode.
        const Read r = readAs(c.format, c.text, c.format == ListFormat::Nef ? "tau1" : "");
        // ASSERT stops this test when reading fails, printing where and why instead of checking an
        // empty list.
        ASSERT_TRUE(r.ok) << c.name << ": line " << r.problem.line << ": " << r.problem.reason;
        EXPECT_EQ(r.list.dimensions, 3) << c.name;
        // Only the two assigned peaks land in peaks; the unassigned one is only counted, and xpk's
        // deleted row and NEF's alternative row are left out too.
        ASSERT_EQ(r.list.peaks.size(), 2u) << c.name;
        EXPECT_EQ(r.list.unassigned, 1) << c.name;
        EXPECT_EQ(r.list.deleted, c.deleted) << c.name;
        EXPECT_EQ(r.list.alternatives, c.alternatives) << c.name;
        const ListPeak &p = r.list.peaks[0];
        EXPECT_EQ(matchKey(p.label), first) << c.name;
        // Exact equality holds because every fixture writes this height in a form that reads back
        // to the same float, e.g. pipe's +1.834000e+06.
        EXPECT_EQ(p.height, 1834000.0f) << c.name;
        EXPECT_EQ(p.volume, c.volume0) << c.name;
        // An absent uncertainty must read as NaN, not as zero.
        if (std::isnan(c.sigma0))
            EXPECT_TRUE(std::isnan(p.heightSigma)) << c.name;
        else
            EXPECT_FLOAT_EQ(p.heightSigma, c.sigma0) << c.name;
        const ListPeak &q = r.list.peaks[1];
        EXPECT_EQ(matchKey(q.label), second) << c.name;
        EXPECT_EQ(q.height, -1.2e6f) << c.name;
        // Only Sparky gives this peak a volume (-2.10e+06); xpk's ?, CcpNmr's empty field, NEF's .
        // and pipe's NULLVALUE -666 must all leave it NaN.
        EXPECT_TRUE(std::isnan(q.volume) || q.volume == -2.1e6f) << c.name;
    }
}

// The full framecode with its save_ prefix selects a spectrum as well; tau2's loop names only
// dimension 1 and no volume, so the list is 1D and hasVolume is false.
TEST(PeakList, NefNamesItsSpectra)
{
    const Read second = readAs(ListFormat::Nef, nef, "save_nef_nmr_spectrum_tau2");
    ASSERT_TRUE(second.ok) << second.problem.reason;
    EXPECT_EQ(second.list.dimensions, 1);
    ASSERT_EQ(second.list.peaks.size(), 1u);
    EXPECT_EQ(second.list.peaks[0].height, 999.0f);
    EXPECT_FALSE(second.list.hasVolume);

    // Without a name, a file with two spectra is refused, and the reason lists their framecodes
    // without the save_ prefix.
    const Read unnamed = readAs(ListFormat::Nef, nef);
    EXPECT_FALSE(unnamed.ok);
    EXPECT_EQ(unnamed.problem.reason,
              "it holds 2 spectra (nef_nmr_spectrum_tau1, nef_nmr_spectrum_tau2); name one");
    // Only the reason is compared here; a name matching no spectrum gets the same list of spectra.
    const Read missing = readAs(ListFormat::Nef, nef, "tau3");
    EXPECT_EQ(missing.problem.reason, "it has no spectrum \"tau3\" (its spectra: "
                                      "nef_nmr_spectrum_tau1, nef_nmr_spectrum_tau2)");
}

// Tags of the loop that are not _nef_peak's are no columns of it.
TEST(PeakList, NefPeakLoopTagsOfOtherCategoriesAreLeftAlone)
{
    // The tag "_" belongs to no _nef_peak column, so the row's value x is skipped and 5 is still
    // read as the height.
    const Read r = readAs(ListFormat::Nef, "data_x\nsave_s\n_nef_nmr_spectrum.sf_category "
                                           "nef_nmr_spectrum\nloop_\n_nef_peak.height _ "
                                           "_nef_peak.sequence_code_1 _nef_peak.atom_name_1\n"
                                           "5 x 6 CA\nstop_\nsave_\n");
    ASSERT_TRUE(r.ok) << r.problem.reason;
    ASSERT_EQ(r.list.peaks.size(), 1u);
    EXPECT_EQ(r.list.peaks[0].height, 5.0f);
}

// A list kova cannot read is refused with the line and the reason.
TEST(PeakList, UnreadableListsSayWhereAndWhy)
{
    const struct {
        ListFormat format;
        std::string text;
        long line;
        const char *reason;
    } cases[] = {
        {ListFormat::Sparky, "  w1  w2  Data Height\n\n 1 2 3\n", 1,
         "its heading names no Assignment column"},
        {ListFormat::Sparky, " Assignment w1 w2 Data Height\n\n K6N-H 1 2 12x\n", 3,
         "its Data Height \"12x\" is not a number"},
        {ListFormat::Sparky, " Assignment w1 w2 Data Height\n\n K6N-H 1 2\n", 3,
         "no Data Height value"},
        {ListFormat::Sparky, " Assignment w1 w2 Data Height\n\n N-H 1 2 5\n", 3,
         "its assignment \"N-H\" is not one kova reads (K6CA-N-H, ?-?-?)"},
        {ListFormat::Xpk, "label dataset sw sf\nH N\n", 0,
         "it ends before its column names (line 6)"},
        {ListFormat::Xpk, std::string(xpk) + "4 {6.CA\n", 11, "a brace is not closed"},
        {ListFormat::Xpk, std::string(xpk) + "4 {6.CA} 1\n", 11,
         "3 fields, where the index and 26 columns need 27"},
        {ListFormat::Ccpn, "Number,Height\n1,5\n", 1, "its heading names no Assign F1 column"},
        {ListFormat::Ccpn, "Assign F1,Height\n\"6LysCA,5\n", 2, "a quoted field is not closed"},
        {ListFormat::Ccpn, "Assign F1,Height\n6LysCA,five\n", 2,
         "its Height or Volume is not a number"},
        {ListFormat::Nef,
         "data_x\nsave_s\n_nef_nmr_spectrum.sf_category nef_nmr_spectrum\n"
         "loop_\n_nef_peak.index _nef_peak.height\n1\nstop_\nsave_\n",
         4, "a loop_'s values do not fill its rows (1 values, 2 tags)"},
        {ListFormat::Nef, "data_x\nsave_s\n_a.b 'open\nsave_\n", 3, "a quoted value is not closed"},
        {ListFormat::Pipe, "    1 2 3\n", 1, "a peak line comes before the VARS line"},
        {ListFormat::Pipe, "VARS INDEX HEIGHT ASS\n    1 5\n", 2, "2 fields, where VARS names 3"},
        {ListFormat::Pipe, "VARS INDEX X_AXIS ASS\n    1 5 K6N\n", 1,
         "its VARS line has no HEIGHT column"},
        {ListFormat::Pipe, "VARS INDEX HEIGHT\n    1 5\n", 1, "its VARS line has no ASS column"},
    };
    // Every case must fail; both the line and the exact reason text are compared.
    for (const auto &c : cases) {
        const Read r = readAs(c.format, c.text);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.problem.line, c.line) << c.text;
        EXPECT_EQ(r.problem.reason, c.reason) << c.text;
    }
}

// The NEF case shows blank and # comment lines are skipped before data_; empty text, plain CSV and
// a heading without w columns give no format; listFormatNamed is case-sensitive, so "NEF" gives
// none.
TEST(PeakList, FormatsAreToldByTheirFirstLines)
{
    EXPECT_EQ(listFormatOf("\n# comment\ndata_x\n"), ListFormat::Nef);
    EXPECT_EQ(listFormatOf("REMARK x\nDATA X_AXIS\nVARS INDEX HEIGHT ASS\n"), ListFormat::Pipe);
    EXPECT_FALSE(listFormatOf(""));
    EXPECT_FALSE(listFormatOf("a,b,c\n1,2,3\n"));
    EXPECT_FALSE(listFormatOf("   Assignment  Height\n"));
    EXPECT_EQ(listFormatNamed("nef"), ListFormat::Nef);
    EXPECT_FALSE(listFormatNamed("NEF"));
}

}  // namespace
