// The value at a given rank of a set of measurements (a median, a 95th
// percentile), as the layout and the reading of symbols take them, and of a
// histogram of grays, as the preparation takes a ground's or a column's.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

// The value at `rank` (0 to 1) of `values`; 0 when there are none.
inline int Rank(std::vector<int> values, double rank) {
    if (values.empty()) {
        return 0;
    }
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(values.size() * rank));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
    return values[at];
}

// The smallest gray of which more than `count` of the pixels a histogram
// `counts` (one count for each gray, 0 to 255) counted are that gray or
// darker; 255 when there is none.
template <typename Counts>
int GrayBeyond(const Counts& counts, long long count) {
    long long seen = 0;
    for (int gray = 0; gray < 256; ++gray) {
        seen += counts[static_cast<size_t>(gray)];
        if (seen > count) {
            return gray;
        }
    }
    return 255;
}

}  // namespace engine
