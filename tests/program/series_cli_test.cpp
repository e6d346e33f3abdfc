// The series of peak lists from end to end: the built kova run on lists of
// every format, compared with the same data's table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>

#include "fixtures.h"
#include "run_kova.h"
#include "series_table.h"

namespace {

// The four delays of every series here; delayList must hold the same values in the same order,
// because table and --lists runs give it to --delays while series files are written from this
// vector.
const std::vector<float> delays = {0.00193f, 0.00373f, 0.00722f, 0.0108f};
const std::string delayList = "0.00193,0.00373,0.00722,0.0108";

// A CBCA(CO)NH peak: the carbon of residue `number`, the amide of the next.
struct Peak {
    int number;
    char residue, next;
    const char *atom;
    // A and J are the amplitude and coupling that intensity() puts into A·sin(PI·J·delay); A's
    // sign varies between peaks, so negative heights are read too.
    double A, J;
};
// Residue numbers leave gaps (3 to 5, 6 to 12). Order matters: the missing-peak test drops peaks 0
// and 1 by index and repeats peak 2, and its TSV expects peak 0's label to sort first.
const std::vector<Peak> peaks = {
    {1, 'M', 'Q', "CA", 1.2e5, 270.0},  {1, 'M', 'Q', "CB", -0.9e5, 310.0},
    {2, 'Q', 'I', "CA", 0.8e5, 220.0},  {2, 'Q', 'I', "CB", -1.1e5, 380.0},
    {3, 'I', 'F', "CA", 1.4e5, 180.0},  {5, 'V', 'K', "CA", 0.6e5, 450.0},
    {6, 'K', 'T', "CB", -1.3e5, 290.0}, {12, 'L', 'G', "CA", 1.0e5, 330.0},
};

std::string threeLetter(char one)
{
    // at() throws std::out_of_range for a letter the map lacks, so any residue letter added to
    // peaks must also be added here.
    const std::map<char, std::string> names = {{'M', "Met"}, {'Q', "Gln"}, {'I', "Ile"},
                                               {'F', "Phe"}, {'V', "Val"}, {'K', "Lys"},
                                               {'T', "Thr"}, {'L', "Leu"}, {'G', "Gly"}};
    return names.at(one);
}

// The peak's intensity in spectrum k as every list writes it: the curve
// and a fixed "noise" of up to 3 % of |A|.
std::string intensity(const Peak &p, std::size_t k)
{
    // The step ((7·number + 5·k) mod 11) − 5 lies in −5..5, so the noise stays within ±3 % of |A|.
    // For peak 1 at k = 0: 7 mod 11 = 7, 7 − 5 = 2, 2/5 = 0.4, and 0.03 · 1.2e5 · 0.4 = 1440.
    const double noise =
        0.03 * std::fabs(p.A) * (((p.number * 7 + static_cast<int>(k) * 5) % 11) - 5) / 5.0;
    char s[32];
    // One decimal, formatted the same way for every list and for the table, so all inputs of a
    // peak carry the identical text of each height.
    std::snprintf(s, sizeof s, "%.1f",
                  p.A * std::sin(PI * p.J * static_cast<double>(delays[k])) + noise);
    return s;
}

std::string sparkyLabel(const Peak &p)
{
    // Carbon of the residue, then the next residue's amide: peak {1, 'M', 'Q', "CA"} gives
    // "M1CA-Q2N-H".
    return std::string(1, p.residue) + std::to_string(p.number) + p.atom + "-" + p.next +
           std::to_string(p.number + 1) + "N-H";
}

std::string xpkLabel(const Peak &p)
{
    // Without residue letters: the same peak gives "1CA-2N-H".
    return std::to_string(p.number) + p.atom + "-" + std::to_string(p.number + 1) + "N-H";
}

// Spectrum k's list in each format, with each format's quirks besides.
std::string sparkyList(std::size_t k, const std::function<bool(std::size_t)> &has)
{
    std::string s = "      Assignment         w1         w2         w3   Data Height     Volume   "
                    "lw1 (hz)\n\n";
    for (std::size_t i = 0; i < peaks.size(); ++i)
        if (has(i))
            s += "  " + sparkyLabel(peaks[i]) + "  56.1 121.3 8.21 " + intensity(peaks[i], k) +
                 " 1.5e+06 ga 31.2\n";
    // An unassigned row whose label is only question marks; each Sparky list has one, which the
    // missing-peak test counts among the unassigned rows.
    return s + "  ?-?-?  60.0 120.0 8.0 50000 9e4 bx 30.0\n";
}

// The predicate is ignored here, as in the CcpNmr and nmrPipe lists: these always write every
// peak.
std::string xpkList(std::size_t k, const std::function<bool(std::size_t)> &)
{
    std::string s = "label dataset sw sf\nC N H\ncbcaconh.nv\n{6000} {2000} {8000}\n"
                    "{150.9} {60.8} {600.1}\n"
                    "C.L C.P N.L N.P H.L H.P vol int stat comment flag0\n";
    // An index-0 row whose label fields are empty braces, so it names no assignment.
    s += "0 {} 0 {} 0 {} 0 0 0 -1 {} 0\n";
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        const Peak &p = peaks[i];
        s += std::to_string(i + 1) + " {" + std::to_string(p.number) + "." + p.atom + "} 56.1 {" +
             std::to_string(p.number + 1) + ".N} 121.3 {" + std::to_string(p.number + 1) +
             ".H} 8.2 ? " + intensity(p, k) + " 0 {} 0\n";
    }
    return s;
}

