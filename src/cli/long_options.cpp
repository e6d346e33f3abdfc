#include "cli/long_options.h"

#include "cli/option_table.h"
#include "cli/option_values.h"
#include "text/shown_text.h"
#include "text/text.h"

namespace {

// A word meant as an option, not as a value.
bool isOptionWord(const std::string &word)
{
    return startsWith(word, "--") || isClassicOptionWord(word);
}

// Where the walk through argv stands.
struct Pass {
    int argc;
    char **argv;
    int k;  // the word being read
    LongOptionPass values;
};

// The value joined by =, else the next word unless it is an option word; a
// missing value is empty, for the option to refuse.
std::string takeValued(const OptionRow &option, const std::string &word, Pass *pass)
{
    const std::size_t equals = word.find('=');
    if (equals != std::string::npos)
        return option.parse(option, word.substr(equals + 1), &pass->values);
    if (pass->k + 1 >= pass->argc)
        return option.parse(option, "", &pass->values);
    const std::string next = pass->argv[pass->k + 1];
    if (isOptionWord(next))
        return std::string(option.name) + " takes " + option.takes + ", not the option \"" +
               quoteField(next) + "\"";
    ++pass->k;
    return option.parse(option, next, &pass->values);
}

// Reads the long option argv[k] (with its value); returns the problem, or ""
// when it was understood. *known is false for a word no long option names.
std::string takeLong(Pass *pass, bool *known)
{
    const std::string word = pass->argv[pass->k];
    const std::string name = word.substr(0, word.find('='));
    const OptionRow *option = optionNamed(name);
    *known = option != nullptr && option->style == OptionStyle::Long && name == option->name;
    if (!*known)
        return "";
    pass->values.settings->named.emplace_back(option->name);
    if (option->flag == nullptr)
        return takeValued(*option, word, pass);
    if (name != word)
        return name + " takes no value";
    pass->values.settings->*option->flag = true;
    return "";
}

}  // namespace

bool isClassicOptionWord(const std::string &word)
{
    return classicOptionOf(word) != nullptr;
}

bool takeExtensions(int argc, char **argv, Settings *settings, std::vector<std::string> *rest,
                    std::string *error)
{
    rest->clear();
    error->clear();
    if (argc > 0)
        rest->push_back(argv[0]);  // the program's name is never an option
    Pass pass{argc, argv, 1, LongOptionPass{}};
    pass.values.settings = settings;
    for (; pass.k < argc; ++pass.k) {
        const std::string word = argv[pass.k];
        const OptionRow *alias = optionNamed(word);
        if (alias != nullptr && alias->flag != nullptr && word == alias->alias) {
            // -h: as other tools take it; kova never read it
            settings->named.emplace_back(alias->name);
            settings->*alias->flag = true;
            continue;
        }
        if (!startsWith(word, "--")) {
            rest->push_back(word);
            continue;
        }
        bool known = false;
        std::string problem = takeLong(&pass, &known);
        if (!known && isClassicOptionWord(word))
            rest->push_back(word);
        else if (!known)
            problem = "unknown option " + quoteField(word) + " (see kova --help)";
        if (error->empty())
            *error = problem;
    }
    return error->empty();
}
