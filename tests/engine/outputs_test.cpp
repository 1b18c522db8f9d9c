// The outputs made from the structured result, read back as their users read
// them: the searchable PDF through Poppler, hOCR and TSV as text.
#include <leptonica/allheaders.h>
#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <numeric>
#include <regex>
#include <sstream>

#include "TestImages.h"
#include "engine/Document.h"
#include "engine/Outputs.h"
#include "support/TempDir.h"

namespace {

using testsupport::TempDir;

// Two Korean lines and one Latin line, so both scripts reach the text layer.
const std::vector<std::string> kLines = {"찾을 수 있는 글자가 그림 위에", "보이지 않게 놓입니다",
                                         "searchable text layer"};

// The searchable PDF's words, as Poppler extracts them, and whether each lies
// over ink of the page as Poppler draws it (the text itself draws nothing).
struct Extracted {
    std::string text;
    // words counts the text-layer words found; overInk counts those whose box lies over enough
    // dark pixels.
    int words = 0, overInk = 0;
};

// Loads the PDF from memory and renders each page at 100 dpi, then counts the dark pixels of the
// rendering under each text-layer word's box; a PDF that does not load yields an empty result.
Extracted ExtractFromPdf(const std::string& pdf) {
    Extracted found;
    std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(pdf.data(), static_cast<int>(pdf.size())));
    if (!document) {
        return found;
    }
    constexpr double kDpi = 100;
    poppler::page_renderer renderer;
    for (int p = 0; p < document->pages(); ++p) {
        std::unique_ptr<poppler::page> page(document->create_page(p));
        const poppler::image image = renderer.render_page(page.get(), kDpi, kDpi);
        for (const poppler::text_box& box :
             page->text_list(poppler::page::text_list_include_font)) {
            // The pages of a PDF given as input carry their own text too.
            if (box.get_font_name().find("GlyphLessFont") == std::string::npos) {
                continue;
            }
            const poppler::byte_array bytes = box.text().to_utf8();
            found.text += std::string(bytes.begin(), bytes.end()) + ' ';
            ++found.words;
            const poppler::rectf r = box.bbox();
            int dark = 0, all = 0;
            // Poppler gives boxes in points, 72 to the inch, so at 100 dpi a coordinate of 144 pt
            // falls on pixel 144 * 100 / 72 = 200.
            for (int y = int(r.top() * kDpi / 72); y < int(r.bottom() * kDpi / 72); ++y) {
                for (int x = int(r.left() * kDpi / 72); x < int(r.right() * kDpi / 72); ++x) {
                    // Box pixels that fall outside the rendered image are skipped and do not count
                    // towards all.
                    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) {
                        continue;
                    }
                    const auto* pixel = reinterpret_cast<const unsigned char*>(
                        image.const_data() + y * image.bytes_per_row() + x * 4);
                    // A pixel is dark when its first three bytes sum below 384, an average under
                    // 128.
                    dark += pixel[0] + pixel[1] + pixel[2] < 3 * 128;
                    ++all;
                }
            }
            // A word lies over ink when more than one in twenty of its pixels is dark: 10 dark out
            // of 150 gives 200 > 150.
            found.overInk += all > 0 && dark * 20 > all;
        }
    }
    return found;
}

// Pages whose words' boxes go through every change of place the engine makes:
// deskewing, a photographed sheet drawn flat, a turn the file asks for, a
// turn the text shows, and a PDF's own pages kept.
TEST(EngineOutputs, ASearchablePdfsWordsLieOverTheirInkAndExtractAsTheText) {
    TempDir dir;
    const std::string page = dir / "page.png";
    testimages::WriteTextPage(page, kLines);
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"askew.png",
         [](const std::string& path) {
             testimages::DrawnPage drawn;
             drawn.blocks.push_back({kLines, 200, 300});
             drawn.degrees = 1.5;
             testimages::WriteDrawnPage(path, drawn);
         }},
        {"photo.jpg",
         [&](const std::string& path) { testimages::WritePhotographedPage(page, path); }},
        {"exif.jpg",
         [&](const std::string& path) { testimages::WriteTurnedJpeg(page, path, 3, 6); }},
        {"sideways.png",
         [&](const std::string& path) {
             // One quarter turn with nothing in the file to say so, so the engine must find the
             // turn from the text itself.
             Pix* upright = pixRead(page.c_str());
             Pix* turned = pixRotateOrth(upright, 1);
             pixWrite(path.c_str(), turned, IFF_PNG);
             pixDestroy(&turned);
             pixDestroy(&upright);
         }},
        {"two.pdf",
         [](const std::string& path) {
             testimages::WriteTextPdf(path, {kLines, {"둘째 쪽의 글"}});
         }},
    };
    for (const auto& test : cases) {
        const std::string path = dir / test.name;
        test.make(path);
        engine::Document document;
        // No progress callback is given here.
        ASSERT_EQ(engine::kSuccess, engine::RecognizeDocument(path, document, nullptr))
            << test.name;
        std::string pdf;
        ASSERT_EQ(engine::kSuccess, engine::SearchablePdfOf(document, path, pdf)) << test.name;
        const Extracted extracted = ExtractFromPdf(pdf);
        const std::string text = engine::Text(document);
        // The extracted layer may differ from the recognised text by under 2% of its characters.
        EXPECT_LT(testimages::CharacterErrorRate(text, extracted.text), 0.02)
            << test.name << ": read " << text << "extracted " << extracted.text;
        EXPECT_GE(extracted.words, 5) << test.name;
        // At least nine words in ten must lie over ink: of 20 words, 18 must.
        EXPECT_GE(extracted.overInk * 10, extracted.words * 9)
            << test.name << ": " << extracted.overInk << " of " << extracted.words
            << " words over ink";
    }
}

