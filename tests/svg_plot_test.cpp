// The picture as kova writes it: after the report, a failure said after the
// report with status 1, and a closed standard output no reason to lose it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "run_kova.h"
#include "settings.h"
#include "svg_plot.h"

namespace {

// What a writer puts on a stream, as a string.
std::string written(const std::function<void(std::FILE *)> &write)
{
    char *buffer = nullptr;
    size_t size = 0;
    std::FILE *out = open_memstream(&buffer, &size);
    write(out);
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

// `count` assigned peaks, each its own assignment, all with the example's
// intensities.
std::string manyPeaks(int count)
{
    std::string table;
    for (int i = 1; i <= count; ++i) {
        char line[400];
        std::snprintf(line, sizeof line,
                      "%5d   394.300    32.068    42.547  0.002  0.011  0.020    8.134  122.173   "
                      "31.708  4881.579  7428.108  4784.729   5.200   3.100   2.800   31.200   "
                      "18.900   21.700  391  397   30   34   40   44 +2.941672e+05 +5.883343e+02 "
                      "+1.176669e+07 0.00000 1 %d    1    1 +9.852321e-01 -3.297383e-01 "
                      "+4.370460e-01\n",
                      i, i);
        table += line;
    }
    return table;
}

const std::string example = KOVA_SOURCE_DIR "/examples/cbcaconh-j.tab";

TEST(SvgFile, UnwritablePlotIsSaidAfterTheReport)
{
    const std::string report = runKova({"kova", "-tab", example, "-noise", "45000"}).out;
    const RunResult r =
        runKova({"kova", "-tab", example, "-noise", "45000", "--plot", "/nonexistent/fits.svg"});
    EXPECT_EQ(r.out,
              report + "kova: cannot write /nonexistent/fits.svg: No such file or directory\n");
    EXPECT_EQ(r.status, 1);

    const RunResult err = runKova({"kova", "-err", "20", "--plot", "/nonexistent/j.svg"});
    EXPECT_EQ(err.status, 1);
    EXPECT_NE(err.out.find("kova: cannot write /nonexistent/j.svg"), std::string::npos);
}

TEST(SvgFile, InputTableIsRefusedAfterTheReport)
{
    TempDir dir;
    const std::string table = dir.write("peaks.tab", readFile(example));
    const std::string link = dir.path() + "/fits.svg";
    ASSERT_EQ(symlink("peaks.tab", link.c_str()), 0);
    const std::string report = runKova({"kova", "-tab", table, "-noise", "45000"}).out;
    const RunResult r = runKova({"kova", "-tab", table, "-noise", "45000", "--plot", link});
    EXPECT_EQ(r.out, report + "kova: refusing to write " + link + ": it is the input table\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(readFile(table), readFile(example));
}

// `kova -tab - ... < peaks.tab`: the table is the file standard input is,
// whatever name the picture is given.
TEST(SvgFile, TableFromStandardInputIsNeverReplaced)
{
    TempDir dir;
    const std::string table = dir.write("peaks.tab", readFile(example));
    const std::string report = runKova({"kova", "-tab", example, "-noise", "45000"}).out;
    for (const std::string &name : {table, std::string("/dev/stdin")}) {
        SCOPED_TRACE(name);
        const RunResult r =
            runKova({"kova", "-tab", "-", "-noise", "45000", "--plot", name}, "", table);
        EXPECT_EQ(r.out, report + "kova: refusing to write " + name + ": it is the input table\n");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(readFile(table), readFile(example));
    }
}

// A file-size limit reached while the picture is written (SIGXFSZ, as any
// fatal signal then): the report printed before it is there whole, and the
// picture's temporary is gone.
TEST(SvgFile, SignalDuringThePictureLeavesTheWholeReportAndNoTemporary)
{
    TempDir dir;
    const std::string table = dir.write("peaks.tab", manyPeaks(40));
    const std::string report = runKova({"kova", "-tab", table, "-noise", "45000"}).out;
    ASSERT_LT(report.size(), 8192u);
    RunSetup setup;
    setup.fileSizeLimit = 8192;  // far less than 40 panels
    const RunResult r = runKovaWith(
        {"kova", "-tab", table, "-noise", "45000", "--plot", dir.path() + "/fits.svg"}, setup);
    EXPECT_EQ(r.signal, SIGXFSZ);
    EXPECT_EQ(r.out, report);
    std::vector<std::string> left;
    for (const auto &entry : std::filesystem::directory_iterator(dir.path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"peaks.tab"});
}

TEST(SvgFile, PictureOnStandardOutputFollowsTheReport)
{
    TempDir dir;
    const std::string svg = dir.path() + "/fits.svg";
    const RunResult alone = runKova({"kova", "-tab", example, "-noise", "45000", "--plot", svg});
    ASSERT_EQ(alone.status, 0);
    const std::string out = dir.path() + "/out";
    const RunResult both =
        runKova({"kova", "-tab", example, "-noise", "45000", "--plot", "/dev/stdout"}, out);
    EXPECT_EQ(both.status, 0);
    EXPECT_EQ(readFile(out), alone.out + readFile(svg));
}

// `kova ... --plot fits.svg | head -1` on a report longer than a pipe holds:
// the picture is written all the same, and the lost report is said.
TEST(SvgFile, ClosedStandardOutputDoesNotCostThePicture)
{
    TempDir dir;
    const std::string table = dir.write("peaks.tab", manyPeaks(4000));
    const std::string svg = dir.path() + "/fits.svg";
    const RunResult r = runKovaIntoHead({"kova", "-tab", table, "-noise", "45000", "--plot", svg});
    EXPECT_EQ(r.out.rfind("Assignment:    1  RMS:", 0), 0u) << r.out;
    EXPECT_EQ(r.err, "kova: write error: Broken pipe\n");
    EXPECT_EQ(r.status, 1);
    const std::string picture = readFile(svg);
    ASSERT_GE(picture.size(), 7u);
    EXPECT_EQ(picture.substr(picture.size() - 7), "</svg>\n");
    EXPECT_NE(picture.find("id=\"assignment-4000\""), std::string::npos);
}

TEST(SvgFits, EmptyReportStillGivesAPicture)
{
    const std::string svg = written(
        [](std::FILE *out) { writeFitsSvg(out, std::vector<Reported>(), {}, defaultDelays); });
    EXPECT_NE(svg.find("No assignment was fitted."), std::string::npos);
    EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7);
}

// A panel shows a dot per delay, at its delay (in ms) along the axis that
// runs to 1.15 times the longest delay.
TEST(SvgFits, ADotPerDelay)
{
    const std::vector<float> tau = {0.001f, 0.002f, 0.004f, 0.006f, 0.008f, 0.010f};
    FitRecord r;
    r.A = 1.0f;
    r.J = 300.0f;
    for (const float t : tau)
        r.data.push_back(static_cast<float>(std::sin(3.14159265 * 300.0 * t)));
    const std::vector<Reported> peaks = {{Assignment{true, 0, "M1CA"}, &r}};
    const std::string svg = written([&](std::FILE *out) { writeFitsSvg(out, peaks, {}, tau); });
    size_t dots = 0;
    for (size_t at = svg.find("<circle"); at != std::string::npos; at = svg.find("<circle", at + 1))
        ++dots;
    EXPECT_EQ(dots, tau.size());
    EXPECT_NE(svg.find("#M1CA  J 300.000 Hz"), std::string::npos);
    // The axis runs to 11.5 ms: ticks every 5 ms, the last at 10.
    EXPECT_NE(svg.find(">10</text>"), std::string::npos);
    EXPECT_EQ(svg.find(">15</text>"), std::string::npos);
}

}  // namespace
