// The layout of pages drawn as blocks of ink, one block per syllable: which
// blocks make a line and which lines make a paragraph; and what the page's
// preparation leaves of such a page as ink.
#include <gtest/gtest.h>
#include <leptonica/allheaders.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Grounds.h"
#include "engine/ImageInput.h"
#include "engine/Layout.h"
#include "engine/Preprocess.h"

namespace {

constexpr int kHeight = 30;  // a syllable's height, in pixels
constexpr int kWidth = 26;
constexpr int kAdvance = 32;

// A line of `count` syllables whose top stands `rise[i % size]` pixels below
// `top`; with `apart` above 0, every third syllable has its final consonant
// drawn apart, that many pixels below it.
void DrawLine(Pix* page, int left, int top, int count, const std::vector<int>& rise, int apart) {
    for (int i = 0; i < count; ++i) {
        const int x = left + i * kAdvance;
        const int y = top + rise[static_cast<size_t>(i) % rise.size()];
        if (apart > 0 && i % 3 == 0) {
            pixRasterop(page, x, y, kWidth, kHeight * 2 / 3, PIX_SET, nullptr, 0, 0);
            pixRasterop(page, x + 4, y + kHeight * 2 / 3 + apart, kWidth - 8, kHeight / 2, PIX_SET,
                        nullptr, 0, 0);
        } else {
            pixRasterop(page, x, y, kWidth, kHeight, PIX_SET, nullptr, 0, 0);
        }
    }
}

// The boxes of the lines of `layout`, region by region.
std::vector<engine::Box> LineBoxes(const engine::PageLayout& layout) {
    std::vector<engine::Box> boxes;
    for (const engine::Region& region : layout.regions) {
        for (const engine::Line& line : region.lines) {
            boxes.push_back(line.box);
        }
    }
    return boxes;
}

// A handwriting face sets its syllables up and down the line by half their
// height, and its final consonants well apart from them: each line is still
// found whole, not as fragments slanting every way.
TEST(EngineLayout, ALineWhoseSyllablesWanderIsFoundWhole) {
    engine::PixPtr page(pixCreate(1600, 500, 1));
    const std::vector<int> rise = {0, 12, -3, 9, -6, 14, 3, -5, 10};
    for (int line = 0; line < 3; ++line) {
        DrawLine(page.get(), 100, 100 + line * 110, 40, rise, 7);
    }
    const std::vector<engine::Box> found = LineBoxes(engine::FindLayout(page.get(), kHeight));
    ASSERT_EQ(3u, found.size());
    for (const engine::Box& box : found) {
        EXPECT_EQ(100, box.left);
        EXPECT_EQ(100 + 39 * kAdvance + kWidth, box.right);
    }
}

// Under a heading three times their size, with white 1.3 times its height
// between: short paragraphs, most of one line, with an empty line between
// them, at the pitch of ordinary print and at a pitch as wide as a face
// drawn small in its line keeps (more than twice the characters' height).
TEST(EngineLayout, HeadingAndParagraphsAreFoundAtAnyLineSpacing) {
    for (const int pitch : {45, 75}) {
        engine::PixPtr page(pixCreate(1600, 1800, 1));
        for (int i = 0; i < 6; ++i) {
            pixRasterop(page.get(), 100 + i * 100, 100, 80, 3 * kHeight, PIX_SET, nullptr, 0, 0);
        }
        int top = 100 + 3 * kHeight + 4 * kHeight;
        for (const int lines : {2, 1, 1, 1, 2, 1, 1}) {
            for (int i = 0; i < lines; ++i, top += pitch) {
                DrawLine(page.get(), 100, top, 40, {0}, 0);
            }
            top += pitch;
        }
        const engine::PageLayout layout = engine::FindLayout(page.get(), kHeight);
        std::vector<size_t> sizes;
        for (const engine::Region& region : layout.regions) {
            sizes.push_back(region.lines.size());
        }
        EXPECT_EQ((std::vector<size_t>{1, 2, 1, 1, 1, 2, 1, 1}), sizes) << "pitch " << pitch;
    }
}

// The last line of a paragraph is two syllables with flat vowels ("부근"),
// whose initial consonants stand over the vowels with a white row between,
// or two with finals under their initials and vertical vowels ("작업", the
// vowel beside its initial over the end of the final alone): it is one line
// of its paragraph, as high as its syllables, not two rows of jamo nor a
// paragraph of its own.
TEST(EngineLayout, ALineOfFlatVowelsIsOneLineOfItsParagraph) {
    for (const bool finals : {false, true}) {
        for (const int pitch : {45, 75}) {
            engine::PixPtr page(pixCreate(1600, 900, 1));
            for (int line = 0; line < 3; ++line) {
                DrawLine(page.get(), 100, 100 + line * pitch, 40, {0}, 0);
            }
            const int top = 100 + 3 * pitch;
            for (int i = 0; i < 2; ++i) {
                const int x = 100 + i * kAdvance;
                if (finals) {
                    pixRasterop(page.get(), x, top, 15, 13, PIX_SET, nullptr, 0, 0);
                    pixRasterop(page.get(), x + 18, top, 7, 13, PIX_SET, nullptr, 0, 0);
                    pixRasterop(page.get(), x + 2, top + 14, 19, kHeight - 14, PIX_SET, nullptr, 0,
                                0);
                } else {
                    pixRasterop(page.get(), x, top, kWidth, 13, PIX_SET, nullptr, 0, 0);
                    pixRasterop(page.get(), x + 2, top + 14, kWidth - 4, kHeight - 14, PIX_SET,
                                nullptr, 0, 0);
                }
            }
            for (int line = 5; line < 7; ++line) {
                DrawLine(page.get(), 100, 100 + line * pitch, 40, {0}, 0);
            }
            const engine::PageLayout layout = engine::FindLayout(page.get(), kHeight);
            const std::string what =
                (finals ? "finals, pitch " : "flat, pitch ") + std::to_string(pitch);
            ASSERT_EQ(2u, layout.regions.size()) << what;
            const std::vector<engine::Line>& lines = layout.regions[0].lines;
            ASSERT_EQ(4u, lines.size()) << what;
            EXPECT_EQ(top, lines[3].box.top) << what;
            EXPECT_EQ(top + kHeight, lines[3].box.bottom) << what;
            EXPECT_EQ(kHeight, lines[3].height) << what;
        }
    }
}

// A table's cell set larger than the page's print ("강경은", 1.4 times as
// high) has its finals apart under its initials and vowels, each vowel over
// the end of its final by a quarter of its width: it is one line, not a row
// of initials and vowels over a row of finals.
TEST(EngineLayout, ALineOfLargeTypeWithFinalsApartIsOneLine) {
    engine::PixPtr page(pixCreate(1600, 600, 1));
    for (int line = 0; line < 3; ++line) {
        DrawLine(page.get(), 100, 100 + line * 45, 40, {0}, 0);
    }
    constexpr int kTop = 400, kLarge = kHeight * 7 / 5;
    for (int i = 0; i < 3; ++i) {
        const int x = 100 + i * 45;
        pixRasterop(page.get(), x, kTop, 20, 16, PIX_SET, nullptr, 0, 0);
        pixRasterop(page.get(), x + 22, kTop, 8, 24, PIX_SET, nullptr, 0, 0);
        pixRasterop(page.get(), x + 2, kTop + 25, 22, kLarge - 25, PIX_SET, nullptr, 0, 0);
    }
    std::vector<engine::Box> large = LineBoxes(engine::FindLayout(page.get(), kHeight));
    large.erase(std::remove_if(large.begin(), large.end(),
                               [](const engine::Box& box) { return box.top < kTop - kHeight; }),
                large.end());
    ASSERT_EQ(1u, large.size());
    EXPECT_EQ(kTop, large[0].top);
    EXPECT_EQ(kTop + kLarge, large[0].bottom);
}

// A messenger's time stamp left of its bubble, on the bubble's foot, in a
// smaller type whose blank between the half of the day and the time is wider
// than three quarters of the message's height ("오전 1:36"): the stamp is a
// line of its own after the message, not one line with it.
TEST(EngineLayout, ATimeStampBesideAMessageIsALineOfItsOwn) {
    engine::PixPtr page(pixCreate(1000, 300, 1));
    constexpr int kTop = 100, kSmall = kHeight * 2 / 3, kStampTop = kTop + kHeight + 12 - kSmall;
    for (const int x : {100, 118, 166, 184}) {
        pixRasterop(page.get(), x, kStampTop, 14, kSmall, PIX_SET, nullptr, 0, 0);
    }
    DrawLine(page.get(), 260, kTop, 8, {0}, 0);
    const std::vector<engine::Box> lines = LineBoxes(engine::FindLayout(page.get(), kHeight));
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(260, lines[0].left);
    EXPECT_EQ(100, lines[1].left);
    EXPECT_EQ(198, lines[1].right);
}

// Draws `text` in a monospaced face from `left`: each 'x' a syllable of a
// full cell, each ' ' a blank of half a cell, each '.' half a cell with a full
// stop at its foot.
void DrawMonospaced(Pix* page, int left, int top, const std::string& text) {
    int x = left;
    for (const char c : text) {
        if (c == 'x') {
            pixRasterop(page, x + 3, top, kWidth, kHeight, PIX_SET, nullptr, 0, 0);
        } else if (c == '.') {
            pixRasterop(page, x + 1, top + kHeight - 6, 6, 6, PIX_SET, nullptr, 0, 0);
        }
        x += c == 'x' ? kAdvance : kAdvance / 2;
    }
}

// A monospaced page whose lines repeat in a cycle, as a form or a list of like
// items does: the blanks after full stops, two blanks, and the white after
// lines that end early stand at the same place in every copy, as wide as a
// narrow gutter, and must not cut the lines into columns read one after the
// other.
TEST(EngineLayout, MonospacedLinesRepeatingInACycleAreNotCutIntoColumns) {
    const std::vector<std::vector<std::string>> cycles = {
        // Two blanks at the same place in the two lines of the cycle.
        {"xxxxxxxxxxxx  xxxxxxxxxxxxxx", "xxxxxxxxxxxx  xxxxxxxxxxxxxxxxxxxx"},
        // One line reaches on past a blank where the others end.
        {"xxxxxxxxxxxxxxxx", "xxxxxxxxxxxxxxxxx  xxxxxxxxxx", "xxxxxxxxxxxxxx"},
        // Three different lines, each with a full stop and a blank there.
        {"xxxxxxxxxx. xxxxxxxxxxxxxx", "xxxxxxxxxx. xxxxxxxxxxxxxxxxxxxx", "xxxxxxxxxx. xxxxxxxx"},
    };
    for (const std::vector<std::string>& cycle : cycles) {
        engine::PixPtr page(pixCreate(1400, 1300, 1));
        constexpr int kLines = 24;
        for (int i = 0; i < kLines; ++i) {
            DrawMonospaced(page.get(), 100, 100 + i * 45, cycle[i % cycle.size()]);
        }
        const engine::PageLayout layout = engine::FindLayout(page.get(), kHeight);
        ASSERT_EQ(1u, layout.regions.size()) << cycle[0];
        const std::vector<engine::Line>& lines = layout.regions[0].lines;
        ASSERT_EQ(static_cast<size_t>(kLines), lines.size()) << cycle[0];
        for (int i = 0; i < kLines; ++i) {
            EXPECT_EQ(100 + i * 45, lines[static_cast<size_t>(i)].box.top) << cycle[0];
        }
    }
}

}  // namespace

