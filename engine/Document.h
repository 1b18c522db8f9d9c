// What recognition found, with places: pages, their regions in reading order,
// the lines of each region and the words of each line, each with its box in
// the pixels of the page as it was given (an image as its viewer shows it, a
// PDF page as rendered at kPdfResolution) and a confidence. The outputs (the
// result buffer, UTF-8 text, hOCR, TSV, the searchable PDF) are all made from
// it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Symbols.h"

namespace engine {

struct Word {
    std::string text;  // UTF-8, no blank in it
    Box box;
    float confidence = 0;  // 0 to 100
};

// One line of the text: a line of print, or a table's row with its cells
// from left to right.
struct TextLine {
    std::string text;  // UTF-8, as the result text holds it
    Box box;
    std::vector<Word> words;
};

struct TextRegion {
    Box box;
    std::vector<TextLine> lines;
};

struct Page {
    int width = 0, height = 0;  // in pixels
    double resolution = 0;      // pixels an inch as the file said, 0 when it said nothing
    // The quarter turns clockwise that set the page upright: its lines run
    // down the page for 3, up it for 1, right to left for 2.
    int quarters = 0;
    std::vector<TextRegion> regions;
};

struct Document {
    std::vector<Page> pages;
};

// The document's text: lines ended by a line break, regions separated by an
// empty line, pages by one more.
std::string Text(const Document& document);

// The words of `text`, a line's reading made of `symbols` (and mended after),
// each with the box of the symbols it came from, in the symbols' pixels, and
// their mean confidence. The mends change a character here and there, drop
// or add a full stop, so the words' characters are matched to the symbols'
// in proportion: where nothing was mended, one to one.
std::vector<Word> WordsOf(std::string_view text, const std::vector<Symbol>& symbols);

// The smallest box holding both; an empty box (no width) holds nothing.
Box Union(const Box& a, const Box& b);

}  // namespace engine
