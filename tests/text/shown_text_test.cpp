// Outside text in messages: every byte that is not printable ASCII escaped,
// table fields cut to 40 bytes, file names whole.
#include "text/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Shown {
    const char *label;
    std::string text;
    std::string shown;
};

TEST(ShownText, EscapesEveryByteOutsidePrintableAscii)
{
    const Shown cases[] = {
        {"printable range kept", " ~az09\"\\", " ~az09\"\\"},
        {"escape sequence", "\x1b[2J", "\\x1b[2J"},
        {"NUL does not end the text", std::string("a\0b", 3), "a\\x00b"},
        {"line feed and tab", "a\nb\tc", "a\\x0ab\\x09c"},
        {"DEL", "\x7f", "\\x7f"},
        {"UTF-8 bytes one by one", "\xce\xbc", "\\xce\\xbc"},
    };
    for (const Shown &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(escapeUnprintable(c.text), c.shown);
    }
}

TEST(ShownText, FieldsAreCutButNamesAreWhole)
{
    const std::string name = "/data/run-2024/" + std::string(60, 'x') + "\x1b.svg";
    EXPECT_EQ(quoteName(name), "/data/run-2024/" + std::string(60, 'x') + "\\x1b.svg");
    EXPECT_EQ(quoteField(name), "/data/run-2024/" + std::string(25, 'x'));
    // The cut counts bytes of the text, not of what is shown.
    EXPECT_EQ(quoteField(std::string(39, 'a') + "\x01\x02"), std::string(39, 'a') + "\\x01");
}

}  // namespace
