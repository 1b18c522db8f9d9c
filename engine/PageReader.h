// Reading documents: each page prepared, its layout found, and its lines read
// on several workers at once, each with a recogniser of its own that keeps its
// models loaded between calls.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/Document.h"
#include "engine/ImageInput.h"
#include "engine/KorvexOCR.h"
#include "engine/Orientation.h"
#include "engine/Preprocess.h"
#include "engine/Trace.h"

namespace engine {

class Recognizer;
struct LanguageData;

class PageReader {
  public:
    PageReader();
    ~PageReader();
    PageReader(const PageReader&) = delete;
    PageReader& operator=(const PageReader&) = delete;

    // Recognises the pages in order, one at a time, into `document`. Not
    // reentrant: callers take turns. `progress` (when set) is called on this
    // thread before each page and after each line this thread reads; when
    // it answers false, the lines being read are finished, no other is
    // begun and the answer is kCancelled.
    ResultCode Recognize(PageSource& pages, Document& document, const ProgressCallback& progress);

    // The number of lines read at once (at least 1); by default the number of
    // processor cores, at most kMaxWorkers.
    void SetWorkers(int count);

    // Releases the models; the next recognition loads them again.
    void Unload();

    static constexpr int kMaxWorkers = 8;

  private:
    // What `page` reads as, turned upright first when it lies on its side
    // or upside down; the boxes in the pixels of `page`.
    Page ReadPage(PixPtr page, bool& failed, const std::string& stem);
    // What a prepared page reads as as it stands, the boxes in the prepared
    // page's pixels, and the number of syllables in it the Hangul model was
    // sure of. `stem` names the page in the trace.
    Page ReadPrepared(const PreparedPage& prepared, bool& failed, int& sureSyllables,
                      const std::string& stem);
    // Tells the caller how far the reading is; false when it is to stop,
    // and from then on.
    bool GoOn();
    ResultCode RecognizePages(PageSource& pages, Document& document);

    int workers_;
    // Looked up once, so that every worker loads the same models even when
    // the current folder changes between calls.
    std::unique_ptr<LanguageData> data_;
    std::vector<std::unique_ptr<Recognizer>> recognizers_;
    TurnDetector turns_;
    // The trace of the document being read, or null.
    std::unique_ptr<Trace> trace_;
    // The caller's progress callback while a document is read, how far the
    // reading is, and whether the caller asked to stop.
    const ProgressCallback* progress_ = nullptr;
    Progress state_;
    std::atomic<bool> stopped_{false};
};

}  // namespace engine
