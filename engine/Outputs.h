// The forms a recognised document is written in besides its text: hOCR and
// TSV, with the place of every region, line and word, and a searchable PDF,
// the pages' images with the text invisible over its ink.
#pragma once

#include <string>

#include "engine/Document.h"
#include "engine/KorvexOCR.h"

namespace engine {

// The document in hOCR (XHTML: ocr_page, ocr_carea, ocr_par, ocr_line and
// ocrx_word elements, each with its bbox; words with x_wconf). `imageName`
// names the page images in each page's title.
std::string HocrOf(const Document& document, const std::string& imageName);

// The document in the TSV of the tesseract command: a header, then a row for
// each page (level 1), region (2, 3), line (4) and word (5) with its box and,
// for words, the confidence and text.
std::string TsvOf(const Document& document);

// A searchable PDF of `document`, read from the image or PDF file `utf8Path`,
// into `pdf`. A PDF document keeps its pages as they are, the text laid over
// them; an image's pages are put in as they were stored, a JPEG with its
// own bytes, every other image losslessly. The text is invisible, each word
// stretched over its ink, in reading order. kSuccess, or the code of what
// went wrong reading the file again.
ResultCode SearchablePdfOf(const Document& document, const std::string& utf8Path, std::string& pdf);

// `document`, read from `utf8Path`, in `format`: "txt" (its UTF-8 text),
// "hocr", "tsv" or "pdf". kBadArgument for any other format.
ResultCode OutputOf(const Document& document, const std::string& utf8Path,
                    const std::string& format, std::string& bytes);

}  // namespace engine