std::string ccpnList(std::size_t k, const std::function<bool(std::size_t)> &)
{
    std::string s = "Number,#,Position F1,Position F2,Position F3,Assign F1,Assign F2,Assign F3,"
                    "Height,Volume,Details\n";
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        const Peak &p = peaks[i];
        // A leading space, the next residue's number and three-letter name: for peak 1 this is "
        // 2Gln", then followed by "N" and "H".
        const std::string amide = " " + std::to_string(p.number + 1) + threeLetter(p.next);
        // The Assign F1 field is quoted with a leading space, and the Details field is quoted and
        // holds a comma, so the CSV reader has to honour quotes to keep the columns aligned.
        s += std::to_string(i + 1) + "," + std::to_string(i + 1) + ",56.1,121.3,8.2,\" " +
             std::to_string(p.number) + threeLetter(p.residue) + p.atom + "\"," + amide + "N," +
             amide + "H," + intensity(p, k) + ",,\"picked, checked\"\n";
    }
    // A row with empty assignment fields.
    return s + "99,99,60,120,8,,,,50000,,\n";
}

// `uncertainty` is every height's, "." for none.
std::string nefFile(const std::string &uncertainty = ".")
{
    // One data block with a save frame per delay, named nef_nmr_spectrum_tau1 to tau4; series
    // files pick a frame by writing tau1 to tau4 after the file name.
    std::string s = "data_series\n";
    for (std::size_t k = 0; k < delays.size(); ++k) {
        // Each frame declares the index, height and uncertainty tags, then chain, sequence,
        // residue and atom name for each of the three dimensions, in the order the rows below fill
        // them.
        s += "save_nef_nmr_spectrum_tau" + std::to_string(k + 1) +
             "\n  _nef_nmr_spectrum.sf_category nef_nmr_spectrum\n  loop_\n";
        for (const char *tag : {"index", "peak_id", "height", "height_uncertainty"})
            s += std::string("    _nef_peak.") + tag + "\n";
        for (int d = 1; d <= 3; ++d)
            for (const char *tag : {"chain_code_", "sequence_code_", "residue_name_", "atom_name_"})
                s += std::string("    _nef_peak.") + tag + std::to_string(d) + "\n";
        for (std::size_t i = 0; i < peaks.size(); ++i) {
            const Peak &p = peaks[i];
            const std::string n = std::to_string(p.number), m = std::to_string(p.number + 1);
            std::string next = threeLetter(p.next);
            // The amide residue's name is upper-cased (GLN) while the carbon's stays as "Gln"; the
            // first sequence code is single-quoted and the third residue name double-quoted,
            // exercising NEF's quoting.
            for (char &c : next)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            s += "    " + std::to_string(i + 1) + " " + std::to_string(i + 1) + " " +
                 intensity(p, k) + " " + uncertainty + " A '" + n + "' " + threeLetter(p.residue) +
                 " " + p.atom + " A " + m + " " + next + " N A " + m + " \"" + next + "\" H\n";
        }
        // A row whose assignment fields are all ".".
        s += "    99 99 50000 . . . . . . . . . . . . .\n  stop_\nsave_\n";
    }
    return s;
}

