// NEF, the NMR Exchange Format (STAR syntax): data_<name>, then saveframes
// save_<framecode> ... save_. A spectrum is a saveframe of category
// nef_nmr_spectrum; its peaks are the rows of its _nef_peak loop (loop_,
// the tags one per line, the values, stop_) with index, peak_id, volume,
// volume_uncertainty, height, height_uncertainty and per dimension n
// position_n, chain_code_n, sequence_code_n, residue_name_n, atom_name_n.
// An unquoted . or ? is a null; values may be quoted with ' or " (the
// quote ends before white space), and a text field runs from a line that
// starts with ; to the next such line. A peak with several assignments has
// a row for each, with the same peak_id.
#include <map>
#include <set>

#include "reading/list_text.h"
#include "reading/peak_list.h"
#include "text/text.h"

namespace {

// One token of the file. quoted is set for values in quotes and for text fields, so such a token
// is never taken for a null, a keyword or a tag. line is the 1-based line it starts on.
struct Token {
    std::string text;
    bool quoted = false;
    long line = 0;
};

bool isNull(const Token &t)
{
    // A quoted '.' or '?' is an ordinary value, not a null.
    return !t.quoted && (t.text == "." || t.text == "?");
}

// The file's tokens; false, with *problem set, for an unclosed quote or
// text field.
bool nefTokens(const std::string &text, std::vector<Token> *tokens, ListProblem *problem)
{
    const std::vector<std::string_view> lines = textLines(text);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const long lineNumber = static_cast<long>(n + 1);
        const std::string_view line = lines[n];
        // A text field is opened by a line starting with ;. The rest of that line is its first
        // text, and the following lines are joined with line feeds until the next line that starts
        // with ;. The rest of the closing line is ignored.
        if (!line.empty() && line[0] == ';') {
            Token t{std::string(line.substr(1)), true, lineNumber};
            for (++n; n < lines.size() && (lines[n].empty() || lines[n][0] != ';'); ++n)
                t.text += "\n" + std::string(lines[n]);
            // Running out of lines without a closing ; is reported at the line that opened the
            // field.
            if (n == lines.size()) {
                *problem = {lineNumber, "its text field (;) is not closed"};
                return false;
            }
            tokens->push_back(t);
            continue;
        }
        std::size_t i = 0;
        for (;;) {
            while (i < line.size() && isWhite(line[i]))
                ++i;
            // A # is a comment only where a token would start; inside an unquoted word it is part
            // of the word.
            if (i == line.size() || line[i] == '#')
                break;
            const char c = line[i];
            if (c == '\'' || c == '"') {
                // A quote closes only when the next byte is white space or the line's end, so 'a'b
                // c' gives the value a'b c.
                std::size_t close = i + 1;
                while (close < line.size() && !(line[close] == c && (close + 1 == line.size() ||
                                                                     isWhite(line[close + 1]))))
                    ++close;
                if (close == line.size()) {
                    *problem = {lineNumber, "a quoted value is not closed"};
                    return false;
                }
                tokens->push_back(
                    {std::string(line.substr(i + 1, close - i - 1)), true, lineNumber});
                // close + 1 is white space or the line's end, so the next token starts cleanly.
                i = close + 1;
                continue;
            }
            const std::size_t start = i;
            while (i < line.size() && !isWhite(line[i]))
                ++i;
            tokens->push_back({std::string(line.substr(start, i - start)), false, lineNumber});
        }
    }
    return true;
}

// A loop's tags in order, with its values kept flat row by row: value k belongs to tag k %
// tags.size(). line is where loop_ stood.
struct Loop {
    std::vector<std::string> tags;
    std::vector<Token> values;
    long line = 0;
};

struct Frame {
    std::string code;
    long line = 0;
    // A tag given twice in one frame keeps its last value.
    std::map<std::string, Token> items;  // tag -> value
    std::vector<Loop> loops;
};

bool isWord(const Token &t, const char *word)
{
    return !t.quoted && t.text == word;
}

