/*
 * Loads the engine library from a folder on first use and keeps its entry points in a table keyed
 * by library path, under a mutex. The plain entry turns an image into text in a caller's buffer.
 * Where the library offers all four structured-document entries, recognition also reports
 * progress, can be stopped, and yields a document. That document is wrapped so the engine that
 * made it frees it, and KorvexOCRWrite writes it through the same engine. Entries are never
 * removed from the table, so the references handed out stay valid for the whole process.
 */
#include "app/modFullText.h"

#include <map>
#include <mutex>

#include "filecontrol/VbError.h"
#include "platform/library.h"

namespace app {

namespace {

// The runtime errors for a library that cannot be loaded and a missing entry.
constexpr int32_t kDllLoadError = 48;
// Used as the VbError numbers for a library that fails to load and for a missing required entry.
constexpr int32_t kEntryPointMissing = 453;

// The entry points of one engine library. The structured result's are null
// in an engine that has none.
struct Engine {
    // The one required entry; loading fails without it.
    KorvexOCRText_ExProc text = nullptr;
    // Null marks an engine with the plain entry only; it is cleared at load when any of the four
    // structured entries is missing.
    decltype(&::KorvexOCRDocument_Ex) document = nullptr;
    decltype(&::KorvexOCRDocumentText_Ex) documentText = nullptr;
    decltype(&::KorvexOCRFreeDocument) release = nullptr;
    decltype(&::KorvexOCRWrite) write = nullptr;
};

// Lookup and load happen under the same lock, so two threads asking for one folder load the
// library once.
std::mutex enginesMutex;
// Keyed by full library path. Entries are never erased, so a reference returned by LoadEngine
// stays valid.
std::map<std::string, Engine> engines;

const Engine& LoadEngine(const std::string& folder) {
    // Example: folder "/opt/app" gives "/opt/app/libKorvexOCR.so".
    const std::string library = folder + "/" + kEngineLibrary;
    std::lock_guard<std::mutex> lock(enginesMutex);
    if (auto found = engines.find(library); found != engines.end()) {
        return found->second;
    }
    std::string why;
    // On failure `why` holds the loader's reason, which is appended on its own line of the error.
    platform::HMODULE handle = platform::LoadLibraryA(library, why);
    if (handle == nullptr) {
        throw filecontrol::VbError(kDllLoadError, "OCR 엔진 라이브러리를 불러올 수 없습니다: " +
                                                      library + (why.empty() ? "" : "\r\n" + why));
    }
    Engine engine;
    engine.text = reinterpret_cast<KorvexOCRText_ExProc>(
        platform::GetProcAddress(handle, "KorvexOCRText_Ex"));
    if (engine.text == nullptr) {
        // Releases the library, so nothing is kept and the next call tries again.
        platform::FreeLibrary(handle);
        throw filecontrol::VbError(kEntryPointMissing,
                                   "OCR 엔진에 KorvexOCRText_Ex 진입점이 없습니다: " + library);
    }
    engine.document = reinterpret_cast<decltype(engine.document)>(
        platform::GetProcAddress(handle, "KorvexOCRDocument_Ex"));
    engine.documentText = reinterpret_cast<decltype(engine.documentText)>(
        platform::GetProcAddress(handle, "KorvexOCRDocumentText_Ex"));
    engine.release = reinterpret_cast<decltype(engine.release)>(
        platform::GetProcAddress(handle, "KorvexOCRFreeDocument"));
    engine.write = reinterpret_cast<decltype(engine.write)>(
        platform::GetProcAddress(handle, "KorvexOCRWrite"));
    // All or nothing: a partial set counts as no structured result. Only `document` is tested
    // later, so the other pointers are never used then.
    if (!engine.document || !engine.documentText || !engine.release || !engine.write) {
        engine.document = nullptr;
    }
    // Only a successful load is stored, so a failed one is retried on the next call.
    return engines[library] = engine;
}

}  // namespace

// Owns one engine document and frees it through the release entry of the engine that made it.
// Copying is deleted so the document is freed once; it is shared through std::shared_ptr instead.
// engine_ refers into the table, which is never cleared.
class EngineDocument {
  public:
    EngineDocument(const Engine& engine, KorvexOCRDocument* document)
        : engine_(engine), document_(document) {}
    ~EngineDocument() { engine_.release(document_); }
    EngineDocument(const EngineDocument&) = delete;
    EngineDocument& operator=(const EngineDocument&) = delete;

    const Engine& engine_;
    KorvexOCRDocument* document_;
};

// The engine writes into the storage `buffer` already has; the caller gives it its size.
int32_t KorvexOCRText_Ex(const std::string& folder, const std::string& path, std::string& buffer) {
    return LoadEngine(folder).text(path.c_str(), buffer.data());
}

int32_t KorvexOCRRecognize(const std::string& folder, const std::string& path, std::string& buffer,
                           const PageProgress& progress,
                           std::shared_ptr<EngineDocument>& document) {
    // Cleared first, so a document from an earlier call is not left behind when this one fails or
    // the engine has no structured result.
    document.reset();
    const Engine& engine = LoadEngine(folder);
    if (engine.document == nullptr) {
        return engine.text(path.c_str(), buffer.data());
    }
    KorvexOCRDocument* read = nullptr;
    const int32_t answer = engine.document(
        path.c_str(),
        [](const KorvexOCRProgress* state, void* context) -> int32_t {
            const auto& told = *static_cast<const PageProgress*>(context);
            return !told || told(state->pagesDone, state->pageCount) ? 1 : 0;
        },
        const_cast<PageProgress*>(&progress), &read);
    // An answer other than 1, or no document, is passed back as it is, and `document` stays empty.
    if (answer != 1 || read == nullptr) {
        return answer;
    }
    // Wrapped before the text call, so the document is kept and later freed whatever that call
    // answers.
    document = std::make_shared<EngineDocument>(engine, read);
    return engine.documentText(read, buffer.data());
}

int32_t KorvexOCRWrite(const EngineDocument& document, const std::string& format,
                       const std::string& path) {
    // Goes through the engine the document came from, which need not be the one loaded most
    // recently.
    return document.engine_.write(document.document_, format.c_str(), path.c_str());
}

}  // namespace app
