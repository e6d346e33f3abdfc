#!/usr/bin/env python3
"""Parses the SVG pictures kova draws as XML, as a browser would, and checks
that they hold one panel per report line, titled with that line's numbers
rounded to their errors, with a bar of one noise standard deviation on
every point, a frame where ALIAS is above 5 % and a legend that says so,
and that the error simulation's histogram holds its 1000 trials."""
import csv
import io
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
kova, table = sys.argv[1], sys.argv[2]


def rounded(value, error):
    """value and error as a paper writes them: two significant digits of
    the error, the value to the same decimal place."""
    decimals = 1 - int(("%.1e" % error).split("e")[1])
    if decimals >= 0:
        return "%.*f" % (decimals, value), "%.*f" % (decimals, float("%.1e" % error))
    return "%.0f" % round(value, decimals), "%.0f" % float("%.1e" % error)


def of_class(panel, tag, name):
    return [e for e in panel.iter(SVG + tag) if e.get("class") == name]


def pixels_per_unit(panel):
    """The intensity axis' scale, from two of its tick labels."""
    ticks = [(float(t.get("y")), float(t.text)) for t in panel.iter(SVG + "text")
             if t.get("text-anchor") == "end"]
    (y0, v0), (y1, v1) = ticks[0], ticks[-1]
    return (y0 - y1) / (v1 - v0)


def shown_g(x):
    """chi2 as the title writes it, C's %.3g."""
    return "%.3g" % x


with tempfile.TemporaryDirectory() as work:
    fits = os.path.join(work, "fits.svg")
    run = [kova, "-tab", table, "-noise", "45000", "--mc", "--seed", "7"]
    report = subprocess.run(run + ["--plot", fits], capture_output=True, text=True,
                            check=True).stdout
    assert report == subprocess.run(run, capture_output=True, text=True).stdout, \
        "the report does not change with --plot"
    lines = [l.split() for l in report.splitlines() if l.startswith("Assignment:")]
    # The TSV's full precision, so that the rounding is the title's own.
    tsv = subprocess.run(run + ["--tsv"], capture_output=True, text=True, check=True).stdout
    rows = list(csv.DictReader(io.StringIO(tsv), delimiter="\t"))
    root = ET.parse(fits).getroot()
    panels = [p for p in root.findall(SVG + "g") if p.get("class") == "panel"]
    assert len(panels) == len(lines) == len(rows), (len(panels), len(lines), len(rows))
    for panel, words, row in zip(panels, lines, rows):
        assert row["assignment"] == words[1]
        A, J, snr = float(row["A"]), float(row["J"]), float(row["snr"])
        alias = float(row["alias"])
        title = of_class(panel, "text", "title")[0].text
        j, err_j = rounded(J, float(row["err_J"]))
        want = "%s  J %s \u00b1 %s Hz  alias %.1f %%" % (words[1], j, err_j, 100 * alias)
        assert title == want, (title, want)
        subtitle = of_class(panel, "text", "subtitle")[0].text
        a, err_a = rounded(A, float(row["err_A"]))
        want = "A %s \u00b1 %s  S/N %.1f  chi2 %s" % (a, err_a, snr, shown_g(float(row["chi2"])))
        assert subtitle == want, (subtitle, want)
        # chi2 with one degree of freedom: probability 0.001 at 10.83.
        flagged = alias > 0.05 or float(row["chi2"]) > 10.83
        assert len(of_class(panel, "rect", "mark")) == (1 if flagged else 0), (alias, row["chi2"])

        circles = panel.findall(SVG + "circle")
        bars = of_class(panel, "path", "noise-bar")
        assert len(circles) == len(bars) == 3, (len(circles), len(bars))
        scale = pixels_per_unit(panel)
        sigma = abs(A) / snr  # ratios to a reference: |A| / S/N on every point
        for circle, bar in zip(circles, bars):
            x, y_low, y_high = [float(v) for v in re.findall(r"-?[\d.]+", bar.get("d"))[:3]]
            assert abs(x - float(circle.get("cx"))) < 0.11
            assert abs((y_low + y_high) / 2 - float(circle.get("cy"))) < 0.11
            length = (y_low - y_high) / scale
            assert abs(length - 2 * sigma) < 0.01 * 2 * sigma + 0.25 / scale, (length, sigma)
        assert len(panel.findall(SVG + "polyline")) == 1
    legend = [t.text for t in root.iter(SVG + "text") if t.get("class") == "legend"]
    assert len(legend) == 1 and "ALIAS above 5 %" in legend[0] \
        and "one standard deviation of the noise" in legend[0], legend
    assert os.path.getsize(fits) < 4000 * len(panels) + 2000, "a few KB per panel"

    histogram = os.path.join(work, "j.svg")
    subprocess.run([kova, "-err", "20", "--seed", "7", "--plot", histogram],
                   capture_output=True, check=True)
    root = ET.parse(histogram).getroot()
    bins = [r for r in root.iter(SVG + "rect") if r.get("class") == "bin"]
    assert len(bins) == 40, len(bins)
    assert sorted(os.listdir(work)) == ["fits.svg", "j.svg"], "no temporary file is left"

print("%d panels and the histogram parse and match the report" % len(panels))
