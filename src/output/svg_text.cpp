/*
 * Builds what every SVG picture shares: the document head on a white background, outside text
 * escaped for XML, and a rough pixel width for layout. xmlEscaped runs escapeUnprintable before
 * adding entities, and textWidth expects such escaped text.
 */
#include "output/svg_text.h"

#include <string>

#include "text/shown_text.h"

std::string svgStart(int width, int height, int fontSize)
{
    const std::string w = std::to_string(width);
    const std::string h = std::to_string(height);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
           w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
           "\" font-family=\"sans-serif\" font-size=\"" + std::to_string(fontSize) +
           "\">\n"
           "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
}

std::string xmlEscaped(std::string_view text)
{
    std::string s;
    for (const char c : escapeUnprintable(text)) {
        switch (c) {
        case '&':
            s += "&amp;";
            break;
        case '<':
            s += "&lt;";
            break;
        case '>':
            s += "&gt;";
            break;
        case '"':
            s += "&quot;";
            break;
        case '\'':
            s += "&apos;";
            break;
        default:
            s += c;
        }
    }
    return s;
}

int textWidth(std::string_view text, double fontSize)
{
    int characters = 0;
    bool inEntity = false;
    for (const char c : text) {
        if (inEntity) {
            // An entity runs from '&' to ';' and counts once: "&amp;" is counted at '&', then
            // "amp;" is skipped.
            inEntity = c != ';';
            continue;
        }
        inEntity = c == '&';
        ++characters;
    }
    // For example, 5 characters at 11 px give 5 × 0.6 × 11 = 33.0, rounded to 33.
    return static_cast<int>(characters * 0.6 * fontSize + 0.5);
}
