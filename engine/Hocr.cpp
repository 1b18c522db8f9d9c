/*
 * Builds an hOCR page, XHTML in UTF-8 marked as Korean, from a recognized `Document`. Pages,
 * regions, lines and words nest in that order as `div`, `p` and `span` elements, each carrying its
 * box in its `title`. `Escaped` guards every piece of free text written: the image name and each
 * word. `BoxText` formats every box.
 */
#include <sstream>

#include "engine/Outputs.h"

namespace engine {

namespace {

// `text` with the characters XML gives a meaning escaped, for element text
// and for attribute values in either quotes.
std::string Escaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                // The apostrophe takes a numeric reference, which HTML parsers accept as well as
                // XML ones, unlike `&apos;`.
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// The hOCR box form, left top right bottom: a page of 800 by 600 gives "bbox 0 0 800 600".
std::string BoxText(const Box& box) {
    return "bbox " + std::to_string(box.left) + ' ' + std::to_string(box.top) + ' ' +
           std::to_string(box.right) + ' ' + std::to_string(box.bottom);
}

}  // namespace

std::string HocrOf(const Document& document, const std::string& imageName) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\"\n"
           "    \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
           "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"ko\" lang=\"ko\">\n"
           " <head>\n  <title>"
        << Escaped(imageName)
        << "</title>\n"
           "  <meta http-equiv=\"Content-Type\" content=\"text/html;charset=utf-8\"/>\n"
           "  <meta name=\"ocr-system\" content=\"fulltext-ocr\"/>\n"
           "  <meta name=\"ocr-capabilities\" content=\"ocr_page ocr_carea ocr_par ocr_line "
           "ocrx_word ocrp_wconf\"/>\n"
           " </head>\n <body>\n";
    // Line and word ids count on across pages and regions, so each is unique in the output, while
    // page and block ids are built from their positions.
    int lineId = 0, wordId = 0;
    for (size_t p = 0; p < document.pages.size(); ++p) {
        const Page& page = document.pages[p];
        // Ids count pages from 1, but `ppageno` below is written from 0.
        const std::string pageNo = std::to_string(p + 1);
        // The image name stands inside the title's own double quotes, so its quotes are written as
        // `&quot;`.
        out << "  <div class=\"ocr_page\" id=\"page_" << pageNo << "\" title=\"image &quot;"
            << Escaped(imageName) << "&quot;; " << BoxText({0, 0, page.width, page.height})
            << "; ppageno " << p << "\">\n";
        for (size_t r = 0; r < page.regions.size(); ++r) {
            const TextRegion& region = page.regions[r];
            const std::string id = pageNo + '_' + std::to_string(r + 1);
            // Each region becomes one content area holding a single paragraph with the same box.
            out << "   <div class=\"ocr_carea\" id=\"block_" << id << "\" title=\""
                << BoxText(region.box) << "\">\n    <p class=\"ocr_par\" id=\"par_" << id
                << "\" title=\"" << BoxText(region.box) << "\">\n";
            for (const TextLine& line : region.lines) {
                out << "     <span class=\"ocr_line\" id=\"line_" << ++lineId << "\" title=\""
                    << BoxText(line.box) << "\">";
                for (const Word& word : line.words) {
                    // Adding 0.5 before truncating rounds a confidence of zero or more to the
                    // nearest integer: 87.5 gives 88, 87.4 gives 87.
                    out << "\n      <span class=\"ocrx_word\" id=\"word_" << ++wordId
                        << "\" title=\"" << BoxText(word.box) << "; x_wconf "
                        << static_cast<int>(word.confidence + 0.5f) << "\">" << Escaped(word.text)
                        << "</span>";
                }
                out << "\n     </span>\n";
            }
            out << "    </p>\n   </div>\n";
        }
        out << "  </div>\n";
    }
    out << " </body>\n</html>\n";
    return out.str();
}

}  // namespace engine
