#include "engine/Bullets.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "engine/ImageInput.h"

namespace engine {

namespace {

// A bullet's width and height lie between these shares (in percent) of a
// character's height: a disc drawn beside text is a third of it or so.
constexpr int kLeastBullet = 15;
constexpr int kMostBullet = 55;
// Its sides are within kRoundSides percent of each other and its ink fills
// at least kFilled percent of its box: a disc fills more than three
// quarters, a ring or a stroke much less.
constexpr int kRoundSides = 130;
constexpr int kFilled = 65;
// Nothing is inked within kClearLeft percent of a character before it (it
// starts its line); text starts within kTextWithin percent of a character
// after it, at least half the dot's width away, and is at least kTaller
// percent of the dot's height (a few syllables: 그 is low).
constexpr int kClearLeft = 150;
constexpr int kTextWithin = 300;
constexpr int kTaller = 160;
// The dot's centre stands between kHighest and kLowest percent of the
// text's height from its top: a disc stands at the middle of the x-height,
// below the middle of a line of Hangul; an asterisk or a colon's upper dot
// stands higher, a full stop on the foot.
constexpr int kHighest = 40;
constexpr int kLowest = 75;
// A list has two items at least: a bullet has another of its size within
// kListReach percent of a character above or below it, at its left edge
// (an item may run over a few lines). A lone asterisk or middle dot at the
// start of a line of prose stays.
constexpr int kListReach = 600;
// Nothing is inked within kClearAbove percent of a character above and
// below it: a colon's dots, an i's, an exclamation mark's stand over each
// other.
constexpr int kClearAbove = 50;

// The part of `binary` in the rectangle at (`x`, `y`), `w` x `h`, clipped
// to the page; null where none of it is on the page.
PixPtr Part(Pix* binary, int x, int y, int w, int h) {
    const int left = std::max(0, x), top = std::max(0, y);
    const int right = std::min(x + w, static_cast<int>(pixGetWidth(binary)));
    const int bottom = std::min(y + h, static_cast<int>(pixGetHeight(binary)));
    if (right <= left || bottom <= top) {
        return nullptr;
    }
    BOX* box = boxCreate(left, top, right - left, bottom - top);
    PixPtr part(box != nullptr ? pixClipRectangle(binary, box, nullptr) : nullptr);
    boxDestroy(&box);
    return part;
}

// The number of inked pixels of `binary` in the rectangle at (`x`, `y`),
// `w` x `h`.
l_int32 InkIn(Pix* binary, int x, int y, int w, int h) {
    l_int32 count = 0;
    if (PixPtr part = Part(binary, x, y, w, h)) {
        pixCountPixels(part.get(), &count, nullptr);
    }
    return count;
}

// Whether the text after the dot at (`x`, `y`), `w` x `h`, on `binary`
// begins close by and holds the dot at its middle.
bool TextBeside(Pix* binary, int x, int y, int w, int h, int height) {
    const int centre = y + h / 2;
    const int windowTop = std::max(0, centre - height * 3 / 4);
    PixPtr part = Part(binary, x + w + std::max(1, w / 2), windowTop, height * kTextWithin / 100,
                       height * 3 / 2);
    BOX* ink = nullptr;
    if (!part || pixClipToForeground(part.get(), nullptr, &ink) != 0 || ink == nullptr) {
        return false;
    }
    l_int32 top = 0, tall = 0;
    boxGetGeometry(ink, nullptr, &top, nullptr, &tall);
    boxDestroy(&ink);
    top += windowTop;
    const int middle = centre - top;
    return tall * 100 >= std::max(w, h) * kTaller && middle * 100 >= tall * kHighest &&
           middle * 100 <= tall * kLowest;
}

// Whether a piece `w` x `h` is between `least` and `most` percent of a
// character `height` both high and wide, its sides within `sides` percent of
// each other.
bool Squarish(int w, int h, int height, int least, int most, int sides) {
    const int low = height * least / 100, high = height * most / 100;
    return w >= low && h >= low && w <= high && h <= high &&
           std::max(w, h) * 100 <= std::min(w, h) * sides;
}

// A connected piece of ink's box.
struct Piece {
    int x, y, w, h;
};

// The boxes of the connected pieces of `binary`.
std::vector<Piece> PiecesOf(Pix* binary) {
    std::vector<Piece> pieces;
    BOXA* boxes = pixConnCompBB(binary, 8);
    for (int i = 0; boxes != nullptr && i < boxaGetCount(boxes); ++i) {
        l_int32 x = 0, y = 0, w = 0, h = 0;
        boxaGetBoxGeometry(boxes, i, &x, &y, &w, &h);
        pieces.push_back({x, y, w, h});
    }
    boxaDestroy(&boxes);
    return pieces;
}

// Clears the piece at (`x`, `y`), `w` x `h`, from `binary` and paints it
// paper in `gray`, with its grey rim, which the ink threshold left out.
void TakeOut(Pix* binary, Pix* gray, int x, int y, int w, int h) {
    if (BOX* piece = boxCreate(x, y, w, h); piece != nullptr) {
        pixClearInRect(binary, piece);
        boxDestroy(&piece);
    }
    if (BOX* rim = boxCreate(std::max(0, x - 2), std::max(0, y - 2), w + 4, h + 4);
        rim != nullptr) {
        pixSetInRectArbitrary(gray, rim, 255);
        boxDestroy(&rim);
    }
}

// A check box's sides lie between these shares (in percent) of a
// character's height: a form's box is drawn about as high as its text, its
// frame's width round that. The ㅁ of a syllable is lower than its text
// (three quarters of it in 미, whose ㅣ may stand a third of a character
// off in a wide face).
constexpr int kLeastBox = 80;
constexpr int kMostBox = 130;
// Its sides are within kSquareSides percent of each other. Empty, its ink
// is a frame: the band kFrameBand percent of the box in from each side is
// inked along kFramed percent of its length, and nothing inside the bands
// (a scanned frame is blurred thick); checked, it is filled, kSolid percent
// of its box (a disc fills about 78%).
constexpr int kSquareSides = 120;
constexpr int kFrameBand = 25;
constexpr int kFramed = 85;
constexpr int kSolid = 90;
// Nothing is inked within kBoxBefore percent of a character before it,
// kBoxAfter percent after it, nor kBoxClear percent above and below it: a
// form sets its boxes apart from what precedes them and close to their
// labels, where a frame among letters has a letter close before it (the O
// of NONE, the 口 of 人口, the ㅁ of 미 after the syllable before it), and
// the ㅁ of a shorter syllable (몸, 음) more of the syllable over or under it.
constexpr int kBoxBefore = 50;
constexpr int kBoxAfter = 15;
constexpr int kBoxClear = 25;
// A frame's corners are inked, within kCorner percent of its side of each
// corner; a round letter's (O, o) are not.
constexpr int kCorner = 15;

// How many of the rows of the rectangle at (`x`, `y`), `w` x `h`, of
// `binary` hold ink, or of its columns when `columns`.
int LinesInked(Pix* binary, int x, int y, int w, int h, bool columns) {
    PixPtr part = Part(binary, x, y, w, h);
    NUMA* counts = !part     ? nullptr
                   : columns ? pixCountPixelsByColumn(part.get())
                             : pixCountPixelsByRow(part.get(), nullptr);
    int inked = 0;
    for (int i = 0; counts != nullptr && i < numaGetCount(counts); ++i) {
        l_int32 count = 0;
        numaGetIValue(counts, i, &count);
        inked += count > 0 ? 1 : 0;
    }
    numaDestroy(&counts);
    return inked;
}

// Whether the piece of `binary` in the box at (`x`, `y`), `w` x `h`, which
// holds no other ink, is drawn as a check box: a square frame, or a filled
// square.
bool CheckBoxShape(Pix* binary, int x, int y, int w, int h) {
    const l_int32 ink = InkIn(binary, x, y, w, h);
    if (ink * 100 >= w * h * kSolid) {
        return true;
    }
    // Each side in its band: a photographed frame's sides slant a little.
    const int bandW = std::max(1, w * kFrameBand / 100), bandH = std::max(1, h * kFrameBand / 100);
    const bool sides = LinesInked(binary, x, y, w, bandH, true) * 100 >= w * kFramed &&
                       LinesInked(binary, x, y + h - bandH, w, bandH, true) * 100 >= w * kFramed &&
                       LinesInked(binary, x, y, bandW, h, false) * 100 >= h * kFramed &&
                       LinesInked(binary, x + w - bandW, y, bandW, h, false) * 100 >= h * kFramed;
    const int cornerW = std::max(1, w * kCorner / 100), cornerH = std::max(1, h * kCorner / 100);
    const bool corners = InkIn(binary, x, y, cornerW, cornerH) > 0 &&
                         InkIn(binary, x + w - cornerW, y, cornerW, cornerH) > 0 &&
                         InkIn(binary, x, y + h - cornerH, cornerW, cornerH) > 0 &&
                         InkIn(binary, x + w - cornerW, y + h - cornerH, cornerW, cornerH) > 0;
    return sides && corners &&
           InkIn(binary, x + bandW, y + bandH, w - 2 * bandW, h - 2 * bandH) == 0;
}

}  // namespace

void ClearCheckBoxes(Pix* binary, Pix* gray, int height) {
    if (height <= 0) {
        return;
    }
    // Found on the ink as it came, as the bullets are.
    std::vector<Piece> found;
    for (const auto& [x, y, w, h] : PiecesOf(binary)) {
        if (!Squarish(w, h, height, kLeastBox, kMostBox, kSquareSides) ||
            !CheckBoxShape(binary, x, y, w, h)) {
            continue;
        }
        const int before = height * kBoxBefore / 100, after = height * kBoxAfter / 100;
        const int clear = height * kBoxClear / 100;
        if (InkIn(binary, x - before, y, before, h) != 0 ||
            InkIn(binary, x + w, y, after, h) != 0 || InkIn(binary, x, y - clear, w, clear) != 0 ||
            InkIn(binary, x, y + h, w, clear) != 0) {
            continue;
        }
        found.push_back({x, y, w, h});
    }
    for (const auto& [x, y, w, h] : found) {
        TakeOut(binary, gray, x, y, w, h);
    }
}

void ClearBullets(Pix* binary, Pix* gray, int height) {
    if (height <= 0) {
        return;
    }
    // The bullets are all found on the ink as it came before any is
    // cleared: the second of two asterisks ("**") has the first before it.
    std::vector<Piece> bullets;
    for (const auto& [x, y, w, h] : PiecesOf(binary)) {
        if (!Squarish(w, h, height, kLeastBullet, kMostBullet, kRoundSides) ||
            InkIn(binary, x, y, w, h) * 100 < w * h * kFilled) {
            continue;
        }
        const int before = height * kClearLeft / 100, above = height * kClearAbove / 100;
        if (InkIn(binary, x - before, y + h / 2 - height / 2, before, height) == 0 &&
            InkIn(binary, x, y - above, w, above) == 0 && InkIn(binary, x, y + h, w, above) == 0 &&
            TextBeside(binary, x, y, w, h, height)) {
            bullets.push_back({x, y, w, h});
        }
    }
    auto listed = [&](const Piece& a) {
        return std::any_of(bullets.begin(), bullets.end(), [&](const Piece& b) {
            return b.y != a.y && std::abs(b.y - a.y) * 100 <= height * kListReach &&
                   std::abs(b.x - a.x) <= 2 && std::abs(b.w - a.w) <= 2 && std::abs(b.h - a.h) <= 2;
        });
    };
    std::vector<Piece> lists;
    std::copy_if(bullets.begin(), bullets.end(), std::back_inserter(lists), listed);
    for (const Piece& b : lists) {
        TakeOut(binary, gray, b.x, b.y, b.w, b.h);
    }
}

}  // namespace engine