// The saveframes of the file.
bool nefFrames(const std::vector<Token> &tokens, std::vector<Frame> *frames, ListProblem *problem)
{
    // frame is taken again after each push_back into frames, so a reallocation of frames never
    // leaves it pointing at freed memory.
    Frame *frame = nullptr;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token &t = tokens[i];
        if (!t.quoted && startsWith(t.text, "save_")) {
            // A bare save_ closes the frame, and tokens up to the next save_<code> are ignored.
            if (t.text == "save_") {
                frame = nullptr;
            } else {
                frames->push_back({t.text.substr(5), t.line, {}, {}});
                frame = &frames->back();
            }
            continue;
        }
        if (frame == nullptr)
            continue;  // data_ and anything outside a saveframe
        if (isWord(t, "loop_")) {
            Loop loop;
            loop.line = t.line;
            // A loop's tags are the unquoted words starting with _ that come straight after loop_.
            for (++i; i < tokens.size() && !tokens[i].quoted && startsWith(tokens[i].text, "_");
                 ++i)
                loop.tags.push_back(tokens[i].text);
            for (; i < tokens.size() && !isWord(tokens[i], "stop_"); ++i) {
                // A saveframe boundary or a tag before stop_ means the loop's stop_ is missing.
                if (!tokens[i].quoted &&
                    (startsWith(tokens[i].text, "save_") || startsWith(tokens[i].text, "_"))) {
                    *problem = {tokens[i].line, "a loop_ has no stop_ before it"};
                    return false;
                }
                loop.values.push_back(tokens[i]);
            }
            // Only whole rows are accepted: 12 values over 4 tags make 3 rows, and 13 are refused.
            // A loop with no tags is refused too, which keeps tags[0] readable later.
            if (loop.tags.empty() || loop.values.size() % loop.tags.size() != 0) {
                *problem = {loop.line, "a loop_'s values do not fill its rows (" +
                                           std::to_string(loop.values.size()) + " values, " +
                                           std::to_string(loop.tags.size()) + " tags)"};
                return false;
            }
            frame->loops.push_back(std::move(loop));
            continue;
        }
        if (!t.quoted && startsWith(t.text, "_")) {
            if (i + 1 == tokens.size()) {
                *problem = {t.line, "the tag " + shownField(t.text) + " has no value"};
                return false;
            }
            // The value is simply the next token, even if that is another tag or loop_.
            frame->items[t.text] = tokens[++i];
        }
    }
    return true;
}

bool isSpectrum(const Frame &f)
{
    // The first tag ending in .sf_category, in the map's sorted order, decides. Only frames
    // without such a tag fall back to the framecode prefix.
    for (const auto &item : f.items) {
        const std::size_t dot = item.first.find('.');
        if (dot != std::string::npos && item.first.substr(dot) == ".sf_category")
            return item.second.text == "nef_nmr_spectrum";
    }
    return startsWith(f.code, "nef_nmr_spectrum_");
}

bool names(const Frame &f, const std::string &spectrum)
{
    // A name matches with or without save_ in front, and with or without the nef_nmr_spectrum_
    // prefix: save_hsqc matches a frame coded hsqc or nef_nmr_spectrum_hsqc.
    std::string name = spectrum;
    if (startsWith(name, "save_"))
        name = name.substr(5);
    return f.code == name || f.code == "nef_nmr_spectrum_" + name;
}

// The spectrum's frame, or the reason there is none.
const Frame *spectrumFrame(const std::vector<Frame> &frames, const std::string &spectrum,
                           std::string *reason)
{
    std::vector<const Frame *> spectra;
    for (const Frame &f : frames)
        if (isSpectrum(f))
            spectra.push_back(&f);
    std::string all;
    for (const Frame *f : spectra)
        all += (all.empty() ? "" : ", ") + f->code;
    // With no name given, the file must hold exactly one spectrum; with several, the message lists
    // them.
    if (spectrum.empty()) {
        if (spectra.size() == 1)
            return spectra[0];
        *reason = spectra.empty() ? "it holds no spectrum (no nef_nmr_spectrum saveframe)"
                                  : "it holds " + std::to_string(spectra.size()) + " spectra (" +
                                        all + "); name one";
        return nullptr;
    }
    // The first matching spectrum in file order is used.
    for (const Frame *f : spectra)
        if (names(*f, spectrum))
            return f;
    *reason =
        "it has no spectrum " + shownField(spectrum) +
        (spectra.empty() ? " (no nef_nmr_spectrum saveframe)" : " (its spectra: " + all + ")");
    return nullptr;
}

// The NEF value as a number, NaN for a null.
bool nefNumber(const Token &t, float *value)
{
    if (isNull(t)) {
        *value = NAN;
        return true;
    }
    return listNumber(t.text, value);
}

// All peaks in one chain need no chain in their labels.
void dropSingleChain(PeakList *list)
{
    // Chains are gathered only from dimensions that carry an atom. With zero or one chain, every
    // label's chain is cleared; with A and B, all chains are kept.
    std::set<std::string> chains;
    for (const ListPeak &p : list->peaks)
        for (const DimensionAssignment &d : p.label.dims)
            if (!d.atom.empty())
                chains.insert(d.chain);
    if (chains.size() > 1)
        return;
    for (ListPeak &p : list->peaks)
        for (DimensionAssignment &d : p.label.dims)
            d.chain.clear();
}

}  // namespace

