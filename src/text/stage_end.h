// How a stage of a run ended: the status the program exits with and the
// last words main prints before it exits. Stages return one instead of
// ending the program themselves, so that each can run in process (in a
// test or a fuzzer) and main alone decides when the program ends.
#ifndef KOVA_STAGE_END_H
#define KOVA_STAGE_END_H

#include <string>
#include <utility>

struct StageEnd {
    StageEnd() = default;
    StageEnd(int status_, std::string lastWords_, std::string reason_ = "")
        : status(status_), lastWords(std::move(lastWords_)), reason(std::move(reason_))
    {
    }

    int status = 0;
    // Written as it is to the run's messages; empty when there is nothing
    // more to say.
    std::string lastWords;
    // Written to standard error after the last words (and once they are
    // flushed), where a terminal shows both in that order: why a stage
    // failed, beside the classic message.
    std::string reason;
    // The errno of a failed write of the report that the run went on after
    // (a closed pipe: the picture is still written); main says it at the end.
    int reportWriteError = 0;

    // Whether the run ends here rather than going on to its next stage.
    bool stops() const { return status != 0; }
};

// The stage did its work: the run goes on, or ends with status 0.
inline StageEnd wentOn()
{
    return {};
}

// The run stops with status 1 after the message and a line feed.
inline StageEnd stopWith(const std::string &message)
{
    return {1, message + "\n"};
}

#endif
