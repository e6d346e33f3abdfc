// What every picture's SVG shares: the document's start and outside text
// made safe to stand in it.
#ifndef KOVA_SVG_TEXT_H
#define KOVA_SVG_TEXT_H

#include <string>
#include <string_view>

// The XML declaration, the <svg> start tag of a picture `width` x `height`
// pixels in the font size `fontSize`, and a white background.
std::string svgStart(int width, int height, int fontSize);

// Text as SVG character data or an attribute value: &, <, >, " and '
// written as entities, every byte outside printable ASCII as \xHH (labels
// and file names come from outside and need not be valid UTF-8).
std::string xmlEscaped(std::string_view text);

// The width of `text` at `fontSize` in pixels, roughly: 0.6 em a
// character, an entity one character. For laying out, never for cutting.
int textWidth(std::string_view text, double fontSize);

#endif
