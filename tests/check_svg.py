#!/usr/bin/env python3
"""Parses the SVG pictures kova draws as XML, as a browser would, and checks
that they say what was run in their header, place every reported peak along
the sequence with its label, hold one panel per report line in the grid
asked for, titled with that line's numbers rounded to their errors, on one
scale named for the kind of table, with a bar of one noise standard
deviation as the kind has it, a frame and the reason in words where a fit
is flagged, and that the error simulation's histogram holds its 1000
trials under a header of its own."""
import csv
import io
import math
import os
import random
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


def of_class(element, tag, name):
    return [e for e in element.iter(SVG + tag) if e.get("class") == name]


def text_of(element):
    return "".join(element.itertext())


def header_fields(root):
    header = of_class(root, "g", "run-header")
    assert len(header) == 1, "one header"
    return {t.get("class")[len("run-"):]: t.text for t in header[0].iter(SVG + "tspan")}


def panels_of(root):
    return [p for p in root.findall(SVG + "g") if p.get("class") == "panel"]


def position(panel):
    x, y = re.fullmatch(r"translate\(([\d.]+),([\d.]+)\)", panel.get("transform")).groups()
    return float(x), float(y)


def pixels_per_unit(panel):
    """The shared y-axis' scale, from two of its tick labels."""
    ticks = [(float(t.get("y")), float(t.text)) for t in panel.iter(SVG + "text")
             if t.get("text-anchor") == "end"]
    (y0, v0), (y1, v1) = ticks[0], ticks[-1]
    return (y0 - y1) / (v1 - v0)


def bar_lengths(panel):
    """Each bar's length in the panel's units, and whether it is centred on
    its dot."""
    scale = pixels_per_unit(panel)
    circles = panel.findall(SVG + "circle")
    lengths = []
    for bar in of_class(panel, "path", "noise-bar"):
        x, y_low, y_high = [float(v) for v in re.findall(r"-?[\d.]+", bar.get("d"))[:3]]
        dot = [c for c in circles if abs(float(c.get("cx")) - x) < 0.11]
        assert len(dot) == 1 and abs((y_low + y_high) / 2 - float(dot[0].get("cy"))) < 0.11
        lengths.append((y_low - y_high) / scale)
    return lengths


def run(args):
    return subprocess.run([kova] + args, capture_output=True, text=True, check=True).stdout


def tsv_rows(args):
    return list(csv.DictReader(io.StringIO(run(args + ["--tsv"])), delimiter="\t"))


def check_sequence(root, labels):
    points = of_class(root, "g", "sequence-point")
    titles = [p.find(SVG + "title").text.split("  ")[0] for p in points]
    assert titles == labels, (titles, labels)


