// Assignments: reading the ASS field, and the report's order.
#include "reading/assignment.h"

#include <climits>

#include "text/shown_text.h"
#include "text/text.h"

namespace {

// An optionally signed run of digits.
bool isNumberForm(std::string_view word)
{
    if (!word.empty() && (word[0] == '+' || word[0] == '-'))
        word.remove_prefix(1);
    return !word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos;
}

// Pickers write ?-? (one ? per dimension) for a peak nobody has assigned.
bool onlyUnknownMarks(std::string_view word)
{
    return word.find_first_not_of("?-") == std::string_view::npos;
}

// Blanks separate the fields, so a label never holds one; control bytes
// and bytes past ASCII would reach the terminal in the report.
bool isUsableLabel(std::string_view word)
{
    if (word.empty() || word.size() > maxLabelLength)
        return false;
    for (const char c : word) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x21 || byte > 0x7e)
            return false;
    }
    return true;
}

}  // namespace

bool isUnassigned(std::string_view word, const std::string *nullString)
{
    return word == "None" || word == "peak" || (nullString && word == *nullString) ||
           onlyUnknownMarks(word);
}

AssKind classifyAssignment(std::string_view word, int field, const std::string *nullString,
                           Assignment *out, std::string *problem)
{
    if (isUnassigned(word, nullString))
        return AssKind::Unassigned;
    int number = 0;
    if (wholeInt(word, &number)) {
        *out = Assignment{false, number, ""};
        return AssKind::Number;
    }
    // Digits alone are a number, however many: one beyond 32 bits is
    // refused as a number, not read as a label.
    if (isNumberForm(word)) {
        *problem = "field " + std::to_string(field) + " \"" + quoteField(word) +
                   "\" is not an assignment number";
        return AssKind::BadLabel;
    }
    if (word.size() > maxLabelLength) {
        // Its first 40 bytes, marked as cut.
        *problem = "field " + std::to_string(field) + " \"" + quoteField(word) +
                   "...\" is too long for an assignment label (" + std::to_string(word.size()) +
                   " bytes, at most " + std::to_string(maxLabelLength) + ")";
        return AssKind::BadLabel;
    }
    if (!isUsableLabel(word)) {
        *problem = "field " + std::to_string(field) + " \"" + quoteField(word) +
                   "\" is not a usable assignment label";
        return AssKind::BadLabel;
    }
    *out = Assignment{true, 0, std::string(word)};
    return AssKind::Label;
}

std::string displayText(const Assignment &a)
{
    return a.isLabel ? a.label : std::to_string(a.number);
}

namespace {

// The first run of digits without its leading zeros; found is false for a
// text without a digit.
std::string_view residueDigits(std::string_view text, bool *found)
{
    const size_t start = text.find_first_of("0123456789");
    *found = start != std::string_view::npos;
    if (!*found)
        return {};
    size_t end = start;
    while (end < text.size() && isDecimalDigit(text[end]))
        ++end;
    const std::string_view run = text.substr(start, end - start);
    const size_t nonZero = run.find_first_not_of('0');
    return nonZero == std::string_view::npos ? std::string_view() : run.substr(nonZero);
}

// Without leading zeros the shorter run is the smaller number, and runs of
// one length compare as their bytes.
int compareResidues(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

}  // namespace

bool reportsBefore(const Assignment &a, const Assignment &b)
{
    // The residue number of a whole number of zero or more is the number
    // itself, and two such numbers have one text only if they are equal:
    // the fits of a classic table are keyed without building their texts.
    if (!a.isLabel && !b.isLabel && a.number >= 0 && b.number >= 0)
        return a.number < b.number;
    const std::string textA = displayText(a);
    const std::string textB = displayText(b);
    bool hasA = false;
    bool hasB = false;
    const std::string_view residueA = residueDigits(textA, &hasA);
    const std::string_view residueB = residueDigits(textB, &hasB);
    if (hasA != hasB)
        return hasA;
    const int byResidue = hasA ? compareResidues(residueA, residueB) : 0;
    if (byResidue != 0)
        return byResidue < 0;
    return textA < textB;
}

std::string warningText(const Assignment &a)
{
    return a.isLabel ? "\"" + quoteField(a.label) + "\"" : std::to_string(a.number);
}
