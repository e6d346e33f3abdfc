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

#include "cli/settings.h"
#include "output/svg_plot.h"
#include "precision/noise_kind.h"
#include "precision/noise_model.h"
#include "run_kova.h"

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

// The start tags in `svg` that hold `marker`, in order.
std::vector<std::string> tagsWith(const std::string &svg, const std::string &marker)
{
    std::vector<std::string> tags;
    for (size_t at = svg.find(marker); at != std::string::npos; at = svg.find(marker, at + 1)) {
        const size_t open = svg.rfind('<', at);
        tags.push_back(svg.substr(open, svg.find('>', at) - open + 1));
    }
    return tags;
}

// The texts of the elements of class `name`, in order.
std::vector<std::string> textsOfClass(const std::string &svg, const std::string &name)
{
    std::vector<std::string> texts;
    const std::string marker = "class=\"" + name + "\"";
    for (size_t at = svg.find(marker); at != std::string::npos; at = svg.find(marker, at + 1)) {
        const size_t start = svg.find('>', at) + 1;
        texts.push_back(svg.substr(start, svg.find('<', start) - start));
    }
    return texts;
}

// The panels of a picture, each from its start tag to its end.
std::vector<std::string> panelsOf(const std::string &svg)
{
    std::vector<std::string> panels;
    const std::string start = "<g class=\"panel\"";
    for (size_t at = svg.find(start); at != std::string::npos; at = svg.find(start, at + 1))
        panels.push_back(svg.substr(at, svg.find("</g>", at) + 4 - at));
    return panels;
}

// What the panels hold, end to end.
std::string panelsText(const std::string &svg)
{
    std::string all;
    for (const std::string &p : panelsOf(svg))
        all += p;
    return all;
}

double attribute(const std::string &tag, const std::string &name)
{
    const size_t at = tag.find(" " + name + "=\"");
    return at == std::string::npos ? NAN : std::strtod(tag.c_str() + at + name.size() + 3, nullptr);
}

// A fit and the intensities it was fitted to.
struct PlotPeak {
    FitRecord r;
    std::vector<float> data;
};

// A fit of A sin(PI J tau) to its exact intensities at `tau`.
PlotPeak exactFit(float A, float J, const std::vector<float> &tau)
{
    PlotPeak p;
    p.r.A = A;
    p.r.J = J;
    for (const float t : tau)
        p.data.push_back(static_cast<float>(A * std::sin(3.14159265 * J * t)));
    return p;
}

// The peaks as the table of a run, the i-th named names[i].
FitTable tableOf(const std::vector<Assignment> &names, const std::vector<PlotPeak> &peaks)
{
    FitTable table(static_cast<int>(peaks.front().data.size()));
    for (size_t i = 0; i < peaks.size(); ++i)
        table.put(names[i], peaks[i].r, peaks[i].data.data());
    table.sortForReport();
    return table;
}

// A picture that cannot be written stops the run before the fits: nothing
// of the report is printed.
TEST(SvgFile, UnwritablePlotIsSaidBeforeTheReport)
{
    const RunResult r =
        runKova({"kova", "-tab", example, "-noise", "45000", "--plot", "/nonexistent/fits.svg"});
    EXPECT_EQ(r.out, "kova: cannot write /nonexistent/fits.svg: No such file or directory\n");
    EXPECT_EQ(r.status, 1);

    const RunResult err = runKova({"kova", "-err", "20", "--plot", "/nonexistent/j.svg"});
    EXPECT_EQ(err.status, 1);
    EXPECT_NE(err.out.find("kova: cannot write /nonexistent/j.svg"), std::string::npos);
}

