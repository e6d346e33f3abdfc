// A peak's assignment as the peak lists of other programs spell it, taken
// apart into residue and atom per dimension, so that the same peak matches
// across lists however each program writes it (K6CA-N-H, 6LysCA, {6.CA},
// NEF's chain, sequence code, residue and atom per dimension).
#ifndef KOVA_PEAK_LABEL_H
#define KOVA_PEAK_LABEL_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reading/assignment.h"

// One dimension's assignment. An unassigned dimension has an empty atom.
struct DimensionAssignment {
    std::string chain;    // empty where the list has no chains
    std::string residue;  // the sequence code as written: 6, 36A, @36; may be empty
    std::string name;     // the residue's name (K, Lys, LYS); may be empty
    std::string atom;     // CA, H, N; empty if unassigned
};

struct PeakLabel {
    // Some lists assign whole numbers, one per peak, as kova's classic tables.
    std::optional<int> number;
    std::vector<DimensionAssignment> dims;
};

// Whether any dimension (or the number) is assigned.
bool isAssigned(const PeakLabel &label);

// What peaks of different lists are matched by: the number, or per
// dimension the chain, sequence code and atom (the residue's name is left
// out: programs spell it differently).
std::string matchKey(const PeakLabel &label);

// The label kova reports: per dimension the residue's one-letter code where
// it is one of the twenty (else its name as written), its sequence code and
// the atom, joined with - and the residue left out where it repeats the
// previous dimension's (K6CA-N-H, E4CA-C5N-H); a chain other than the
// list's only one goes in front with a colon (B:K6CA-N-H); an unassigned
// dimension is ?. A whole number is its own assignment.
Assignment reportedAssignment(const PeakLabel &label);

// Sparky's and POKY's spelling (also nmrPipe's ASS): groups joined by -, one
// per dimension, each a residue name and number followed by the atom, or
// the atom alone when the residue repeats (K6CA-N-H; T17H6-G16H8; ? for an
// unknown dimension). nullopt if a group cannot be read that way.
std::optional<PeakLabel> parseSparkyLabel(std::string_view text);

// CcpNmr Analysis 2's spelling of one dimension: the sequence code, the
// residue's three-letter name and the atom (" 32ValCA"), blanks around it
// allowed; empty for an unassigned dimension. nullopt if unreadable.
std::optional<DimensionAssignment> parseCcpnDimension(std::string_view text);

// NMRView's and NMRFx's spelling of one dimension in braces' contents:
// sequence code and atom joined by a dot (6.CA), with an optional chain in
// front (A:6.CA); empty or ? for an unassigned dimension.
std::optional<DimensionAssignment> parseXpkDimension(std::string_view text);

// The one-letter code of a residue name of the twenty (any case, LYS or
// Lys), or "" if it is none of them.
std::string oneLetterCode(std::string_view name);

#endif
