/*
 * Loads the engine as a shared library with dlopen and reaches it only through symbols looked up
 * by name. One test loads, recognises and unloads the library twice and expects the same text both
 * times, so any trouble with loading it a second time would show. The other reads the structured
 * document through KorvexOCRDocument_Ex with a progress callback, walks its pages, regions, lines
 * and words, writes it as hOCR and releases it with the library's own function before unloading.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "TestImages.h"
#include "engine/KorvexOCR.h"
#include "support/TempDir.h"

namespace {

using testsupport::TempDir;

// Loads the built library, recognises `page` with it and unloads it again.
std::string RecognizeWithTheLibrary(const std::string& page) {
    // RTLD_LOCAL keeps the library's symbols out of the global namespace, so they are reached only
    // through dlsym on this handle.
    void* library = dlopen(ENGINE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(nullptr, library) << dlerror();
    // EXPECT_NE only records a failure, so the function has to return here itself rather than pass
    // a null handle to dlsym.
    if (library == nullptr) {
        return {};
    }
    using Entry = int32_t (*)(const char*, char*);
    auto recognize = reinterpret_cast<Entry>(dlsym(library, "KorvexOCRText_Ex"));
    // KorvexOCRText is only checked for being exported; the recognition goes through the _Ex
    // entry.
    auto declared = reinterpret_cast<Entry>(dlsym(library, "KorvexOCRText"));
    EXPECT_NE(nullptr, recognize);
    EXPECT_NE(nullptr, declared);
    // Zero-filled, so that after the call find('\0') marks where the written text ends; if the
    // lookup failed, an empty string comes back.
    std::string buffer(engine::kResultBufferSize, '\0');
    if (recognize != nullptr) {
        EXPECT_EQ(engine::kSuccess, recognize(page.c_str(), buffer.data()));
    }
    EXPECT_EQ(0, dlclose(library));
    return buffer.substr(0, buffer.find('\0'));
}

TEST(EngineLibrary, RecognisesAgainAfterBeingUnloadedAndLoaded) {
    TempDir dir;
    const std::string page = dir / "page.png";
    testimages::WriteTextPage(page, {"다시 불러온 엔진"});
    const std::string first = RecognizeWithTheLibrary(page);
    EXPECT_NE(std::string::npos, first.find("엔진")) << first;
    // A second load must read exactly the text the first one did.
    EXPECT_EQ(first, RecognizeWithTheLibrary(page));
}

// A program that loads the library reads the structured result through its
// C interface, is told of the pages, and writes the result in another form.
TEST(EngineLibrary, GivesTheStructuredResultThroughItsCInterface) {
    TempDir dir;
    const std::string page = dir / "page.png";
    testimages::WriteTextPage(page, {"자리와 함께 읽은 글", "words with boxes"});
    void* library = dlopen(ENGINE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, library) << dlerror();
    auto read =
        reinterpret_cast<decltype(&KorvexOCRDocument_Ex)>(dlsym(library, "KorvexOCRDocument_Ex"));
    auto release =
        reinterpret_cast<decltype(&KorvexOCRFreeDocument)>(dlsym(library, "KorvexOCRFreeDocument"));
    auto write = reinterpret_cast<decltype(&KorvexOCRWrite)>(dlsym(library, "KorvexOCRWrite"));
    ASSERT_TRUE(read != nullptr && release != nullptr && write != nullptr);
    int calls = 0;
    KorvexOCRDocument* document = nullptr;
    ASSERT_EQ(engine::kSuccess,
              read(
                  page.c_str(),
                  [](const KorvexOCRProgress* progress, void* context) -> int32_t {
                      ++*static_cast<int*>(context);
                      return progress->pageCount == 1 ? 1 : 0;
                  },
                  &calls, &document));
    ASSERT_NE(nullptr, document);
    EXPECT_GE(calls, 2);
    ASSERT_EQ(1, document->pageCount);
    const KorvexOCRPage& first = document->pages[0];
    std::string words;
    for (int r = 0; r < first.regionCount; ++r) {
        for (int l = 0; l < first.regions[r].lineCount; ++l) {
            const KorvexOCRLine& line = first.regions[r].lines[l];
            for (int w = 0; w < line.wordCount; ++w) {
                const KorvexOCRBox& box = line.words[w].box;
                // Each word's box must have positive width and lie within the page's width and
                // height.
                EXPECT_TRUE(box.left < box.right && box.right <= first.width &&
                            box.bottom <= first.height)
                    << line.words[w].text;
                words += std::string(line.words[w].text) + ' ';
            }
        }
    }
    EXPECT_NE(std::string::npos, words.find("boxes")) << words;
    EXPECT_NE(std::string::npos, std::string(document->text).find("자리와")) << document->text;
    EXPECT_EQ(engine::kSuccess, write(document, "hocr", (dir / "page.hocr").c_str()));
    // A format name the library does not write is refused with kBadArgument.
    EXPECT_EQ(engine::kBadArgument, write(document, "docx", (dir / "page.docx").c_str()));
    EXPECT_NE(std::string::npos, testsupport::ReadBytes(dir / "page.hocr").find("ocrx_word"));
    // The document is released by the library's own function, before dlclose unloads the code that
    // made it.
    release(document);
    EXPECT_EQ(0, dlclose(library));
}

}  // namespace