TEST(SvgFile, InputTableIsRefusedBeforeTheReport)
{
    TempDir dir;
    const std::string table = dir.write("peaks.tab", readFile(example));
    const std::string link = dir.path() + "/fits.svg";
    ASSERT_EQ(symlink("peaks.tab", link.c_str()), 0);
    const RunResult r = runKova({"kova", "-tab", table, "-noise", "45000", "--plot", link});
    EXPECT_EQ(r.out, "kova: refusing to write " + link + ": it is the input table\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(readFile(table), readFile(example));
}

// `kova -tab - ... < peaks.tab`: the table is the file standard input is,
// whatever name the picture is given; the run stops before any fit.
TEST(SvgFile, TableFromStandardInputIsNeverReplaced)
{
    TempDir dir;
    const std::string table = dir.write("peaks.tab", readFile(example));
    for (const std::string &name : {table, std::string("/dev/stdin")}) {
        SCOPED_TRACE(name);
        const RunResult r =
            runKova({"kova", "-tab", "-", "-noise", "45000", "--plot", name}, "", table);
        EXPECT_EQ(r.out, "kova: refusing to write " + name + ": it is the input table\n");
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
    // The header names the options, --plot's file among them.
    std::string picture = readFile(svg);
    const std::string named = "--plot " + svg;
    picture.replace(picture.find(named), named.size(), "--plot /dev/stdout");
    EXPECT_EQ(readFile(out), alone.out + picture);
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
    // The exact peaks lie closer to their curves than -noise allows: said
    // too, before the write error.
    const std::string exactPeaksNote =
        "Note: the fits scatter as noise of 792 would, 0.018 times -noise 45000 (pooled chi2 1.241 "
        "over 4000 degrees of freedom, 4000 peaks): if 792 is the spectra's noise, ERR_A, ERR_J "
        "and the noise bars are 57 times too wide and chi2 cannot flag a fit that misses; if "
        "-noise is right, the points lie closer to their curves than noise allows\n";
    EXPECT_EQ(r.err, referenceNote + exactPeaksNote + "kova: write error: Broken pipe\n");
    EXPECT_EQ(r.status, 1);
    const std::string picture = readFile(svg);
    ASSERT_GE(picture.size(), 7u);
    EXPECT_EQ(picture.substr(picture.size() - 7), "</svg>\n");
    EXPECT_NE(picture.find("id=\"assignment-4000\""), std::string::npos);
}

TEST(SvgFits, EmptyReportStillGivesAPicture)
{
    const std::string svg = written([](std::FILE *out) {
        writeFitsSvg(out, FitTable(3), {}, defaultDelays, NoiseKind::ReferenceRatios);
    });
    EXPECT_NE(svg.find("No assignment was fitted."), std::string::npos);
    EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7);
}

// A panel shows a dot per delay, at its delay (in ms) along the axis that
// runs to 1.15 times the longest delay.
TEST(SvgFits, ADotPerDelay)
{
    const std::vector<float> tau = {0.001f, 0.002f, 0.004f, 0.006f, 0.008f, 0.010f};
    const FitTable peaks = tableOf({Assignment{true, 0, "M1CA"}}, {exactFit(1.0f, 300.0f, tau)});
    const std::string svg = panelsText(written(
        [&](std::FILE *out) { writeFitsSvg(out, peaks, {}, tau, NoiseKind::ReferenceRatios); }));
    size_t dots = 0;
    for (size_t at = svg.find("<circle"); at != std::string::npos; at = svg.find("<circle", at + 1))
        ++dots;
    EXPECT_EQ(dots, tau.size());
    EXPECT_NE(svg.find(">M1CA  J 300.000 Hz</text>"), std::string::npos);
    // The axis runs to 11.5 ms: ticks every 5 ms, the last at 10.
    EXPECT_NE(svg.find(">10</text>"), std::string::npos);
    EXPECT_EQ(svg.find(">15</text>"), std::string::npos);
}

// Values rounded to their errors as a paper gives them: two significant
// digits of the error, the value to the same decimal place.
TEST(SvgFits, TitlesRoundedToTheirErrors)
{
    const struct {
        float A, errA, J, errJ;
        const char *title, *subtitle;
    } cases[] = {
        {0.9567f, 0.0049f, 374.532f, 0.0123f, "K3CA  J 374.532 &#177; 0.012 Hz",
         "A 0.9567 &#177; 0.0049  S/N 20.0"},
        {0.9567f, 0.031f, 374.532f, 1.86f, "K3CA  J 374.5 &#177; 1.9 Hz",
         "A 0.957 &#177; 0.031  S/N 20.0"},
        {1234.56f, 12.3f, 374.532f, 12.3f, "K3CA  J 375 &#177; 12 Hz",
         "A 1235 &#177; 12  S/N 20.0"},
        {-0.004f, 0.96f, 374.532f, 150.0f, "K3CA  J 370 &#177; 150 Hz",
         "A 0.00 &#177; 0.96  S/N 20.0"},
    };
    for (const auto &c : cases) {
        PlotPeak p = exactFit(c.A, c.J, defaultDelays);
        p.r.snr = 20.0f;
        const FitTable peaks = tableOf({Assignment{true, 0, "K3CA"}}, {p});
        const std::vector<Precision> precision = {{c.errA, c.errJ, 0.0f}};
        const std::string svg = written([&](std::FILE *out) {
            writeFitsSvg(out, peaks, precision, defaultDelays, NoiseKind::ReferenceRatios);
        });
        EXPECT_EQ(textsOfClass(svg, "title"), std::vector<std::string>{c.title});
        EXPECT_EQ(textsOfClass(svg, "subtitle"), std::vector<std::string>{c.subtitle});
    }
}

// Without the Monte Carlo there is no error to round to: the report's digits.
TEST(SvgFits, TitlesWithoutMonteCarloKeepTheFitsDigits)
{
    PlotPeak p = exactFit(0.9567f, 374.532f, defaultDelays);
    p.r.snr = 20.0f;
    const FitTable peaks = tableOf({Assignment{false, 12, ""}}, {p});
    const std::string svg = written([&](std::FILE *out) {
        writeFitsSvg(out, peaks, {}, defaultDelays, NoiseKind::ReferenceRatios);
    });
    EXPECT_EQ(textsOfClass(svg, "title"), std::vector<std::string>{"12  J 374.532 Hz"});
    EXPECT_EQ(textsOfClass(svg, "subtitle"), std::vector<std::string>{"A 0.957  S/N 20.0"});
}

// Every point's bar spans +/- its noise as the table's kind makes it,
// centred on the point, measured in the panel's scale (from the dots: the
// panel divides intensities and noise alike by |A|).
TEST(SvgFits, NoiseBarsSpanOneStandardDeviation)
{
    const std::vector<float> tau = {0.001f, 0.002f, 0.004f, 0.006f, 0.008f};
    const struct {
        NoiseKind kind;
        float A, height, snr;
        size_t bars;
    } cases[] = {
        {NoiseKind::ReferenceRatios, 0.8f, 1e6f, 10.0f, 5},
        {NoiseKind::ReferenceRatios, -0.8f, -1e6f, -10.0f, 5},
        {NoiseKind::HeightUnits, 2e5f, 3e5f, 20.0f, 5},
        {NoiseKind::FirstRatios, 1.0f, 1e6f, 8.0f, 5},
    };
    for (const auto &c : cases) {
        PlotPeak p = exactFit(c.A, 300.0f, tau);
        const FitRecord &r = p.r;
        p.r.height = c.height;
        p.r.snr = c.snr;
        const FitTable peaks = tableOf({Assignment{true, 0, "M1CA"}}, {p});
        const std::string svg =
            panelsText(written([&](std::FILE *out) { writeFitsSvg(out, peaks, {}, tau, c.kind); }));
        const std::vector<std::string> dots = tagsWith(svg, "<circle");
        const std::vector<std::string> bars = tagsWith(svg, "class=\"noise-bar\"");
        ASSERT_EQ(dots.size(), tau.size());
        ASSERT_EQ(bars.size(), c.bars) << noiseKindName(c.kind);
        // Pixels per intensity unit, from two dots far apart.
        const double scale = (attribute(dots[2], "cy") - attribute(dots[1], "cy")) /
                             (static_cast<double>(p.data[1]) - p.data[2]);
        for (size_t b = 0; b < bars.size(); ++b) {
            const size_t k = tau.size() - bars.size() + b;
            const std::string d = bars[b].substr(bars[b].find(" d=\"M") + 5);
            double x = 0, yLow = 0, yHigh = 0;
            ASSERT_EQ(std::sscanf(d.c_str(), "%lf,%lfV%lf", &x, &yLow, &yHigh), 3) << bars[b];
            const double sigma =
                pointSigma(c.kind, PeakNoise{r.A, r.J, r.height, r.snr}, tau, static_cast<int>(k));
            EXPECT_NEAR(x, attribute(dots[k], "cx"), 0.051);
            EXPECT_NEAR((yLow + yHigh) / 2, attribute(dots[k], "cy"), 0.11);
            EXPECT_NEAR((yLow - yHigh) / scale, 2 * sigma, 0.01 * 2 * sigma + 0.3 / scale)
                << noiseKindName(c.kind) << " point " << k;
        }
    }
}

// Only a panel whose ALIAS is above 5 %, or whose chi2 is unlikely under the
// noise, is framed; the legend line above the panels says what frames and
// bars mean, and is there only when they can be.
TEST(SvgFits, FramedPanelsAndTheLegend)
{
    const std::vector<float> alias = {0.0f, 0.05f, 0.051f, NAN, 0.5f};
    std::vector<PlotPeak> records;
    std::vector<Precision> precision;
    std::vector<Assignment> names;
    for (size_t i = 0; i < alias.size(); ++i) {
        records.push_back(exactFit(1.0f, 300.0f, defaultDelays));
        records.back().r.snr = 20.0f;
        precision.push_back({0.05f, 2.0f, alias[i]});
        records.back().r.chi2 = 0.5f;
        names.push_back(Assignment{false, static_cast<int>(i + 1), ""});
    }
    records[1].r.chi2 = 12.0f;  // probability 0.0005 with one degree of freedom
    records[3].r.chi2 = 10.0f;  // 0.0016
    const auto picture = [&](const std::vector<Precision> &p) {
        return written([&](std::FILE *out) {
            writeFitsSvg(out, tableOf(names, records), p, defaultDelays,
                         NoiseKind::ReferenceRatios);
        });
    };
    const std::string svg = picture(precision);
    std::vector<bool> framed;
    for (size_t at = svg.find("<g class=\"panel\""); at != std::string::npos;
         at = svg.find("<g class=\"panel\"", at + 1))
        framed.push_back(svg.compare(svg.find('\n', at) + 1, 18, "<rect class=\"mark\"") == 0);
    EXPECT_EQ(framed, (std::vector<bool>{false, true, true, false, true}));
    // Each framed panel says why, in words.
    EXPECT_EQ(
        textsOfClass(svg, "flag-reason"),
        (std::vector<std::string>{"chi2 12, 1 dof, p &lt; 0.001", "alias 5.1 %", "alias 50.0 %"}));
    const std::vector<std::string> legend = textsOfClass(svg, "legend");
    ASSERT_EQ(legend.size(), 2u);
    EXPECT_NE(legend[0].find("ALIAS above 5 %"), std::string::npos) << legend[0];
    EXPECT_NE(legend[0].find("chi2 probability below 0.001"), std::string::npos) << legend[0];
    EXPECT_NE(legend[1].find("bars: &#177; one standard deviation of the noise"),
              std::string::npos);
    EXPECT_EQ(tagsWith(svg, "class=\"legend-mark\"").size(), 1u);
    // The sequence plot rings the same fits the frames mark.
    EXPECT_EQ(tagsWith(svg, "class=\"sequence-flag\"").size(), 3u);

    // Without --mc only chi2 frames; without -noise there is no chi2 and no
    // bars either.
    const std::string plain = picture({});
    const std::vector<std::string> plainLegend = textsOfClass(plain, "legend");
    ASSERT_EQ(plainLegend.size(), 2u);
    EXPECT_EQ(plainLegend[0].find("ALIAS"), std::string::npos) << plainLegend[0];
    EXPECT_NE(plainLegend[0].find("chi2 probability below 0.001"), std::string::npos);
    EXPECT_EQ(tagsWith(plain, "class=\"mark\"").size(), 1u);
    for (PlotPeak &p : records) {
        p.r.snr = INFINITY;
        p.r.chi2 = NAN;
    }
    const std::string noNoise = picture({});
    EXPECT_TRUE(textsOfClass(noNoise, "legend").empty());
    EXPECT_TRUE(tagsWith(noNoise, "class=\"noise-bar\"").empty());
}

// As few columns as make the picture a screen's shape (16:10), at most 16
// unless asked; asked for, never more than there are panels.
TEST(SvgFits, GridColumnsSuitAScreen)
{
    const struct {
        int panels, asked, columns;
    } cases[] = {
        {0, 0, 1}, {1, 0, 1}, {16, 0, 7},  {110, 0, 13},   {10000, 0, 16},
        {7, 3, 3}, {2, 7, 2}, {110, 1, 1}, {5000, 40, 40},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gridColumns(c.panels, c.asked), c.columns) << c.panels << ", " << c.asked;
}

// The translate() of each panel, in order.
std::vector<std::pair<double, double>> panelPositions(const std::string &svg)
{
    std::vector<std::pair<double, double>> at;
    for (const std::string &tag : tagsWith(svg, "<g class=\"panel\"")) {
        double x = 0, y = 0;
        const size_t t = tag.find("translate(");
        EXPECT_EQ(std::sscanf(tag.c_str() + t, "translate(%lf,%lf)", &x, &y), 2) << tag;
        at.emplace_back(x, y);
    }
    return at;
}

// Panels fill the rows of the grid left to right, row after row.
TEST(SvgFits, PanelsFillTheGridRowByRow)
{
    std::vector<PlotPeak> peaks;
    std::vector<Assignment> names;
    for (int i = 1; i <= 7; ++i) {
        peaks.push_back(exactFit(1.0f, 300.0f, defaultDelays));
        names.push_back(Assignment{false, i, ""});
    }
    FitsPicture picture;
    picture.columns = 3;
    const std::string svg = written([&](std::FILE *out) {
        writeFitsSvg(out, tableOf(names, peaks), {}, defaultDelays, NoiseKind::ReferenceRatios,
                     picture);
    });
    const std::vector<std::pair<double, double>> at = panelPositions(svg);
    ASSERT_EQ(at.size(), 7u);
    const double dx = at[1].first - at[0].first, dy = at[3].second - at[0].second;
    EXPECT_GT(dx, 0.0);
    EXPECT_GT(dy, 0.0);
    for (size_t i = 0; i < at.size(); ++i) {
        EXPECT_EQ(at[i].first, at[0].first + static_cast<double>(i % 3) * dx) << i;
        EXPECT_EQ(at[i].second, at[0].second + static_cast<double>(i / 3) * dy) << i;
    }
}

// The lowest and highest pixel rows of a panel's curve.
std::pair<double, double> curveExtent(const std::string &panel)
{
    const std::string tag = tagsWith(panel, "<polyline")[0];
    std::string points = tag.substr(tag.find("points=\"") + 8);
    double lo = 1e9, hi = -1e9, x = 0, y = 0;
    int used = 0;
    for (const char *p = points.c_str(); std::sscanf(p, "%lf,%lf %n", &x, &y, &used) == 2;
         p += used)
        lo = std::min(lo, y), hi = std::max(hi, y);
    return {lo, hi};
}

// Whatever the size and sign of A, every curve spans the same -1..1 of the
// y-axis all panels share, and the points sit at intensity / |A| on it.
TEST(SvgFits, EveryFitSpansOneScale)
{
    const std::vector<float> amplitudes = {1e-3f, 2.5e5f, -0.8f};
    std::vector<PlotPeak> peaks;
    std::vector<Assignment> names;
    for (size_t i = 0; i < amplitudes.size(); ++i) {
        peaks.push_back(exactFit(amplitudes[i], 300.0f, defaultDelays));
        names.push_back(Assignment{false, static_cast<int>(i + 1), ""});
    }
    const std::string svg = written([&](std::FILE *out) {
        writeFitsSvg(out, tableOf(names, peaks), {}, defaultDelays, NoiseKind::ReferenceRatios);
    });
    const std::vector<std::string> panels = panelsOf(svg);
    ASSERT_EQ(panels.size(), 3u);
    const std::pair<double, double> first = curveExtent(panels[0]);
    for (size_t i = 0; i < panels.size(); ++i) {
        const std::pair<double, double> extent = curveExtent(panels[i]);
        EXPECT_NEAR(extent.first, first.first, 0.15) << i;
        EXPECT_NEAR(extent.second, first.second, 0.15) << i;
        const std::vector<std::string> dots = tagsWith(panels[i], "<circle");
        const std::vector<std::string> ref = tagsWith(panels[0], "<circle");
        ASSERT_EQ(dots.size(), 3u);
        for (size_t k = 0; k < dots.size(); ++k) {
            // A negative A mirrors the points about zero.
            const double mid = (first.first + first.second) / 2;
            const double want =
                amplitudes[i] < 0 ? 2 * mid - attribute(ref[k], "cy") : attribute(ref[k], "cy");
            EXPECT_NEAR(attribute(dots[k], "cy"), want, 0.25) << i << " point " << k;
        }
    }
}

// A point beyond the shared scale is a triangle at its edge, not a dot
// drawn over the next panel.
TEST(SvgFits, PointsBeyondTheScaleAreDrawnAtItsEdge)
{
    PlotPeak p = exactFit(2.0f, 300.0f, defaultDelays);
    p.data[1] = 5.0f;
    p.data[2] = -7.0f;
    const std::string svg = panelsText(written([&](std::FILE *out) {
        writeFitsSvg(out, tableOf({Assignment{false, 1, ""}}, {p}), {}, defaultDelays,
                     NoiseKind::ReferenceRatios);
    }));
    EXPECT_EQ(tagsWith(svg, "<circle").size(), 1u);
    EXPECT_EQ(tagsWith(svg, "class=\"off-scale\"").size(), 2u);
}

// The header says what was run; the shared y-axis is named for the kind.
TEST(SvgFits, HeaderAndAxisSayWhatWasRun)
{
    std::vector<PlotPeak> peaks;
    std::vector<Assignment> names;
    for (int i = 1; i <= 3; ++i) {
        peaks.push_back(exactFit(1.0f, 300.0f, defaultDelays));
        peaks.back().r.snr = 20.0f;
        peaks.back().r.chi2 = i == 2 ? 30.0f : 0.5f;
        names.push_back(Assignment{true, 0, "A" + std::to_string(i) + "CA"});
    }
    FitsPicture picture;
    picture.source = "peaks.ser";
    picture.NOISE = 45000.0f;
    picture.notFitted = 2;
    picture.program = "kova 1.3.0 -tab peaks.ser";
    const struct {
        NoiseKind kind;
        bool given;
        const char *kindText, *axis;
    } cases[] = {
        {NoiseKind::FirstRatios, false,
         "intensities: ratios to the first spectrum (told from the table)",
         "ratio to the first spectrum / |A|"},
        {NoiseKind::ReferenceRatios, true,
         "intensities: ratios to a reference spectrum (--intensities)",
         "ratio to the reference / |A|"},
        {NoiseKind::HeightUnits, false,
         "intensities: values in HEIGHT&apos;s units (told from the table)", "height / |A|"},
    };
    for (const auto &c : cases) {
        picture.kindGiven = c.given;
        const std::string svg = written([&](std::FILE *out) {
            writeFitsSvg(out, tableOf(names, peaks), {}, defaultDelays, c.kind, picture);
        });
        EXPECT_EQ(textsOfClass(svg, "run-kind"), std::vector<std::string>{c.kindText});
        EXPECT_EQ(textsOfClass(svg, "y-axis-name"), std::vector<std::string>{c.axis});
        EXPECT_EQ(textsOfClass(svg, "run-source"), std::vector<std::string>{"table peaks.ser"});
        EXPECT_EQ(textsOfClass(svg, "run-noise"),
                  std::vector<std::string>{"noise 45000 (S/N = HEIGHT / 45000)"});
        EXPECT_EQ(textsOfClass(svg, "run-delays"),
                  std::vector<std::string>{"3 delays: 1.93, 3.73, 7.22 ms"});
        EXPECT_EQ(textsOfClass(svg, "run-counts"),
                  std::vector<std::string>{"3 peaks fitted, 1 flagged, 2 lines not fitted"});
        EXPECT_EQ(textsOfClass(svg, "run-program"), std::vector<std::string>{picture.program});
        EXPECT_EQ(textsOfClass(svg, "flag-reason"),
                  std::vector<std::string>{"chi2 30, 1 dof, p &lt; 0.001"});
    }
}

}  // namespace
