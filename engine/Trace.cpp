/*
 * Writes a recognition's intermediates into the folder that FTR_TRACE names, or does nothing when
 * FromEnvironment gives null. FromEnvironment makes the folder, opens lines.tsv and writes its
 * header row. The file stays open for the object's life and is closed by the destructor. Boxes
 * draws on a 32-bit copy and saves it through Image. Reading adds one locked row at a time.
 */
#include "engine/Trace.h"

#include <leptonica/allheaders.h>

#include <cstdlib>
#include <filesystem>

#include "engine/ImageInput.h"

namespace engine {

std::unique_ptr<Trace> Trace::FromEnvironment() {
    const char* folder = std::getenv("FTR_TRACE");
    if (folder == nullptr || *folder == '\0') {
        return nullptr;
    }
    std::error_code error;
    // A folder that already exists sets no error.
    std::filesystem::create_directory(folder, error);
    if (error) {
        return nullptr;
    }
    const std::string path = std::string(folder) + "/lines.tsv";
    FILE* table = std::fopen(path.c_str(), "w");
    if (table == nullptr) {
        return nullptr;
    }
    std::fputs("page\tline\tpass\ttext\n", table);
    return std::unique_ptr<Trace>(new Trace(folder, table));
}

Trace::Trace(std::string folder, FILE* table) : folder_(std::move(folder)), table_(table) {}

Trace::~Trace() {
    std::fclose(table_);
}

void Trace::Image(const std::string& stem, Pix* image) {
    if (image != nullptr) {
        pixWrite((folder_ + "/" + stem + ".png").c_str(), image, IFF_PNG);
    }
}

void Trace::Boxes(const std::string& stem, Pix* image, const std::vector<Box>& boxes) {
    if (image == nullptr) {
        return;
    }
    PixPtr drawn(pixConvertTo32(image));
    if (!drawn) {
        return;
    }
    for (const Box& box : boxes) {
        // Right and bottom are exclusive, so left 10 and right 50 give width 40.
        BOX* outline = boxCreate(box.left, box.top, box.right - box.left, box.bottom - box.top);
        pixRenderBoxArb(drawn.get(), outline, 3, 255, 0, 0);
        boxDestroy(&outline);
    }
    Image(stem, drawn.get());
}

void Trace::Reading(const std::string& stem, size_t line, const char* pass,
                    const std::string& text) {
    // Tabs and newlines would break the row or add columns, so they become spaces.
    std::string flat = text;
    for (char& c : flat) {
        if (c == '\t' || c == '\n') {
            c = ' ';
        }
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    std::fprintf(table_, "%s\t%zu\t%s\t%s\n", stem.c_str(), line, pass, flat.c_str());
    // Each row is flushed, so rows already written stay on disk if the run stops early.
    std::fflush(table_);
}

}  // namespace engine