std::string pipeList(std::size_t k, const std::function<bool(std::size_t)> &)
{
    // nmrPipe's VARS and FORMAT header; each row's HEIGHT column gets the intensity and its ASS
    // column the Sparky-style label.
    std::string s = "VARS   INDEX X_AXIS Y_AXIS Z_AXIS X_PPM HEIGHT VOL ASS\n"
                    "FORMAT %5d %9.3f %9.3f %9.3f %8.3f %+e %+e %s\n\n";
    for (std::size_t i = 0; i < peaks.size(); ++i)
        s += "    " + std::to_string(i + 1) + " 1 2 3 56.1 " + intensity(peaks[i], k) + " 0 " +
             sparkyLabel(peaks[i]) + "\n";
    // A row whose assignment is None.
    return s + "   99 1 2 3 60 50000 0 None\n";
}

// The same data as one table, labelled as kova reports the lists'.
std::string sameDataTable(const std::function<std::string(const Peak &)> &label)
{
    // One row per peak with its four intensities in delay order; the label function is the one
    // kova uses for that format's reports, so the table and list runs can print the same labels.
    std::vector<SeriesPeak> rows;
    for (const Peak &p : peaks) {
        SeriesPeak row{label(p), intensity(p, 0), {}, {}};
        for (std::size_t k = 0; k < delays.size(); ++k)
            row.intensities.push_back(intensity(p, k));
        rows.push_back(row);
    }
    return seriesTable(withSeries(columns3d, static_cast<int>(delays.size())), rows);
}

// The report lines of a run's standard output.
std::string reportLines(const std::string &out)
{
    std::istringstream in(out);
    std::string lines;
    // rfind at position 0 only tests for the "Assignment:" prefix, keeping the report lines and
    // dropping everything else the table run prints.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Assignment:", 0) == 0)
            lines += line + "\n";
    return lines;
}

// The predicate that writes every peak into a Sparky list.
const auto everyPeak = [](std::size_t) { return true; };

// Each format's four lists, or for NEF one file holding all four spectra, must give through
// --series exactly the report lines that the same intensities give as a -tab table with --delays,
// both with and without Monte Carlo trials; the Sparky, xpk, CcpNmr and nmrPipe lists must also
// give them through --lists.
TEST(SeriesCli, EachFormatFitsAsTheSameDataAsATable)
{
    const struct {
        const char *format;
        std::function<std::string(std::size_t, const std::function<bool(std::size_t)> &)> list;
        std::function<std::string(const Peak &)> label;
    } cases[] = {
        {"sparky", sparkyList, sparkyLabel}, {"xpk", xpkList, xpkLabel},
        {"ccpn", ccpnList, sparkyLabel},     {"nef", nullptr, sparkyLabel},
        {"pipe", pipeList, sparkyLabel},
    };
    // Each format gets its own TempDir, so no list or table written for one format can be read by
    // another.
    for (const auto &c : cases) {
        TempDir dir;
        const std::string table = dir.write("same.ser", sameDataTable(c.label));
        std::string series = "# delay  list\n";
        std::vector<std::string> lists;
        for (std::size_t k = 0; k < delays.size(); ++k) {
            char delay[32];
            // The float delay printed with %g's six significant digits: 0.00193f widens to about
            // 0.0019299999, which prints as "0.00193", matching delayList.
            std::snprintf(delay, sizeof delay, "%g", static_cast<double>(delays[k]));
            if (c.list) {
                const std::string name = "tau" + std::to_string(k + 1) + ".list";
                dir.write(name, c.list(k, everyPeak));
                series += std::string(delay) + "  " + name + "\n";
                lists.push_back(dir.path() + "/" + name);
            } else {
                // NEF has no per-spectrum files: each series line names the one file and the save
                // frame to read from it.
                series += std::string(delay) + "  all.nef  tau" + std::to_string(k + 1) + "\n";
            }
        }
        if (!c.list)
            dir.write("all.nef", nefFile());
        const std::string seriesFile = dir.write("series.txt", series);
        // The second pass adds --mc --seed 3, so the Monte Carlo report must also agree between
        // the two inputs; the failure message prints more.size(), 0 or 3, to tell the passes
        // apart.
        for (const std::vector<std::string> &more :
             {std::vector<std::string>{}, std::vector<std::string>{"--mc", "--seed", "3"}}) {
            std::vector<std::string> tableRun = {"kova",    "-tab",   table, "--delays",
                                                 delayList, "-noise", "3000"};
            std::vector<std::string> seriesRun = {"kova", "--series", seriesFile, "-noise", "3000"};
            tableRun.insert(tableRun.end(), more.begin(), more.end());
            seriesRun.insert(seriesRun.end(), more.begin(), more.end());
            const RunResult fromTable = runKova(tableRun);
            const RunResult fromSeries = runKova(seriesRun);
            EXPECT_EQ(fromSeries.status, 0) << c.format << fromSeries.err;
            EXPECT_NE(reportLines(fromTable.out), "") << c.format;
            // The series run's whole standard output is compared with only the report lines of the
            // table run, so the series run must print nothing besides them; the check above keeps
            // an empty pair from matching.
            EXPECT_EQ(fromSeries.out, reportLines(fromTable.out)) << c.format << " " << more.size();
        }
        // The same lists given by --lists, in delay order with --delays, must match the table too;
        // NEF is skipped since it has no separate list files.
        if (c.list) {
            std::string joined;
            for (const std::string &l : lists)
                joined += (joined.empty() ? "" : ",") + l;
            const RunResult viaLists =
                runKova({"kova", "--lists", joined, "--delays", delayList, "-noise", "3000"});
            EXPECT_EQ(
                viaLists.out,
                reportLines(
                    runKova({"kova", "-tab", table, "--delays", delayList, "-noise", "3000"}).out))
                << c.format;
        }
    }
}

}  // namespace

