// Writing out the report before a picture: once the report is out, nothing
// the picture does (a signal, a file-size limit, a full disk) can cut it.
#ifndef KOVA_REPORT_FLUSH_H
#define KOVA_REPORT_FLUSH_H

#include <cstdio>
#include <functional>
#include <string>

#include "text/stage_end.h"

// Flushes `report`. A failed write stops the run with status 1, except a
// closed pipe (| head): the run goes on to its picture. Either way the
// error is said when the program ends (StageEnd::reportWriteError).
// `then` is how the stage ends when the flush went through.
StageEnd flushReportThen(std::FILE *report, const std::function<StageEnd()> &then);

// "kova: write error: REASON\n" (without the reason for error 0).
std::string writeErrorWords(int error);

// The end of the program's output: closes standard output and flushes
// standard error. Buffered output only fails when it is flushed, so a full
// disk or a closed pipe would otherwise go unnoticed and the run would still
// end with status 0. Returns `status`, or 1 when a write failed, said on
// standard error (with `knownError`, a failure seen earlier, where the close
// itself has no reason to give). A warning lost on standard error fails the
// run too, though it cannot say so.
int closeOutput(int status, int knownError);

#endif
