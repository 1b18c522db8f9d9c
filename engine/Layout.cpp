#include "engine/Layout.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <numeric>
#include <optional>

#include "engine/Rank.h"

namespace engine {

namespace {

struct Component {
    Box box;
    bool significant = false;  // tall or wide enough to start a line of its own
};

int Width(const Box& b) {
    return b.right - b.left;
}
int Height(const Box& b) {
    return b.bottom - b.top;
}

Box Union(const Box& a, const Box& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Whether two boxes share at least one `share`-th of the narrower's columns.
bool ShareColumns(const Box& a, const Box& b, int share) {
    const int overlap = std::min(a.right, b.right) - std::max(a.left, b.left);
    return overlap * share >= std::min(Width(a), Width(b));
}

// Whether one box stands over the other: they share half the narrower's
// columns, as the jamo of one syllable do.
bool AreStacked(const Box& a, const Box& b) {
    return ShareColumns(a, b, 2);
}

bool Inside(const Box& inner, const Box& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

// A frame drawn round text (a box on a slide, a panel), or a table drawn
// with rules: its box and those of its horizontal and vertical rules, in page
// pixels. The text inside a frame is laid out on its own.
struct Frame {
    Box box;
    std::vector<Box> across, down;
    // Two rows of cells or more: three horizontal rules at least and two
    // vertical ones.
    bool IsTable() const { return across.size() >= 3 && down.size() >= 2; }
};

// The boxes of the runs of at least `width` x `height` of ink in `part`,
// whose place on the page is `at`.
std::vector<Box> Strokes(Pix* part, const Box& at, int width, int height) {
    std::vector<Box> found;
    PixPtr opened(pixOpenBrick(nullptr, part, width, height));
    Boxa* boxa = opened ? pixConnCompBB(opened.get(), 8) : nullptr;
    if (boxa == nullptr) {
        return found;
    }
    for (int i = 0; i < boxaGetCount(boxa); ++i) {
        l_int32 x, y, w, h;
        boxaGetBoxGeometry(boxa, i, &x, &y, &w, &h);
        found.push_back({at.left + x, at.top + y, at.left + x + w, at.top + y + h});
    }
    boxaDestroy(&boxa);
    return found;
}

// The frame that the rules `part` at `at` draw: its rules are at least as
// long as a cell is narrow or low (a character's height `h` or two).
Frame FrameOf(Pix* part, const Box& at, int h) {
    return {at, Strokes(part, at, 2 * h, 1), Strokes(part, at, 1, h)};
}

// The frames that the horizontal rules `across` and the vertical ones `down`
// draw as four sides that do not meet: a box with rounded corners, whose
// light arcs the ink threshold breaks, comes apart into its sides. Two
// horizontal rules at least three characters (`h`) apart whose ends lie
// within a character of each other, with a vertical rule at each end that
// runs from the one to the other within a character, are a frame.
std::vector<Frame> FramesOfSides(const std::vector<Box>& across, const std::vector<Box>& down,
                                 int h) {
    std::vector<Frame> frames;
    auto near = [h](int a, int b) { return std::abs(a - b) <= h; };
    for (const Box& upper : across) {
        for (const Box& lower : across) {
            if (lower.top - upper.bottom < 3 * h || !near(upper.left, lower.left) ||
                !near(upper.right, lower.right)) {
                continue;
            }
            auto side = [&](int x) {
                return std::find_if(down.begin(), down.end(), [&](const Box& v) {
                    return near(v.left, x) && near(v.top, upper.top) &&
                           near(v.bottom, lower.bottom);
                });
            };
            const auto left = side(std::min(upper.left, lower.left));
            const auto right = side(std::max(upper.right, lower.right));
            if (left != down.end() && right != down.end()) {
                const Box box{std::min(upper.left, left->left), upper.top,
                              std::max(upper.right, right->right), lower.bottom};
                frames.push_back({box, {upper, lower}, {*left, *right}});
            }
        }
    }
    return frames;
}

// The indexes of the places `at` (the tops of horizontal rules, the lefts of
// vertical ones) that `near` pixels or fewer part taken as one: a rule drawn
// two pixels thick, or a little aslant, is one row's or column's edge.
std::vector<int> Edges(std::vector<int> at, int near) {
    std::sort(at.begin(), at.end());
    std::vector<int> edges;
    for (int x : at) {
        if (edges.empty() || x - edges.back() > near) {
            edges.push_back(x);
        }
    }
    return edges;
}

// A band: a stretch of rows holding ink, white rows above and below it.
struct Band {
    int top = 0, bottom = 0;
    std::vector<int> members;  // indexes into the components
};

class Analyser {
  public:
    Analyser(std::vector<Component> components, std::vector<Frame> frames, std::vector<Box> rules,
             int charHeight)
        : parts_(std::move(components)),
          frames_(std::move(frames)),
          rules_(std::move(rules)),
          h_(std::max(charHeight, 4)) {
        for (size_t i = 0; i < parts_.size(); ++i) {
            const Box& b = parts_[i].box;
            if (!parts_[i].significant && std::max(Width(b), Height(b)) * 8 >= h_) {
                marks_.push_back(static_cast<int>(i));
            }
        }
        std::sort(marks_.begin(), marks_.end(), [&](int a, int b) {
            return parts_[static_cast<size_t>(a)].box.top < parts_[static_cast<size_t>(b)].box.top;
        });
    }

    std::vector<Region> Regions() {
        // Each component belongs to the innermost frame round it, if any.
        std::vector<int> rest;
        std::vector<std::vector<int>> inside(frames_.size());
        auto area = [](const Box& b) { return static_cast<long>(Width(b)) * Height(b); };
        for (size_t i = 0; i < parts_.size(); ++i) {
            if (!parts_[i].significant) {
                continue;
            }
            const Box& b = parts_[i].box;
            std::optional<size_t> innermost;
            for (size_t f = 0; f < frames_.size(); ++f) {
                if (Inside(b, frames_[f].box) &&
                    (!innermost || area(frames_[f].box) < area(frames_[*innermost].box))) {
                    innermost = f;
                }
            }
            (innermost ? inside[*innermost] : rest).push_back(static_cast<int>(i));
        }
        Split(rest, 0);
        size_t placed = 0;
        for (size_t f : FramesInReadingOrder()) {
            placed = PlaceFrame(frames_[f], inside[f], placed);
        }
        AttachSmall();
        FindForeign();
        return std::move(regions_);
    }

  private:
    // Deep enough for any real page; a pathological one is read as it stands
    // at that depth rather than recursing without end.
    static constexpr int kMaxDepth = 40;

    Box Extent(const std::vector<int>& members) const {
        Box box = parts_[static_cast<size_t>(members.front())].box;
        for (int i : members) {
            box = Union(box, parts_[static_cast<size_t>(i)].box);
        }
        return box;
    }

    std::vector<Band> Bands(const std::vector<int>& members) const {
        std::vector<int> order = members;
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            return parts_[static_cast<size_t>(a)].box.top < parts_[static_cast<size_t>(b)].box.top;
        });
        std::vector<Band> bands;
        for (int i : order) {
            const Box& b = parts_[static_cast<size_t>(i)].box;
            if (bands.empty() || b.top >= bands.back().bottom) {
                bands.push_back({b.top, b.bottom, {}});
            }
            bands.back().bottom = std::max(bands.back().bottom, b.bottom);
            bands.back().members.push_back(i);
        }
        std::vector<Band> joined;
        for (Band& band : bands) {
            if (!joined.empty() && AreJamoRows(joined.back(), band)) {
                joined.back().bottom = std::max(joined.back().bottom, band.bottom);
                joined.back().members.insert(joined.back().members.end(), band.members.begin(),
                                             band.members.end());
            } else {
                joined.push_back(std::move(band));
            }
        }
        return joined;
    }

    // Whether `upper` and the band right under it are the upper and lower
    // jamo of one line rather than two lines: a short line of syllables with
    // flat vowels ("부근") has a white row between its initial consonants
    // and the vowels under them, and so does one of syllables with finals
    // ("작업") between the initials and vowels and the finals under them.
    // Each band is lower than a character (the page's, or the two bands'
    // together where they are higher: a table's cell or a heading set larger
    // than the page's print), the two together at most half as high again as
    // the page's character (a syllable with a long vowel under it, 두 in a
    // Myeongjo face, is), next to no white parts them, and every component of
    // each stands over or under one of the other, sharing a quarter of the
    // narrower's columns (a vertical vowel stands beside its initial, over the
    // end of the final alone: in 박 of a geometric face, by a third of its
    // width less a pixel); the syllables of two lines of small print do not
    // line up like that.
    bool AreJamoRows(const Band& upper, const Band& lower) const {
        const int both = lower.bottom - upper.top, character = std::max(h_, both);
        if ((lower.top - upper.bottom) * 7 > h_ ||
            (upper.bottom - upper.top) * 4 >= character * 3 ||
            (lower.bottom - lower.top) * 4 >= character * 3 || both * 2 > h_ * 3) {
            return false;
        }
        auto stands = [&](int i, const Band& other) {
            const Box& b = parts_[static_cast<size_t>(i)].box;
            return std::any_of(other.members.begin(), other.members.end(), [&](int j) {
                return ShareColumns(parts_[static_cast<size_t>(j)].box, b, 4);
            });
        };
        return std::all_of(upper.members.begin(), upper.members.end(),
                           [&](int i) { return stands(i, lower); }) &&
               std::all_of(lower.members.begin(), lower.members.end(),
                           [&](int i) { return stands(i, upper); });
    }

    // Which columns of [left, right) the band's ink covers, its punctuation
    // marks among it: a gutter is white, and in a monospaced face a comma and
    // the blank after it leave a stretch as wide as a narrow gutter between
    // the letters, at the same place in every line that repeats.
    std::vector<char> Coverage(const Band& band, int left, int right) const {
        std::vector<char> covered(static_cast<size_t>(right - left), 0);
        auto cover = [&](const Box& b) {
            const int from = std::clamp(b.left, left, right), to = std::clamp(b.right, left, right);
            std::fill(covered.begin() + (from - left), covered.begin() + (to - left), 1);
        };
        for (int i : band.members) {
            cover(parts_[static_cast<size_t>(i)].box);
        }
        // Marks are lower than a character: those that reach into the band
        // start at most a character above it.
        auto mark = std::lower_bound(
            marks_.begin(), marks_.end(), band.top - h_,
            [&](int i, int top) { return parts_[static_cast<size_t>(i)].box.top < top; });
        for (; mark != marks_.end() && parts_[static_cast<size_t>(*mark)].box.top < band.bottom;
             ++mark) {
            const Box& b = parts_[static_cast<size_t>(*mark)].box;
            if (b.bottom > band.top) {
                cover(b);
            }
        }
        // The blank between two words of a heading set large is as wide as
        // a gutter beside text of the page's size: in a line of large type,
        // white narrower than its gutter would be is covered too.
        const int size = HeightOf(band.members);
        if (size * 2 > h_ * 3) {
            const int blank = size * 6 / 5;
            for (size_t x = 0, last = covered.size(); x < covered.size(); ++x) {
                if (!covered[x]) {
                    continue;
                }
                if (last < x && x - last <= static_cast<size_t>(blank)) {
                    std::fill(covered.begin() + static_cast<long>(last),
                              covered.begin() + static_cast<long>(x), 1);
                }
                last = x + 1;
            }
        }
        return covered;
    }

    // The narrowest gutter and the narrowest column beside it (a web page's
    // side panel of short headlines is an eighth of the page's text wide).
    int MinGutter() const { return h_ * 6 / 5; }
    int MinColumn(int blockWidth) const { return std::max(4 * h_, blockWidth / 8); }

    // A gutter is taken for one only where this many different lines keep
    // it: lines that repeat in a cycle (a form, a list of like items) keep
    // the white between the same words at the same place in every copy, and
    // in a monospaced face the blank after a full stop, or two blanks, leave
    // a stretch as wide as a narrow gutter, which two or three lines can
    // share by chance.
    static constexpr int kMinDistinctLines = 3;

    // How many of the bands whose coverage is `coverage`, of those `taken`,
    // differ from each other, counted up to kMinDistinctLines. Two bands
    // whose ink covers the same columns but one in thirty are copies of one
    // line.
    static int DistinctLines(const std::vector<std::vector<char>>& coverage,
                             const std::vector<char>& taken) {
        std::vector<size_t> distinct;
        for (size_t b = 0; b < coverage.size() && distinct.size() < kMinDistinctLines; ++b) {
            if (!taken[b]) {
                continue;
            }
            const std::vector<char>& c = coverage[b];
            const bool copy = std::any_of(distinct.begin(), distinct.end(), [&](size_t d) {
                const size_t differing =
                    std::inner_product(c.begin(), c.end(), coverage[d].begin(), size_t{0},
                                       std::plus<>(), std::not_equal_to<>());
                return differing * 30 < c.size();
            });
            if (!copy) {
                distinct.push_back(b);
            }
        }
        return static_cast<int>(distinct.size());
    }

    // Whether kMinDistinctLines different lines of the bands `taken` have
    // ink in the columns [from, to) of their `coverage`: a column of text
    // beside a gutter, not one line that reaches past where the others end.
    static bool InkInDistinctLines(const std::vector<std::vector<char>>& coverage,
                                   const std::vector<char>& taken, size_t from, size_t to) {
        std::vector<char> inked(coverage.size(), 0);
        for (size_t b = 0; b < coverage.size(); ++b) {
            const auto first = coverage[b].begin();
            inked[b] = taken[b] && std::find(first + from, first + to, 1) != first + to;
        }
        return DistinctLines(coverage, inked) >= kMinDistinctLines;
    }

    // A white stretch of columns of every band, with enough ink on both
    // sides to be two columns of text: where to cut, or nothing.
    std::optional<int> FullGutter(const std::vector<Band>& bands, const Box& extent) const {
        std::vector<char> covered(static_cast<size_t>(Width(extent)), 0);
        std::vector<std::vector<char>> coverage;
        for (const Band& band : bands) {
            coverage.push_back(Coverage(band, extent.left, extent.right));
            const std::vector<char>& c = coverage.back();
            for (size_t x = 0; x < c.size(); ++x) {
                covered[x] = covered[x] || c[x];
            }
        }
        const std::vector<char> all(bands.size(), 1);
        if (DistinctLines(coverage, all) < kMinDistinctLines) {
            return std::nullopt;
        }
        std::optional<int> cut;
        int widest = 0;
        for (size_t x = 0; x < covered.size();) {
            if (covered[x]) {
                ++x;
                continue;
            }
            size_t end = x;
            while (end < covered.size() && !covered[end]) {
                ++end;
            }
            const int width = static_cast<int>(end - x);
            const int leftSide = static_cast<int>(x);
            const int rightSide = Width(extent) - static_cast<int>(end);
            if (width >= MinGutter() && width > widest && leftSide >= MinColumn(Width(extent)) &&
                rightSide >= MinColumn(Width(extent)) && InkInDistinctLines(coverage, all, 0, x) &&
                InkInDistinctLines(coverage, all, end, covered.size())) {
                widest = width;
                cut = extent.left + static_cast<int>(x + end) / 2;
            }
            x = end;
        }
        return cut;
    }

    // A gutter that at least half of the bands keep white, with ink on both
    // sides in several different lines of them: the bands that cross it, or
    // nothing.
    std::optional<std::vector<char>> CrossingBands(const std::vector<Band>& bands,
                                                   const Box& extent) const {
        const int width = Width(extent);
        std::vector<std::vector<char>> coverage;
        std::vector<int> white(static_cast<size_t>(width), 0);
        for (const Band& band : bands) {
            coverage.push_back(Coverage(band, extent.left, extent.right));
            for (int x = 0; x < width; ++x) {
                white[static_cast<size_t>(x)] += !coverage.back()[static_cast<size_t>(x)];
            }
        }
        const int needed = std::max<int>(3, (static_cast<int>(bands.size()) + 1) / 2);
        const int half = MinGutter() / 2;
        std::optional<std::vector<char>> best;
        int bestKept = 0;
        for (int x = MinColumn(width); x + MinColumn(width) <= width;) {
            if (white[static_cast<size_t>(x)] < needed) {
                ++x;
                continue;
            }
            const int start = x;
            int end = x;
            while (end < width && white[static_cast<size_t>(end)] >= needed) {
                ++end;
            }
            const int centre = (start + end) / 2;
            x = end;
            if (end - start < MinGutter()) {
                continue;
            }
            std::vector<char> crossing(bands.size(), 0), keeping(bands.size(), 0);
            int kept = 0;
            for (size_t b = 0; b < bands.size(); ++b) {
                const auto from = coverage[b].begin() + (centre - half);
                crossing[b] = std::find(from, from + 2 * half, 1) != from + 2 * half;
                keeping[b] = !crossing[b];
                kept += keeping[b];
            }
            const auto gutter = static_cast<size_t>(centre - half);
            if (kept >= needed && kept > bestKept &&
                InkInDistinctLines(coverage, keeping, 0, gutter) &&
                InkInDistinctLines(coverage, keeping, gutter + 2 * half, coverage[0].size())) {
                bestKept = kept;
                best = std::move(crossing);
            }
        }
        return best;
    }

    std::vector<int> MembersOf(const std::vector<Band>& bands, size_t first, size_t end) const {
        std::vector<int> members;
        for (size_t b = first; b < end; ++b) {
            members.insert(members.end(), bands[b].members.begin(), bands[b].members.end());
        }
        return members;
    }

    // The region of a ruled table read row by row: each of `members` belongs
    // to the cell between the nearest horizontal rule above its centre and
    // the nearest vertical rule left of it (a cell merged over two rows has
    // no rule between them, and so belongs to the first). A cell's lines
    // are read top to bottom, and every line of a row after its first is
    // joined to it.
    Region TableRegion(const Frame& table, const std::vector<int>& members) {
        std::vector<int> tops, lefts;
        for (const Box& rule : table.across) {
            tops.push_back(rule.top);
        }
        for (const Box& rule : table.down) {
            lefts.push_back(rule.left);
        }
        const std::vector<int> rows = Edges(tops, h_ / 2), columns = Edges(lefts, h_ / 2);
        auto edgeOf = [this](const std::vector<int>& edges, int at) {
            const auto it = std::lower_bound(edges.begin(), edges.end(), at - h_ / 2);
            return static_cast<int>(it - edges.begin());
        };
        std::map<std::pair<int, int>, std::vector<int>> cells;
        for (int i : members) {
            const Box& b = parts_[static_cast<size_t>(i)].box;
            const int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
            int row = -1, column = -1;
            for (const Box& rule : table.across) {
                if (rule.left <= cx && cx < rule.right && rule.bottom <= cy) {
                    row = std::max(row, edgeOf(rows, rule.top));
                }
            }
            for (const Box& rule : table.down) {
                if (rule.top <= cy && cy < rule.bottom && rule.right <= cx) {
                    column = std::max(column, edgeOf(columns, rule.left));
                }
            }
            cells[{row, column}].push_back(i);
        }
        Region region;
        int row = std::numeric_limits<int>::min();
        for (const auto& [cell, inside] : cells) {
            for (Line& line : LinesOf(ChainsOf(Bands(inside)))) {
                line.joined = cell.first == row;
                row = cell.first;
                region.lines.push_back(std::move(line));
            }
        }
        return region;
    }

    // The frames top to bottom, those side by side (sharing half the lower
    // one's rows) left to right.
    std::vector<size_t> FramesInReadingOrder() const {
        std::vector<size_t> order(frames_.size());
        std::iota(order.begin(), order.end(), size_t{0});
        std::sort(order.begin(), order.end(),
                  [&](size_t a, size_t b) { return frames_[a].box.top < frames_[b].box.top; });
        for (size_t k = 1; k < order.size(); ++k) {
            for (size_t j = k; j > 0; --j) {
                const Box& upper = frames_[order[j - 1]].box;
                const Box& lower = frames_[order[j]].box;
                const int shared = std::min(upper.bottom, lower.bottom) - lower.top;
                if (shared * 2 < Height(lower) || lower.left >= upper.left) {
                    break;
                }
                std::swap(order[j - 1], order[j]);
            }
        }
        return order;
    }

    // Puts the regions of the text inside `frame` among the others, before
    // the first region below its top that stands under it or below it
    // altogether (a slide's page number under two boxes), but not before the
    // regions of the frames placed already, which come first in reading
    // order (`placed` is where those end): a table's read row by row, any
    // other frame's laid out as a page of its own. Answers where this
    // frame's regions end.
    size_t PlaceFrame(const Frame& frame, const std::vector<int>& members, size_t placed) {
        if (members.empty()) {
            return placed;
        }
        std::vector<Region> found;
        if (frame.IsTable()) {
            found.push_back(TableRegion(frame, members));
        } else {
            std::swap(found, regions_);
            Split(members, 0);
            std::swap(found, regions_);
        }
        const auto from = regions_.begin() + static_cast<std::ptrdiff_t>(placed);
        const auto below = std::find_if(from, regions_.end(), [&](const Region& r) {
            const Box& first = r.lines.front().box;
            return first.top >= frame.box.top &&
                   (ShareColumns(first, frame.box, 4) || first.top >= frame.box.bottom);
        });
        const size_t end = static_cast<size_t>(below - regions_.begin()) + found.size();
        regions_.insert(below, std::make_move_iterator(found.begin()),
                        std::make_move_iterator(found.end()));
        return end;
    }

    // Whether the text on the two sides of a gutter, `left` and `right`,
    // stands in rows: four lines of five or more on each side share their
    // top with one on the other, give or take a third of a character, and
    // their foot, give or take half of one (a descender, the g of "1kg",
    // takes a foot lower than the figures beside it); one side is a column
    // of short entries (at most half as wide as the other, or set flush
    // right, as prices and amounts are), and the two are not both columns
    // of prose. Two columns of prose set in one type share their lines as
    // well, and so do two lists side by side (a slide's two boxes of
    // points); what tells them from a list of items and prices, or of
    // labels and answers, is that most lines of a column of prose fill it,
    // and that labels, quantities and prices are short or flush right.
    bool StandInRows(const std::vector<int>& left, const std::vector<int>& right) const {
        const std::vector<Band> a = Bands(left), b = Bands(right);
        const Box ea = Extent(left), eb = Extent(right);
        if (a.size() < 2 || b.size() < 2 || (IsProse(a, Width(ea)) && IsProse(b, Width(eb)))) {
            return false;
        }
        if (2 * std::min(Width(ea), Width(eb)) > std::max(Width(ea), Width(eb)) &&
            !IsFlushRight(a, ea.right) && !IsFlushRight(b, eb.right)) {
            return false;
        }
        auto level = [&](const Band& x, int top, int bottom) {
            return std::abs(x.top - top) * 3 <= h_ && std::abs(x.bottom - bottom) * 2 <= h_;
        };
        // A short line of syllables with flat vowels may come apart into two
        // bands of jamo beside a line of figures that does not ("두부" beside
        // "4 30,800", where a broken stroke keeps AreJamoRows from joining
        // them): two bands on one side level together with one on the other
        // are one line.
        auto halves = [&](const std::vector<Band>& x, size_t k, const Band& y) {
            return k + 1 < x.size() && x[k + 1].top < y.bottom &&
                   level(y, x[k].top, x[k + 1].bottom);
        };
        size_t pairs = 0, aHalves = 0, bHalves = 0;
        for (size_t i = 0, j = 0; i < a.size() && j < b.size();) {
            if (level(a[i], b[j].top, b[j].bottom)) {
                ++pairs, ++i, ++j;
            } else if (halves(a, i, b[j])) {
                ++pairs, ++aHalves, i += 2, ++j;
            } else if (halves(b, j, a[i])) {
                ++pairs, ++bHalves, ++i, j += 2;
            } else if (a[i].top < b[j].top) {
                ++i;
            } else {
                ++j;
            }
        }
        return pairs * 5 >= (a.size() - aHalves) * 4 && pairs * 5 >= (b.size() - bHalves) * 4;
    }

    // Whether the bands `bands`, `width` across, are a column of prose: at
    // least ten characters wide, and half of its lines fill three quarters
    // of its width or more.
    bool IsProse(const std::vector<Band>& bands, int width) const {
        if (width < 10 * h_) {
            return false;
        }
        const auto full = std::count_if(bands.begin(), bands.end(), [&](const Band& band) {
            return Width(Extent(band.members)) * 4 >= width * 3;
        });
        return static_cast<size_t>(full) * 2 >= bands.size();
    }

    // Whether four of five lines or more of the bands `bands` end at their
    // right edge `right`, give or take half a character: a column of figures
    // set flush right (or a column of prose set justified, which IsProse
    // tells apart).
    bool IsFlushRight(const std::vector<Band>& bands, int right) const {
        const auto flush = std::count_if(bands.begin(), bands.end(), [&](const Band& band) {
            return (right - Extent(band.members).right) * 2 <= h_;
        });
        return static_cast<size_t>(flush) * 5 >= bands.size() * 4;
    }

    // A horizontal rule across half the block `extent` or more, between two
    // of its bands (a page's header or footer ruled off from its columns):
    // the index of the first band under it, or nothing. The text above and
    // below a rule is laid out apart.
    std::optional<size_t> RuleBetween(const std::vector<Band>& bands, const Box& extent) const {
        for (const Box& rule : rules_) {
            if (Width(rule) * 2 < Width(extent) || !ShareColumns(rule, extent, 2) ||
                rule.top < extent.top || rule.bottom > extent.bottom) {
                continue;
            }
            for (size_t b = 1; b < bands.size(); ++b) {
                if (bands[b - 1].bottom <= rule.top && rule.bottom <= bands[b].top) {
                    return b;
                }
            }
        }
        return std::nullopt;
    }

    void Split(const std::vector<int>& members, int depth) {
        if (members.empty()) {
            return;
        }
        const Box extent = Extent(members);
        const std::vector<Band> bands = Bands(members);
        if (depth < kMaxDepth) {
            if (const std::optional<size_t> below = RuleBetween(bands, extent)) {
                Split(MembersOf(bands, 0, *below), depth + 1);
                Split(MembersOf(bands, *below, bands.size()), depth + 1);
                return;
            }
            if (const std::optional<int> cut = FullGutter(bands, extent)) {
                std::vector<int> left, right;
                for (int i : members) {
                    const Box& b = parts_[static_cast<size_t>(i)].box;
                    ((b.left + b.right) / 2 < *cut ? left : right).push_back(i);
                }
                if (StandInRows(left, right)) {
                    Column(bands);
                    return;
                }
                Split(left, depth + 1);
                Split(right, depth + 1);
                return;
            }
            if (const auto crossing = CrossingBands(bands, extent)) {
                size_t first = 0;
                for (size_t b = 1; b <= bands.size(); ++b) {
                    if (b == bands.size() || (*crossing)[b] != (*crossing)[first]) {
                        Split(MembersOf(bands, first, b), depth + 1);
                        first = b;
                    }
                }
                return;
            }
        }
        Column(bands);
    }

    // The height of a whole character among the components `members`: a
    // syllable's jamo are often components of their own, lower than it, so
    // the height is taken near the top of theirs.
    int HeightOf(const std::vector<int>& members) const {
        std::vector<int> heights;
        for (int i : members) {
            heights.push_back(Height(parts_[static_cast<size_t>(i)].box));
        }
        return std::max(1, Rank(std::move(heights), 0.95));
    }

    // The character height of the line of components `members`: where no
    // jamo is nearly as high as its syllable (a line of syllables with flat
    // vowels, "부근"), the syllables' stacks of jamo give it. Only for a line
    // already found: in a band of two lines set close, a stack may reach
    // across both.
    int LineHeightOf(const std::vector<int>& members) const {
        const int height = HeightOf(members);
        std::vector<int> stacks;
        for (const std::vector<int>& stack : Stacks(members)) {
            stacks.push_back(Height(Extent(stack)));
        }
        const int stacked = Rank(std::move(stacks), 0.5);
        return stacked * 4 > height * 5 ? stacked : height;
    }

    // A line being followed from left to right: its components and the
    // straight line through their centres, so that a slanted line (a page
    // photographed at an angle) is followed along its own slope.
    struct Chain {
        std::vector<int> members;
        double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;  // the fit, over stacks
        int left = std::numeric_limits<int>::max(), right = 0, tallest = 0;
        std::vector<Box> recent;  // the last few components, left to right

        // Adds the components `indexes`, whose box is `b`.
        void Add(const std::vector<int>& indexes, const Box& b) {
            recent.push_back(b);
            if (recent.size() > kRecent) {
                recent.erase(recent.begin());
            }
            const double x = (b.left + b.right) / 2.0;
            const double y = (b.top + b.bottom) / 2.0;
            members.insert(members.end(), indexes.begin(), indexes.end());
            ++n;
            sx += x;
            sy += y;
            sxx += x * x;
            sxy += x * y;
            left = std::min(left, b.left);
            right = std::max(right, b.right);
            tallest = std::max(tallest, Height(b));
        }
        double Slope() const {
            const double d = n * sxx - sx * sx;
            // A slope is measured over a few characters at least: the jamo
            // of one syllable stand above each other.
            if (right - left < 4 * tallest || d <= 0) {
                return 0;
            }
            // Lines slant by a few degrees at most.
            return std::clamp((n * sxy - sx * sy) / d, -kMaxSlope, kMaxSlope);
        }
        double YAt(double x) const { return sy / n + Slope() * (x - sx / n); }
        // How far the line's last few components reach up and down, carried
        // along the slope to `x`: the rows where the line goes on.
        std::pair<double, double> ReachAt(double x) const {
            const double slope = Slope();
            double top = std::numeric_limits<double>::max(), bottom = -top;
            for (const Box& b : recent) {
                const double shift = slope * (x - (b.left + b.right) / 2.0);
                top = std::min(top, b.top + shift);
                bottom = std::max(bottom, b.bottom + shift);
            }
            return {top, bottom};
        }
    };
    // A few syllables.
    static constexpr size_t kRecent = 6;
    static constexpr double kMaxSlope = 0.1;

    // A dash, an underscore or a stroke of "ㅡ": far lower than a character.
    bool IsFlat(int i) const { return Height(parts_[static_cast<size_t>(i)].box) * 5 < h_; }

    // The components of `members` gathered into stacks: the jamo of one
    // syllable stand above each other with little white between them, and
    // a line is followed from stack to stack.
    std::vector<std::vector<int>> Stacks(std::vector<int> members) const {
        std::sort(members.begin(), members.end(), [&](int a, int b) {
            return parts_[static_cast<size_t>(a)].box.left <
                   parts_[static_cast<size_t>(b)].box.left;
        });
        std::vector<std::vector<int>> stacks;
        std::vector<Box> boxes;
        for (int i : members) {
            const Box& b = parts_[static_cast<size_t>(i)].box;
            bool placed = false;
            // Only the last few stacks can still lie over this component.
            for (size_t k = boxes.size(); k-- > 0 && k + kRecent >= boxes.size();) {
                Box& s = boxes[k];
                const int gap = std::max(s.top, b.top) - std::min(s.bottom, b.bottom);
                if (AreStacked(s, b) && gap * 7 <= h_) {
                    s = Union(s, b);
                    stacks[k].push_back(i);
                    placed = true;
                    break;
                }
            }
            if (!placed) {
                stacks.push_back({i});
                boxes.push_back(b);
            }
        }
        return stacks;
    }

    // Follows the lines of a stretch of slanted or touching lines from left
    // to right: a stack joins the line whose course covers most of it.
    std::vector<Chain> Chains(const std::vector<int>& members) const {
        std::vector<Chain> chains;
        for (const std::vector<int>& stack : Stacks(members)) {
            const Box b = Extent(stack);
            const double x = (b.left + b.right) / 2.0;
            const double y = (b.top + b.bottom) / 2.0;
            Chain* best = nullptr;
            double bestCover = 0;
            for (Chain& chain : chains) {
                const int size = std::max(chain.tallest, Height(b));
                if (b.left - chain.right > 5 * size / 2) {
                    continue;
                }
                const auto [top, bottom] = chain.ReachAt(x);
                const double cover =
                    std::min<double>(b.bottom, bottom) - std::max<double>(b.top, top);
                const double share =
                    cover / std::max(1.0, std::min<double>(Height(b), bottom - top));
                if (share >= 0.5 && (best == nullptr || share > bestCover ||
                                     (share == bestCover &&
                                      std::fabs(y - chain.YAt(x)) < std::fabs(y - best->YAt(x))))) {
                    best = &chain;
                    bestCover = share;
                }
            }
            if (best == nullptr) {
                chains.emplace_back();
                best = &chains.back();
            }
            best->Add(stack, b);
        }
        return chains;
    }

    // The column half way across the chains: where lines are compared.
    static double Middle(const std::vector<Chain>& chains) {
        int left = std::numeric_limits<int>::max(), right = 0;
        for (const Chain& chain : chains) {
            left = std::min(left, chain.left);
            right = std::max(right, chain.right);
        }
        return (left + right) / 2.0;
    }

    // A line that changes to a smaller type set lower, by a quarter of a
    // character, across a wide white gap is two lines: a messenger's time stamp beside
    // the last line of its bubble (on the bubble's foot) is no part of the
    // message. Words of one type keep their line however wide the white
    // between them (a justified line, a table's row, a label and its
    // answer), and so does a smaller part close by (a footnote's mark).
    std::vector<Chain> SplitAtSteps(const Chain& chain) const {
        struct Segment {
            std::vector<int> members;
            size_t stacks = 0;
            int right = 0, height = 0, foot = 0;
        };
        std::vector<Segment> segments;
        const int wide = LineHeightOf(chain.members) * kStepGap / 100;
        for (const std::vector<int>& stack : Stacks(chain.members)) {
            const Box b = Extent(stack);
            if (segments.empty() || b.left - segments.back().right > wide) {
                segments.emplace_back();
            }
            Segment& segment = segments.back();
            segment.right = std::max(segment.right, b.right);
            segment.members.insert(segment.members.end(), stack.begin(), stack.end());
            ++segment.stacks;
        }
        if (segments.size() < 2) {
            return {chain};
        }
        // A few syllables' own heights vary with their jamo (쓰 is low, 를
        // high): a part's size is the height of all of it.
        for (Segment& segment : segments) {
            const Box extent = Extent(segment.members);
            segment.height = Height(extent);
            segment.foot = extent.bottom;
        }
        // Whether part `small` is set in a smaller type than part `big`.
        auto smallerType = [&](size_t small, size_t big) {
            return segments[small].height * 100 < segments[big].height * kStepSize;
        };
        // Whether part `small` is set in a smaller type than part `big`, lower.
        auto below = [&](size_t small, size_t big) {
            return smallerType(small, big) &&
                   (segments[small].foot - segments[big].foot) * 4 > segments[big].height;
        };
        // Whether part `other` is set in the type of part `big`: neither is
        // of a smaller type than the other, and they share a foot ("열 수", a
        // short message whose blank is wide).
        auto alike = [&](size_t other, size_t big) {
            return !smallerType(other, big) && !smallerType(big, other) &&
                   std::abs(segments[other].foot - segments[big].foot) * 4 <=
                       std::max(segments[other].height, segments[big].height);
        };
        // Whether part `next` of a smaller type than part `big` stands on the
        // foot of part `small` (digits on the foot of syllables that reach a
        // little lower).
        auto onFoot = [&](size_t next, size_t small, size_t big) {
            return smallerType(next, big) &&
                   std::abs(segments[next].foot - segments[small].foot) * 4 <= segments[big].height;
        };
        // The members of each line the chain is cut into; a chain that is
        // not cut stays as it was, its slope with it. A cut line is short and
        // level.
        std::vector<std::vector<int>> parts(1);
        for (size_t k = 0; k < segments.size(); ++k) {
            if (k > 0) {
                const bool leftBig = segments[k - 1].height >= segments[k].height;
                const size_t big = leftBig ? k - 1 : k;
                // The smaller type's characters, counted over its parts beside
                // each other, however wide the white between them: a time
                // stamp's half of the day and its time ("오전", "1:36") are
                // two characters each.
                size_t smaller = 0;
                for (size_t j = leftBig ? k : k - 1, last = j;
                     j < segments.size() && (below(j, big) || (j != last && onFoot(j, last, big)));
                     last = j, j = leftBig ? j + 1 : j - 1) {
                    smaller += segments[j].stacks;
                }
                size_t larger = 0;
                for (size_t j = big; j < segments.size() && alike(j, big);
                     j = leftBig ? j - 1 : j + 1) {
                    larger += segments[j].stacks;
                }
                if (smaller >= kStepStacks && larger >= kStepStacksBeside) {
                    parts.emplace_back();
                }
            }
            parts.back().insert(parts.back().end(), segments[k].members.begin(),
                                segments[k].members.end());
        }
        if (parts.size() == 1) {
            return {chain};
        }
        std::vector<Chain> lines(parts.size());
        for (size_t k = 0; k < parts.size(); ++k) {
            lines[k].Add(parts[k], Extent(parts[k]));
        }
        return lines;
    }
    // A part of a line less than this share (in percent) of the height of
    // the part beside it is set in a smaller type: a time stamp is three
    // quarters as high as the message in type, but its light print comes
    // out of the levelling a little thicker and so higher. A white gap
    // wider than kStepGap percent of the line's height is more than a
    // blank. The smaller part is a few characters at least: pieces of light
    // print that came out in part are of every height. The larger may be
    // shorter, up to the next wide white (a short message, "대입: int가",
    // whose colon and blank part it from the rest).
    static constexpr int kStepSize = 86;
    static constexpr int kStepGap = 75;
    static constexpr size_t kStepStacks = 3;
    static constexpr size_t kStepStacksBeside = 2;

    // The lines of the bands `bands`, as chains of components sorted top
    // to bottom. A band as high as one line is that line. One less than
    // two characters high cannot hold two lines either: it is one line whose
    // characters stand at varying heights (a handwriting face, whose jamo
    // wander above and below the line), and its slope is fitted over all of
    // it, as following it piece by piece would break it into fragments
    // slanting every way. A higher band holds lines that slant (a
    // photographed page) or touch, and they are followed one by one.
    std::vector<Chain> ChainsOf(const std::vector<Band>& bands) {
        std::vector<Chain> chains;
        for (const Band& band : bands) {
            const int height = band.bottom - band.top;
            const int size = HeightOf(band.members);
            if (height * 2 <= size * 3) {
                chains.emplace_back();
                chains.back().Add(band.members, Extent(band.members));
                continue;
            }
            if (height < 2 * size) {
                chains.emplace_back();
                for (const std::vector<int>& stack : Stacks(band.members)) {
                    chains.back().Add(stack, Extent(stack));
                }
                continue;
            }
            for (Chain& chain : Chains(band.members)) {
                chains.push_back(std::move(chain));
            }
        }
        std::vector<Chain> split;
        for (const Chain& chain : chains) {
            for (Chain& part : SplitAtSteps(chain)) {
                split.push_back(std::move(part));
            }
        }
        chains = std::move(split);
        // Flat marks alone (the underscores of "XZ_OPT" under a line of
        // Hangul, which has no descenders to join them to it) make no line:
        // they join the line they belong to like other small ink.
        std::vector<Chain> kept;
        for (Chain& chain : chains) {
            if (std::all_of(chain.members.begin(), chain.members.end(),
                            [&](int i) { return IsFlat(i); })) {
                for (int i : chain.members) {
                    parts_[static_cast<size_t>(i)].significant = false;
                }
            } else {
                kept.push_back(std::move(chain));
            }
        }
        chains = std::move(kept);
        const double middle = Middle(chains);
        std::stable_sort(chains.begin(), chains.end(), [&](const Chain& a, const Chain& b) {
            return a.YAt(middle) < b.YAt(middle);
        });
        return chains;
    }

    std::vector<Line> LinesOf(const std::vector<Chain>& chains) const {
        std::vector<Line> lines;
        for (const Chain& chain : chains) {
            Line line;
            line.box = Extent(chain.members);
            line.height = LineHeightOf(chain.members);
            line.slope = chain.Slope();
            for (int i : chain.members) {
                line.parts.push_back(parts_[static_cast<size_t>(i)].box);
            }
            lines.push_back(std::move(line));
        }
        return lines;
    }

    // A single column: its lines top to bottom, in regions parted by wide
    // white gaps.
    void Column(const std::vector<Band>& bands) {
        std::vector<Chain> chains = ChainsOf(bands);
        const double middle = Middle(chains);
        std::vector<Line> lines = LinesOf(chains);
        // How far each line lies below the one above, in hundredths of the
        // taller one's character height.
        std::vector<Gap> gaps;
        std::vector<int> alikePitches;
        for (size_t k = 1; k < chains.size(); ++k) {
            Gap gap;
            gap.low = std::min(lines[k - 1].height, lines[k].height);
            gap.high = std::max(lines[k - 1].height, lines[k].height);
            gap.pitch = static_cast<int>(100 * (chains[k].YAt(middle) - chains[k - 1].YAt(middle)) /
                                         gap.high);
            if (gap.Alike()) {
                alikePitches.push_back(gap.pitch);
            }
            gaps.push_back(gap);
        }
        const int alikeBreak = ParagraphBreak(alikePitches);
        Region region;
        for (size_t k = 0; k < lines.size(); ++k) {
            if (k > 0) {
                const Gap& gap = gaps[k - 1];
                if (gap.pitch > (gap.Alike() ? alikeBreak : HeadingBreak(gap))) {
                    regions_.push_back(std::move(region));
                    region = Region();
                }
            }
            region.lines.push_back(std::move(lines[k]));
        }
        if (!region.lines.empty()) {
            regions_.push_back(std::move(region));
        }
    }

    // Two lines, one above the other: the step between them in hundredths
    // of the taller one's character height, and their two heights.
    struct Gap {
        int pitch = 0;
        int low = 0, high = 0;
        // Of one type size, give or take the odd taller mark (a line of
        // a few low syllables beside one with brackets); a heading is half
        // as high again as the text under it or more.
        bool Alike() const { return high * 2 < low * 3; }
    };

    // A pitch beyond which a white gap between two lines of one size starts a
    // new region: a blank line's worth.
    static constexpr int kWideGap = 220;

    // The pitch beyond which a gap between two lines of one type size starts
    // a new region, from the pitches of all such lines in the column. Where
    // the column's lines keep a pitch more than two thirds of kWideGap (a
    // face drawn small in its line, a document set with wide line spacing),
    // a gap half as wide again as that is one. The lines' pitch is the
    // smallest of a character or more that at least two gaps keep, give or
    // take a tenth: lines closer than that are pieces of one, a pair of odd
    // pieces found apart (a bullet, a line broken in two) is no guide, and in
    // a column of short paragraphs most gaps are paragraph gaps. A column
    // whose lines all keep one pitch cannot tell paragraphs from spacing and
    // keeps kWideGap.
    static int ParagraphBreak(std::vector<int> pitches) {
        std::sort(pitches.begin(), pitches.end());
        int wider = 0;
        for (size_t k = 0; k + 1 < pitches.size(); ++k) {
            if (pitches[k] >= 100 && pitches[k + 1] * 10 <= pitches[k] * 11) {
                wider = pitches[k] * 3 / 2;
                break;
            }
        }
        if (wider <= kWideGap || pitches.back() <= wider) {
            return kWideGap;
        }
        return wider;
    }

    // The pitch beyond which a heading and the text under it (lines of two
    // sizes) are two regions: where the white between them is wider than
    // the blank line kWideGap leaves between lines of one size, 1.2 times the
    // taller one's height. The column's own pitch says nothing of this gap.
    static int HeadingBreak(const Gap& gap) {
        return kWideGap - 100 + 50 * (gap.low + gap.high) / gap.high;
    }

    // Punctuation and the small strokes of letters join the line they sit
    // on; the rest of the small ink is noise.
    void AttachSmall() {
        for (const Component& part : parts_) {
            if (part.significant) {
                continue;
            }
            const int cx = (part.box.left + part.box.right) / 2;
            const int cy = (part.box.top + part.box.bottom) / 2;
            Line* nearest = nullptr;
            int nearestDistance = 0;
            for (Region& region : regions_) {
                for (Line& line : region.lines) {
                    // A speck joins only inside the line's rows, close to it.
                    const bool speck = std::max(Width(part.box), Height(part.box)) * 8 < h_;
                    const int reach = speck ? 0 : line.height / 2;
                    const int side = speck ? line.height / 2 : line.height;
                    if (cx < line.box.left - side || cx > line.box.right + side ||
                        cy < line.box.top - reach || cy > line.box.bottom + reach) {
                        continue;
                    }
                    const int distance = std::abs(cy - (line.box.top + line.box.bottom) / 2);
                    if (nearest == nullptr || distance < nearestDistance) {
                        nearest = &line;
                        nearestDistance = distance;
                    }
                }
            }
            if (nearest != nullptr) {
                nearest->box = Union(nearest->box, part.box);
                nearest->parts.push_back(part.box);
            }
        }
    }

    // The components of other lines inside each line's box, with the margin
    // the recogniser adds around it.
    void FindForeign() {
        std::vector<Line*> lines;
        for (Region& region : regions_) {
            for (Line& line : region.lines) {
                lines.push_back(&line);
            }
        }
        auto overlaps = [](const Box& a, const Box& b) {
            return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
        };
        for (Line* line : lines) {
            const int margin = MarginOf(*line);
            const Box reach{line->box.left - margin, line->box.top - margin,
                            line->box.right + margin, line->box.bottom + margin};
            for (const Line* other : lines) {
                if (other == line || !overlaps(reach, other->box)) {
                    continue;
                }
                for (const Box& part : other->parts) {
                    if (overlaps(reach, part)) {
                        line->foreign.push_back(part);
                    }
                }
            }
        }
    }

    std::vector<Component> parts_;
    std::vector<Frame> frames_;
    std::vector<Box> rules_;  // the horizontal rules
    int h_;
    std::vector<int> marks_;  // the small ink that is no speck, by its top
    std::vector<Region> regions_;
};

}  // namespace

PageLayout FindLayout(Pix* binary, int charHeight) {
    PageLayout layout;
    const int h = std::max(charHeight, 4);
    Pixa* pixa = nullptr;
    Boxa* boxa = pixConnComp(binary, &pixa, 8);
    if (boxa == nullptr) {
        return layout;
    }
    layout.nonText.reset(pixCreateTemplate(binary));
    const int count = boxaGetCount(boxa);
    std::vector<Component> components;
    std::vector<Box> pictures;
    std::vector<Frame> frames;
    std::vector<Box> rules, uprights;
    std::vector<char> text(static_cast<size_t>(count), 0);
    for (int i = 0; i < count; ++i) {
        l_int32 x, y, w, ht;
        boxaGetBoxGeometry(boxa, i, &x, &y, &w, &ht);
        const Box box{x, y, x + w, y + ht};
        // Rules are long and thin; a vertical one must be longer than the
        // upright stroke of a title's syllable ("ㅣ" of a 40-pt "기").
        const bool rule = (w >= 4 * h && w >= 10 * ht) || (ht >= 6 * h && ht >= 12 * w);
        const bool large = (w > 5 * h && ht > 3 * h) || (ht > 5 * h && w > 3 * h);
        if (rule) {
            (w > ht ? rules : uprights).push_back(box);
        }
        if (rule || large) {
            Pix* part = pixaGetPix(pixa, i, L_CLONE);
            pixRasterop(layout.nonText.get(), x, y, w, ht, PIX_SRC | PIX_DST, part, 0, 0);
            l_int32 ink = 0;
            pixCountPixels(part, &ink, nullptr);
            // A solid picture's inner specks are part of it; a frame's or a
            // table's inner components are text.
            if (large && ink * 4 > w * ht) {
                pictures.push_back(box);
            } else if (large) {
                frames.push_back(FrameOf(part, box, h));
            }
            pixDestroy(&part);
            continue;
        }
        text[static_cast<size_t>(i)] = 1;
    }
    for (int i = 0; i < count; ++i) {
        if (!text[static_cast<size_t>(i)]) {
            continue;
        }
        l_int32 x, y, w, ht;
        boxaGetBoxGeometry(boxa, i, &x, &y, &w, &ht);
        const Box box{x, y, x + w, y + ht};
        if (std::any_of(pictures.begin(), pictures.end(),
                        [&](const Box& p) { return Inside(box, p); })) {
            Pix* part = pixaGetPix(pixa, i, L_CLONE);
            pixRasterop(layout.nonText.get(), x, y, w, ht, PIX_SRC | PIX_DST, part, 0, 0);
            pixDestroy(&part);
            continue;
        }
        // Specks and small marks start no line; those beside a line join it
        // (the full stop at its end is as small as a speck), the rest are
        // left out.
        components.push_back({box, ht * 20 >= h * 7 || w * 20 >= h * 7});
    }
    boxaDestroy(&boxa);
    pixaDestroy(&pixa);
    for (Frame& frame : FramesOfSides(rules, uprights, h)) {
        frames.push_back(std::move(frame));
    }
    layout.regions =
        Analyser(std::move(components), std::move(frames), std::move(rules), h).Regions();
    return layout;
}

}  // namespace engine