namespace {

// Peak 0 is missing from the third spectrum, peak 1 from the last two; the
// first list names peak 2 twice.
TEST(SeriesCli, PeaksMissingFromSomeSpectraAreFittedFromThreeDelaysOrNamed)
{
    TempDir dir;
    std::string series;
    for (std::size_t k = 0; k < delays.size(); ++k) {
        // Peak 0 is left out of spectrum k = 2 and peak 1 out of k = 2 and k = 3, leaving them
        // three and two delays.
        const auto has = [k](std::size_t i) { return !(i == 0 && k == 2) && !(i == 1 && k >= 2); };
        std::string list = sparkyList(k, has);
        if (k == 0)
            list += "  " + sparkyLabel(peaks[2]) + "  56.1 121.3 8.21 " + intensity(peaks[2], 0) +
                    " 1.5e+06 ga 31.2\n";
        const std::string name = "tau" + std::to_string(k + 1) + ".list";
        dir.write(name, list);
        char delay[32];
        std::snprintf(delay, sizeof delay, "%g", static_cast<double>(delays[k]));
        series += std::string(delay) + " " + name + "\n";
    }
    const std::string seriesFile = dir.write("series.txt", series);
    const RunResult r = runKova({"kova", "--series", seriesFile, "-noise", "3000", "--tsv"});
    EXPECT_EQ(r.status, 0);
    // The counts follow from the lists: 6 peaks in all four spectra, 2 in some, one unassigned row
    // per list, and only M1CB, with two delays, left unfitted.
    EXPECT_EQ(r.err,
              "Warning: " + dir.path() +
                  "/tau1.list: line 12: assignment \"Q2CA-I3N-H\" was already read from line "
                  "5; this line's peak replaces it\n"
                  "Note: 8 assigned peaks in 4 spectra: 6 in all, 2 in some, 0 in one; 4 "
                  "unassigned and 0 deleted or alternative rows passed over\n"
                  "Note: 1 peaks not fitted (fewer than 3 distinct delays, or no finite fit): "
                  "M1CB-Q2N-H\n"
                  "Note: the intensities are taken as values in the spectra's own units (peak "
                  "lists); their noise as each list's uncertainty where it gives one, else the "
                  "spectrum's -noise\n");
    // The TSV says how many points each fit used.
    std::istringstream rows(r.out);
    std::string header, first;
    std::getline(rows, header);
    std::getline(rows, first);
    // The TSV's last column counts the points of each fit; M1CA sorts first and was fitted from
    // its 3 delays.
    EXPECT_EQ(header.substr(header.rfind('\t')), "\tpoints");
    EXPECT_EQ(first.substr(0, first.find('\t')), "M1CA-Q2N-H");
    EXPECT_EQ(first.substr(first.rfind('\t')), "\t3");

    // The peak fitted from three delays is fitted as a table of those three.
    SeriesPeak three{"M1CA-Q2N-H", intensity(peaks[0], 0), {}, {}};
    // The delays peak 0 kept, k = 0, 1 and 3, matching the --delays string given to the table run
    // below.
    for (const std::size_t k : {0, 1, 3})
        three.intensities.push_back(intensity(peaks[0], k));
    const std::string table =
        dir.write("three.ser", seriesTable(withSeries(columns3d, 3), {three}));
    const RunResult fromTable =
        runKova({"kova", "-tab", table, "--delays", "0.00193,0.00373,0.0108", "-noise", "3000"});
    const RunResult fromSeries = runKova({"kova", "--series", seriesFile, "-noise", "3000"});
    // (The label column is as wide as the widest label of the report.)
    const auto words = [](const std::string &line) {
        std::istringstream in(line);
        std::string all;
        for (std::string w; in >> w;)
            all += w + " ";
        return all;
    };
    // Whitespace is collapsed before comparing, because the series report sizes its label column
    // for all its peaks while the table has only one.
    EXPECT_EQ(words(fromSeries.out.substr(0, fromSeries.out.find('\n'))),
              words(reportLines(fromTable.out)));
}

// Every list named is read or refused: one line on standard error, status
// 1, nothing on standard output, before any fit. "{dir}" is the fixtures'
// directory.
TEST(SeriesCli, SeriesThatCannotBeUsedAreRefusedWithTheirReason)
{
    TempDir dir;
    // Three good Sparky lists, then lists with one fault each: a 2D list, one with a volume but no
    // height, a height of "5e", a NEF frame named a, and text in no known format.
    for (std::size_t k = 0; k < 3; ++k)
        dir.write("tau" + std::to_string(k + 1) + ".list", sparkyList(k, everyPeak));
    dir.write("twoD.list", " Assignment w1 w2 Data Height\n\n K6N-H 1 2 5\n");
    dir.write("volume.list", " Assignment w1 w2 w3 Volume\n\n K6CA-N-H 1 2 3 5 ga\n");
    dir.write("bad.list", " Assignment w1 w2 w3 Data Height\n\n K6CA-N-H 1 2 3 5e\n");
    dir.write("one.nef", "data_x\nsave_nef_nmr_spectrum_a\n_nef_nmr_spectrum.sf_category "
                         "nef_nmr_spectrum\nloop_\n_nef_peak.height _nef_peak.sequence_code_1 "
                         "_nef_peak.atom_name_1\n5 6 CA\nstop_\nsave_\n");
    dir.write("what.list", "hello world\n");
    const struct {
        const char *name;
        std::string series;  // the series file; empty: the arguments say it all
        std::vector<std::string> argv;
        std::string err;
    } cases[] = {
        {"DelayNotANumber",
         "0.00193 tau1.list\n0.00373 tau2.list\n1.9ms tau3.list\n",
         {},
         "kova: {dir}/s.txt: line 3: the delay \"1.9ms\" is not a number\n"},
        {"TwoDistinctDelays",
         "0.00193 tau1.list\n0.00193 tau2.list\n0.00373 tau3.list\n",
         {},
         "kova: {dir}/s.txt: 2 distinct delays; A and J need at least 3\n"},
        {"MissingList",
         "0.00193 tau1.list\n0.00373 nope.list\n0.00722 tau3.list\n",
         {},
         "kova: cannot open {dir}/nope.list: No such file or directory\n"},
        {"OtherDimensionality",
         "0.00193 tau1.list\n0.00373 twoD.list\n0.00722 tau3.list\n",
         {},
         "kova: {dir}/twoD.list is a 2D peak list and {dir}/tau1.list a 3D one; the "
         "lists of a series are of one kind of spectrum\n"},
        {"NoHeight",
         "0.00193 tau1.list\n0.00373 volume.list\n0.00722 tau3.list\n",
         {},
         "kova: {dir}/volume.list has no height column; --intensity volume takes its "
         "volumes\n"},
        {"UnreadableLine",
         "0.00193 tau1.list\n0.00373 bad.list\n0.00722 tau3.list\n",
         {},
         "kova: {dir}/bad.list: line 3: its Data Height \"5e\" is not a number\n"},
        {"NefWithoutTheSpectrum",
         "0.00193 tau1.list\n0.00373 one.nef b\n0.00722 tau3.list\n",
         {},
         "kova: {dir}/one.nef: it has no spectrum \"b\" (its spectra: "
         "nef_nmr_spectrum_a)\n"},
        {"UnknownFormat",
         "0.00193 tau1.list\n0.00373 what.list\n0.00722 tau3.list\n",
         {},
         "kova: {dir}/what.list: not a peak list kova knows (Sparky, xpk, CcpNmr CSV, NEF, "
         "nmrPipe); name its format with --list-format\n"},
        {"NoSpectrum", "# nothing\n", {}, "kova: {dir}/s.txt names no spectrum\n"},
        {"PictureOverAList",
         "0.00193 tau1.list\n0.00373 tau2.list\n0.00722 tau3.list\n",
         {"--plot", "{dir}/tau2.list"},
         "kova: refusing to write {dir}/tau2.list: it is the input table\n"},
        {"ListsWithoutDelays",
         "",
         {"kova", "--lists", "{dir}/tau1.list,{dir}/tau2.list"},
         "kova: --lists names 2 lists; give their delays in the same order with --delays (none "
         "given)\n"},
        {"TableAndSeries",
         "0.00193 tau1.list\n",
         {"-tab", "{dir}/tau1.list"},
         "kova: -tab and a series of lists name two inputs; give one\n"},
        {"BadListFormat",
         "",
         {"kova", "--lists", "a,b,c", "--list-format", "excel"},
         "kova: --list-format takes sparky, xpk, ccpn, nef or pipe, not \"excel\"\n"},
        {"BadIntensity",
         "",
         {"kova", "--lists", "a,b,c", "--intensity", "area"},
         "kova: --intensity takes height or volume, not \"area\"\n"},
    };
    // Replaces every "{dir}" in arguments and expected messages with this test's directory.
    const auto withDir = [&](std::string text) {
        for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;)
            text.replace(at, 5, dir.path());
        return text;
    };
    for (const auto &c : cases) {
        std::vector<std::string> argv;
        // With a series file the test supplies "kova --series s.txt -noise 3000" and appends the
        // case's arguments; without one, the case's arguments are the whole command line, program
        // name included.
        if (!c.series.empty()) {
            argv = {"kova", "--series", dir.write("s.txt", c.series), "-noise", "3000"};
            for (const std::string &w : c.argv)
                argv.push_back(withDir(w));
        } else {
            for (const std::string &w : c.argv)
                argv.push_back(withDir(w));
        }
        const RunResult r = runKova(argv);
        // A refused series must leave standard output empty, one exact line on standard error and
        // status 1.
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_EQ(r.err, withDir(c.err)) << c.name;
        EXPECT_EQ(r.status, 1) << c.name;
    }
}

}  // namespace

