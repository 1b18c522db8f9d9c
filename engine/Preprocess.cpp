#include "engine/Preprocess.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/Bullets.h"
#include "engine/Grounds.h"
#include "engine/Paper.h"
#include "engine/Polarity.h"
#include "engine/Rank.h"
#include "engine/Switches.h"

namespace engine {

namespace {

// Character height, in pixels, that the layout analysis works at.
constexpr double kTargetHeight = 32;

// Pages enlarged by more than this are smoothed after the enlargement.
constexpr float kSmoothAbove = 1.3f;

// A fax whose body text is enlarged more than this to its height (a page
// of 100 dpi, its text 13 pixels high) has strokes one pixel wide.
constexpr float kMostEnlargedForMean = 2.5f;

// A dark mass that reaches the page's edge, at least this many characters
// long and on average at least this share of a character thick, is the
// ground round a sheet (a desk's wedge beside a photographed page, a
// scanner lid's shadow): letters cut by the edge are a character long, a
// rule drawn to the edge is thinner.
constexpr int kEdgeMassLength = 3;
constexpr double kEdgeMassThickness = 0.35;

// The page in 8-bit gray. A gray page is shared, not copied: a page as large
// as an image may be is not held twice.
PixPtr ToGray(PixPtr page) {
    if (pixGetDepth(page.get()) == 8 && pixGetColormap(page.get()) == nullptr) {
        return page;
    }
    if (pixGetDepth(page.get()) == 32 && pixGetSpp(page.get()) == 4) {
        return OverBackdrop(page.get());
    }
    return PixPtr(pixConvertTo8(page.get(), 0));
}

// A page is blank when no pixel of a reduced copy differs from another by
// this much: reduction averages ink away only where it is far smaller than
// any character the engine could read.
constexpr int kBlankRange = 24;
constexpr int kBlankSide = 1024;

bool IsBlank(Pix* gray) {
    PixPtr small(pixClone(gray));
    while (small && std::max(pixGetWidth(small.get()), pixGetHeight(small.get())) > kBlankSide) {
        small.reset(pixScaleAreaMap2(small.get()));
    }
    if (!small) {
        return false;
    }
    l_int32 low = 0, high = 0;
    pixGetExtremeValue(small.get(), 1, L_SELECT_MIN, nullptr, nullptr, nullptr, &low);
    pixGetExtremeValue(small.get(), 1, L_SELECT_MAX, nullptr, nullptr, nullptr, &high);
    return high - low < kBlankRange;
}

// Below this typical difference between a pixel and the median of its
// neighbourhood a page is clean enough; above it, sensor noise breaks the
// strokes apart when the page is binarised.
constexpr float kNoiseLevel = 5;

// Smooths a noisy page with a mean and then a median of each 3 x 3
// neighbourhood, which takes out grain and specks without thinning strokes.
// A clean page is returned as it is: the filters would wear away the thin
// strokes of small print.
PixPtr Denoise(PixPtr gray) {
    PixPtr median(pixRankFilterGray(gray.get(), 3, 3, 0.5f));
    PixPtr difference(median ? pixAbsDifference(gray.get(), median.get()) : nullptr);
    l_float32 noise = 0;
    if (!difference ||
        pixGetRankValueMasked(difference.get(), nullptr, 0, 0, 1, 0.5f, &noise, nullptr) != 0 ||
        noise < kNoiseLevel) {
        return gray;
    }
    PixPtr mean(pixBlockconvGray(gray.get(), nullptr, 1, 1));
    PixPtr smooth(mean ? pixRankFilterGray(mean.get(), 3, 3, 0.5f) : nullptr);
    return smooth ? std::move(smooth) : std::move(gray);
}

// How near other ink a speck may lie and still be taken for part of it, in
// pixels of the page as stored.
constexpr int kSpeckCompany = 5;

// Whether the gray page `gray` holds black and white alone (a fax, a
// binarised scan).
bool OnlyBlackAndWhite(Pix* gray) {
    NUMA* histogram = pixGetGrayHistogram(gray, 2);
    if (histogram == nullptr) {
        return false;
    }
    l_float32 between = 0;
    numaGetSumOnInterval(histogram, 1, 254, &between);
    numaDestroy(&histogram);
    return between == 0;
}

// A binarised page (a fax) has lone black pixels everywhere, which the
// enlargement turns into dots the recogniser reads as marks or joins to
// strokes. On a page of black and white alone, ink of one or two pixels is
// taken out where no other ink lies within kSpeckCompany pixels: a full stop,
// even at fax resolution, has more, and the thin strokes of a light face that
// binarisation broke into pieces leave pieces of a pixel or two beside the
// rest of their letter, which taking them out would wear away. Gray pages
// keep theirs, since the full stop of small screen print may be a pixel or
// two.
void RemoveSpecks(Pix* gray) {
    PixPtr binary(pixThresholdToBinary(gray, 128));
    PixPtr specks(binary ? pixSelectByArea(binary.get(), 2, 8, L_SELECT_IF_LTE, nullptr) : nullptr);
    PixPtr rest(specks ? pixSubtract(nullptr, binary.get(), specks.get()) : nullptr);
    constexpr int kReach = 2 * kSpeckCompany + 1;
    PixPtr near(rest ? pixDilateBrick(nullptr, rest.get(), kReach, kReach) : nullptr);
    PixPtr seeds(near ? pixAnd(nullptr, specks.get(), near.get()) : nullptr);
    PixPtr accompanied(seeds ? pixSeedfillBinary(nullptr, seeds.get(), specks.get(), 8) : nullptr);
    if (!accompanied) {
        return;
    }
    pixSubtract(specks.get(), specks.get(), accompanied.get());
    pixSetMasked(gray, specks.get(), 0xff);
}

// Resolutions that differ by less than this are taken as equal: scanners
// round them, and a tenth more or less changes no letter's shape.
constexpr double kSquareEnough = 1.1;
// A page said to be stretched more than this says something wrong of itself.
constexpr double kMostStretch = 4.0;

// `gray` with square pixels, as the resolution its file gave (`xres` by
// `yres`) says it is to be shown. A fax sent at standard resolution (204 x
// 98 dpi) keeps every other scan line, so its letters are half as high as
// they are wide, and the recogniser reads squashed letters as others. The
// axis of lower resolution is stretched to match the other, interpolating
// (a fax's specks were taken out before, while it was still two-tone); a
// page too large to be stretched has its other axis reduced instead. Pages
// without a resolution for both axes, or whose ratio is beyond reason, are
// kept as they are. `toPage` follows the stretch.
PixPtr WithSquarePixels(PixPtr gray, l_int32 xres, l_int32 yres, Projection& toPage) {
    if (xres <= 0 || yres <= 0) {
        return gray;
    }
    const double ratio = static_cast<double>(std::max(xres, yres)) / std::min(xres, yres);
    if (ratio < kSquareEnough || ratio > kMostStretch) {
        return gray;
    }
    // Stretched down (fewer rows an inch than columns) or across; when that
    // would be too large, reduced along the other axis.
    const bool down = yres < xres;
    double sx = down ? 1 : ratio, sy = down ? ratio : 1;
    if (!SizeAcceptable(std::llround(pixGetWidth(gray.get()) * sx),
                        std::llround(pixGetHeight(gray.get()) * sy))) {
        sx = down ? 1 / ratio : 1;
        sy = down ? 1 : 1 / ratio;
    }
    PixPtr square(
        pixScaleGrayLI(gray.get(), static_cast<l_float32>(sx), static_cast<l_float32>(sy)));
    if (!square) {
        return gray;
    }
    toPage = toPage * Projection::Scaling(1 / sx, 1 / sy);
    return square;
}

// Paper shaded toward a side edge of the page, as the binding shades a
// book's inner margin on the glass, by more than kShadedPaper of the page's
// paper gray; darker than kShadowFloor it is a dark border, not shade (see
// ClearEdgeMasses).
constexpr int kShadedPaper = 12;
constexpr int kShadowFloor = 100;

// How light the paper of each column of `gray` is: the gray that a tenth of
// the column is lighter than (text covers less of a column than that).
std::vector<int> ColumnPaper(Pix* gray) {
    const int width = pixGetWidth(gray), height = pixGetHeight(gray);
    const int wpl = pixGetWpl(gray);
    const l_uint32* data = pixGetData(gray);
    std::vector<std::array<int, 256>> histograms(static_cast<size_t>(width));
    for (auto& histogram : histograms) {
        histogram.fill(0);
    }
    // Every other row is plenty for a tenth of a column.
    for (int y = 0; y < height; y += 2) {
        const l_uint32* row = data + static_cast<ptrdiff_t>(y) * wpl;
        for (int x = 0; x < width; ++x) {
            ++histograms[static_cast<size_t>(x)][GET_DATA_BYTE(row, x)];
        }
    }
    std::vector<int> paper(static_cast<size_t>(width), 255);
    const int counted = (height + 1) / 2;
    for (size_t x = 0; x < paper.size(); ++x) {
        paper[x] = GrayBeyond(histograms[x], counted - counted / 10 - 1);
    }
    return paper;
}

// Lifts the paper of the columns at the page's left and right edges that is
// darker than the page's own to the page's paper gray, column by column: a
// shade that runs the height of the page, as a binding's does.
// The levelling's background is the lightest gray within a large square,
// wider than a character so that no letter counts as background; so where
// shade deepens toward the page's edge within that distance (a book's
// binding), the square reaches lighter paper further in and the shaded
// band stays gray. Grains of that gray beside the white that a turned page
// brings in at its edge stand out as light print, in pieces as tall as the
// page, which the layout joins to the lines beside them.
void LiftShadedEdges(Pix* levelled) {
    const int width = pixGetWidth(levelled), height = pixGetHeight(levelled);
    if (width < 8 || height < 8) {
        return;
    }
    std::vector<int> paper = ColumnPaper(levelled);
    // The page's paper, from its middle half, where no binding shades it.
    std::vector<int> middle(paper.begin() + width / 4, paper.begin() + 3 * width / 4);
    const int page = Rank(std::move(middle), 0.5);
    // Each column's factor, from a mean of five columns (a tenth of one
    // column is a few hundred noisy pixels).
    std::vector<float> lift(static_cast<size_t>(width), 1.0f);
    auto shade = [&](int x) {
        int sum = 0, count = 0;
        for (int k = std::max(0, x - 2); k <= std::min(width - 1, x + 2); ++k) {
            sum += paper[static_cast<size_t>(k)];
            ++count;
        }
        return sum / count;
    };
    // The shade begins at the edge, or within an eighth of the page from it
    // after white that a turned page brought in there or that the polarity
    // step made of its darkest part (as a dark ground with nothing on it).
    // That white's border is ragged, and the shade on its side of it in the
    // columns it shares with the white is lifted with the shade's first
    // column (white stays white).
    bool any = false;
    for (const int step : {1, -1}) {
        const int edge = step > 0 ? 0 : width - 1;
        int x = edge, k = 0;
        for (; k < width / 8 && shade(x) >= page - kShadedPaper; x += step, ++k) {
        }
        const int first = x;
        for (; k < width / 3; x += step, ++k) {
            const int column = shade(x);
            if (column >= page - kShadedPaper || column < kShadowFloor) {
                break;
            }
            // Lifted, the shade's grain is coarser than the page's: it is
            // lifted a little past the page's paper, to whiten as that does.
            lift[static_cast<size_t>(x)] =
                static_cast<float>(page + kShadedPaper) / static_cast<float>(column);
            any = true;
        }
        if (x != first) {
            for (int white = edge; white != first; white += step) {
                lift[static_cast<size_t>(white)] = lift[static_cast<size_t>(first)];
            }
        }
    }
    if (!any) {
        return;
    }
    const int wpl = pixGetWpl(levelled);
    l_uint32* data = pixGetData(levelled);
    for (int y = 0; y < height; ++y) {
        l_uint32* row = data + static_cast<ptrdiff_t>(y) * wpl;
        for (int x = 0; x < width; ++x) {
            if (const float factor = lift[static_cast<size_t>(x)]; factor != 1.0f) {
                const float lifted = static_cast<float>(GET_DATA_BYTE(row, x)) * factor;
                SET_DATA_BYTE(row, x, static_cast<l_uint32>(std::min(255.0f, lifted)));
            }
        }
    }
}

// Levels the background to white and stretches the ink to black. The white
// point lies below the levelled background so that its noise becomes white.
PixPtr Level(Pix* gray) {
    PixPtr background(pixBackgroundNormMorph(gray, nullptr, 4, 15, 220));
    if (!background) {
        return PixPtr(pixCopy(nullptr, gray));
    }
    if (IsOn(Rule::kShadedEdges)) {
        LiftShadedEdges(background.get());
    }
    l_uint32 dark = 0;
    pixGetRankValue(background.get(), 2, 0.01f, &dark);
    int low = std::min<int>(dark, 150);
    return PixPtr(pixGammaTRC(nullptr, background.get(), 1.0f, low, 200));
}

// Lines are found from the rows of white between them, which a skewed page
// does not have: a page turned by more than a tenth of a degree is turned
// back. Leptonica's own deskew asks for a confidence that pages of short
// paragraphs, with few long lines to measure, do not reach; half of it
// still tells a real skew from none.
constexpr float kMinSkewConfidence = 1.5f;
constexpr float kMinSkewDegrees = 0.1f;

// `toPage` follows the turn.
PixPtr Straighten(PixPtr gray, Projection& toPage) {
    PixPtr binary(pixThresholdToBinary(gray.get(), kInk));
    l_float32 angle = 0, confidence = 0;
    if (!binary || pixFindSkew(binary.get(), &angle, &confidence) != 0 ||
        confidence < kMinSkewConfidence || std::fabs(angle) < kMinSkewDegrees) {
        return gray;
    }
    constexpr float kRadiansPerDegree = 3.14159265f / 180;
    // Given the page's size, the rotation enlarges the page to keep its
    // corners.
    const int width = pixGetWidth(gray.get()), height = pixGetHeight(gray.get());
    PixPtr straight(pixRotate(gray.get(), angle * kRadiansPerDegree, L_ROTATE_AREA_MAP,
                              L_BRING_IN_WHITE, width, height));
    if (!straight) {
        return gray;
    }
    toPage = toPage * Projection::BeforeRotate(angle * kRadiansPerDegree, width, height,
                                               pixGetWidth(straight.get()),
                                               pixGetHeight(straight.get()));
    return straight;
}

// The typical height of a character, from the connected components of ink.
double CharacterHeightOfInk(Pix* binary) {
    Boxa* boxes = pixConnCompBB(binary, 8);
    if (boxes == nullptr) {
        return 0;
    }
    std::vector<int> heights;
    int count = boxaGetCount(boxes);
    for (int i = 0; i < count; ++i) {
        l_int32 x, y, w, h;
        boxaGetBoxGeometry(boxes, i, &x, &y, &w, &h);
        if (h >= 4 && h < 400 && w < 8 * h) {
            heights.push_back(h);
        }
    }
    boxaDestroy(&boxes);
    if (heights.size() < 10) {
        return 0;
    }
    size_t rank = heights.size() * 8 / 10;
    std::nth_element(heights.begin(), heights.begin() + rank, heights.end());
    return heights[rank];
}

// The same of the gray page `gray`, from what is darker than kInk.
double CharacterHeight(Pix* gray) {
    PixPtr binary(pixThresholdToBinary(gray, kInk));
    return binary ? CharacterHeightOfInk(binary.get()) : 0;
}

// Light print (a screen's grey byline and footer, #999 on white) comes out of
// the levelling lighter than kInk (but darker than kLightInk), and the layout
// would never see it. A pixel is ink too where it is darker than kLightInk
// and darker by kLightContrast than the lightest pixel within about a
// character of it, in a piece that touches no dark ink: shading, a cell's
// tint and a shadow change too slowly to differ so much from their own
// surroundings, and stay paper.
constexpr int kLightContrast = 60;
constexpr int kLightEdge = 30;
constexpr int kLightGrowth = 2;
constexpr int kDarkOfLightPrint = 25;
constexpr int kRuleInk = 240;
constexpr int kRuleLength = 8;
// A dashed rule is inked over less than this share (in percent) of its
// length, and the bands a third of a character above and below it over less
// than kDashedAround percent.
constexpr int kDashedInk = 80;
constexpr int kDashedAround = 3;

// What of `found` is a line `w` x `h` long and thinner than `thick` across
// it: wider is a shaded area or a shadow, or a line of text. The long
// opening is leptonica's composite one (a brick and a comb), a seventh of
// the time of a plain brick of a rule's length; its length is the product
// of two factors near `w` x `h`, off by three pixels at most.
PixPtr ThinLines(Pix* found, int w, int h, int thick) {
    PixPtr line(pixOpenCompBrick(nullptr, found, w, h));
    PixPtr broad(line ? pixOpenBrick(nullptr, line.get(), h == 1 ? 1 : thick, h == 1 ? thick : 1)
                      : nullptr);
    if (!broad) {
        return PixPtr();
    }
    pixSubtract(line.get(), line.get(), broad.get());
    return line;
}

// The pixels of `piece`, which lies at (`x`, `y`) of `ink`, and how many of
// them are set in `ink`.
std::pair<l_int32, l_int32> InkUnder(Pix* piece, Pix* ink, int x, int y) {
    const int w = pixGetWidth(piece), h = pixGetHeight(piece);
    l_int32 all = 0, inked = 0;
    pixCountPixels(piece, &all, nullptr);
    if (PixPtr under{pixCreate(w, h, 1)}) {
        pixRasterop(under.get(), 0, 0, w, h, PIX_SRC, ink, x, y);
        pixAnd(under.get(), under.get(), piece);
        pixCountPixels(under.get(), &inked, nullptr);
    }
    return {all, inked};
}

// A dashed rule (a receipt's lines of dashes) is a row of marks too short to
// be a rule each, which the layout would join to the text beside them: in
// the ink `dark` of a page whose typical character is `height` pixels high,
// the gaps of a thin row of marks kRuleLength characters long or more are
// filled, so that it is one rule. Only rows of marks with gaps between them
// and white above and below: the foot of a line of text, or a stroke that
// runs through its letters, closed, is thin and long too, but it was ink
// almost whole or has the letters round it.
void JoinDashedRules(Pix* dark, int height) {
    PixPtr closed(pixCloseBrick(nullptr, dark, std::max(3, height / 2), 1));
    PixPtr dashed = closed ? ThinLines(closed.get(), kRuleLength * std::max(1, height), 1,
                                       std::max(3, height / 4))
                           : PixPtr();
    if (!dashed) {
        return;
    }
    PIXA* pieces = nullptr;
    BOXA* boxes = pixConnComp(dashed.get(), &pieces, 8);
    const int reach = std::max(2, height / 3);
    for (int i = 0; pieces != nullptr && i < pixaGetCount(pieces); ++i) {
        PIX* piece = pixaGetPix(pieces, i, L_CLONE);
        l_int32 x = 0, y = 0, w = 0, h = 0;
        boxaGetBoxGeometry(boxes, i, &x, &y, &w, &h);
        const auto [all, inked] = InkUnder(piece, dark, x, y);
        // The ink within a third of a character above and below.
        l_int32 around = 0;
        for (const int top : {y - reach, y + h}) {
            BOX* band = boxCreate(x, std::max(0, top), w, reach);
            PixPtr near(band ? pixClipRectangle(dark, band, nullptr) : nullptr);
            boxDestroy(&band);
            l_int32 count = 0;
            if (near) {
                pixCountPixels(near.get(), &count, nullptr);
            }
            around += count;
        }
        if (inked * 100 < all * kDashedInk && around * 100 < w * reach * 2 * kDashedAround) {
            pixRasterop(dark, x, y, w, h, PIX_PAINT, piece, 0, 0);
        }
        pixDestroy(&piece);
    }
    pixaDestroy(&pieces);
    boxaDestroy(&boxes);
}

// Paints paper over the dark masses of `gray` that reach its edge, with
// every shade short of paper joined to them (the ground's shading towards
// the sheet, which would pass for a faint rule) and a little round them, so
// that neither they nor their rim are taken for ink. `dark` is the ink of
// `gray` (what is darker than kInk), `height` its typical character's height.
void ClearEdgeMasses(Pix* gray, Pix* dark, int height) {
    PixPtr edge(pixExtractBorderConnComps(dark, 8));
    if (!edge) {
        return;
    }
    Pixa* pieces = nullptr;
    Boxa* boxes = pixConnComp(edge.get(), &pieces, 8);
    PixPtr masses(pixCreateTemplate(edge.get()));
    bool any = false;
    for (int i = 0; masses && boxes != nullptr && i < boxaGetCount(boxes); ++i) {
        l_int32 x = 0, y = 0, w = 0, h = 0;
        boxaGetBoxGeometry(boxes, i, &x, &y, &w, &h);
        const int length = std::max(w, h);
        Pix* piece = pixaGetPix(pieces, i, L_CLONE);
        l_int32 inked = 0;
        pixCountPixels(piece, &inked, nullptr);
        if (length >= kEdgeMassLength * height && inked >= kEdgeMassThickness * height * length) {
            pixRasterop(masses.get(), x, y, w, h, PIX_PAINT, piece, 0, 0);
            any = true;
        }
        pixDestroy(&piece);
    }
    pixaDestroy(&pieces);
    boxaDestroy(&boxes);
    if (!any) {
        return;
    }
    PixPtr shaded(pixThresholdToBinary(gray, kRuleInk));
    PixPtr ground(shaded ? pixSeedfillBinary(nullptr, masses.get(), shaded.get(), 8) : nullptr);
    const int rim = std::max(3, height / 6) | 1;
    PixPtr grown(ground ? pixDilateBrick(nullptr, ground.get(), rim, rim) : nullptr);
    if (grown) {
        pixPaintThroughMask(gray, grown.get(), 0, 0, 255);
    }
}

// Small light print enlarged (a screenshot's grey time stamp, 10 pixels
// high) is blurred: only the cores of its strokes pass as light print
// (`light`), in specks, and they are darker than kInk in places. Each speck
// is grown by kLightGrowth pixels over what still stands out a little from
// the lightest pixel near it (`contrast` kLightEdge) and is not quite paper,
// so that the strokes come out whole, and each grown piece is added to the
// ink `dark` where it is darker than kInk over less than kDarkOfLightPrint
// percent of its pixels: the grey edge of dark print is the lesser part of
// its piece. `faint` is what is darker than kRuleInk, not quite paper.
void AddBlurredLightPrint(Pix* dark, Pix* light, Pix* faint, Pix* contrast) {
    PixPtr edges(pixThresholdToBinary(contrast, kLightEdge));
    if (!edges) {
        return;
    }
    pixInvert(edges.get(), edges.get());
    PixPtr standing(pixAnd(nullptr, faint, edges.get()));
    const int reach = 2 * kLightGrowth + 1;
    PixPtr grown(standing ? pixDilateBrick(nullptr, light, reach, reach) : nullptr);
    if (!grown) {
        return;
    }
    pixAnd(grown.get(), grown.get(), standing.get());
    pixOr(grown.get(), grown.get(), light);
    PIXA* pieces = nullptr;
    BOXA* boxes = pixConnComp(grown.get(), &pieces, 8);
    for (int i = 0; pieces != nullptr && i < pixaGetCount(pieces); ++i) {
        PIX* piece = pixaGetPix(pieces, i, L_CLONE);
        l_int32 x = 0, y = 0, w = 0, h = 0;
        boxaGetBoxGeometry(boxes, i, &x, &y, &w, &h);
        const auto [all, inked] = InkUnder(piece, dark, x, y);
        if (inked * 100 < all * kDarkOfLightPrint) {
            pixRasterop(dark, x, y, w, h, PIX_PAINT, piece, 0, 0);
        }
        pixDestroy(&piece);
    }
    pixaDestroy(&pieces);
    boxaDestroy(&boxes);
}

// The ink of the prepared page `gray`, whose typical character is `height`
// pixels high, a dashed rule made whole; light print and rules only where
// `evenPaper`. Light print is what touches no dark ink, or on a `blurred`
// page what AddBlurredLightPrint takes: a page drawn by a computer in more
// than black and white (a screenshot) and enlarged. A scan or a photograph is
// grainy instead, and on a fax, black and white alone, the enlargement makes
// grey only the edges of strokes and specks, and the thinnest marks.
PixPtr InkOf(Pix* gray, int height, bool evenPaper, bool blurred) {
    PixPtr dark(pixThresholdToBinary(gray, kInk));
    if (!dark) {
        return dark;
    }
    JoinDashedRules(dark.get(), height);
    if (!evenPaper) {
        return dark;
    }
    const int side = (std::max(3, height) | 1);
    PixPtr lightest(pixDilateGray(gray, side, side));
    PixPtr contrast(lightest ? pixSubtractGray(nullptr, lightest.get(), gray) : nullptr);
    PixPtr standsOut(contrast ? pixThresholdToBinary(contrast.get(), kLightContrast) : nullptr);
    PixPtr notPaper(standsOut ? pixThresholdToBinary(gray, kLightInk) : nullptr);
    if (!notPaper) {
        return dark;
    }
    // pixThresholdToBinary sets what lies below the threshold: the contrast
    // image's low values are those that do not stand out.
    pixInvert(standsOut.get(), standsOut.get());
    pixAnd(notPaper.get(), notPaper.get(), standsOut.get());
    // Light ink that touches dark ink is the grey edge of dark print (or of
    // a photographed sheet's border, of an enlarged fax's strokes), no print
    // of its own: it is left as it was, so that the components of dark print
    // stay as they were.
    PixPtr near(pixDilateBrick(nullptr, dark.get(), 3, 3));
    if (!near) {
        return dark;
    }
    // `found`'s pieces that touch no dark ink, added to the ink.
    auto addApart = [&](Pix* found) {
        PixPtr seeds(pixAnd(nullptr, found, near.get()));
        PixPtr touching(seeds ? pixSeedfillBinary(nullptr, seeds.get(), found, 8) : nullptr);
        if (touching) {
            pixSubtract(found, found, touching.get());
            pixOr(dark.get(), dark.get(), found);
        }
    };
    PixPtr faint(pixThresholdToBinary(gray, kRuleInk));
    if (!blurred) {
        addApart(notPaper.get());
    } else if (faint) {
        AddBlurredLightPrint(dark.get(), notPaper.get(), faint.get(), contrast.get());
    }
    // Light rules (a web page's #ddd borders between its menu, main text,
    // side panel and footer; a table's grey lines) are lighter still: what
    // is not quite paper and runs straight and thin for kRuleLength
    // characters is a rule, which the layout sets aside and reads the page
    // by; one along dark ink is the edge of a photographed sheet's border.
    const int length = kRuleLength * std::max(1, height);
    const int thick = std::max(3, height / 4);
    for (const auto& [w, h] : {std::pair{length, 1}, std::pair{1, length}}) {
        if (PixPtr line = faint ? ThinLines(faint.get(), w, h, thick) : PixPtr()) {
            addApart(line.get());
        }
    }
    return dark;
}

}  // namespace

PreparedPage Prepare(PixPtr page) {
    PreparedPage prepared;
    l_int32 xres = 0, yres = 0;
    if (page) {
        pixGetResolution(page.get(), &xres, &yres);
    }
    PixPtr gray = page ? ToGray(std::move(page)) : nullptr;
    if (!gray || IsBlank(gray.get())) {
        return prepared;
    }
    const bool blackAndWhite = OnlyBlackAndWhite(gray.get());
    Projection toPage;
    // A photographed sheet's paper is never even: its light shades are no
    // print (see InkOf).
    bool photographed = false;
    if (IsOn(Rule::kPaper)) {
        const Pix* taken = gray.get();
        gray = FlattenedPaper(std::move(gray), toPage);
        photographed = gray.get() != taken;
        if (!gray) {
            return prepared;
        }
    }
    // A page smooth enough to be left as it is may have been drawn by a
    // computer, with grounds of one flat gray; a grainy one was not.
    const Pix* grainy = gray.get();
    gray = Denoise(std::move(gray));
    const bool drawn = !photographed && gray.get() == grainy;
    if (pixGetRefcount(gray.get()) > 1) {
        gray.reset(pixCopy(nullptr, gray.get()));
    }
    if (!gray) {
        return prepared;
    }
    if (blackAndWhite) {
        RemoveSpecks(gray.get());
    }
    gray = WithSquarePixels(std::move(gray), xres, yres, toPage);
    if (drawn && IsOn(Rule::kGrounds)) {
        FlattenGrounds(gray.get());
    }
    MakeTextDark(gray.get());
    PixPtr work = Level(gray.get());
    gray.reset();
    if (!work) {
        return prepared;
    }
    // Before the page is turned straight: turned, the ground at its edge no
    // longer reaches it, and its slope would count in the page's.
    if (IsOn(Rule::kEdgeMasses)) {
        PixPtr dark(pixThresholdToBinary(work.get(), kInk));
        if (const double before = dark ? CharacterHeightOfInk(dark.get()) : 0; before > 0) {
            ClearEdgeMasses(work.get(), dark.get(), static_cast<int>(std::lround(before)));
        }
    }
    work = Straighten(std::move(work), toPage);
    double height = CharacterHeight(work.get());
    if (height <= 0) {
        return prepared;
    }
    bool smoothed = false;
    if (std::fabs(height - kTargetHeight) > 2) {
        const float scale = static_cast<float>(std::clamp(kTargetHeight / height, 0.2, 4.0));
        // A fax's binarisation broke thin strokes into pieces, which an
        // enlargement keeps apart; a 3 x 3 mean at the page's own resolution
        // joins them into one gray stroke first. Only where strokes are two
        // pixels wide or more: one of one pixel would fade to a third of its
        // darkness, lighter than ink.
        if (blackAndWhite && scale > 1 && scale <= kMostEnlargedForMean) {
            work.reset(pixBlockconvGray(work.get(), nullptr, 1, 1));
            if (!work) {
                return prepared;
            }
        }
        // Enlarging a low-resolution or binarised page interpolates its
        // staircase edges into strokes; reducing averages, so that thin
        // strokes fade instead of vanishing.
        work.reset(scale > 1 ? pixScaleGrayLI(work.get(), scale, scale)
                             : pixScaleAreaMap(work.get(), scale, scale));
        if (!work) {
            return prepared;
        }
        toPage = toPage * Projection::Scaling(1 / scale, 1 / scale);
        // A page enlarged this much was drawn with few pixels per stroke (a
        // fax, a screenshot): a 3 x 3 mean rounds the staircase edges the
        // enlargement keeps, which the recogniser misreads as strokes.
        if (scale > kSmoothAbove) {
            smoothed = true;
            work.reset(pixBlockconvGray(work.get(), nullptr, 1, 1));
            if (!work) {
                return prepared;
            }
        }
        height *= scale;
    }
    prepared.binary = InkOf(work.get(), static_cast<int>(std::lround(height)), !photographed,
                            drawn && smoothed && !blackAndWhite && IsOn(Rule::kBlurredPrint));
    if (!prepared.binary) {
        return prepared;
    }
    if (IsOn(Rule::kBullets)) {
        ClearBullets(prepared.binary.get(), work.get(), static_cast<int>(std::lround(height)));
    }
    if (IsOn(Rule::kCheckBoxes)) {
        ClearCheckBoxes(prepared.binary.get(), work.get(), static_cast<int>(std::lround(height)));
    }
    prepared.gray = std::move(work);
    prepared.toPage = toPage;
    prepared.charHeight = static_cast<int>(std::lround(height));
    return prepared;
}

}  // namespace engine
