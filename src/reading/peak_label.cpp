/*
 * Turns peak-assignment text from several list spellings into a PeakLabel, and turns a PeakLabel
 * back into a match key or a reported label. parseSparkyLabel, parseCcpnDimension and
 * parseXpkDimension each fill DimensionAssignment values holding chain, sequence code, residue
 * name and atom. matchKey and reportedAssignment read those values. Both drop leading zeros from
 * all-digit sequence codes, so 006 and 6 agree. A label given as a whole number skips the
 * dimensions entirely in isAssigned, matchKey and reportedAssignment.
 */
#include "reading/peak_label.h"

#include <algorithm>
#include <cctype>

#include "text/text.h"

namespace {

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isUnknown(std::string_view text)
{
    // Empty, ? and . all mark an unassigned dimension, for every parser that calls this.
    return text.empty() || text == "?" || text == ".";
}

// A sequence code of digits only is a number however it is written (006
// is 6); any other is text.
std::string normalResidue(std::string_view code)
{
    if (code.empty() || code.find_first_not_of("0123456789") != std::string_view::npos)
        return std::string(code);
    const std::size_t first = code.find_first_not_of('0');
    // Only zeros, as in 000, gives "0"; 006 gives "6".
    return first == std::string_view::npos ? "0" : std::string(code.substr(first));
}

// Follows the same rule as normalResidue, but appends in place, so matchKey builds no temporary
// string per dimension.
void appendResidue(std::string *to, std::string_view code)
{
    if (code.empty() || code.find_first_not_of("0123456789") != std::string_view::npos) {
        *to += code;
        return;
    }
    const std::size_t first = code.find_first_not_of('0');
    *to += first == std::string_view::npos ? std::string_view("0") : code.substr(first);
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isWhite(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isWhite(text.back()))
        text.remove_suffix(1);
    return text;
}

struct Residue {
    const char *three;
    char one;
};
// The twenty standard residues; oneLetterCode searches this table linearly.
const Residue residues[] = {{"ALA", 'A'}, {"ARG", 'R'}, {"ASN", 'N'}, {"ASP", 'D'}, {"CYS", 'C'},
                            {"GLN", 'Q'}, {"GLU", 'E'}, {"GLY", 'G'}, {"HIS", 'H'}, {"ILE", 'I'},
                            {"LEU", 'L'}, {"LYS", 'K'}, {"MET", 'M'}, {"PHE", 'F'}, {"PRO", 'P'},
                            {"SER", 'S'}, {"THR", 'T'}, {"TRP", 'W'}, {"TYR", 'Y'}, {"VAL", 'V'}};

}  // namespace

std::string oneLetterCode(std::string_view name)
{
    // A single letter counts only if it is one of the twenty codes, in either case: k gives K, but
    // X gives "".
    if (name.size() == 1) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        for (const Residue &r : residues)
            if (r.one == c)
                return std::string(1, c);
        return "";
    }
    // Only three-letter names are looked up, after upper-casing, so Lys and LYS both give K.
    if (name.size() != 3)
        return "";
    std::string upper;
    for (const char c : name)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Residue &r : residues)
        if (upper == r.three)
            return std::string(1, r.one);
    return "";
}

bool isAssigned(const PeakLabel &label)
{
    if (label.number)
        return true;
    for (const DimensionAssignment &d : label.dims)
        if (!d.atom.empty())
            return true;
    return false;
}

std::string matchKey(const PeakLabel &label)
{
    if (label.number)
        return "#" + std::to_string(*label.number);
    std::string key;
    key.reserve(8 * label.dims.size());
    for (const DimensionAssignment &d : label.dims) {
        // Puts a separator before every dimension but the first, found by comparing addresses.
        if (&d != &label.dims.front())
            key += '|';
        if (d.atom.empty()) {
            // An unassigned dimension is keyed as ?, so two labels match only if the same
            // dimensions are unassigned.
            key += '?';
            continue;
        }
        // The residue name is left out of the key. Chain B, code 006 and atom CA give B:6.CA; with
        // no chain the key is :6.CA.
        key += d.chain;
        key += ':';
        appendResidue(&key, d.residue);
        key += '.';
        key += d.atom;
    }
    return key;
}

Assignment reportedAssignment(const PeakLabel &label)
{
    Assignment a;
    if (label.number) {
        a.number = *label.number;
        return a;
    }
    a.isLabel = true;
    const DimensionAssignment *previous = nullptr;
    for (const DimensionAssignment &d : label.dims) {
        if (&d != &label.dims.front())
            a.label += '-';
        if (d.atom.empty()) {
            a.label += '?';
            continue;
        }
        // previous is updated only by assigned dimensions, so a ? in between does not break a
        // repeat. K6CA, K6N and K6H give K6CA-N-H.
        const bool repeats = previous != nullptr && previous->chain == d.chain &&
                             normalResidue(previous->residue) == normalResidue(d.residue);
        if (!repeats) {
            // Any non-empty chain is written with a colon in front of the residue.
            if (!d.chain.empty())
                a.label += d.chain + ':';
            const std::string one = oneLetterCode(d.name);
            // With an empty name only the code shows, so xpk's 6.CA gives 6CA.
            a.label += (one.empty() ? d.name : one) + normalResidue(d.residue);
        }
        a.label += d.atom;
        previous = &d;
    }
    return a;
}

