/* The OCR engine's C interface, for programs in any language that load or
 * link libKorvexOCR. Paths are in the system's code page; texts of the
 * structured result are UTF-8. Every function answers one of the result
 * codes: 1 success, 0 a missing argument, -1 no such readable file, -2 not an
 * image or PDF, -3 too large, -4 damaged, -5 no language data, -6
 * recognition failed, -7 a PDF that needs a password, -8 a page took too
 * long to draw, -9 stopped by the progress callback, -101 an output file
 * not written. */
#ifndef KORVEXOCR_H
#define KORVEXOCR_H

#include <stdint.h>

/* The size of a result buffer: the text and its closing NUL fit in it. */
#define KORVEXOCR_BUFFER_SIZE 65000

// What the engine's shared library exports (and, on Windows, what its users
// import).
#if defined(_WIN32) && defined(KORVEX_BUILDING)
#define KORVEX_API __declspec(dllexport)
#elif defined(_WIN32)
#define KORVEX_API __declspec(dllimport)
#else
#define KORVEX_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Recognises the Korean and English text of the image at `path` and writes it
// to `buffer`: lines ended by CR LF, the whole text ended by a NUL, never more
// than KORVEXOCR_BUFFER_SIZE bytes. On failure the buffer is left as it was.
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
// (the code page, lines ended by CR LF, a NUL, at most KORVEXOCR_BUFFER_SIZE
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

#ifdef __cplusplus
}
#endif

#endif /* KORVEXOCR_H */
