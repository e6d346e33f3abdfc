// kova: fits A * sin(PI * J * tau) to the intensities of every assigned
// peak of an nmrDraw CBCACONH-J peak table, or estimates the fit's precision.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "cli/long_options.h"
#include "cli/repeated_options.h"
#include "cli/run_control.h"
#include "cli/settings.h"
#include "cli/stray_words.h"
#include "cli/usage.h"
#include "modes/planning_mode.h"
#include "modes/series_mode.h"
#include "modes/simulation_mode.h"
#include "modes/table_mode.h"
#include "output/report_flush.h"
#include "output/run_streams.h"
#include "text/stage_end.h"

namespace {

// Out of memory where no exception can be made for it: the runtime's
// reserve for exceptions is itself taken at start-up, and under a tight
// address space limit (ulimit -v) it is not there, so the first failed
// allocation ends the program through std::terminate with no exception.
// That, or a bad_alloc nothing caught, is said as out of memory with
// status 1; any other end through std::terminate aborts as it would.
[[noreturn]] void onTerminate()
{
    bool outOfMemory = false;
    if (std::current_exception()) {
        try {
            // The exception std::terminate was called for; rethrown without
            // a copy, which a program out of memory may not have room for.
            // cppcheck-suppress rethrowNoCurrentException
            throw;
        } catch (const std::bad_alloc &) {
            outOfMemory = true;
        } catch (...) {
        }
    } else {
        void *probe = std::malloc(64 * 1024);
        outOfMemory = probe == nullptr;
        std::free(probe);
    }
    if (!outOfMemory)
        std::abort();
    std::fflush(stdout);
    std::fputs("kova: out of memory\n", stderr);
    std::_Exit(1);
}

// Installed before any other static object is made: those made at start-up
// (the default delays) may be the first to find no memory.
struct TerminateHandler {
    TerminateHandler() { std::set_terminate(onTerminate); }
};
const TerminateHandler terminateHandler __attribute__((init_priority(101)));

// The run's last words on `messages` (then its reason on standard error).
StageEnd finish(const StageEnd &end, std::FILE *messages)
{
    std::fputs(end.lastWords.c_str(), messages);
    if (!end.reason.empty()) {
        std::fflush(messages);
        std::fputs(end.reason.c_str(), stderr);
    }
    return end;
}

StageEnd exitWith(int status)
{
    return StageEnd{status, ""};
}

// The stage the settings ask for.
StageEnd runMode(const Settings &settings, const RunStreams &streams)
{
    if (settings.jScan)
        return jScanStage(settings, streams);
    if (settings.SIM_ERR != 0)
        return errorSimulationStage(settings, streams);
    if (asksForSeries(settings))
        return seriesMode(settings, streams);
    return tableMode(settings, streams);
}

StageEnd run(int argc, char **argv)
{
    Settings settings;
    if (argc > 1)
        settings.words.assign(argv + 1, argv + argc);
    std::vector<std::string> words;
    std::string error;
    const bool understood = takeExtensions(argc, argv, &settings, &words, &error);
    // With a TSV report on standard output, every other word goes to stderr;
    // so does every word of a series of lists, which has no classic output.
    std::FILE *messages = settings.tsv || asksForSeries(settings) ? stderr : stdout;
    // A reader that stops early (| head) must not cost the picture: a closed
    // standard output then only fails the exit check, after the picture.
    if (!settings.plotFile.empty())
        std::signal(SIGPIPE, SIG_IGN);
    if (!understood)
        return finish(stopWith("kova: " + error), messages);
    if (settings.help) {
        printUsage(stdout);
        return exitWith(0);
    }
    if (settings.version) {
        std::printf("kova %s\n", KOVA_VERSION);
        return exitWith(0);
    }

    if (argc == 1) {
        std::printf("......\n");
        std::printf("Type <kova -help> for usage instruction\n");
        return exitWith(1);
    }

    for (const std::string &warning : strayWordWarnings(words))
        std::fprintf(stderr, "%s\n", warning.c_str());
    for (const std::string &warning : repeatedOptionWarnings(words))
        std::fprintf(stderr, "%s\n", warning.c_str());
    const StageEnd read = input(words, &settings);
    if (read.stops())
        return finish(read, messages);
    const std::string planning = planningProblem(settings);
    if (!planning.empty())
        return finish(stopWith("kova: " + planning), messages);
    return finish(runMode(settings, {stdout, messages, stderr}), messages);
}

}  // namespace

int main(int argc, char **argv)
{
    StageEnd end;
    try {
        end = run(argc, argv);
    } catch (const std::bad_alloc &) {
        // Out of memory anywhere, the Monte Carlo's threads included (their
        // failure comes back here). Every report line is printed whole, so
        // what was printed ends with a full line; a temporary picture was
        // removed on the way out.
        std::fflush(stdout);
        std::fputs("kova: out of memory\n", stderr);
        end = exitWith(1);
    }
    return closeOutput(end.status, end.reportWriteError);
}
