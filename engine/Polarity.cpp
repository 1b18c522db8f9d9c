#include "engine/Polarity.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/ImageInput.h"

namespace engine {

namespace {

// The areas are found on a copy reduced so that its longer side is at most
// this many pixels: an area is wider than a few characters, and the copy is
// small enough to walk pixel by pixel.
constexpr int kReducedSide = 1000;

// Backgrounds at or above this gray are paper; below it they may carry light
// text. Strokes stand out from their background by at least kStroke.
constexpr int kPaper = 170;
constexpr int kDark = 110;
constexpr int kStroke = 30;

// Half the side of the neighbourhood whose median is a pixel's background,
// in reduced pixels; an area smaller than kMinWindows neighbourhoods is a
// dark shape on paper (a thick stroke, a dot), not a background.
constexpr int kMinHalfWindow = 8;
constexpr int kMinWindows = 4;

// How far inside its edge, in reduced pixels, an area's strokes are counted.
constexpr int kEdge = 2;

int ReductionOf(Pix* gray) {
    int factor = 1;
    while (std::max(pixGetWidth(gray), pixGetHeight(gray)) / factor > kReducedSide) {
        factor *= 2;
    }
    return factor;
}

struct Area {
    long long pixels = 0;
    std::array<long long, 256> values{};  // how many of its pixels have each gray
};

// Calls `visit` with each of the four neighbours of pixel `at` of a w x h
// grid that lie inside it.
template <typename Visit>
void ForNeighbours(size_t at, int w, int h, Visit visit) {
    const int x = static_cast<int>(at % w);
    const int y = static_cast<int>(at / w);
    if (x > 0) {
        visit(at - 1);
    }
    if (x + 1 < w) {
        visit(at + 1);
    }
    if (y > 0) {
        visit(at - w);
    }
    if (y + 1 < h) {
        visit(at + w);
    }
}

// Labels, from 0 up, the 4-connected stretches of the pixels of a w x h
// grid for which `inside(at)` holds, pixels of one stretch alike by
// `same(at, next)`; -1 elsewhere. Returns the stretches' sizes.
template <typename Inside, typename Same>
std::vector<long long> LabelStretches(int w, int h, Inside inside, Same same,
                                      std::vector<int>& label) {
    label.assign(static_cast<size_t>(w) * h, -1);
    std::vector<long long> sizes;
    std::vector<size_t> stack;
    for (size_t start = 0; start < label.size(); ++start) {
        if (label[start] >= 0 || !inside(start)) {
            continue;
        }
        const int id = static_cast<int>(sizes.size());
        long long size = 0;
        label[start] = id;
        stack.assign(1, start);
        while (!stack.empty()) {
            const size_t at = stack.back();
            stack.pop_back();
            ++size;
            ForNeighbours(at, w, h, [&](size_t next) {
                if (label[next] < 0 && inside(next) && same(at, next)) {
                    label[next] = id;
                    stack.push_back(next);
                }
            });
        }
        sizes.push_back(size);
    }
    return sizes;
}

}  // namespace

void MakeTextDark(Pix* gray) {
    if (gray == nullptr || pixGetDepth(gray) != 8) {
        return;
    }
    const int factor = ReductionOf(gray);
    PixPtr small(factor == 1 ? pixClone(gray)
                             : pixScaleAreaMap(gray, 1.0f / factor, 1.0f / factor));
    if (!small) {
        return;
    }
    // The background of each reduced pixel: the median of its neighbourhood,
    // wide enough to hold a few strokes of body text and the gaps between,
    // and wider than the strokes of a large title, whose inside is not a
    // dark background.
    const int half = std::max(kMinHalfWindow,
                              std::min(pixGetWidth(small.get()), pixGetHeight(small.get())) / 100);
    PixPtr background(pixRankFilterGray(small.get(), 2 * half + 1, 2 * half + 1, 0.5f));
    if (!background) {
        return;
    }
    const int w = pixGetWidth(small.get());
    const int h = pixGetHeight(small.get());
    const int wplS = pixGetWpl(small.get());
    const int wplB = pixGetWpl(background.get());
    const l_uint32* dataS = pixGetData(small.get());
    const l_uint32* dataB = pixGetData(background.get());
    auto value = [w](const l_uint32* data, int wpl, size_t at) {
        return static_cast<int>(
            GET_DATA_BYTE(data + static_cast<int>(at / w) * wpl, static_cast<int>(at % w)));
    };
    auto dark = [&](size_t at) { return value(dataB, wplB, at) < kPaper; };

    // The stretches of non-paper background and of paper. One smaller than
    // kMinWindows neighbourhoods is no area of its own: a dark one is a
    // shape on paper (a thick stroke, a dot); a light one, inside a large
    // title of light strokes, is where neighbourhoods that are mostly stroke
    // have a light median. Small stretches that lie together, with one dark
    // area all round them and no large paper, are part of that area (the
    // strokes of a banner's title and the counters of its letters); a light
    // panel on a slide is large paper and stays.
    const long long least = kMinWindows * (2LL * half + 1) * (2LL * half + 1);
    auto alike = [&](size_t a, size_t b) { return dark(a) == dark(b); };
    std::vector<int> stretch;
    const std::vector<long long> sizes = LabelStretches(
        w, h, [](size_t) { return true; }, alike, stretch);
    auto isSmall = [&](size_t at) { return sizes[static_cast<size_t>(stretch[at])] < least; };
    std::vector<int> cluster;
    const std::vector<long long> clusters = LabelStretches(
        w, h, isSmall, [](size_t, size_t) { return true; }, cluster);
    // The large dark stretch round each cluster, -1 for none, -2 for more
    // than one or for large paper beside it.
    std::vector<int> around(clusters.size(), -1);
    for (size_t at = 0; at < cluster.size(); ++at) {
        if (cluster[at] < 0) {
            continue;
        }
        int& found = around[static_cast<size_t>(cluster[at])];
        ForNeighbours(at, w, h, [&](size_t next) {
            if (cluster[next] < 0) {
                const int neighbour = dark(next) ? stretch[next] : -2;
                found = found == -1 || found == neighbour ? neighbour : -2;
            }
        });
    }
    // The area of each pixel (a large dark stretch's label).
    std::vector<int> label(stretch.size(), -1);
    std::vector<Area> areas(sizes.size());
    for (size_t at = 0; at < label.size(); ++at) {
        if (cluster[at] >= 0) {
            label[at] = std::max(-1, around[static_cast<size_t>(cluster[at])]);
        } else if (dark(at)) {
            label[at] = stretch[at];
        }
    }
    // Near a light panel's corner most of a neighbourhood is the ground
    // round the panel, so the median there is dark, and the corner would be
    // inverted into a black wedge that reads as a letter. Light pixels
    // joined through light pixels to large paper are that paper.
    std::vector<size_t> reach;
    for (size_t at = 0; at < label.size(); ++at) {
        if (cluster[at] < 0 && !dark(at)) {
            reach.push_back(at);
        }
    }
    while (!reach.empty()) {
        const size_t at = reach.back();
        reach.pop_back();
        ForNeighbours(at, w, h, [&](size_t next) {
            if (label[next] >= 0 && value(dataS, wplS, next) >= kPaper) {
                label[next] = -1;
                reach.push_back(next);
            }
        });
    }
    // Each area's own pixels counted, but for those that turned out to be
    // paper and those within kEdge of the area's edge: the light rim of a
    // photographed sheet where the desk round it begins would otherwise pass
    // for light strokes on the desk; the words on a bar or a button keep
    // some room from its edge.
    auto inner = [&](size_t at) {
        const int x = static_cast<int>(at % w), y = static_cast<int>(at / w);
        for (int dy = -kEdge; dy <= kEdge; ++dy) {
            for (int dx = -kEdge; dx <= kEdge; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h ||
                    label[static_cast<size_t>(ny) * w + nx] != label[at]) {
                    return false;
                }
            }
        }
        return true;
    };
    for (size_t at = 0; at < label.size(); ++at) {
        if (cluster[at] < 0 && label[at] >= 0 && inner(at)) {
            Area& area = areas[static_cast<size_t>(label[at])];
            area.pixels++;
            area.values[static_cast<size_t>(value(dataS, wplS, at))]++;
        }
    }
    std::vector<char> invert(areas.size());
    std::vector<int> grounds(areas.size());
    bool any = false;
    for (size_t i = 0; i < areas.size(); ++i) {
        const Area& a = areas[i];
        if (a.pixels < least) {
            continue;
        }
        // The area's ground is the gray most of its pixels have (their
        // median); strokes stand out from it either way. A pixel's own
        // neighbourhood would not do: where light words crowd a dark bar,
        // their strokes lift the neighbourhood's median, and the bar round
        // them counts as dark strokes.
        int ground = 0;
        for (long long below = 0;
             ground < 255 && 2 * (below + a.values[static_cast<size_t>(ground)]) < a.pixels;
             ++ground) {
            below += a.values[static_cast<size_t>(ground)];
        }
        long long lighter = 0, darker = 0;
        for (int v = 0; v < 256; ++v) {
            lighter += v > ground + kStroke ? a.values[static_cast<size_t>(v)] : 0;
            darker += v < ground - kStroke ? a.values[static_cast<size_t>(v)] : 0;
        }
        invert[i] = lighter > darker || (ground < kDark && lighter == darker);
        grounds[i] = ground;
        any = any || invert[i];
    }
    if (!any) {
        return;
    }
    // Invert the full-size pixels of every such area, its ground made paper
    // white: a bar inverted to light grey is darker than the paper round it,
    // and the levelling, which takes a band narrower than its window for
    // something dark on the paper, would darken it below the ink threshold
    // with its words on it.
    const int width = pixGetWidth(gray);
    const int height = pixGetHeight(gray);
    const int wpl = pixGetWpl(gray);
    l_uint32* data = pixGetData(gray);
    for (int y = 0; y < height; ++y) {
        l_uint32* row = data + y * wpl;
        const int sy = std::min(y / factor, h - 1);
        for (int x = 0; x < width; ++x) {
            const int id = label[static_cast<size_t>(sy) * w + std::min(x / factor, w - 1)];
            if (id >= 0 && invert[static_cast<size_t>(id)]) {
                SET_DATA_BYTE(row, x,
                              std::min(255, 255 - static_cast<int>(GET_DATA_BYTE(row, x)) +
                                                grounds[static_cast<size_t>(id)]));
            }
        }
    }
}

}  // namespace engine
