#include "engine/Paper.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace engine {

namespace {

// The sheet is looked for on a copy whose longer side is this long: its
// corners need no finer measure, and the search costs little on any page.
constexpr int kSearchSide = 800;
// The sheet takes at least this share of the picture and leaves at least the
// rest to the ground round it; a scan is all sheet.
constexpr double kLeastSheet = 0.15;
constexpr double kMostSheet = 0.92;
// A second light piece this large beside the largest is another sheet.
constexpr double kSecondSheet = 0.2;
// The ground is darker than the sheet by at least this much gray.
constexpr float kDarkerGround = 40;
// A ground with more light marks of a letter's size than this holds writing
// (a slide's title round a light panel: a short one is a few syllables of a
// mark or two each), and is no desk; a desk's grain and specks are smaller
// or flatter than letters, and a coin or a cap on it is one mark.
constexpr int kMostMarksOnGround = 2;
// The four corners hold the sheet: the quadrilateral they make covers it
// within this share of its area.
constexpr double kQuadFit = 0.08;
// Drawn flat, this share of each side is left out: the sheet's edge and
// whatever of the desk the corners' measure took in.
constexpr double kEdgeInset = 0.012;

struct BoxDeleter {
    void operator()(BOX* box) const { boxDestroy(&box); }
};
struct BoxaDeleter {
    void operator()(Boxa* boxa) const { boxaDestroy(&boxa); }
};
struct PixaDeleter {
    void operator()(Pixa* pixa) const { pixaDestroy(&pixa); }
};
struct PtaDeleter {
    void operator()(Pta* pta) const { ptaDestroy(&pta); }
};

struct Point {
    double x = 0, y = 0;
};

// The pixels set in `binary`.
long Count(Pix* binary) {
    l_int32 count = 0;
    pixCountPixels(binary, &count, nullptr);
    return count;
}

// The largest 8-connected piece of `light`, its holes (the writing on it)
// filled, in an image of `light`'s size; null when another piece is nearly
// as large (two pages of an open book, two sheets side by side), since
// drawing one of them flat would leave the other out.
PixPtr LargestPiece(Pix* light) {
    Pixa* found = nullptr;
    const std::unique_ptr<Boxa, BoxaDeleter> boxes(pixConnComp(light, &found, 8));
    const std::unique_ptr<Pixa, PixaDeleter> pieces(found);
    if (!boxes || !pieces) {
        return nullptr;
    }
    int largest = -1;
    long most = 0, second = 0;
    for (int i = 0; i < pixaGetCount(pieces.get()); ++i) {
        const PixPtr piece(pixaGetPix(pieces.get(), i, L_CLONE));
        const long count = Count(piece.get());
        if (count > most) {
            second = most;
            most = count;
            largest = i;
        } else if (count > second) {
            second = count;
        }
    }
    if (largest < 0 || second > kSecondSheet * most) {
        return nullptr;
    }
    const PixPtr piece(pixaGetPix(pieces.get(), largest, L_CLONE));
    const PixPtr holes(pixHolesByFilling(piece.get(), 4));
    const PixPtr filled(holes ? pixOr(nullptr, holes.get(), piece.get()) : nullptr);
    PixPtr whole(pixCreate(pixGetWidth(light), pixGetHeight(light), 1));
    if (!filled || !whole) {
        return nullptr;
    }
    l_int32 x = 0, y = 0, w = 0, h = 0;
    boxaGetBoxGeometry(boxes.get(), largest, &x, &y, &w, &h);
    pixRasterop(whole.get(), x, y, w, h, PIX_SRC, filled.get(), 0, 0);
    return whole;
}

// The marks of a letter's size on `ground` (1 where the ground is light).
int LetterSizedMarks(Pix* ground) {
    const std::unique_ptr<Boxa, BoxaDeleter> boxes(pixConnCompBB(ground, 8));
    if (!boxes) {
        return 0;
    }
    const int side = std::max(pixGetWidth(ground), pixGetHeight(ground));
    int marks = 0;
    for (int i = 0; i < boxaGetCount(boxes.get()); ++i) {
        l_int32 x = 0, y = 0, w = 0, h = 0;
        boxaGetBoxGeometry(boxes.get(), i, &x, &y, &w, &h);
        if (h >= side / 100 && h <= side / 16 && w <= side / 8 && w >= h / 8) {
            ++marks;
        }
    }
    return marks;
}

// The corners of the sheet `sheet`: top left, top right, bottom left and
// bottom right, each the point of the sheet farthest that way. The sheet
// is turned by far less than 45 degrees in any photograph of a page to read.
std::array<Point, 4> Corners(Pix* sheet) {
    std::array<Point, 4> corners;
    std::array<double, 4> best = {1e18, -1e18, 1e18, -1e18};
    const l_int32 wpl = pixGetWpl(sheet);
    const l_uint32* data = pixGetData(sheet);
    for (int y = 0; y < pixGetHeight(sheet); ++y) {
        const l_uint32* line = data + static_cast<size_t>(y) * static_cast<size_t>(wpl);
        for (int x = 0; x < pixGetWidth(sheet); ++x) {
            if (GET_DATA_BIT(line, x) == 0) {
                continue;
            }
            const double sum = x + y;
            const double difference = x - y;
            if (sum < best[0]) {
                best[0] = sum, corners[0] = {double(x), double(y)};
            }
            if (difference > best[1]) {
                best[1] = difference, corners[1] = {double(x), double(y)};
            }
            if (difference < best[2]) {
                best[2] = difference, corners[2] = {double(x), double(y)};
            }
            if (sum > best[3]) {
                best[3] = sum, corners[3] = {double(x), double(y)};
            }
        }
    }
    return corners;
}

// The area of the quadrilateral of `corners` (in their order round it).
double QuadArea(const std::array<Point, 4>& c) {
    const Point round[4] = {c[0], c[1], c[3], c[2]};
    double twice = 0;
    for (int i = 0; i < 4; ++i) {
        const Point& a = round[i];
        const Point& b = round[(i + 1) % 4];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

double Distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The sheet of `small` (a reduced copy of the page), or null when there is
// none to flatten.
PixPtr SheetOf(Pix* small) {
    l_int32 threshold = 0, ink = 0, paper = 0;
    if (pixSplitDistributionFgBg(small, 0.1f, 1, &threshold, &ink, &paper, nullptr) != 0) {
        return nullptr;
    }
    PixPtr light(pixThresholdToBinary(small, threshold));
    if (!light) {
        return nullptr;
    }
    pixInvert(light.get(), light.get());
    PixPtr sheet = LargestPiece(light.get());
    if (!sheet) {
        return nullptr;
    }
    const double total = double(pixGetWidth(small)) * pixGetHeight(small);
    const double share = Count(sheet.get()) / total;
    if (share < kLeastSheet || share > kMostSheet) {
        return nullptr;
    }
    PixPtr ground(pixInvert(nullptr, sheet.get()));
    float sheetGray = 0, groundGray = 0;
    if (!ground ||
        pixGetAverageMasked(small, sheet.get(), 0, 0, 1, L_MEAN_ABSVAL, &sheetGray) != 0 ||
        pixGetAverageMasked(small, ground.get(), 0, 0, 1, L_MEAN_ABSVAL, &groundGray) != 0 ||
        groundGray > sheetGray - kDarkerGround) {
        return nullptr;
    }
    // Light marks on the ground are writing: a slide's text round its panel.
    pixAnd(light.get(), light.get(), ground.get());
    if (LetterSizedMarks(light.get()) > kMostMarksOnGround) {
        return nullptr;
    }
    return sheet;
}

}  // namespace

PixPtr FlattenedPaper(PixPtr gray, Projection& toPage) {
    if (!gray || pixGetDepth(gray.get()) != 8) {
        return gray;
    }
    const int width = pixGetWidth(gray.get());
    const int height = pixGetHeight(gray.get());
    const float reduce = std::min(1.0f, float(kSearchSide) / float(std::max(width, height)));
    const PixPtr small(reduce < 1 ? pixScaleAreaMap(gray.get(), reduce, reduce)
                                  : pixClone(gray.get()));
    const PixPtr sheet = small ? SheetOf(small.get()) : nullptr;
    if (!sheet) {
        return gray;
    }
    std::array<Point, 4> corners = Corners(sheet.get());
    const double area = QuadArea(corners);
    const double filled = double(Count(sheet.get()));
    if (std::fabs(area - filled) > kQuadFit * filled) {
        return gray;  // no four-cornered sheet: a torn, folded or covered one
    }
    for (Point& corner : corners) {
        corner.x /= reduce;
        corner.y /= reduce;
    }
    // The flat sheet as large as its sides were seen, within the picture.
    double flatWidth = (Distance(corners[0], corners[1]) + Distance(corners[2], corners[3])) / 2;
    double flatHeight = (Distance(corners[0], corners[2]) + Distance(corners[1], corners[3])) / 2;
    const double fit = std::min({1.0, width / flatWidth, height / flatHeight});
    flatWidth *= fit;
    flatHeight *= fit;
    const std::unique_ptr<Pta, PtaDeleter> from(ptaCreate(4));
    const std::unique_ptr<Pta, PtaDeleter> to(ptaCreate(4));
    const Point flat[4] = {{0, 0}, {flatWidth, 0}, {0, flatHeight}, {flatWidth, flatHeight}};
    for (int i = 0; i < 4; ++i) {
        ptaAddPt(from.get(), float(corners[i].x), float(corners[i].y));
        ptaAddPt(to.get(), float(flat[i].x), float(flat[i].y));
    }
    const PixPtr drawn(pixProjectivePtaGray(gray.get(), to.get(), from.get(), 255));
    if (!drawn) {
        return gray;
    }
    const int insetX = int(std::lround(flatWidth * kEdgeInset));
    const int insetY = int(std::lround(flatHeight * kEdgeInset));
    const std::unique_ptr<BOX, BoxDeleter> inner(
        boxCreate(insetX, insetY, int(flatWidth) - 2 * insetX, int(flatHeight) - 2 * insetY));
    PixPtr flattened(inner ? pixClipRectangle(drawn.get(), inner.get(), nullptr) : nullptr);
    if (!flattened) {
        return gray;
    }
    pixCopyResolution(flattened.get(), gray.get());
    // The same coefficients Leptonica drew with: from the flat sheet back to
    // the picture.
    l_float32* coefficients = nullptr;
    if (getProjectiveXformCoeffs(to.get(), from.get(), &coefficients) != 0) {
        return gray;
    }
    toPage = toPage * Projection::FromCoefficients(coefficients) *
             Projection::Translation(insetX, insetY);
    LEPT_FREE(coefficients);
    return flattened;
}

}  // namespace engine
