#!/usr/bin/env python3
"""Runs the commands the README shows and compares what kova prints with
what the README says it prints: the quick start's report, and every
`$ kova ...` example followed by its output."""
import os
import shlex
import subprocess
import sys

kova, source = sys.argv[1], sys.argv[2]
readme = open(os.path.join(source, "README.md"), encoding="utf-8").read().splitlines()


def run(words):
    """kova's standard output (messages included) for an argument list."""
    return subprocess.run([kova] + words, cwd=source, capture_output=True, text=True).stdout


def block_after(start):
    """The indented lines from readme[start] on, without their indent."""
    lines = []
    for line in readme[start:]:
        if not line.startswith("    "):
            break
        lines.append(line[4:])
    return lines


checked = 0
# The quick start: the first command builds kova and runs it; its report
# stands between two markers.
command = next(l for l in readme if "./build/kova " in l)
words = shlex.split(command.split("./build/kova ", 1)[1])
begin = readme.index("<!-- quick-start output -->") + 1
end = readme.index("<!-- end of quick-start output -->")
want = [l[4:] for l in readme[begin:end]]
got = run(words).splitlines()
assert got == want, "quick start:\n%s\nREADME:\n%s" % ("\n".join(got), "\n".join(want))
checked += 1

# Every example session: "    $ kova ARGS [| head -N]" and its output.
for i, line in enumerate(readme):
    if not line.startswith("    $ kova "):
        continue
    command = line[len("    $ kova "):]
    keep = None
    if "| head -" in command:
        command, head = command.split("| head -")
        keep = int(head)
    got = run(shlex.split(command)).splitlines()[:keep]
    want = block_after(i + 1)
    assert got == want, "%s\n%s\nREADME:\n%s" % (line, "\n".join(got), "\n".join(want))
    checked += 1

print("%d README commands print what the README shows" % checked)
