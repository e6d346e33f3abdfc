// The peak table stage run in process, on a table in memory and streams of
// its own: the recorded reports of the example tables, and the notes said
// after a report about the fits that do not match the noise.
#include "modes/table_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "run_kova.h"
#include "series_table.h"

namespace {

// What a stream opened by open_memstream holds once it is closed.
class MemoryStream {
public:
    MemoryStream() : file_(open_memstream(&text_, &size_)) {}
    ~MemoryStream()
    {
        if (file_ != nullptr)
            std::fclose(file_);
        std::free(text_);
    }
    std::FILE *file() const { return file_; }
    std::string text()
    {
        if (file_ != nullptr)
            std::fclose(file_);
        file_ = nullptr;
        return std::string(text_, size_);
    }

private:
    char *text_ = nullptr;
    size_t size_ = 0;
    std::FILE *file_;
};

struct StageRun {
    StageEnd end;
    std::string out;    // standard output: the report (and the classic messages with a text one)
    std::string notes;  // standard error
};

StageRun runStage(const Settings &settings, std::string table)
{
    std::FILE *in = fmemopen(&table[0], table.size(), "r");
    MemoryStream out, notes;
    StageRun r;
    // The classic messages go with the report, or beside a TSV report to
    // standard error, as main sends them.
    std::FILE *messages = settings.tsv ? notes.file() : out.file();
    r.end = peakTableStage(settings, {in, out.file(), messages, notes.file()});
    std::fclose(in);
    r.out = out.text();
    r.notes = notes.text();
    return r;
}

TEST(PeakTableStage, ExampleTablesGiveTheirRecordedReports)
{
    const std::string dir = KOVA_SOURCE_DIR "/examples/";
    for (const auto &e :
         {std::pair<std::string, std::string>{"cbcaconh-j.tab", "cbcaconh-j.expected"},
          {"cbcaconh-j-labels.ser", "cbcaconh-j-labels.expected"}}) {
        Settings settings;
        settings.nmrDrawTab = e.first;
        settings.NOISE = 45000.0f;
        const std::string expected = readFile(dir + e.second);
        ASSERT_FALSE(expected.empty()) << e.second;
        const StageRun r = runStage(settings, readFile(dir + e.first));
        EXPECT_EQ(r.out, expected) << e.first;
        EXPECT_EQ(r.notes, "") << e.first;
        EXPECT_EQ(r.end.status, 0);
        EXPECT_EQ(r.end.lastWords, "");
    }
}

std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A table of `good` peaks on their curves (assignments 1, 2, ...) and `bad`
// ones no sine comes near (101, 102, ...), in units of HEIGHT at the noise
// 35: chi2 near 0 for the first, far above 10.8 (probability 0.001 at one
// degree of freedom) for the others.
std::string mixedTable(int good, int bad)
{
    std::vector<SeriesPeak> peaks;
    for (int i = 1; i <= good; ++i)
        peaks.push_back(modelPeak(std::to_string(i), 700.0, 200.0 + 3.0 * i));
    for (int i = 1; i <= bad; ++i)
        peaks.push_back(SeriesPeak{
            std::to_string(100 + i), "+7.000000e+02", {"0.0000", "0.0000", "9000.0000"}, {}});
    return seriesTable(withSeries(columns3d, 3), peaks);
}

// The note names the first 20 fits that miss the noise, then counts the
// rest; the warning comes when they are more than a fifth of the fits
// rated, and not at a fifth exactly.
TEST(PeakTableStage, MismatchNoteNamesTwentyAndWarnsAboveAFifth)
{
    const std::string warning =
        "Warning: more than a fifth of the fits do not match the noise; check the delays (their "
        "order, and seconds), the -noise level, and that the intensities are the table's right "
        "columns";
    const struct {
        int good, bad;
        bool warned;
    } cases[] = {{8, 2, false}, {7, 2, true}, {80, 20, false}, {84, 21, false}, {79, 21, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.bad) + " of " + std::to_string(c.good + c.bad));
        Settings settings;
        settings.nmrDrawTab = "t.ser";
        settings.NOISE = 35.0f;
        settings.tsv = true;
        settings.intensities = NoiseKind::HeightUnits;
        const StageRun r = runStage(settings, mixedTable(c.good, c.bad));
        ASSERT_EQ(r.end.status, 0);

        // The fits are what the table was made for: chi2 is the TSV's last column.
        const std::vector<std::string> rows = linesOf(r.out);
        ASSERT_EQ(rows.size(), static_cast<size_t>(c.good + c.bad + 1));
        for (size_t k = 1; k < rows.size(); ++k) {
            const double chi2 = std::strtod(rows[k].c_str() + rows[k].rfind('\t') + 1, nullptr);
            const bool bad = std::atoi(rows[k].c_str()) > 100;
            ASSERT_TRUE(bad ? chi2 > 100.0 : chi2 < 1.0) << rows[k];
        }

        std::string names;
        for (int i = 1; i <= c.bad && i <= 20; ++i)
            names += (i == 1 ? "" : ", ") + std::to_string(100 + i);
        if (c.bad > 20)
            names += " and " + std::to_string(c.bad - 20) + " more";
        const std::string note =
            "Note: " + std::to_string(c.bad) + " of " + std::to_string(c.good + c.bad) +
            " fits do not match the noise (chi2 probability below 0.001): " + names;
        // The note, then the warning where it is due, whatever else is said
        // (the good peaks' exact curves also get the note of a noise level
        // the fits do not show).
        const std::vector<std::string> notes = linesOf(r.notes);
        const auto at = std::find(notes.begin(), notes.end(), note);
        ASSERT_NE(at, notes.end()) << r.notes;
        const bool warnedNext = at + 1 != notes.end() && *(at + 1) == warning;
        EXPECT_EQ(warnedNext, c.warned) << r.notes;
        EXPECT_EQ(std::count(notes.begin(), notes.end(), warning), c.warned ? 1 : 0);
    }
}

}  // namespace
