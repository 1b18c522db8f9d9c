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

}  // namespace

void ClearBullets(Pix* binary, Pix* gray, int height) {
    if (height <= 0) {
        return;
    }
    // The bullets are all found on the ink as it came before any is
    // cleared: the second of two asterisks ("**") has the first before it.
    BOXA* boxes = pixConnCompBB(binary, 8);
    struct Dot {
        int x, y, w, h;
    };
    std::vector<Dot> bullets;
    for (int i = 0; boxes != nullptr && i < boxaGetCount(boxes); ++i) {
        l_int32 x = 0, y = 0, w = 0, h = 0;
        boxaGetBoxGeometry(boxes, i, &x, &y, &w, &h);
        const int least = height * kLeastBullet / 100, most = height * kMostBullet / 100;
        if (w < least || h < least || w > most || h > most ||
            std::max(w, h) * 100 > std::min(w, h) * kRoundSides ||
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
    boxaDestroy(&boxes);
    auto listed = [&](const Dot& a) {
        return std::any_of(bullets.begin(), bullets.end(), [&](const Dot& b) {
            return b.y != a.y && std::abs(b.y - a.y) * 100 <= height * kListReach &&
                   std::abs(b.x - a.x) <= 2 && std::abs(b.w - a.w) <= 2 && std::abs(b.h - a.h) <= 2;
        });
    };
    std::vector<Dot> lists;
    std::copy_if(bullets.begin(), bullets.end(), std::back_inserter(lists), listed);
    for (const Dot& b : lists) {
        BOX* dot = boxCreate(b.x, b.y, b.w, b.h);
        if (dot != nullptr) {
            pixClearInRect(binary, dot);
            boxDestroy(&dot);
        }
        // The dot's grey rim too, which the ink threshold left out.
        BOX* rim = boxCreate(std::max(0, b.x - 2), std::max(0, b.y - 2), b.w + 4, b.h + 4);
        if (rim != nullptr) {
            pixSetInRectArbitrary(gray, rim, 255);
            boxDestroy(&rim);
        }
    }
}

}  // namespace engine
