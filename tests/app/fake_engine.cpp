// A stand-in for the OCR engine that answers as the test asks through the
// environment:
//   FAKE_OCR_RETURN  the answer (default 1)
//   FAKE_OCR_TEXT    the bytes written into the buffer, then a NUL
//   FAKE_OCR_LOG     a file to which each call appends one line: the current
//                    folder, a tab, the path, a tab, and "blank" when the
//                    buffer arrived as 65000 blanks, "dirty" otherwise
//   FAKE_OCR_SLEEP_MS  how long the call takes (each page, for the structured
//                    result)
//   FAKE_OCR_PAGES   the pages of the structured result (default 1), each
//                    told to the progress callback
// KorvexOCRDocument_Ex logs its call as KorvexOCRText_Ex does, the buffer
// checked when KorvexOCRDocumentText_Ex fills it; KorvexOCRWrite writes the
// format's name, a blank and the text.
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "engine/KorvexOCR.h"

namespace {

// `buffer` is null where the call was given none.
void Log(const char* path, const char* buffer) {
    if (const char* log = std::getenv("FAKE_OCR_LOG")) {
        char cwd[PATH_MAX] = {};
        if (::getcwd(cwd, sizeof cwd) == nullptr) {
            cwd[0] = '\0';
        }
        bool blank = true;
        for (int i = 0; buffer != nullptr && i < 65000; ++i) {
            blank = blank && buffer[i] == ' ';
        }
        std::ofstream(log, std::ios::app)
            << cwd << '\t' << path << '\t' << (blank ? "blank" : "dirty") << '\n';
    }
}

int SleepMilliseconds() {
    const char* sleep = std::getenv("FAKE_OCR_SLEEP_MS");
    return sleep != nullptr ? std::atoi(sleep) : 0;
}

int32_t Answer() {
    const char* answer = std::getenv("FAKE_OCR_RETURN");
    return answer != nullptr ? std::atoi(answer) : 1;
}

struct FakeDocument : KorvexOCRDocument {
    std::string path, fullText;
};

}  // namespace

extern "C" int32_t KorvexOCRText_Ex(const char* path, char* buffer) {
    Log(path, buffer);
    if (const char* sleep = std::getenv("FAKE_OCR_SLEEP_MS")) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(sleep)));
    }
    if (const char* text = std::getenv("FAKE_OCR_TEXT")) {
        const size_t len = std::min(std::strlen(text), static_cast<size_t>(64999));
        std::memcpy(buffer, text, len);
        buffer[len] = '\0';
    }
    return Answer();
}

extern "C" int32_t KorvexOCRDocument_Ex(const char* path, KorvexOCRProgressCallback progress,
                                        void* context, KorvexOCRDocument** document) {
    *document = nullptr;
    const char* pagesText = std::getenv("FAKE_OCR_PAGES");
    const int pages = pagesText != nullptr ? std::atoi(pagesText) : 1;
    for (int page = 0; page <= pages; ++page) {
        const KorvexOCRProgress state{page, pages, 0, 0};
        if (progress != nullptr && progress(&state, context) == 0 && page < pages) {
            Log(path, nullptr);
            return -9;
        }
        if (page < pages) {
            std::this_thread::sleep_for(std::chrono::milliseconds(SleepMilliseconds()));
        }
    }
    if (Answer() != 1) {
        Log(path, nullptr);
        return Answer();
    }
    auto* read = new FakeDocument();
    read->path = path;
    const char* text = std::getenv("FAKE_OCR_TEXT");
    read->fullText = text != nullptr ? text : "";
    read->text = read->fullText.c_str();
    *document = read;
    return 1;
}

extern "C" int32_t KorvexOCRDocumentText_Ex(const KorvexOCRDocument* document, char* buffer) {
    const auto* read = static_cast<const FakeDocument*>(document);
    Log(read->path.c_str(), buffer);
    if (std::getenv("FAKE_OCR_TEXT") != nullptr) {
        const size_t len = std::min(read->fullText.size(), static_cast<size_t>(64999));
        std::memcpy(buffer, read->fullText.data(), len);
        buffer[len] = '\0';
    }
    return 1;
}

extern "C" void KorvexOCRFreeDocument(KorvexOCRDocument* document) {
    delete static_cast<FakeDocument*>(document);
}

extern "C" int32_t KorvexOCRWrite(const KorvexOCRDocument* document, const char* format,
                                  const char* outputPath) {
    std::ofstream out(outputPath, std::ios::binary);
    out << format << ' ' << static_cast<const FakeDocument*>(document)->fullText;
    return out ? 1 : -101;
}

extern "C" int32_t KorvexOCRText(const char* path, char* buffer) {
    return KorvexOCRText_Ex(path, buffer);
}