namespace {

// The example series the README runs gives its recorded report.
TEST(SeriesCli, ExampleSeriesGivesItsRecordedReport)
{
    // KOVA_SOURCE_DIR joins this literal at compile time, so the example is read from the source
    // tree.
    const std::string dir = KOVA_SOURCE_DIR "/examples/sparky/";
    const RunResult r = runKova({"kova", "--series", dir + "series.txt", "-noise", "20000"});
    const std::string expected = readFile(dir + "series.expected");
    // An empty recorded report would let an empty output pass, so it must have content.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.status, 0);
}

}  // namespace

namespace {

// A TSV report's column for each assignment.
std::map<std::string, double> tsvColumn(const std::string &tsv, const std::string &name)
{
    // The header's tab-separated names locate the column; each row is keyed by its first field, so
    // a repeated label keeps its last value.
    std::istringstream in(tsv);
    std::string line;
    std::getline(in, line);
    std::vector<std::string> names;
    std::istringstream header(line);
    for (std::string n; std::getline(header, n, '\t');)
        names.push_back(n);
    // If the name is absent, at equals names.size() and fields.at(at) below throws
    // std::out_of_range.
    const std::size_t at = std::find(names.begin(), names.end(), name) - names.begin();
    std::map<std::string, double> column;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream row(line);
        for (std::string f; std::getline(row, f, '\t');)
            fields.push_back(f);
        // strtod yields 0 for a field it cannot read as a number.
        column[fields[0]] = std::strtod(fields.at(at).c_str(), nullptr);
    }
    return column;
}

