#!/bin/sh
# large_table.sh BUILD_DIR [BASELINE_KOVA] [N] [plot]: the peak memory and
# time of kova on a table of N (default 1,000,000) distinct assignments, and
# of BASELINE_KOVA (an older build, kept before a change; "" for none) on the
# same table in the same run, so that both meet the same machine; with
# "plot", each run without and with --plot, so that the picture's own memory
# shows. Needs GNU time.
set -eu
build=${1:?usage: large_table.sh BUILD_DIR [BASELINE_KOVA] [N]}
baseline=${2:-}
n=${3:-1000000}
plot=${4:-}
table=$(mktemp "${TMPDIR:-/tmp}/kova-large-XXXXXX")
trap 'rm -f "$table" "$table.svg"' EXIT
"$build/bench/kova_make_table" "$n" 1 distinct >"$table"
for kova in "$build/kova" $baseline; do
    /usr/bin/time -f "$kova: %e s wall, %M KiB peak" "$kova" -tab "$table" -noise 45 \
        >/dev/null 2>"$table.err" || true
    tail -n 1 "$table.err"
    if [ "$plot" = plot ]; then
        /usr/bin/time -f "$kova --plot: %e s wall, %M KiB peak" "$kova" -tab "$table" \
            -noise 45 --plot "$table.svg" >/dev/null 2>"$table.err" || true
        tail -n 1 "$table.err"
        ls -l "$table.svg" | awk '{ print "  picture: " $5 " bytes" }'
    fi
done
rm -f "$table.err"
