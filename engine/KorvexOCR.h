// The OCR engine inside the program: the result codes its C entry points
// (korvexocr.h) answer, and the C++ calls the batch command and the tests
// make in-process.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/korvexocr.h"

namespace engine {

// Size of the caller's result buffer; the text and its closing NUL fit in it.
constexpr int32_t kResultBufferSize = KORVEXOCR_BUFFER_SIZE;

enum ResultCode : int32_t {
    kSuccess = 1,
    kBadArgument = 0,         // no path or no buffer was given
    kFileNotFound = -1,       // the path names no readable regular file
    kNotAnImage = -2,         // the file is not an image format the engine reads
    kImageTooLarge = -3,      // the image is larger than the engine accepts
    kImageDamaged = -4,       // the image is truncated or its data is corrupt
    kNoLanguageData = -5,     // the language models could not be loaded
    kRecognitionFailed = -6,  // recognition itself failed (out of memory, ...)
    kEncrypted = -7,          // a PDF document that opens only with a password
    kTookTooLong = -8,        // a page took longer to draw than it is allowed
    kCancelled = -9,          // the caller asked to stop
    kResultNotWritten = -101  // an output file could not be written
};

// How far the reading of a document is: pages finished of all, and lines read
// of all on the page being read (0 of 0 before its layout is known).
struct Progress {
    int pagesDone = 0, pageCount = 0;
    int linesDone = 0, lineCount = 0;
};

// Told how far the reading is; answers false to stop it.
using ProgressCallback = std::function<bool(const Progress&)>;

struct Document;

// Recognises every page of the image or PDF document `utf8Path` into
// `utf8Text`, whole (no buffer limit): what the entry points below cut to
// their buffer, for callers inside the same program. Calls take turns.
ResultCode RecognizeDocument(const std::string& utf8Path, std::string& utf8Text);

// Recognises every page of `utf8Path` into `document`: the text with the
// place and confidence of each region, line and word. `progress`, when set,
// is called on the caller's thread between pages and between lines, and
// stops the reading (kCancelled) by answering false.
ResultCode RecognizeDocument(const std::string& utf8Path, Document& document,
                             const ProgressCallback& progress);

// How many lines of a page are read at once (by default one per processor
// core): a caller that runs several recognitions side by side in processes
// of its own gives each a share of the cores.
void SetRecognitionWorkers(int count);

}  // namespace engine
