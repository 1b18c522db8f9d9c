// The structured result through the C interface: the C records are views of
// the C++ document, kept beside it in one allocation the caller frees.
#include <memory>

#include "engine/Document.h"
#include "engine/KorvexOCR.h"
#include "engine/Outputs.h"
#include "engine/ResultText.h"
#include "platform/codepage.h"
#include "platform/sharedfile.h"

namespace {

// What KorvexOCRDocument_Ex hands out: the caller sees the C record it is
// made from, and the pointer it gets back converts to the handle.
struct Handle : KorvexOCRDocument {
    // The C records hold pointers into this document's strings, so it lives in the same allocation
    // and must not change once MakeViews has run.
    engine::Document document;
    // Made by Text from the document; the record's text field points into it.
    std::string fullText;
    std::string sourcePath;  // UTF-8, for the searchable PDF's pages
    // One flat vector per level, each page pointing at its first region, each region at its first
    // line and each line at its first word, all of them consecutive.
    std::vector<KorvexOCRPage> pageViews;
    std::vector<KorvexOCRRegion> regionViews;
    std::vector<KorvexOCRLine> lineViews;
    std::vector<KorvexOCRWord> wordViews;
};

KorvexOCRBox BoxOf(const engine::Box& box) {
    return {box.left, box.top, box.right, box.bottom};
}

// Fills the views of `handle->document`. The vectors are sized first, so
// that no pointer into them moves afterwards.
void MakeViews(Handle& handle) {
    // Totals at each level, so that each reserve below holds everything and no push_back
    // reallocates.
    size_t regions = 0, lines = 0, words = 0;
    for (const engine::Page& page : handle.document.pages) {
        regions += page.regions.size();
        for (const engine::TextRegion& region : page.regions) {
            lines += region.lines.size();
            for (const engine::TextLine& line : region.lines) {
                words += line.words.size();
            }
        }
    }
    handle.pageViews.reserve(handle.document.pages.size());
    handle.regionViews.reserve(regions);
    handle.lineViews.reserve(lines);
    handle.wordViews.reserve(words);
    for (const engine::Page& page : handle.document.pages) {
        // Taken before this page's regions are pushed, so it points at the first of them; a page
        // with no regions gets the end position and a count of 0.
        const KorvexOCRRegion* firstRegion = handle.regionViews.data() + handle.regionViews.size();
        for (const engine::TextRegion& region : page.regions) {
            const KorvexOCRLine* firstLine = handle.lineViews.data() + handle.lineViews.size();
            for (const engine::TextLine& line : region.lines) {
                const KorvexOCRWord* firstWord = handle.wordViews.data() + handle.wordViews.size();
                for (const engine::Word& word : line.words) {
                    handle.wordViews.push_back(
                        {word.text.c_str(), BoxOf(word.box), word.confidence});
                }
                // Pushed after its words, so firstWord points at the first of the words just
                // added.
                handle.lineViews.push_back({line.text.c_str(), BoxOf(line.box),
                                            static_cast<int32_t>(line.words.size()), firstWord});
            }
            handle.regionViews.push_back(
                {BoxOf(region.box), static_cast<int32_t>(region.lines.size()), firstLine});
        }
        handle.pageViews.push_back({page.width, page.height, static_cast<float>(page.resolution),
                                    static_cast<int32_t>(page.regions.size()), firstRegion});
    }
    // Set last, once pageViews is full, so the record's pointers see the final vectors.
    handle.pageCount = static_cast<int32_t>(handle.pageViews.size());
    handle.pages = handle.pageViews.data();
    handle.text = handle.fullText.c_str();
}

}  // namespace

extern "C" int32_t KorvexOCRDocument_Ex(const char* path, KorvexOCRProgressCallback progress,
                                        void* context, KorvexOCRDocument** document) {
    // Cleared before the arguments are checked, so the caller holds null after any failure.
    if (document != nullptr) {
        *document = nullptr;
    }
    if (path == nullptr || document == nullptr) {
        return engine::kBadArgument;
    }
    try {
        auto handle = std::make_unique<Handle>();
        handle->sourcePath = platform::FromAnsi(path);
        // Stays empty when no callback was given; otherwise each report is copied into a C record
        // on the stack, valid only during the call, and a nonzero return becomes true.
        engine::ProgressCallback told;
        if (progress != nullptr) {
            told = [progress, context](const engine::Progress& state) {
                const KorvexOCRProgress view{state.pagesDone, state.pageCount, state.linesDone,
                                             state.lineCount};
                return progress(&view, context) != 0;
            };
        }
        const engine::ResultCode recognized =
            engine::RecognizeDocument(handle->sourcePath, handle->document, told);
        // On failure, or on any exception below, the unique_ptr frees the handle and *document
        // stays null.
        if (recognized != engine::kSuccess) {
            return recognized;
        }
        handle->fullText = engine::Text(handle->document);
        // Runs after fullText is set, so text points at the final string.
        MakeViews(*handle);
        *document = handle.release();
        return engine::kSuccess;
    } catch (...) {
        return engine::kRecognitionFailed;
    }
}

extern "C" void KorvexOCRFreeDocument(KorvexOCRDocument* document) {
    // Valid only for a pointer KorvexOCRDocument_Ex handed out; a null pointer casts to null, and
    // deleting it does nothing.
    delete static_cast<Handle*>(document);
}

extern "C" int32_t KorvexOCRDocumentText_Ex(const KorvexOCRDocument* document, char* buffer) {
    if (document == nullptr || buffer == nullptr) {
        return engine::kBadArgument;
    }
    try {
        // Reads the C record's text field, so it needs nothing of Handle beyond the base record.
        engine::WriteResultBuffer(document->text, buffer);
        return engine::kSuccess;
    } catch (...) {
        return engine::kRecognitionFailed;
    }
}

extern "C" int32_t KorvexOCRWrite(const KorvexOCRDocument* document, const char* format,
                                  const char* outputPath) {
    if (document == nullptr || format == nullptr || outputPath == nullptr) {
        return engine::kBadArgument;
    }
    try {
        // Only a record made by KorvexOCRDocument_Ex has the document and the source path behind
        // it.
        const Handle& handle = *static_cast<const Handle*>(document);
        std::string bytes;
        const engine::ResultCode made =
            engine::OutputOf(handle.document, handle.sourcePath, format, bytes);
        if (made != engine::kSuccess) {
            return made;
        }
        platform::DWORD error = 0;
        // The error code the call fills in is dropped; any failure to replace the file is reported
        // as kResultNotWritten.
        if (!platform::SharedFile::Replace(outputPath, bytes, platform::FileShare::DenyNone, error,
                                           platform::ReplaceMode::NameOnly)) {
            return engine::kResultNotWritten;
        }
        return engine::kSuccess;
    } catch (...) {
        return engine::kRecognitionFailed;
    }
}
