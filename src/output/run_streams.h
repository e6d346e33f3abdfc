// Where a run writes: its report, its classic messages, and everything else
// it has to say. Every stage takes them, so that a test or a fuzzer can run
// it in process on streams of its own.
#ifndef KOVA_RUN_STREAMS_H
#define KOVA_RUN_STREAMS_H

#include <cstdio>

struct RunStreams {
    std::FILE *report;    // the report (standard output)
    std::FILE *messages;  // the classic messages: the report's stream, or stderr under --tsv
    std::FILE *notes;     // notes, warnings and progress (standard error)
};

#endif
