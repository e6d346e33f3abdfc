// The picture as kova writes it: after the report, and a failure said after
// the report with status 1.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "run_kova.h"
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

TEST(SvgFits, EmptyReportStillGivesAPicture)
{
    const std::string svg =
        written([](std::FILE *out) { writeFitsSvg(out, std::vector<Reported>(), {}); });
    EXPECT_NE(svg.find("No assignment was fitted."), std::string::npos);
    EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7);
}

}  // namespace