namespace {

// The ink of the prepared page in the columns [from, to) (shares of its width).
long InkBetween(const engine::PreparedPage& prepared, double from, double to) {
    Pix* binary = prepared.binary.get();
    const int w = pixGetWidth(binary);
    const int left = static_cast<int>(from * w);
    Box* columns = boxCreate(left, 0, static_cast<int>(to * w) - left, pixGetHeight(binary));
    engine::PixPtr strip(pixClipRectangle(binary, columns, nullptr));
    boxDestroy(&columns);
    l_int32 count = 0;
    pixCountPixels(strip.get(), &count, nullptr);
    return count;
}

}  // namespace

// A sheet photographed so close that it runs off the picture leaves a wedge
// of the ground along the picture's side, shaded towards the sheet and
// widening down the page: no part of it is ink beside the lines, while the
// lines keep theirs.
TEST(EnginePreparation, DarkGroundAtThePagesEdgeIsNoInk) {
    engine::PixPtr page(pixCreate(1654, 2339, 8));
    pixSetAll(page.get());
    for (int line = 0; line < 12; ++line) {
        for (int i = 0; i < 30; ++i) {
            pixRasterop(page.get(), 200 + i * 40, 300 + line * 110, 34, 40, PIX_CLR, nullptr, 0, 0);
        }
    }
    for (int y = 500; y < 1900; ++y) {
        const int width = 16 + 20 * (y - 500) / 1400;
        for (int x = 0; x < width; ++x) {
            pixSetPixel(page.get(), x, y, static_cast<l_uint32>(115 + 2 * x));
        }
    }
    const engine::PreparedPage prepared = engine::Prepare(std::move(page));
    ASSERT_TRUE(prepared.binary);
    EXPECT_EQ(0, InkBetween(prepared, 0, 0.08));
    EXPECT_GT(InkBetween(prepared, 0.2, 0.7), 0);
}

