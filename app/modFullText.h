// The OCR engine's declarations and their loading. The engine is the shared
// library libKorvexOCR.so in the application folder, loaded at run time on
// first use and kept loaded, so that it stays initialised between calls.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/KorvexOCR.h"

namespace app {

// The engine's entry points: an image path and a result buffer, both in the
// code page; 1 means success.
using KorvexOCRText_ExProc = int32_t (*)(const char* path, char* buffer);
using KorvexOCRText_Proc = int32_t (*)(const char* path, char* buffer);

constexpr const char* kEngineLibrary = "libKorvexOCR.so";

// Calls KorvexOCRText_Ex of the engine in `folder` with `path` and `buffer`.
// Throws filecontrol::VbError with a clear description when the library or
// its entry point cannot be loaded.
int32_t KorvexOCRText_Ex(const std::string& folder, const std::string& path, std::string& buffer);

// A recognised document, with the place of every word, kept by the engine
// that made it until the last holder lets it go.
class EngineDocument;

// Told the pages read of all; answers false to stop the reading.
using PageProgress = std::function<bool(int pagesDone, int pageCount)>;

// Recognises `path` with the engine in `folder` into `buffer`, as
// KorvexOCRText_Ex does, telling `progress` how far it is (on the calling
// thread) and keeping the structured result in `document`. An engine without
// the structured result is called through KorvexOCRText_Ex: no progress, no
// stop, no document. Throws as KorvexOCRText_Ex above.
int32_t KorvexOCRRecognize(const std::string& folder, const std::string& path, std::string& buffer,
                           const PageProgress& progress, std::shared_ptr<EngineDocument>& document);

// Writes `document` to `path` (code page) in `format` ("txt", "hocr", "tsv",
// "pdf") through the engine that made it; the engine's answer.
int32_t KorvexOCRWrite(const EngineDocument& document, const std::string& format,
                       const std::string& path);

}  // namespace app