// Each point's noise is the list's uncertainty, else the spectrum's -noise
// in the series file, else -noise: chi2 and the error bars follow it.
TEST(SeriesCli, ThePointsNoiseIsTheListsUncertaintyElseTheSpectrumsElseNoise)
{
    TempDir dir;
    // The same peaks with every height's uncertainty 3000, 6000, or none.
    dir.write("three.nef", nefFile("3000"));
    dir.write("six.nef", nefFile("6000"));
    dir.write("none.nef", nefFile());
    const auto seriesOf = [&](const std::string &file, const std::string &noise) {
        std::string text;
        for (std::size_t k = 0; k < delays.size(); ++k) {
            char delay[32];
            std::snprintf(delay, sizeof delay, "%g", static_cast<double>(delays[k]));
            text += std::string(delay) + " " + file + " tau" + std::to_string(k + 1) + noise + "\n";
        }
        // The file name takes noise.size() so each variant differs: "none.nef0.txt" without a
        // spectrum noise, "none.nef12.txt" with " -noise 3000".
        return dir.write(file + std::to_string(noise.size()) + ".txt", text);
    };
    const auto chi2 = [&](const std::vector<std::string> &argv) {
        const RunResult r = runKova(argv);
        EXPECT_EQ(r.status, 0) << r.err;
        return tsvColumn(r.out, "chi2");
    };
    // Noise 3000 reaches the fit three ways: from the list's uncertainties, from each spectrum's
    // -noise in the series file, and from the command-line -noise.
    const auto fromLists = chi2({"kova", "--series", seriesOf("three.nef", ""), "--tsv"});
    const auto fromSpectra =
        chi2({"kova", "--series", seriesOf("none.nef", " -noise 3000"), "--tsv"});
    const auto fromNoise =
        chi2({"kova", "--series", seriesOf("none.nef", ""), "-noise", "3000", "--tsv"});
    const auto twice = chi2({"kova", "--series", seriesOf("six.nef", ""), "--tsv"});
    ASSERT_EQ(fromLists.size(), peaks.size());
    for (const auto &[label, value] : fromLists) {
        EXPECT_TRUE(std::isfinite(value)) << label;
        EXPECT_EQ(fromSpectra.at(label), value) << label;
        // The list and series-file noise must agree exactly, the command-line one within a
        // relative 1e-5; twice the noise divides chi2 by 2² = 4.
        EXPECT_NEAR(fromNoise.at(label), value, 1e-5 * value) << label;
        EXPECT_NEAR(twice.at(label), value / 4, 1e-5 * value) << label;
    }
    // --mc needs no -noise where the lists give every point's noise; the
    // error bars grow with it.
    const RunResult narrow =
        runKova({"kova", "--series", seriesOf("three.nef", ""), "--mc", "--seed", "1", "--tsv"});
    // The same seed for both runs, so the lists' uncertainty, 3000 or 6000, is what differs
    // between their error bars.
    const RunResult wide =
        runKova({"kova", "--series", seriesOf("six.nef", ""), "--mc", "--seed", "1", "--tsv"});
    EXPECT_EQ(narrow.status, 0) << narrow.err;
    const auto errNarrow = tsvColumn(narrow.out, "err_J");
    const auto errWide = tsvColumn(wide.out, "err_J");
    for (const auto &[label, value] : errNarrow) {
        EXPECT_GT(value, 0.0) << label;
        EXPECT_GT(errWide.at(label), 1.5 * value) << label;
    }
    // Lists without uncertainties and no -noise leave the trials without a noise level, so --mc is
    // refused.
    const RunResult refused = runKova({"kova", "--series", seriesOf("none.nef", ""), "--mc"});
    EXPECT_EQ(refused.err, "kova: --mc needs the noise level (-noise, or the lists' "
                           "uncertainties): each peak's trials draw noise at it\n");
    EXPECT_EQ(refused.status, 1);
}

}  // namespace
