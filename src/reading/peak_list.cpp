/*
 * Names the five peak-list formats, guesses a format from a file's text, and sends reading to that
 * format's reader. listFormatName and listFormatNamed both map through one table, in opposite
 * directions. listFormatOf tries its checks in a fixed order, because later checks are looser.
 */
#include "reading/peak_list.h"

#include "reading/list_text.h"
#include "text/text.h"

namespace {

struct Named {
    ListFormat format;
    const char *name;
};
// The single table behind both name lookups.
const Named formats[] = {{ListFormat::Sparky, "sparky"},
                         {ListFormat::Xpk, "xpk"},
                         {ListFormat::Ccpn, "ccpn"},
                         {ListFormat::Nef, "nef"},
                         {ListFormat::Pipe, "pipe"}};

bool holdsWord(std::string_view line, std::string_view word)
{
    for (const std::string_view w : splitWords(line))
        if (w == word)
            return true;
    return false;
}

}  // namespace

const char *listFormatName(ListFormat format)
{
    for (const Named &n : formats)
        if (n.format == format)
            return n.name;
    // Returns "" for a value missing from the table.
    return "";
}

std::optional<ListFormat> listFormatNamed(const std::string &name)
{
    for (const Named &n : formats)
        if (name == n.name)
            return n.format;
    return std::nullopt;
}

std::optional<ListFormat> listFormatOf(const std::string &text)
{
    const std::vector<std::string_view> lines = textLines(text);
    std::size_t first = 0;
    // Skips blank lines to reach the first line with words.
    while (first < lines.size() && splitWords(lines[first]).empty())
        ++first;
    if (first == lines.size())
        return std::nullopt;
    const std::string_view line = lines[first];
    const std::vector<std::string_view> words = splitWords(line);
    // A first line starting data_ or save_, or a # comment, only suggests NEF. NEF is confirmed
    // only if some line starts data_ or save_.
    if (startsWith(words[0], "data_") || startsWith(words[0], "save_") || words[0][0] == '#') {
        for (const std::string_view l : lines) {
            const std::vector<std::string_view> w = splitWords(l);
            if (!w.empty() && (startsWith(w[0], "data_") || startsWith(w[0], "save_")))
                return ListFormat::Nef;
        }
    }
    // An xpk header must be the very first line, with no blank lines above it.
    if (first == 0 && words.size() >= 4 && words[0] == "label" && words[1] == "dataset")
        return ListFormat::Xpk;
    // Sparky's header holds Assignment and w1 as whole words.
    if (holdsWord(line, "Assignment") && holdsWord(line, "w1"))
        return ListFormat::Sparky;
    // CCPN's header is comma-separated and contains Assign F or Position F.
    if (line.find(',') != std::string_view::npos &&
        (line.find("Assign F") != std::string_view::npos ||
         line.find("Position F") != std::string_view::npos))
        return ListFormat::Ccpn;
    // Checked last: a VARS line anywhere in the text means an nmrDraw table.
    for (const std::string_view l : lines) {
        const std::vector<std::string_view> w = splitWords(l);
        if (!w.empty() && w[0] == "VARS")
            return ListFormat::Pipe;
    }
    return std::nullopt;
}

bool readPeakList(const std::string &text, ListFormat format, const std::string &spectrum,
                  PeakList *list, ListProblem *problem)
{
    *list = PeakList();
    if (format != ListFormat::Nef && !spectrum.empty()) {
        *problem = {0, "only a NEF file names its spectra, and this list is read as " +
                           std::string(listFormatName(format))};
        return false;
    }
    switch (format) {
    case ListFormat::Sparky:
        return readSparkyList(text, list, problem);
    case ListFormat::Xpk:
        return readXpkList(text, list, problem);
    case ListFormat::Ccpn:
        return readCcpnList(text, list, problem);
    case ListFormat::Nef:
        return readNefList(text, spectrum, list, problem);
    case ListFormat::Pipe:
        return readPipeList(text, list, problem);
    }
    // Reached only for a value outside the listed formats.
    return false;
}