std::optional<PeakLabel> parseSparkyLabel(std::string_view text)
{
    PeakLabel label;
    int number = 0;
    // Text that wholeInt takes as a whole integer is a numbered label, not dimensions.
    if (wholeInt(text, &number)) {
        label.number = number;
        return label;
    }
    std::optional<DimensionAssignment> previous;
    label.dims.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '-')) + 1);
    std::size_t from = 0;
    for (;;) {
        const std::size_t dash = text.find('-', from);
        const std::string_view group = text.substr(
            from, dash == std::string_view::npos ? std::string_view::npos : dash - from);
        DimensionAssignment d;
        if (!isUnknown(group)) {
            std::size_t i = 0;
            // A group is scanned as letters, then digits, then the rest. K6CA gives K, 6 and CA;
            // T17H6 gives T, 17 and H6; 6CA gives an empty name.
            while (i < group.size() && isLetter(group[i]))
                ++i;
            const std::size_t digits = i;
            while (i < group.size() && isDecimalDigit(group[i]))
                ++i;
            // A match needs at least one digit and a non-empty atom. For CA alone the letters use
            // up the whole group, so it takes the branch that repeats the residue.
            if (i > digits && i < group.size()) {
                d.name = std::string(group.substr(0, digits));
                d.residue = std::string(group.substr(digits, i - digits));
                d.atom = std::string(group.substr(i));
            } else if (previous) {
                // Copies chain, residue and name from the last assigned dimension and replaces
                // only the atom.
                d = *previous;
                d.atom = std::string(group);
            } else {
                return std::nullopt;  // an atom with no residue named before it
            }
            // A ? inside an atom, as in K6?, makes the whole label unreadable.
            if (d.atom.find('?') != std::string::npos)
                return std::nullopt;
        }
        // Unassigned groups leave previous alone, so in K6CA-?-N the N still belongs to K6.
        if (!d.atom.empty())
            previous = d;
        label.dims.push_back(std::move(d));
        if (dash == std::string_view::npos)
            break;
        from = dash + 1;
    }
    return label;
}

std::optional<DimensionAssignment> parseCcpnDimension(std::string_view text)
{
    text = trimmed(text);
    DimensionAssignment d;
    if (isUnknown(text))
        return d;
    std::size_t i = 0;
    while (i < text.size() && isDecimalDigit(text[i]))
        ++i;
    // A CCPN dimension must begin with its sequence code.
    if (i == 0)
        return std::nullopt;
    d.residue = std::string(text.substr(0, i));
    // The residue's name: a capital and lower-case letters (Val), if any.
    std::size_t nameEnd = i;
    // The name counts only as a capital followed by lower-case letters. 32ValCA splits into 32,
    // Val and CA, but in 32CA the C is followed by an upper-case A, so the name stays empty and
    // the atom is CA.
    if (nameEnd < text.size() && text[nameEnd] >= 'A' && text[nameEnd] <= 'Z') {
        std::size_t j = nameEnd + 1;
        while (j < text.size() && text[j] >= 'a' && text[j] <= 'z')
            ++j;
        if (j > nameEnd + 1)
            nameEnd = j;
    }
    d.name = std::string(text.substr(i, nameEnd - i));
    d.atom = std::string(trimmed(text.substr(nameEnd)));
    // The atom must be a single non-empty word.
    if (d.atom.empty() || d.atom.find_first_of(" \t") != std::string::npos)
        return std::nullopt;
    return d;
}

std::optional<DimensionAssignment> parseXpkDimension(std::string_view text)
{
    text = trimmed(text);
    DimensionAssignment d;
    if (isUnknown(text))
        return d;
    // The last dot splits residue from atom, so A:6.CA gives chain A, residue 6 and atom CA. A
    // leading or trailing dot is rejected.
    const std::size_t dot = text.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == text.size())
        return std::nullopt;
    std::string_view residue = text.substr(0, dot);
    const std::size_t colon = residue.find(':');
    if (colon != std::string_view::npos) {
        d.chain = std::string(residue.substr(0, colon));
        residue = residue.substr(colon + 1);
    }
    // An atom written ? or . is rejected, not taken as unassigned.
    if (residue.empty() || isUnknown(text.substr(dot + 1)))
        return std::nullopt;
    d.residue = std::string(residue);
    d.atom = std::string(text.substr(dot + 1));
    if (d.atom.find_first_of(" \t") != std::string::npos)
        return std::nullopt;
    return d;
}
