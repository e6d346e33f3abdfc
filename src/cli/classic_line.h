// The classic command line: the argument words joined by blanks, the line in
// which the classic option words are searched, and the words an option's
// values are read from.
//
// The values after an option word are the arguments that follow the one it
// was found in, each taken whole, so that a value may hold blanks (-tab
// "my data/peaks.tab"). Only where blanks follow the option word inside its
// own argument ("-tab p.tab" given as one argument) are the values the words
// of the line after it, as formatted input reads them. For
// arguments without blanks the two are the same words.
#ifndef KOVA_CLASSIC_LINE_H
#define KOVA_CLASSIC_LINE_H

#include <cstddef>
#include <string>
#include <vector>

// The words joined into one line, every word followed by one blank.
std::string joinCommandLine(const std::vector<std::string> &words);

struct OptionValues {
    std::vector<std::string> words;
    // The argument that words[0] is, when the values are whole arguments;
    // -1 when they are words of the line.
    long firstArgument = -1;
};

class ClassicLine {
public:
    explicit ClassicLine(std::vector<std::string> args);

    // The first place in the joined line where an option word counts: the
    // start of a word, or the end of the first word (the program's name),
    // passing over the option words that begin a word after a blank inside
    // the hidden argument. nullptr if none.
    const char *find(const char *word) const;
    // The next place after `after` (a place find() returned) where the
    // option word counts again; nullptr if none.
    const char *findAfter(const char *word, const char *after) const;
    // The argument that holds the place find() returned.
    std::size_t argumentOf(const char *found) const;
    // The values after the option word that find() returned. Arguments that
    // are empty or all white space hold no word and are passed over.
    OptionValues valuesAfter(const char *found) const;
    // Hides the option words inside argument k but at its start (-1: none):
    // a table's name is a name, even when it reads "run -err 5.tab".
    void hideInside(long k) { hidden_ = k; }

private:
    bool isHidden(std::size_t at) const;
    std::size_t argumentAt(std::size_t at) const;

    std::vector<std::string> args_;
    std::string line_;
    std::vector<std::size_t> starts_;  // where each argument begins in line_
    long hidden_ = -1;
};

#endif
