// kova: fits A * sin(PI * J * tau) to the three intensities of every assigned
// peak of an nmrDraw CBCACONH-J peak table, or estimates the fit's precision.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "extension_options.h"
#include "kova.h"

int main(int argc, char **argv)
{
    std::atexit(close_stdout);

    std::vector<std::string> words;
    std::string error;
    const bool understood = takeExtensions(argc, argv, &extensions, &words, &error);
    if (extensions.tsv)
        messages = stderr;
    // A reader that stops early (| head) must not cost the picture: a closed
    // standard output then only fails the exit check, after the picture.
    if (!extensions.plotFile.empty())
        std::signal(SIGPIPE, SIG_IGN);
    if (!understood)
        stop("kova: " + error);
    if (extensions.version) {
        std::printf("kova %s\n", KOVA_VERSION);
        return 0;
    }

    const std::string line = joinCommandLine(words);
    if (argc == 1) {
        std::printf("......\n");
        std::printf("Type <kova -help> for usage instruction\n");
        std::exit(1);
    }

    tau0 = 0.00193f;
    tau1 = 0.00373f;
    tau2 = 0.00722f;
    input(line.c_str());

    try {
        if (SIM_ERR != 0)
            errorSimulationStage();  // SE
        else
            peakTableStage();
    } catch (const std::bad_alloc &) {
        // Every report line is printed whole, so what was printed ends with
        // a full line; a temporary picture was removed on the way out.
        std::fflush(stdout);
        std::fputs("kova: out of memory\n", stderr);
        return 1;
    }

    // ENDMAIN
    return 0;
}