// hOCR and TSV say the same words as the text, in its order, each inside
// its page, with a confidence.
TEST(EngineOutputs, HocrAndTsvHoldTheTextsWordsInsideTheirPages) {
    TempDir dir;
    const std::string path = dir / "doc.pdf";
    // The second page holds <, & and >, so the hOCR has to escape them; the word loop below turns
    // them back before comparing.
    testimages::WriteTextPdf(path, {kLines, {"둘째 쪽 <&> 글"}});
    engine::Document document;
    ASSERT_EQ(engine::kSuccess, engine::RecognizeDocument(path, document, nullptr));
    const std::vector<std::string> words = testimages::Words(engine::Text(document));

    const std::string hocr = engine::HocrOf(document, "doc.pdf");
    const std::regex pageBox("class=\"ocr_page\"[^>]*bbox 0 0 (\\d+) (\\d+)");
    const std::regex word(
        "class=\"ocrx_word\"[^>]*bbox (\\d+) (\\d+) (\\d+) (\\d+); x_wconf (\\d+)\">([^<]*)<");
    std::vector<std::string> hocrWords;
    int width = 0, height = 0;
    std::smatch match;
    // Each search resumes after the previous match; the largest page width and height are kept.
    for (auto at = hocr.cbegin(); std::regex_search(at, hocr.cend(), match, pageBox);
         at = match.suffix().first) {
        width = std::max(width, std::stoi(match[1]));
        height = std::max(height, std::stoi(match[2]));
    }
    ASSERT_GT(width, 0);
    for (auto at = hocr.cbegin(); std::regex_search(at, hocr.cend(), match, word);
         at = match.suffix().first) {
        EXPECT_LT(std::stoi(match[1]), std::stoi(match[3])) << match[0];
        // Word boxes are checked against the largest page, not against their own page.
        EXPECT_LE(std::stoi(match[3]), width) << match[0];
        EXPECT_LE(std::stoi(match[4]), height) << match[0];
        // &amp; is turned back last, so a word that is literally "&lt;" (escaped as "&amp;lt;")
        // does not become "<".
        hocrWords.push_back(std::regex_replace(
            std::regex_replace(std::regex_replace(match[6].str(), std::regex("&lt;"), "<"),
                               std::regex("&gt;"), ">"),
            std::regex("&amp;"), "&"));
    }
    EXPECT_EQ(words, hocrWords);

    std::vector<std::string> tsvWords;
    std::istringstream tsv(engine::TsvOf(document));
    std::string line;
    std::getline(tsv, line);
    // The header row must start with these column names.
    EXPECT_EQ(0u, line.find("level\tpage_num\tblock_num"));
    while (std::getline(tsv, line)) {
        // Rows whose level is 5 are words, and a word's text is the last tab-separated column.
        if (line.rfind("5\t", 0) == 0) {
            tsvWords.push_back(line.substr(line.rfind('\t') + 1));
        }
    }
    EXPECT_EQ(words, tsvWords);
}

}  // namespace

namespace {

// A caller is told of every page in order, and a stop takes effect between
// lines, well within a second, leaving no result.
TEST(EngineProgress, EveryPageIsToldAndAStopEndsTheReadingWithinASecond) {
    TempDir dir;
    const std::string path = dir / "twenty.pdf";
    std::vector<std::vector<std::string>> pages;
    for (int i = 1; i <= 20; ++i) {
        pages.push_back(
            {std::to_string(i) + "쪽의 글입니다", "여러 줄을 읽는 동안 멈출 수 있습니다"});
    }
    testimages::WriteTextPdf(path, pages);

    std::vector<int> pagesTold;
    engine::Document document;
    ASSERT_EQ(engine::kSuccess,
              engine::RecognizeDocument(path, document, [&](const engine::Progress& progress) {
                  EXPECT_EQ(20, progress.pageCount);
                  EXPECT_LE(progress.linesDone, progress.lineCount);
                  // Progress is reported many times per page, so only changes in pagesDone are
                  // recorded; the list then holds each count once.
                  if (pagesTold.empty() || pagesTold.back() != progress.pagesDone) {
                      pagesTold.push_back(progress.pagesDone);
                  }
                  return true;
              }));
    // iota fills the 21 values 0 to 20: one report before any page is done, then one after each
    // page.
    std::vector<int> expected(21);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(expected, pagesTold);
    EXPECT_EQ(20u, document.pages.size());

    std::chrono::steady_clock::time_point stopped;
    const engine::ResultCode answer =
        engine::RecognizeDocument(path, document, [&](const engine::Progress& progress) {
            // The first three pages are let through; after that every call asks to stop.
            if (progress.pagesDone < 3) {
                return true;
            }
            // A default time point means no stop has been asked yet, so only the first refusal is
            // timed.
            if (stopped == std::chrono::steady_clock::time_point()) {
                stopped = std::chrono::steady_clock::now();
            }
            return false;
        });
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - stopped).count();
    EXPECT_EQ(engine::kCancelled, answer);
    EXPECT_LT(seconds, 1.0);
    // The same document, filled by the first reading, must be left empty by the stopped one.
    EXPECT_TRUE(document.pages.empty());
}

}  // namespace
