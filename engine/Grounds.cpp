#include "engine/Grounds.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/ImageInput.h"
#include "engine/Rank.h"

namespace engine {

namespace {

// A pixel is flat when no two pixels of the kFlatSide x kFlatSide square
// round it differ by more than kFlatRange: a computer's fill, or its JPEG
// copy. Paper under a scanner or a camera is grainier than that.
constexpr int kFlatSide = 3;
constexpr int kFlatRange = 6;

// A ground encloses what its flat stretch surrounds but for gaps narrower
// than this: where a label's text comes close to the label's rounded edge,
// no flat pixel is left between them.
constexpr int kBridge = kFlatSide + 2;

// A ground is a connected stretch of flat pixels at least this large and
// this wide and high; flat stretches inside letters (a bold stroke's core)
// are smaller.
constexpr int kMinGroundPixels = 300;
constexpr int kMinGroundSide = 10;

// A ground's rim, the soft edge between it and the ground round it (wider
// at a rounded corner), reaches this far out of it.
constexpr int kRimReach = 3;

// A ground that no other encloses is the page's own ground, at least one
// kPageShare-th of it; a smaller flat stretch on a page whose ground is not
// flat (a photograph, a gradient, the counter of a large letter on a
// gradient banner) is left as it is, as is all it holds.
constexpr long long kPageShare = 8;

// A page whose grounds short of paper cover less than one kGroundsShare-th
// of it is paper with a little shading, which the levelling deals with.
constexpr double kGroundsShare = 50;

// Pages larger than this (five thousand pixels square) are no screenshots,
// and their grounds would take more memory than a worker has; at most
// kMaxGrounds grounds, the largest, are dealt with.
constexpr long long kMaxGroundsPage = 25'000'000;
constexpr size_t kMaxGrounds = 65535;

// A flat shape with nothing on it whose sides are within this ratio of each
// other, on a ground of dark text, is a picture (an avatar, a bullet, a
// check box's fill) that no reader wants as a letter, however dark; a
// letter's stroke is long and thin.
constexpr double kCompact = 1.5;

// A ground holds text when what it encloses is in at least this many
// pieces (a word of one syllable, "네", is two), each a small part of it.
constexpr int kMinTextPieces = 2;
constexpr long long kMaxPieceShare = 4;

// A stretch whose gray spreads over more than this between its lightest and
// darkest tenth is a gradient, not one ground.
constexpr int kGroundSpread = 2 * kFlatRange;

// Grounds this light are paper already; darker than kDarkestGround a flat
// stretch is the body of a very large letter or a black bar, which the
// polarity step deals with.
constexpr int kPaperGround = 250;
constexpr int kDarkestGround = 40;

// A pixel a ground encloses is a stroke when it differs from the ground by
// more than this; a ground's strokes cover less of it than kMaxStrokeShare
// (the ring of a large letter "ㅇ" encloses a counter as large as itself).
constexpr int kStroke = 40;
constexpr double kMaxStrokeShare = 0.5;

// A ground with fewer strokes than one pixel in this many holds no text.
constexpr long long kFewStrokes = 100;

// A ground's text is rescaled so that its ground is white and its strokes
// but the faintest 1 in kInkRank of them are black: grey print (a time
// stamp, a byline) comes out as dark as black print does.
constexpr long long kInkRank = 10;

// The pixels of a 1-bit image, read without a call per pixel.
class Bits {
  public:
    Bits() = default;
    explicit Bits(Pix* pix)
        : data_(pixGetData(pix)),
          wpl_(pixGetWpl(pix)),
          width_(pixGetWidth(pix)),
          height_(pixGetHeight(pix)) {}
    bool operator()(int x, int y) const { return GET_DATA_BIT(data_ + y * wpl_, x) != 0; }
    // False outside the image.
    bool At(int x, int y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_ && (*this)(x, y);
    }

