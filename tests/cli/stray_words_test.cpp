// Words of the classic line that look like options and are none.
#include "cli/stray_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(StrayWords, SuggestTheOptionMeant)
{
    const struct {
        const char *word;
        const char *meant;
    } cases[] = {
        {"-nosie", "-noise"},
        {"-n", "-noise"},
        {"-TAB", "-tab"},
        {"-tua", "-tau"},
        {"-mc", "--mc"},
        {"-delays", "--delays"},
        {"-delay", "--delays or --delay-range"},
        {"-design", "--design"},
        {"-j-scan", "--j-scan"},
        {"-intensites", "--intensities"},
        {"-sed", "--seed"},
        {"-version", "--version"},
        {"-series", "--series"},
        {"-lists", "--lists"},
        {"-noise=45000", "-noise 45000"},
        {"-tab=p.tab", "-tab p.tab"},
        {"-err=", "-err "},
        {"-t", "-tab, -tau or --tsv"},
        {"-", ""},
        {"-5", ""},
        {"-xyzzy", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(meantOption(c.word), c.meant) << c.word;
}

TEST(StrayWords, NamesOnlyWordsThatAreNoOptionNorValue)
{
    const struct {
        std::vector<std::string> words;
        std::vector<std::string> warnings;
    } cases[] = {
        // Correct lines: options, their values (negative ones too), the
        // table's name whatever it looks like, a program named kova-err.
        {{"kova", "-tab", "p.tab", "-noise", "45000", "-tau", "0.002", "0.004", "0.008"}, {}},
        {{"kova", "-tab", "-", "-noise", "-45000"}, {}},
        {{"kova", "-tab", "-weird.tab", "-noise", "5"}, {}},
        {{"kova", "-tab", "-noise", "5"}, {}},
        {{"kova", "-err", "-5"}, {}},
        {{"kova-err", "-5"}, {}},
        {{"kova", "-table", "p.tab", "--noise", "5", "-helpme"}, {}},
        {{"kova", "-tab p.tab -noise 5"}, {}},
        {{"kova", "-tab", "", "p.tab", "-noise", "", "5"}, {}},
        // Mistakes.
        {{"kova", "-tab", "p.tab", "-nosie", "45000"},
         {"kova: warning: \"-nosie\" is not an option (did you mean -noise?)"}},
        // A value joined to its option stops the run instead (joinedOptionProblem).
        {{"kova", "-tab", "p.tab", "-noise=45000"}, {}},
        {{"kova", "-tab", "p.tab", "-noise=", "5"},
         {"kova: warning: \"-noise=\" is not an option (did you mean -noise ?)"}},
        {{"kova", "-tab", "p.tab", "-noise", "5", "-mc", "-x"},
         {"kova: warning: \"-mc\" is not an option (did you mean --mc?)",
          "kova: warning: \"-x\" is not an option (see kova --help)"}},
        // A fourth number after -tau is a delay too many, refused elsewhere,
        // not a stray word; a number after -noise's value is one.
        {{"kova", "-tau", "0.001", "0.002", "0.003", "-0.004"}, {}},
        {{"kova", "-noise", "5", "-6"},
         {"kova: warning: \"-6\" is not an option (see kova --help)"}},
        {{"kova", "-tab", "p.tab", "-\x1b[2J"},
         {"kova: warning: \"-\\x1b[2J\" is not an option (see kova --help)"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.words.back());
        EXPECT_EQ(strayWordWarnings(c.words), c.warnings);
    }
}

}  // namespace
