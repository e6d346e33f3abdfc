// What a peak's ASS field says, and the order the report lists peaks in.
//
// ASS holds a whole number (kova's classic tables, one per peak) or a
// residue label in the Sparky style (E6, L61N-HN, M1CA). A number is one
// assignment however it is written (007 is 7); a label is one assignment
// byte for byte. A later peak line with the same assignment replaces the
// earlier fit.
#ifndef KOVA_ASSIGNMENT_H
#define KOVA_ASSIGNMENT_H

#include <string>
#include <string_view>

struct Assignment {
    bool isLabel = false;
    int number = 0;     // when !isLabel
    std::string label;  // when isLabel: the field as written
};

enum class AssKind {
    Unassigned,  // None, peak, the table's NULLSTRING, or only ? and - (?-?)
    Number,      // a 32-bit decimal integer, sign allowed
    Label,       // any other word of printable ASCII, at most 40 bytes
    BadLabel,    // a word that cannot be shown as a label
};

constexpr std::size_t maxLabelLength = 40;

// Whether the ASS field `word` says nobody has assigned the peak: None, the
// word peak (some pickers write it for every peak they find, so as a label
// each such peak would replace the one before), the table's NULLSTRING
// (nullptr if it has none), or only ? and - (?-?).
bool isUnassigned(std::string_view word, const std::string *nullString);

// Sorts out the ASS field `word` of a peak line; `field` is its 1-based
// position, for the problem text. nullString is the table's NULLSTRING, or
// nullptr if it has none. Number and Label fill *out. BadLabel sets
// *problem to e.g. `field 23 "W6\x1b" is not a usable assignment label`, so
// the caller writes "Warning: line N: <problem>, line not fitted".
//
// A negative number is returned as a Number: the caller refuses it ("has
// the negative assignment number -3"), and it never
// reports the number 0.
AssKind classifyAssignment(std::string_view word, int field, const std::string *nullString,
                           Assignment *out, std::string *problem);

// The report's order, a strict weak ordering: by residue number, the first
// run of digits in a label or a whole number itself, compared as numbers of
// any length; then by the text's bytes (a number's text is its decimal
// form). Labels without a digit come last, by their bytes. Whole numbers
// thus come in ascending order.
//
// Two assignments are equivalent under it exactly when they are the same
// (both numbers and equal, or both labels of the same bytes), so sorting the
// fits by it gives one order.
bool reportsBefore(const Assignment &a, const Assignment &b);

// The label as written, or the number in decimal: for the report and for
// warnings.
std::string displayText(const Assignment &a);

// How a warning shows an assignment: a number as it is, a label quoted as
// table fields are.
std::string warningText(const Assignment &a);

#endif