  private:
    const l_uint32* data_ = nullptr;
    int wpl_ = 0, width_ = 0, height_ = 0;
};

struct Ground {
    int x = 0, y = 0;  // its box's corner on the page
    PixPtr stretch;    // its flat pixels, in its box
    Bits flat;         // the same, to read
    PixPtr region;     // those and all they enclose
    int gray = 0;      // the gray of most of its pixels
    long long pixels = 0;
    int parent = -1;  // the ground that encloses it, -1 for none
    bool kept = false;
    bool lightText = false;
    int ink = 0;  // the gray of its text's strokes
};

// The flat pixels of `gray`.
PixPtr FlatPixels(Pix* gray) {
    PixPtr high(pixDilateGray(gray, kFlatSide, kFlatSide));
    PixPtr low(pixErodeGray(gray, kFlatSide, kFlatSide));
    PixPtr range(high && low ? pixSubtractGray(nullptr, high.get(), low.get()) : nullptr);
    return PixPtr(range ? pixThresholdToBinary(range.get(), kFlatRange + 1) : nullptr);
}

// The gray most pixels of the stretch `ground` have in `gray`, or -1 when
// they spread over more than kGroundSpread.
int GrayOf(Pix* gray, const Ground& ground) {
    std::vector<long long> counts(256, 0);
    const int w = pixGetWidth(ground.stretch.get()), h = pixGetHeight(ground.stretch.get());
    for (int y = 0; y < h; ++y) {
        const l_uint32* row = pixGetData(gray) + (ground.y + y) * pixGetWpl(gray);
        for (int x = 0; x < w; ++x) {
            if (ground.flat(x, y)) {
                ++counts[GET_DATA_BYTE(row, ground.x + x)];
            }
        }
    }
    // The gray `share` tenths of the pixels are no lighter than.
    auto rank = [&](long long share) { return GrayBeyond(counts, share * ground.pixels / 10); };
    const int median = rank(5);
    return rank(9) - rank(1) > kGroundSpread ? -1 : median;
}

// Whether the strokes `ground` encloses in `gray` (its pixels that stand out
// from it) are in pieces as text is: at least kMinTextPieces of them, none
// larger than one kMaxPieceShare-th of the ground. The body of a bold
// letter encloses one or two counters as large as a third of it.
bool HoldsText(Pix* gray, const Ground& ground) {
    const int w = pixGetWidth(ground.region.get()), h = pixGetHeight(ground.region.get());
    PixPtr strokes(pixCreate(w, h, 1));
    if (!strokes) {
        return false;
    }
    const Bits region(ground.region.get());
    for (int y = 0; y < h; ++y) {
        const l_uint32* row = pixGetData(gray) + (ground.y + y) * pixGetWpl(gray);
        for (int x = 0; x < w; ++x) {
            const int value = GET_DATA_BYTE(row, ground.x + x);
            if (region(x, y) && std::abs(value - ground.gray) > kStroke) {
                pixSetPixel(strokes.get(), x, y, 1);
            }
        }
    }
    Pixa* pieces = nullptr;
    Boxa* boxes = pixConnComp(strokes.get(), &pieces, 8);
    const int count = pieces != nullptr ? pixaGetCount(pieces) : 0;
    bool small = true;
    for (int i = 0; i < count && small; ++i) {
        Pix* piece = pixaGetPix(pieces, i, L_CLONE);
        l_int32 pixels = 0;
        pixCountPixels(piece, &pixels, nullptr);
        small = pixels * kMaxPieceShare <= ground.pixels;
        pixDestroy(&piece);
    }
    pixaDestroy(&pieces);
    boxaDestroy(&boxes);
    return count >= kMinTextPieces && small;
}

// Whether the sides of `ground` are within kCompact of each other.
bool Compact(const Ground& ground) {
    const double w = pixGetWidth(ground.stretch.get()), h = pixGetHeight(ground.stretch.get());
    return w < kCompact * h && h < kCompact * w;
}

// `g` if that ground is kept, else the nearest kept ground round it; -1 for
// none.
int Kept(const std::vector<Ground>& grounds, int g) {
    while (g >= 0 && !grounds[static_cast<size_t>(g)].kept) {
        g = grounds[static_cast<size_t>(g)].parent;
    }
    return g;
}

// `stretch` and what it encloses, gaps narrower than kBridge closed.
PixPtr Filled(Pix* stretch) {
    PixPtr closed(pixCloseSafeBrick(nullptr, stretch, kBridge, kBridge));
    PixPtr outside(closed ? pixInvert(nullptr, closed.get()) : nullptr);
    PixPtr open(outside ? pixExtractBorderConnComps(outside.get(), 4) : nullptr);
    if (!open) {
        return nullptr;
    }
    pixInvert(open.get(), open.get());
    return open;
}

// The grounds of `gray`, whose flat pixels are `flat`, largest first, at
// most kMaxGrounds; none when nothing but paper is flat.
std::vector<Ground> FindGrounds(Pix* gray, Pix* flat) {
    Pixa* pieces = nullptr;
    Boxa* boxes = pixConnComp(flat, &pieces, 8);
    std::vector<Ground> grounds;
    for (int i = 0; boxes != nullptr && i < boxaGetCount(boxes); ++i) {
        Ground ground;
        l_int32 w = 0, h = 0;
        boxaGetBoxGeometry(boxes, i, &ground.x, &ground.y, &w, &h);
        if (w < kMinGroundSide || h < kMinGroundSide ||
            static_cast<long long>(w) * h < kMinGroundPixels) {
            continue;
        }
        ground.stretch.reset(pixaGetPix(pieces, i, L_COPY));
        if (!ground.stretch) {
            continue;
        }
        ground.flat = Bits(ground.stretch.get());
        l_int32 count = 0;
        pixCountPixels(ground.stretch.get(), &count, nullptr);
        ground.pixels = count;
        if (ground.pixels < kMinGroundPixels) {
            continue;
        }
        ground.gray = GrayOf(gray, ground);
        if (ground.gray < kDarkestGround) {
            continue;
        }
        ground.region = Filled(ground.stretch.get());
        if (ground.region) {
            grounds.push_back(std::move(ground));
        }
    }
    pixaDestroy(&pieces);
    boxaDestroy(&boxes);
    if (std::none_of(grounds.begin(), grounds.end(),
                     [](const Ground& ground) { return ground.gray < kPaperGround; })) {
        return {};
    }
    std::sort(grounds.begin(), grounds.end(),
              [](const Ground& a, const Ground& b) { return a.pixels > b.pixels; });
    grounds.resize(std::min(grounds.size(), kMaxGrounds));
    return grounds;
}

// Per pixel of a page `width` across, 1 + the index of the ground that holds
// it and of the ground whose rim it is on; 0 for none.
struct Owners {
    int width = 0;
    std::vector<uint16_t> owner, rimOf;
};

// Each pixel belongs to the innermost ground whose region holds it: the
// regions are painted largest first, an enclosed ground being smaller than
// the one round it, whose index becomes its parent. A ground's rim, the
// pixels just outside its region, is the soft edge between it and the
// ground round it.
Owners AssignPixels(std::vector<Ground>& grounds, int width, int height) {
    Owners owners;
    owners.width = width;
    owners.owner.assign(static_cast<size_t>(width) * height, 0);
    owners.rimOf.assign(owners.owner.size(), 0);
    for (size_t g = 0; g < grounds.size(); ++g) {
        Ground& ground = grounds[g];
        const int w = pixGetWidth(ground.region.get()), h = pixGetHeight(ground.region.get());
        PixPtr around(pixAddBorder(ground.region.get(), kRimReach, 0));
        PixPtr grown(
            around ? pixDilateBrick(nullptr, around.get(), 2 * kRimReach + 1, 2 * kRimReach + 1)
                   : nullptr);
        if (!grown) {
            continue;
        }
        pixSubtract(grown.get(), grown.get(), around.get());
        const Bits rim(grown.get()), region(ground.region.get());
        bool first = true;
        for (int y = -kRimReach; y < h + kRimReach; ++y) {
            for (int x = -kRimReach; x < w + kRimReach; ++x) {
                const int px = ground.x + x, py = ground.y + y;
                if (px < 0 || py < 0 || px >= width || py >= height) {
                    continue;
                }
                const size_t at = static_cast<size_t>(py) * width + px;
                if (rim(x + kRimReach, y + kRimReach)) {
                    owners.rimOf[at] = static_cast<uint16_t>(g + 1);
                    continue;
                }
                if (!region.At(x, y)) {
                    continue;
                }
                if (first) {
                    ground.parent = owners.owner[at] - 1;
                    first = false;
                }
                owners.owner[at] = static_cast<uint16_t>(g + 1);
            }
        }
    }
    return owners;
}

// Whether the pixel at (`x`, `y`) is one of the flat pixels of `ground`.
bool IsFlatOf(const Ground& ground, int x, int y) {
    return ground.flat.At(x - ground.x, y - ground.y);
}

// Decides which grounds of `gray` are kept, the polarity of each one's text
// and its text's gray, from the strokes each holds (what it holds and no
// smaller ground does, but for the rims). A ground with strokes over much of
// it is a shape of strokes itself (a large letter round its counter). One
// that stands out from the ground round it on the side of that ground's
// text is a stroke of that text: on a ground of light text, unless it is
// larger than all that text (the body of a bold letter on a banner is a
// part of it, a white panel on the banner is not); on a ground of dark
// text, unless it holds text of its own (a coloured bubble, a grey label
// does; a dark bar does not) or is a compact picture (an avatar, a bullet),
// which goes with the ground. A flat shape hardly different from the ground
// round it (an avatar on a messenger's coloured room) is a ground too. The
// page's own ground has none round it, and must be large.
void JudgeGrounds(Pix* gray, std::vector<Ground>& grounds, const Owners& owners) {
    const int width = pixGetWidth(gray), height = pixGetHeight(gray);
    std::vector<long long> lighter(grounds.size(), 0), darker(grounds.size(), 0);
    std::vector<std::array<long long, 256>> strokeGrays(grounds.size());
    const l_uint32* data = pixGetData(gray);
    const int wpl = pixGetWpl(gray);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t at = static_cast<size_t>(y) * width + x;
            const int owner = owners.owner[at] - 1;
            // Paper holds dark text only, which is left as it is.
            if (owner < 0 || owners.rimOf[at] != 0 ||
                grounds[static_cast<size_t>(owner)].gray >= kPaperGround ||
                IsFlatOf(grounds[static_cast<size_t>(owner)], x, y)) {
                continue;
            }
            const auto g = static_cast<size_t>(owner);
            const int ground = grounds[g].gray;
            const int value = GET_DATA_BYTE(data + y * wpl, x);
            if (value > ground + kStroke || value < ground - kStroke) {
                ++(value > ground ? lighter : darker)[g];
                ++strokeGrays[g][static_cast<size_t>(value)];
            }
        }
    }
    for (size_t g = 0; g < grounds.size(); ++g) {
        Ground& ground = grounds[g];
        const long long strokes = lighter[g] + darker[g];
        const bool bare = strokes * kFewStrokes < ground.pixels;
        bool inFlatWorld = ground.pixels * kPageShare >= static_cast<long long>(width) * height;
        bool textOfRound = false;
        if (ground.parent >= 0) {
            const int round = Kept(grounds, ground.parent);
            inFlatWorld = round >= 0;
            if (inFlatWorld) {
                const Ground& around = grounds[static_cast<size_t>(round)];
                textOfRound = around.lightText
                                  ? ground.gray > around.gray + kStroke &&
                                        ground.pixels < lighter[static_cast<size_t>(round)]
                                  : ground.gray < around.gray - kStroke &&
                                        (bare ? !Compact(ground) : !HoldsText(gray, ground));
            }
        }
        ground.kept =
            inFlatWorld && !textOfRound &&
            static_cast<double>(strokes) < kMaxStrokeShare * static_cast<double>(ground.pixels);
        ground.lightText = lighter[g] > darker[g];
        // The text's own gray: all but its faintest tenth of strokes on the
        // text's side of the ground is at least this far from it.
        const long long wanted = (ground.lightText ? lighter[g] : darker[g]) / kInkRank;
        long long seen = 0;
        ground.ink = ground.lightText ? 255 : 0;
        for (int v = 0; v < 256; ++v) {
            const int at = ground.lightText ? 255 - v : v;
            seen += strokeGrays[g][static_cast<size_t>(at)];
            if (seen > wanted) {
                ground.ink = at;
                break;
            }
        }
    }
}