bool readNefList(const std::string &text, const std::string &spectrum, PeakList *list,
                 ListProblem *problem)
{
    std::vector<Token> tokens;
    std::vector<Frame> frames;
    if (!nefTokens(text, &tokens, problem) || !nefFrames(tokens, &frames, problem))
        return false;
    std::string reason;
    const Frame *frame = spectrumFrame(frames, spectrum, &reason);
    if (frame == nullptr) {
        *problem = {0, reason};
        return false;
    }
    const Loop *peaks = nullptr;
    // If a frame holds several _nef_peak loops, the last one is used.
    for (const Loop &loop : frame->loops)
        if (startsWith(loop.tags[0], "_nef_peak."))
            peaks = &loop;
    if (peaks == nullptr) {
        *problem = {frame->line,
                    "its spectrum " + shownField(frame->code) + " has no _nef_peak loop"};
        return false;
    }
    std::map<std::string, std::size_t> column;
    const std::string prefix = "_nef_peak.";
    for (std::size_t c = 0; c < peaks->tags.size(); ++c)
        if (startsWith(peaks->tags[c], prefix))
            column[peaks->tags[c].substr(prefix.size())] = c;
    int dimensions = 0;
    // Dimensions are counted up from atom_name_1 while they run without a gap: atom_name_1 and
    // atom_name_3 give 1.
    while (column.count("atom_name_" + std::to_string(dimensions + 1)) != 0)
        ++dimensions;
    if (dimensions == 0) {
        *problem = {peaks->line, "its _nef_peak loop has no atom_name_1"};
        return false;
    }
    list->dimensions = dimensions;
    list->hasHeight = column.count("height") != 0;
    list->hasVolume = column.count("volume") != 0;
    const std::size_t width = peaks->tags.size();
    std::set<std::string> seen;
    // The division is exact, because nefFrames refused any loop whose values do not fill its rows.
    for (std::size_t row = 0; row < peaks->values.size() / width; ++row) {
        const Token *v = &peaks->values[row * width];
        auto at = [&](const std::string &tag) -> const Token * {
            const auto c = column.find(tag);
            return c == column.end() ? nullptr : &v[c->second];
        };
        ListPeak peak;
        // A peak's line is that of its row's first value.
        peak.line = v[0].line;
        // Later rows with an already-seen peak_id are counted as alternatives and skipped, so a
        // peak keeps its first row's assignment. A row with no peak_id, or a null one, is never
        // treated as a repeat.
        if (const Token *id = at("peak_id"); id != nullptr && !isNull(*id)) {
            if (!seen.insert(id->text).second) {
                ++list->alternatives;
                continue;
            }
        }
        const struct {
            const char *tag;
            float *value;
        } numbers[] = {{"height", &peak.height},
                       {"height_uncertainty", &peak.heightSigma},
                       {"volume", &peak.volume},
                       {"volume_uncertainty", &peak.volumeSigma}};
        for (const auto &n : numbers) {
            const Token *t = at(n.tag);
            // A missing column leaves the peak's default value, and a null gives NaN. Anything
            // else that is not a number ends the read at its line.
            if (t != nullptr && !nefNumber(*t, n.value)) {
                *problem = {t->line, std::string("its ") + n.tag + " " + shownField(t->text) +
                                         " is not a number"};
                return false;
            }
        }
        for (int d = 1; d <= dimensions; ++d) {
            const std::string n = std::to_string(d);
            DimensionAssignment a;
            const Token *chain = at("chain_code_" + n);
            const Token *sequence = at("sequence_code_" + n);
            const Token *name = at("residue_name_" + n);
            const Token *atom = at("atom_name_" + n);
            // A dimension is assigned only with a non-null sequence code and atom name. atom is
            // never null here, since dimensions counts only atom_name_n columns that exist. A null
            // or missing chain or residue name becomes empty.
            const bool assigned = sequence != nullptr && !isNull(*sequence) && !isNull(*atom);
            if (assigned) {
                a.chain = chain != nullptr && !isNull(*chain) ? chain->text : "";
                a.residue = sequence->text;
                a.name = name != nullptr && !isNull(*name) ? name->text : "";
                a.atom = atom->text;
            }
            // Unassigned dimensions are pushed too, so dimension n stays at index n - 1 of the
            // label.
            peak.label.dims.push_back(a);
        }
        if (!isAssigned(peak.label)) {
            ++list->unassigned;
            continue;
        }
        list->peaks.push_back(std::move(peak));
    }
    // This runs after all rows are read, so the single-chain test covers the whole list.
    dropSingleChain(list);
    return true;
}