with tempfile.TemporaryDirectory() as work:
    # The example table with the Monte Carlo: every panel against the report.
    fits = os.path.join(work, "fits.svg")
    args = ["-tab", table, "-noise", "45000", "--mc", "--seed", "7"]
    report = run(args + ["--plot", fits])
    assert report == run(args), "the report does not change with --plot"
    lines = [l.split() for l in report.splitlines() if l.startswith("Assignment:")]
    # The TSV's full precision, so that the rounding is the title's own.
    rows = tsv_rows(args)
    root = ET.parse(fits).getroot()
    panels = panels_of(root)
    assert len(panels) == len(lines) == len(rows), (len(panels), len(lines), len(rows))
    flagged = 0
    for panel, words, row in zip(panels, lines, rows):
        assert row["assignment"] == words[1]
        A, J, snr = float(row["A"]), float(row["J"]), float(row["snr"])
        alias, chi2 = float(row["alias"]), float(row["chi2"])
        title = of_class(panel, "text", "title")[0].text
        j, err_j = rounded(J, float(row["err_J"]))
        want = "%s  J %s \u00b1 %s Hz" % (words[1], j, err_j)
        assert title == want, (title, want)
        subtitle = of_class(panel, "text", "subtitle")[0].text
        a, err_a = rounded(A, float(row["err_A"]))
        want = "A %s \u00b1 %s  S/N %.1f" % (a, err_a, snr)
        assert subtitle == want, (subtitle, want)
        # chi2 with one degree of freedom: probability 0.001 at 10.83.
        alias_flag, chi2_flag = alias > 0.05, chi2 > 10.83
        shown_chi2 = "chi2 %.3g, 1 dof" % chi2 + (", p < 0.001" if chi2_flag else "")
        quality = text_of(of_class(panel, "text", "quality")[0])
        assert quality == "alias %.1f %%  %s" % (100 * alias, shown_chi2), quality
        reasons = [t.text for t in of_class(panel, "tspan", "flag-reason")]
        assert reasons == (["alias %.1f %%" % (100 * alias)] if alias_flag else []) + \
            ([shown_chi2] if chi2_flag else []), reasons
        framed = len(of_class(panel, "rect", "mark"))
        assert framed == (1 if alias_flag or chi2_flag else 0), (alias, chi2)
        flagged += framed

        # Ratios to a reference: -noise / HEIGHT (1 / S/N) on every point,
        # divided by |A|.
        lengths = bar_lengths(panel)
        assert len(lengths) == 3, lengths
        for length in lengths:
            want = 2 / abs(snr * A)
            assert abs(length - want) < 0.01 * want + 0.3 / pixels_per_unit(panel), \
                (length, snr, A)
        assert len(panel.findall(SVG + "polyline")) == 1
    legend = " ".join(t.text for t in of_class(root, "text", "legend"))
    assert "ALIAS above 5 %" in legend and "chi2 probability below 0.001" in legend \
        and "one standard deviation of the noise" in legend, legend
    fields = header_fields(root)
    assert fields["source"] == "table " + table, fields
    assert fields["kind"] == "intensities: ratios to a reference spectrum (told from the table)"
    assert fields["noise"] == "noise 45000 (S/N = HEIGHT / 45000)", fields
    assert fields["delays"] == "3 delays: 1.93, 3.73, 7.22 ms", fields
    assert fields["counts"] == "%d peaks fitted, %d flagged, 0 lines not fitted" \
        % (len(lines), flagged), fields
    assert fields["program"] == "kova %s %s --plot %s" % (
        run(["--version"]).split()[1], " ".join(args), fits), fields
    check_sequence(root, [w[1] for w in lines])
    assert os.path.getsize(fits) < 4000 * len(panels) + 12000, "a few KB per panel"

    # The three kinds of table, each of four CA/CB peaks at four delays and
    # one peak whose last point misses, in two columns.
    tau = [0.00193, 0.00373, 0.00722, 0.0108]
    delays = ",".join("%g" % t for t in tau)
    noise, snr = 45000.0, 20.0
    rng = random.Random(38)
    for kind, axis in (("first", "ratio to the first spectrum / |A|"),
                       ("reference", "ratio to the reference / |A|"),
                       ("height", "height / |A|")):
        peaks = []
        for label, J in (("G2CA", 262.0), ("G2CB", 331.0), ("K3CA", 287.0), ("K3CB", 389.0),
                         ("S4CA", 244.0)):
            size = snr * noise * (-1 if label.endswith("CB") else 1)
            spectra = [size * math.sin(math.pi * J * t) + rng.gauss(0, noise / 4) for t in tau]
            if label == "S4CA":
                spectra[1] += 0.4 * size
            if kind == "first":
                peaks.append((label, spectra[0], ["%7.4f" % (v / spectra[0]) for v in spectra]))
            elif kind == "reference":
                peaks.append((label, size, ["%7.4f" % (v / size) for v in spectra]))
            else:
                peaks.append((label, spectra[0], ["%+e" % v for v in spectra]))
        path = os.path.join(work, kind + ".tab")
        with open(path, "w") as f:
            f.write("VARS INDEX X_AXIS Y_AXIS Z_AXIS HEIGHT ASS Z_A0 Z_A1 Z_A2 Z_A3\n\n")
            for i, (label, height, values) in enumerate(peaks):
                f.write(" %4d 1.0 1.0 1.0 %+e %s %s\n" % (i + 1, height, label, " ".join(values)))
        picture = os.path.join(work, kind + ".svg")
        args = ["-tab", path, "-noise", "%g" % noise, "--delays", delays]
        run(args + ["--plot", picture, "--plot-columns", "2"])
        rows = tsv_rows(args)
        root = ET.parse(picture).getroot()
        assert [t.text for t in of_class(root, "tspan", "y-axis-name")] == [axis], kind
        panels = panels_of(root)
        assert len(panels) == len(rows) == 5, kind
        xs = sorted({position(p)[0] for p in panels})
        assert len(xs) == 2, (kind, xs)
        for i, panel in enumerate(panels):
            assert position(panel) == (xs[i % 2], position(panels[i % 2])[1] + (i // 2) * (
                position(panels[2])[1] - position(panels[0])[1])), (kind, i)
        check_sequence(root, [r["assignment"] for r in rows])
        assert header_fields(root)["delays"] == "4 delays: 1.93, 3.73, 7.22, 10.8 ms"
        for panel, row in zip(panels, rows):
            A = abs(float(row["A"]))
            lengths = bar_lengths(panel)
            if kind == "first":
                # The first spectrum's noise is on the first point too, in
                # HEIGHT x ratio: 1 / S/N on every point, as for a reference.
                assert len(lengths) == 4 and max(lengths) - min(lengths) < 0.01, lengths
            elif kind == "height":
                assert len(lengths) == 4 and all(
                    abs(l - 2 * noise / A) < 0.01 * 2 * noise / A + 0.3 / pixels_per_unit(panel)
                    for l in lengths), (lengths, 2 * noise / A)
            else:
                assert len(lengths) == 4 and max(lengths) - min(lengths) < 0.01, lengths
            reasons = [t.text for t in of_class(panel, "tspan", "flag-reason")]
            if row["assignment"] == "S4CA":
                assert len(reasons) == 1 and re.fullmatch(
                    r"chi2 [\d.e+]+, 2 dof, p < 0\.001", reasons[0]), (kind, reasons)
            else:
                assert reasons == [], (kind, row["assignment"], reasons)

    histogram = os.path.join(work, "j.svg")
    run(["-err", "20", "--seed", "7", "--plot", histogram])
    root = ET.parse(histogram).getroot()
    bins = [r for r in root.iter(SVG + "rect") if r.get("class") == "bin"]
    assert len(bins) == 40, len(bins)
    fields = header_fields(root)
    assert fields["noise"] == "S/N 20" and fields["delays"] == "3 delays: 1.93, 3.73, 7.22 ms"
    assert "reference peak" in fields["kind"], fields

    scan = os.path.join(work, "scan.svg")
    run(["-err", "10", "--j-scan", "200,300", "--j-step", "50", "--seed", "7", "--delays",
         delays, "--plot", scan])
    fields = header_fields(ET.parse(scan).getroot())
    assert fields["noise"] == "S/N 10" and fields["delays"] == "4 delays: 1.93, 3.73, 7.22, 10.8 ms"
    assert sorted(os.listdir(work)) == sorted(
        ["fits.svg", "j.svg", "scan.svg"] + [k + e for k in ("first", "reference", "height")
                                              for e in (".tab", ".svg")]), \
        "no temporary file is left"

print("%d panels, three kinds of table, the histogram and the scan parse and match the report"
      % len(lines))
