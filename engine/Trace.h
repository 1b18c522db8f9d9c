// Intermediates of a recognition, kept on request. With FTR_TRACE naming a
// folder, each page's stages are written there as images (the page as it
// came, as prepared, and its lines' boxes over it) and each line's reading
// after every pass as a row of lines.tsv, so that one can see what each
// stage made of a page and which pass changed a line. Without it nothing is
// written and nothing is spent.
#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Symbols.h"

struct Pix;

namespace engine {

class Trace {
  public:
    // The trace FTR_TRACE asks for, its folder made when missing; null when
    // it is not set or its folder cannot be written.
    static std::unique_ptr<Trace> FromEnvironment();
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Writes `image` as <stem>.png in the folder.
    void Image(const std::string& stem, Pix* image);
    // Writes `image` with `boxes` drawn over it in red, numbered as the
    // lines of lines.tsv count them, as <stem>.png.
    void Boxes(const std::string& stem, Pix* image, const std::vector<Box>& boxes);
    // One row of lines.tsv: the page's stem, the line's number, the pass
    // and the line's text after it. Safe from several threads at once.
    void Reading(const std::string& stem, size_t line, const char* pass, const std::string& text);

  private:
    Trace(std::string folder, FILE* table);

    std::string folder_;
    std::mutex mutex_;
    FILE* table_;
};

}  // namespace engine
