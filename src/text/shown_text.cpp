/*
 * Copies text byte for byte and spells each byte outside 0x20..0x7e as \xHH, so a tab becomes the
 * four characters \x09.
 */
#include "text/shown_text.h"

#include <cstdio>

std::string escapeUnprintable(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            shown += c;
        } else {
            // Four characters plus the terminating NUL.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            shown += hex;
        }
    }
    return shown;
}
