// The OCR engine's entry points. Both take an image path and a result buffer
// of at least kResultBufferSize bytes, both in the system's code page, and
// answer one of the ResultCode values.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// What the engine's shared library exports (and, on Windows, what its users
// import).
#if defined(_WIN32) && defined(KORVEX_BUILDING)
#define KORVEX_API __declspec(dllexport)
#elif defined(_WIN32)
#define KORVEX_API __declspec(dllimport)
#else
#define KORVEX_API __attribute__((visibility("default")))
#endif

namespace engine {

// Size of the caller's result buffer; the text and its closing NUL fit in it.
constexpr int32_t kResultBufferSize = 65000;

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

extern "C" {

// Recognises the Korean and English text of the image at `path` and writes it
// to `buffer`: lines ended by CR LF, the whole text ended by a NUL, never more
// than kResultBufferSize bytes. On failure the buffer is left as it was.
KORVEX_API int32_t KorvexOCRText_Ex(const char* path, char* buffer);

// The same recognition under the engine's older name.
KORVEX_API int32_t KorvexOCRText(const char* path, char* buffer);

// The structured result: every box is in the pixels of the page as given (an
// image as a viewer shows it, a PDF page rendered at 300 dpi), right and
// bottom edges excluded; texts are UTF-8; confidences 0 to 100.
typedef struct {
    int32_t left, top, right, bottom;
} KorvexOCRBox;

typedef struct {
    const char* text;
    KorvexOCRBox box;
    float confidence;
} KorvexOCRWord;

typedef struct {
    const char* text;  // the line as the result text holds it
    KorvexOCRBox box;
    int32_t wordCount;
    const KorvexOCRWord* words;
} KorvexOCRLine;

typedef struct {
    KorvexOCRBox box;
    int32_t lineCount;
    const KorvexOCRLine* lines;  // in reading order
} KorvexOCRRegion;

typedef struct {
    int32_t width, height;
    float resolution;  // pixels an inch as the file said; 0 when it said nothing
    int32_t regionCount;
    const KorvexOCRRegion* regions;  // in reading order
} KorvexOCRPage;

typedef struct {
    int32_t pageCount;
    const KorvexOCRPage* pages;
    const char* text;  // the whole text, lines ended by LF (UTF-8, no buffer limit)
} KorvexOCRDocument;

typedef struct {
    int32_t pagesDone, pageCount;  // pages finished, of all
    int32_t linesDone, lineCount;  // lines read of the page being read
} KorvexOCRProgress;

// Told how far the reading is, on the thread that called KorvexOCRDocument_Ex,
// before each page and after each line; answering 0 stops the reading.
typedef int32_t (*KorvexOCRProgressCallback)(const KorvexOCRProgress* progress, void* context);

// Recognises the image or PDF document at `path` (in the system's code page)
// into `*document`, to be released with KorvexOCRFreeDocument. `progress` may
// be null. Answers a ResultCode: 1 on success, -9 when the callback stopped
// it; on failure `*document` is null.
KORVEX_API int32_t KorvexOCRDocument_Ex(const char* path, KorvexOCRProgressCallback progress,
                                        void* context, KorvexOCRDocument** document);

KORVEX_API void KorvexOCRFreeDocument(KorvexOCRDocument* document);

// Writes the text of `document` to `buffer` as KorvexOCRText_Ex writes it
// (the code page, lines ended by CR LF, a NUL, at most kResultBufferSize
// bytes). Answers 1, or 0 for a missing argument.
KORVEX_API int32_t KorvexOCRDocumentText_Ex(const KorvexOCRDocument* document, char* buffer);

// Writes `document` to `outputPath` (in the system's code page) in `format`:
// "txt" (UTF-8 text), "hocr", "tsv" or "pdf" (a searchable PDF: the pages of
// the file it was read from with the text invisible over them). The file is
// replaced whole or not at all. Answers 1, or 0 for an unknown format or a
// missing argument, a ResultCode when the input cannot be read again, and
// -101 when the file cannot be written.
KORVEX_API int32_t KorvexOCRWrite(const KorvexOCRDocument* document, const char* format,
                                  const char* outputPath);
}
