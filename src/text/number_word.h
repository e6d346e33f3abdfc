// Reading a value word as a number: all of it, or not at all. A word that
// only begins like a number ("45,000", "1.93ms", "20x") is no number: read
// up to where it stops, 45,000 would be 45 without a word said.
#ifndef KOVA_NUMBER_WORD_H
#define KOVA_NUMBER_WORD_H

#include <string>

enum class NumberWord {
    Number,      // the whole word is a number (white space around it aside)
    NotANumber,  // no number begins the word: another word, not a value
    HalfRead,    // a number begins the word but does not fill it
};

// Reads `word` as formatted input reads a number: strtof, straight to float,
// with a sign, an exponent, inf and nan. Sets *value only for a Number.
NumberWord readNumberWord(const std::string &word, float *value);

#endif
