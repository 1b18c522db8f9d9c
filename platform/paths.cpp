#include "platform/paths.h"

#include <filesystem>
#include <system_error>

#include "platform/text.h"

namespace platform {

bool IsSameOrBelow(const std::string& inner, const std::string& outer) {
    std::error_code error;
    const auto below = std::filesystem::weakly_canonical(inner, error);
    if (error) {
        return false;
    }
    const auto above = std::filesystem::weakly_canonical(outer, error);
    if (error) {
        return false;
    }
    // Names are compared as the system compares them.
    auto same = [](const std::filesystem::path& a, const std::filesystem::path& b) {
        return kNamesIgnoreCase ? AsciiUpper(a.string()) == AsciiUpper(b.string()) : a == b;
    };
    auto i = below.begin();
    for (auto o = above.begin(); o != above.end(); ++o, ++i) {
        if (o->empty()) {
            continue;  // the empty last element of a path that ends in a separator
        }
        if (i == below.end() || !same(*i, *o)) {
            return false;
        }
    }
    return true;
}

}  // namespace platform