// Paints each kept ground of `gray` white and rescales what it holds; what
// a ground that is not kept holds belongs to the nearest kept one round it,
// its own flat pixels included.
void Paint(Pix* gray, const std::vector<Ground>& grounds, const Owners& owners) {
    const int width = pixGetWidth(gray), height = pixGetHeight(gray);
    const int wpl = pixGetWpl(gray);
    l_uint32* out = pixGetData(gray);
    for (int y = 0; y < height; ++y) {
        l_uint32* row = out + y * wpl;
        for (int x = 0; x < width; ++x) {
            const size_t at = static_cast<size_t>(y) * width + x;
            const int owner = owners.owner[at] - 1;
            const int rimOf = owners.rimOf[at] - 1;
            if (owner < 0 || (rimOf < 0 && grounds[static_cast<size_t>(owner)].kept &&
                              grounds[static_cast<size_t>(owner)].gray >= kPaperGround)) {
                continue;
            }
            const int g = Kept(grounds, owner);
            if (g < 0) {
                continue;
            }
            const Ground& ground = grounds[static_cast<size_t>(g)];
            const int value = GET_DATA_BYTE(row, x);
            // The soft edge between two grounds has grays between theirs; a
            // rule between them (a table's, a web page's) is darker or
            // lighter than both and stays.
            if (rimOf >= 0 && grounds[static_cast<size_t>(rimOf)].kept) {
                const int other = grounds[static_cast<size_t>(rimOf)].gray;
                if (value >= std::min(other, ground.gray) - kFlatRange &&
                    value <= std::max(other, ground.gray) + kFlatRange) {
                    SET_DATA_BYTE(row, x, 255);
                    continue;
                }
            }
            if (ground.gray >= kPaperGround) {
                continue;
            }
            int level = 255;
            if (owner != g || !IsFlatOf(ground, x, y)) {
                const int away = ground.lightText ? value - ground.gray : ground.gray - value;
                const int span = std::max(1, std::abs(ground.ink - ground.gray));
                level = 255 - std::clamp(away * 255 / span, 0, 255);
            }
            SET_DATA_BYTE(row, x, level);
        }
    }
}

}  // namespace

void FlattenGrounds(Pix* gray) {
    if (gray == nullptr || pixGetDepth(gray) != 8) {
        return;
    }
    const int width = pixGetWidth(gray), height = pixGetHeight(gray);
    if (static_cast<long long>(width) * height > kMaxGroundsPage) {
        return;
    }
    PixPtr flat = FlatPixels(gray);
    if (!flat) {
        return;
    }
    // Nothing to do where little but paper is flat (a page of print, a
    // scan, a table's shaded header row): the stretches are not looked for.
    if (NUMA* histogram = pixGetGrayHistogramMasked(gray, flat.get(), 0, 0, 1)) {
        l_float32 grounds = 0;
        numaGetSumOnInterval(histogram, kDarkestGround, kPaperGround - 1, &grounds);
        numaDestroy(&histogram);
        if (grounds < kMinGroundPixels ||
            grounds * kGroundsShare < static_cast<double>(width) * height) {
            return;
        }
    }
    std::vector<Ground> grounds = FindGrounds(gray, flat.get());
    if (grounds.empty()) {
        return;
    }
    const Owners owners = AssignPixels(grounds, width, height);
    JudgeGrounds(gray, grounds, owners);
    Paint(gray, grounds, owners);
}

}  // namespace engine