namespace {

// A gray page of `width` x `height` filled with `ground`, with `fills` (a
// box and its gray each) drawn over it in turn.
struct GrayFill {
    int left, top, width, height, gray;
};
engine::PixPtr FilledPage(int width, int height, const std::vector<GrayFill>& fills) {
    engine::PixPtr page(pixCreate(width, height, 8));
    for (const GrayFill& fill : fills) {
        BOX* box = boxCreate(fill.left, fill.top, fill.width, fill.height);
        pixSetInRectArbitrary(page.get(), box, static_cast<l_uint32>(fill.gray));
        boxDestroy(&box);
    }
    return page;
}

l_int32 GrayAt(Pix* page, int x, int y) {
    l_uint32 value = 0;
    pixGetPixel(page, x, y, &value);
    return static_cast<l_int32>(value);
}

}  // namespace

// A screenshot's grounds: a messenger's coloured room with grey time stamps
// on it and a grey date label of white text become paper with dark text; a
// rule between two grounds, darker than both, stays, while the soft edge
// between them (grays between theirs) goes; a gradient banner, whose flat
// bits are no grounds, is left as it was.
TEST(EnginePreparation, FlatGroundsBecomePaperWithTheirTextDark) {
    const std::vector<GrayFill> chat = {
        {0, 0, 400, 300, 196},  {100, 40, 200, 40, 147}, {170, 50, 4, 20, 255},
        {190, 50, 4, 20, 255},  {40, 150, 60, 3, 102},   {40, 200, 320, 60, 255},
        {40, 199, 160, 1, 120}, {200, 199, 160, 1, 225},
    };
    engine::PixPtr page = FilledPage(400, 300, chat);
    engine::FlattenGrounds(page.get());
    struct Point {
        const char* what;
        int x, y, low, high;
    } points[] = {{"the room", 20, 20, 255, 255},          {"the label", 120, 45, 255, 255},
                  {"the label's text", 191, 60, 0, 60},    {"the time stamp", 60, 151, 0, 60},
                  {"the rule", 100, 199, 0, 130},          {"the soft edge", 300, 199, 255, 255},
                  {"the white ground", 100, 250, 255, 255}};
    for (const Point& point : points) {
        const l_int32 gray = GrayAt(page.get(), point.x, point.y);
        EXPECT_GE(gray, point.low) << point.what;
        EXPECT_LE(gray, point.high) << point.what;
    }

    engine::PixPtr banner(pixCreate(400, 300, 8));
    for (int x = 0; x < 400; ++x) {
        BOX* column = boxCreate(x, 0, 1, 300);
        pixSetInRectArbitrary(banner.get(), column, static_cast<l_uint32>(60 + x / 10));
        boxDestroy(&column);
    }
    BOX* letter = boxCreate(100, 100, 60, 60);
    pixSetInRectArbitrary(banner.get(), letter, 255);
    boxDestroy(&letter);
    engine::PixPtr drawn(pixCopy(nullptr, banner.get()));
    engine::FlattenGrounds(banner.get());
    l_int32 same = 0;
    pixEqual(banner.get(), drawn.get(), &same);
    EXPECT_EQ(1, same);
}
