#!/usr/bin/env python3
"""Labels that break a naive TSV (a double quote) or that a spreadsheet
would take for a formula (=, +, -, @), read back by Python's csv module as
pandas or R would: every row stays one row, every label comes back once the
one leading ' the TSV puts before such labels is removed, and the numeric
fields (nan and -inf included) are written as they are."""
import csv
import io
import subprocess
import sys
import tempfile

kova, template = sys.argv[1], sys.argv[2]
labels = ['"M2CA', '=1+1', '+5CA', '-H3', '@SUM(A1)', "'Q4", 'a"b"c', 'M1"',
          '=HYPERLINK("x")', 'G7CA']
heights = {'-H3': '-inf', '@SUM(A1)': 'nan'}  # the S/N becomes -inf and nan

lines = open(template).read().splitlines(keepends=True)
vars_line = next(line for line in lines if line.startswith("VARS"))
names = vars_line.split()[1:]
ass, height = names.index("ASS"), names.index("HEIGHT")
peak_lines = [line for line in lines if line[:1] == " " and line.split()]
header = [line for line in lines if line not in peak_lines]

table = []
for label, line in zip(labels, peak_lines):
    fields = line.split()
    fields[ass] = label
    fields[height] = heights.get(label, fields[height])
    table.append(" " + " ".join(fields) + "\n")
assert len(table) == len(labels)

with tempfile.NamedTemporaryFile("w", suffix=".ser") as f:
    f.write("".join(header + table))
    f.flush()
    run = subprocess.run([kova, "-tab", f.name, "-noise", "35", "--tsv"],
                         capture_output=True, text=True, check=True)

rows = list(csv.reader(io.StringIO(run.stdout, newline=""), delimiter="\t"))
assert rows[0][:2] == ["assignment", "line"], rows[0]
assert len(rows) == len(labels) + 1, rows
assert all(len(row) == len(rows[0]) for row in rows), rows


def label_of(field):
    return field[1:] if field.startswith("'") else field


got = {label_of(row[0]): row for row in rows[1:]}
assert sorted(got) == sorted(labels), (sorted(got), sorted(labels))
for label, row in got.items():
    if label[0] in "=+-@'":
        assert row[0] == "'" + label, row[0]
    snr = rows[0].index("snr")
    if label in heights:
        assert row[snr] == heights[label], row
        assert row[rows[0].index("height")] == heights[label], row
# The raw text: quotes only around fields that need them.
for row, line in zip(rows[1:], run.stdout.splitlines()[1:]):
    assert line.startswith('"') == ('"' in row[0]), line

print("%d awkward labels read back through the csv module" % len(labels))
