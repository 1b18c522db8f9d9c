/*
 * Builds Tesseract-style TSV text for a document: a header, then one row for each page, region,
 * line and word in nesting order. Numbers count from 1, and 0 fills the levels below a row's own.
 * Only level-5 word rows carry a confidence and text.
 */
#include <sstream>

#include "engine/Outputs.h"

namespace engine {

std::string TsvOf(const Document& document) {
    std::ostringstream out;
    out << "level\tpage_num\tblock_num\tpar_num\tline_num\tword_num\tleft\ttop\twidth\theight\t"
           "conf\ttext\n";
    // One row: the level, the numbers that place it, its box, and for a word
    // its confidence and text (-1 and nothing for the others).
    auto row = [&out](int level, size_t page, size_t block, size_t par, size_t line, size_t word,
                      const Box& box, const std::string& conf, const std::string& text) {
        // Width and height come from the exclusive edges: left 5 and right 25 give width 20.
        out << level << '\t' << page << '\t' << block << '\t' << par << '\t' << line << '\t' << word
            << '\t' << box.left << '\t' << box.top << '\t' << box.right - box.left << '\t'
            << box.bottom - box.top << '\t' << conf << '\t' << text << '\n';
    };
    for (size_t p = 0; p < document.pages.size(); ++p) {
        const Page& page = document.pages[p];
        // The page row's box spans the whole page from the origin.
        row(1, p + 1, 0, 0, 0, 0, {0, 0, page.width, page.height}, "-1", "");
        for (size_t r = 0; r < page.regions.size(); ++r) {
            const TextRegion& region = page.regions[r];
            row(2, p + 1, r + 1, 0, 0, 0, region.box, "-1", "");
            // Each region also stands as a single paragraph, par_num 1, with the region's box.
            row(3, p + 1, r + 1, 1, 0, 0, region.box, "-1", "");
            for (size_t l = 0; l < region.lines.size(); ++l) {
                const TextLine& line = region.lines[l];
                row(4, p + 1, r + 1, 1, l + 1, 0, line.box, "-1", "");
                for (size_t w = 0; w < line.words.size(); ++w) {
                    const Word& word = line.words[w];
                    row(5, p + 1, r + 1, 1, l + 1, w + 1, word.box, std::to_string(word.confidence),
                        word.text);
                }
            }
        }
    }
    return out.str();
}

}  // namespace engine
