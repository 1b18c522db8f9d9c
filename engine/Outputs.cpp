/*
 * Picks how a recognised document is written from a format name: txt, hocr and tsv fill the bytes
 * and succeed, while pdf returns whatever reading the file again gives.
 */
#include "engine/Outputs.h"

namespace engine {

ResultCode OutputOf(const Document& document, const std::string& utf8Path,
                    const std::string& format, std::string& bytes) {
    if (format == "txt") {
        bytes = Text(document);
    } else if (format == "hocr") {
        // The image name is the path after its last '/'. A path without one gives npos, and npos
        // plus one wraps to 0, so the whole path is used.
        bytes = HocrOf(document, utf8Path.substr(utf8Path.find_last_of('/') + 1));
    } else if (format == "tsv") {
        bytes = TsvOf(document);
    } else if (format == "pdf") {
        return SearchablePdfOf(document, utf8Path, bytes);
    } else {
        return kBadArgument;
    }
    return kSuccess;
}

}  // namespace engine
