/*
 * Builds the image and PDF files the engine tests read. These include rendered text pages, and
 * pages drawn with fills, turns and fax-like noise. Others are converted through Leptonica,
 * libjpeg and Qt into CMYK JPEG, transparent PNG, Exif-turned JPEG, G4 fax TIFF, photographed and
 * bound pages, multipage TIFF and text PDFs. A separate group builds tiny files by hand whose
 * headers claim enormous sizes, one per format. Noise comes from fixed-seed sequences, and
 * recognition output is scored by a character error rate or split into words.
 */
#include "TestImages.h"

#include <gtest/gtest.h>
#include <leptonica/allheaders.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

// libjpeg's header needs FILE and size_t declared before it.
#include <jpeglib.h>

#include "platform/text.h"
#include "support/TempDir.h"
#include "support/TextPage.h"

namespace testimages {

namespace {

// Computes the reflected CRC-32 that PNG chunks carry. 0u - (crc & 1) is all ones when the low bit
// is set, so the polynomial is XORed in without a branch; the start value and the final inversion
// are part of the algorithm.
uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

std::string BigEndian32(uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

std::string LittleEndian16(uint32_t value) {
    return {static_cast<char>(value), static_cast<char>(value >> 8)};
}

// Writes the low 16 bits and then the high 16 bits, each with its low byte first.
std::string LittleEndian32(uint32_t value) {
    return LittleEndian16(value & 0xFFFF) + LittleEndian16(value >> 16);
}

// A PNG chunk: the big-endian data length, the type, the data, then a CRC over type and data only,
// not the length.
std::string PngChunk(const std::string& type, const std::string& data) {
    return BigEndian32(data.size()) + type + data + BigEndian32(Crc32(type + data));
}

// Builds an IHDR of 13 bytes whose first eight give width and height, both 100000, then an IEND
// chunk; no image data follows.
std::string HugePng() {
    std::string header = BigEndian32(100000) + BigEndian32(100000) + std::string("\x08\0\0\0\0", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + PngChunk("IEND", "");
}

// A GIF with a small logical screen whose one frame is enormous.
std::string HugeGifFrame() {
    std::string gif = "GIF89a" + LittleEndian16(100) + LittleEndian16(100) + std::string(3, '\0');
    // An image descriptor at position 0,0 sized 20000 x 20000, far outside the 100 x 100 screen
    // given before it.
    gif += "\x2c" + LittleEndian16(0) + LittleEndian16(0) + LittleEndian16(20000) +
           LittleEndian16(20000) + std::string(1, '\0');
    gif += std::string("\x02\x02\x4c\x01\x00\x3b", 6);
    return gif;
}

// A little-endian TIFF whose one page is 100000 x 100000 bilevel pixels.
std::string HugeTiff() {
    struct Entry {
        uint16_t tag, type;
        uint32_t value;
    };
    const Entry entries[] = {{256, 4, 100000}, {257, 4, 100000}, {258, 3, 1},
                             {259, 3, 1},      {262, 3, 0},      {273, 4, 8},
                             {277, 3, 1},      {278, 4, 100000}, {279, 4, 1250000000}};
    // A little-endian TIFF header with the first IFD at offset 8, right after the header.
    std::string tiff = "II*" + std::string(1, '\0') + LittleEndian32(8);
    tiff += LittleEndian16(std::size(entries));
    for (const Entry& entry : entries) {
        // Each 12-byte entry holds the tag, the type, a count of 1, then the value. Type 3 values
        // take two bytes, padded with two zero bytes to fill the four-byte field.
        tiff += LittleEndian16(entry.tag) + LittleEndian16(entry.type) + LittleEndian32(1);
        tiff += entry.type == 3 ? LittleEndian16(entry.value) + LittleEndian16(0)
                                : LittleEndian32(entry.value);
    }
    // A next-IFD offset of 0 ends the list after this one page.
    return tiff + LittleEndian32(0);
}

std::string HugeBmp() {
    std::string info = LittleEndian32(40) + LittleEndian32(50000) + LittleEndian32(50000) +
                       LittleEndian16(1) + LittleEndian16(24) + std::string(24, '\0');
    // File header with a pixel data offset of 54, right after the 14 + 40 header bytes; no pixel
    // bytes are written.
    return "BM" + LittleEndian32(54) + LittleEndian32(0) + LittleEndian32(54) + info;
}

// A lossless WebP whose header claims the format's largest size, 16384 x 16384.
std::string HugeWebp() {
    // Width and height minus one go into two 14-bit fields: 16383 | 16383 << 14 reads back as
    // 16384 x 16384.
    std::string bits = "\x2f" + LittleEndian32(16383u | (16383u << 14)) + std::string(3, '\0');
    std::string chunk = "VP8L" + LittleEndian32(bits.size()) + bits;
    // The RIFF size counts the WEBP tag and the chunk: 4 + 16 = 20 here.
    return "RIFF" + LittleEndian32(4 + chunk.size()) + "WEBP" + chunk;
}

// The JPEG `sample` with its frame header changed to claim 65000 x 65000 pixels.
std::string HugeJpeg(std::string sample) {
    // Finds the first baseline or progressive frame marker; i + 9 < size keeps the bytes at i + 5
    // to i + 8 inside the sample. Those bytes follow the marker, the segment length and the
    // precision byte, and hold the height and width, both of which are replaced.
    for (size_t i = 2; i + 9 < sample.size(); ++i) {
        unsigned char marker = sample[i + 1];
        if (static_cast<unsigned char>(sample[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            std::string size = {'\xfd', '\xe8', '\xfd', '\xe8'};
            sample.replace(i + 5, 4, size);
            return sample;
        }
    }
    // A sample without a frame marker fails the calling test and is returned unchanged.
    ADD_FAILURE() << "the JPEG sample has no frame header";
    return sample;
}

}  // namespace

// Each line is drawn by DrawTextPage at the given pixel height and saved as PNG; a failed save
// fails the test and names the path.
void WriteTextPage(const std::string& path, const std::vector<std::string>& lines,
                   int pixelHeight) {
    QStringList texts;
    for (const std::string& line : lines) {
        texts << QString::fromStdString(line);
    }
    QImage image = testsupport::DrawTextPage(texts, pixelHeight);
    ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
}

void WriteDrawnPage(const std::string& path, const DrawnPage& page) {
    QImage image(page.width, page.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Rotates about the page centre, so a turned page stays centred and its corners fall outside
    // the image.
    painter.translate(page.width / 2.0, page.height / 2.0);
    painter.rotate(page.degrees);
    painter.translate(-page.width / 2.0, -page.height / 2.0);
    for (const Fill& fill : page.fills) {
        painter.fillRect(fill.left, fill.top, fill.width, fill.height, QColor(QRgb(fill.rgb)));
    }
    for (const TextBlock& block : page.blocks) {
        QFont font(QString::fromStdString(block.family));
        font.setPixelSize(block.pixelHeight);
        font.setBold(block.bold);
        painter.setFont(font);
        painter.setPen(QColor(QRgb(block.rgb)));
        const QFontMetrics metrics(font);
        for (size_t i = 0; i < block.lines.size(); ++i) {
            // Lines are pitch times the pixel height apart, measured from the first baseline: with
            // pitch 1.5 and 40 px letters, the third line sits 120 px below the first.
            const int baseline = block.top + metrics.ascent() +
                                 static_cast<int>(i * block.pitch * block.pixelHeight);
            painter.drawText(block.left, baseline, QString::fromStdString(block.lines[i]));
        }
    }
    painter.end();
    QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    if (page.binarise) {
        // Threshold, after the sensor's grain if any (it breaks thin
        // strokes), then specks of one or two pixels where a fax line's
        // noise would put them, as often as a noisy fax has them, from a
        // fixed sequence.
        uint32_t state = 12345;
        // A fixed-seed linear congruential sequence; grain and specks draw from the same one, so
        // the page is identical every run.
        auto next = [&state] { return state = state * 1103515245u + 12345u; };
        for (int y = 0; y < gray.height(); ++y) {
            uchar* row = gray.scanLine(y);
            for (int x = 0; x < gray.width(); ++x) {
                // Grain is uniform in -grain..grain, taken from the bits above the lowest eight,
                // and is added before the threshold at 150. For example, a pixel of 160 with grain
                // 15 may fall to 145 and turn black.
                const int grain =
                    page.grain > 0
                        ? static_cast<int>((next() >> 8) % (2 * page.grain + 1)) - page.grain
                        : 0;
                row[x] = row[x] + grain < 150 ? 0 : 255;
                // About one pixel in 300 becomes a two-pixel black speck; the second pixel is
                // clamped to the last column at the right edge.
                if ((next() >> 8) % 300 == 0) {
                    row[x] = 0;
                    row[std::min(x + 1, gray.width() - 1)] = 0;
                }
            }
        }
        // Converts to one bit per pixel, now that every value is 0 or 255.
        gray = gray.convertToFormat(QImage::Format_Mono);
    }
    ASSERT_TRUE(gray.save(QString::fromStdString(path), "PNG")) << path;
}

// Edit distance over code points, with blanks, tabs and line breaks left out, divided by the
// expected count (at least 1). For expected "가나" and actual "가다", one substitution gives 0.5; an
// empty expected text gives the count of the actual one.
double CharacterErrorRate(const std::string& expected, const std::string& actual) {
    auto characters = [](const std::string& text) {
        std::vector<char32_t> found;
        for (size_t at = 0; at < text.size();) {
            // The max with 1 steps over a byte even when no sequence length comes back, so the
            // loop always moves on.
            const size_t length = std::max<size_t>(1, platform::Utf8SequenceLength(text, at));
            const char32_t c = platform::Utf8CodePoint(text, at, length);
            if (c != U' ' && c != U'\n' && c != U'\r' && c != U'\t') {
                found.push_back(c);
            }
            at += length;
        }
        return found;
    };
    const std::vector<char32_t> a = characters(expected);
    const std::vector<char32_t> b = characters(actual);
    // One row of the Levenshtein table: row[j] is the distance from the first i expected
    // characters to the first j actual ones. diagonal keeps the previous row's value at j - 1.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return static_cast<double>(row[b.size()]) / static_cast<double>(std::max<size_t>(a.size(), 1));
}

// Reads any format Leptonica knows and writes it in the given IFF format; a write error fails the
// test, but the pix is still freed.
void Convert(const std::string& from, const std::string& to, int format) {
    Pix* pix = pixRead(from.c_str());
    ASSERT_NE(nullptr, pix) << from;
    EXPECT_EQ(0, pixWrite(to.c_str(), pix, format)) << to;
    pixDestroy(&pix);
}

void WriteCmykJpeg(const std::string& from, const std::string& to) {
    const QImage page(QString::fromStdString(from));
    ASSERT_FALSE(page.isNull()) << from;
    const QImage gray = page.convertToFormat(QImage::Format_Grayscale8);
    FILE* out = std::fopen(to.c_str(), "wb");
    ASSERT_NE(nullptr, out) << to;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = static_cast<JDIMENSION>(gray.width());
    info.image_height = static_cast<JDIMENSION>(gray.height());
    // The colour space is set before jpeg_set_defaults, which chooses its settings from it.
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    // Inverted CMYK: no cyan, magenta or yellow (255), black ink stored as
    // the page's gray.
    std::vector<JSAMPLE> row(static_cast<size_t>(gray.width()) * 4, 255);
    for (int y = 0; y < gray.height(); ++y) {
        const uchar* source = gray.constScanLine(y);
        for (int x = 0; x < gray.width(); ++x) {
            // Only the fourth component changes per pixel; the first three stay 255 from the row's
            // initial fill.
            row[static_cast<size_t>(x) * 4 + 3] = source[x];
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
}

// Alpha is the inverse of the gray and the colour is constant: black ink (0) becomes opaque rgb,
// white paper (255) becomes fully transparent, and a gray of 200 gets alpha 55.
void WriteTransparentPng(const std::string& from, const std::string& to, unsigned rgb) {
    const QImage page(QString::fromStdString(from));
    ASSERT_FALSE(page.isNull()) << from;
    const QImage gray = page.convertToFormat(QImage::Format_Grayscale8);
    QImage ink(gray.size(), QImage::Format_ARGB32);
    for (int y = 0; y < gray.height(); ++y) {
        const uchar* source = gray.constScanLine(y);
        auto* target = reinterpret_cast<QRgb*>(ink.scanLine(y));
        for (int x = 0; x < gray.width(); ++x) {
            target[x] = (static_cast<QRgb>(255 - source[x]) << 24) | (rgb & 0xffffff);
        }
    }
    ASSERT_TRUE(ink.save(QString::fromStdString(to), "PNG")) << to;
}

// Builds an APP1 segment holding Exif with one Orientation entry, in the byte order asked for;
// number reverses the little-endian bytes for big endian.
std::string ExifSegment(int orientation, bool bigEndian) {
    auto number = [bigEndian](uint32_t value, int bytes) {
        std::string out = bytes == 2 ? LittleEndian16(value) : LittleEndian32(value);
        return bigEndian ? std::string(out.rbegin(), out.rend()) : out;
    };
    // TIFF header, then one IFD of one entry: Orientation, SHORT, count 1.
    const std::string tiff = std::string(bigEndian ? "MM\0*" : "II*\0", 4) + number(8, 4) +
                             number(1, 2) + number(0x0112, 2) + number(3, 2) + number(1, 4) +
                             number(static_cast<uint32_t>(orientation), 2) + number(0, 2) +
                             number(0, 4);
    const std::string body = std::string("Exif\0\0", 6) + tiff;
    // The length counts its own two bytes and the body, but not the marker: 6 + 26 = 32 body bytes
    // give 34.
    const size_t length = body.size() + 2;
    return std::string("\xFF\xE1", 2) + static_cast<char>(length >> 8) +
           static_cast<char>(length & 0xFF) + body;
}

// Turns the pixels by quarters of a turn and records the orientation separately, so the two can
// agree or contradict as a test wants. The intermediate .plain.jpg is left next to the output.
void WriteTurnedJpeg(const std::string& from, const std::string& to, int quarters,
                     int orientation) {
    Pix* page = pixRead(from.c_str());
    ASSERT_NE(nullptr, page) << from;
    Pix* turned = pixRotateOrth(page, quarters);
    pixDestroy(&page);
    ASSERT_NE(nullptr, turned);
    const std::string plain = to + ".plain.jpg";
    EXPECT_EQ(0, pixWrite(plain.c_str(), turned, IFF_JFIF_JPEG));
    pixDestroy(&turned);
    // The Exif segment goes right after the start-of-image marker.
    const std::string bytes = testsupport::ReadBytes(plain);
    // Requires the start-of-image marker, behind which the segment is spliced.
    ASSERT_EQ("\xFF\xD8", bytes.substr(0, 2));
    testsupport::WriteBytes(to,
                            bytes.substr(0, 2) + ExifSegment(orientation, false) + bytes.substr(2));
}

namespace {

// The image at `from` in 8-bit gray; null when it cannot be read.
Pix* ReadGray(const std::string& from) {
    // Frees the original whether or not the conversion worked; the caller owns the gray copy.
    Pix* page = pixRead(from.c_str());
    Pix* gray = page != nullptr ? pixConvertTo8(page, 0) : nullptr;
    pixDestroy(&page);
    return gray;
}

}  // namespace

// Halves the height by pairing rows: a pixel is black (1) when the two grays sum to under 300, so
// 140 and 170 (310) give white. The result is tagged 204 x 98 dpi and stored as G4 TIFF.
void WriteStandardFax(const std::string& from, const std::string& to) {
    Pix* gray = ReadGray(from);
    ASSERT_NE(nullptr, gray) << from;
    const l_int32 width = pixGetWidth(gray), height = pixGetHeight(gray) / 2;
    Pix* fax = pixCreate(width, height, 1);
    ASSERT_NE(nullptr, fax);
    for (l_int32 y = 0; y < height; ++y) {
        for (l_int32 x = 0; x < width; ++x) {
            l_uint32 upper = 0, lower = 0;
            pixGetPixel(gray, x, 2 * y, &upper);
            pixGetPixel(gray, x, 2 * y + 1, &lower);
            pixSetPixel(fax, x, y, upper + lower < 2 * 150 ? 1 : 0);
        }
    }
    pixDestroy(&gray);
    pixSetResolution(fax, 204, 98);
    EXPECT_EQ(0, pixWriteTiff(to.c_str(), fax, IFF_TIFF_G4, "w"));
    pixDestroy(&fax);
}

void WritePhotographedPage(const std::string& from, const std::string& to) {
    Pix* gray = ReadGray(from);
    ASSERT_NE(nullptr, gray) << from;
    // The flat sheet's corners are mapped onto the photo corners below, so the page appears as a
    // tilted, narrowing shape.
    const l_int32 w = pixGetWidth(gray), h = pixGetHeight(gray);
    // The sheet's corners in the picture: the far edge two thirds as wide as
    // the near one, the whole a little turned.
    const float corners[4][2] = {{0.24f * w, 0.08f * h},
                                 {0.74f * w, 0.10f * h},
                                 {0.07f * w, 0.92f * h},
                                 {0.90f * w, 0.90f * h}};
    const float flat[4][2] = {{0, 0}, {float(w), 0}, {0, float(h)}, {float(w), float(h)}};
    Pta* sheet = ptaCreate(4);
    Pta* photo = ptaCreate(4);
    for (int i = 0; i < 4; ++i) {
        ptaAddPt(sheet, flat[i][0], flat[i][1]);
        ptaAddPt(photo, corners[i][0], corners[i][1]);
    }
    // The paper a little darker than white, so that the desk's black fill
    // tells where it ends.
    Pix* paper = pixCopy(nullptr, gray);
    ASSERT_NE(nullptr, paper);
    pixMultConstantGray(paper, 0.9f);
    // Projects the sheet into the picture, filling the area outside it with 0.
    Pix* shot = pixProjectivePtaGray(paper, photo, sheet, 0);
    ASSERT_NE(nullptr, shot);
    // The desk: dark wood with a grain, where the sheet is not.
    for (l_int32 y = 0; y < h; ++y) {
        for (l_int32 x = 0; x < w; ++x) {
            l_uint32 value = 0;
            pixGetPixel(shot, x, y, &value);
            // Every pixel below 8 gets the desk's value, 55 plus a wavy grain of up to 10 either
            // way.
            if (value < 8) {
                const double grain = 10 * std::sin(x / 9.0 + 4 * std::sin(y / 90.0));
                pixSetPixel(shot, x, y, static_cast<l_uint32>(55 + grain));
            }
        }
    }
    EXPECT_EQ(0, pixWrite(to.c_str(), shot, IFF_JFIF_JPEG));
    pixDestroy(&shot);
    pixDestroy(&paper);
    pixDestroy(&gray);
    ptaDestroy(&sheet);
    ptaDestroy(&photo);
}

// Turns the page half a degree, darkens the fifth of the width nearest the left edge, dims the
// whole page and adds grain.
void WriteBoundPage(const std::string& from, const std::string& to) {
    Pix* gray = ReadGray(from);
    ASSERT_NE(nullptr, gray) << from;
    constexpr float kRadiansPerDegree = 3.14159265f / 180;
    // An area-map rotation that brings in white at the corners and keeps the original width and
    // height.
    Pix* turned = pixRotate(gray, 0.5f * kRadiansPerDegree, L_ROTATE_AREA_MAP, L_BRING_IN_WHITE,
                            pixGetWidth(gray), pixGetHeight(gray));
    pixDestroy(&gray);
    ASSERT_NE(nullptr, turned);
    const l_int32 w = pixGetWidth(turned), h = pixGetHeight(turned);
    const double zone = 0.2 * w;
    // Grain from a fixed sequence, so that the page is the same every run.
    unsigned state = 12345;
    // Sums four uniform values in -0.5..0.5 and scales the total by 11.9, so grain lies within
    // about ±24 and clusters near 0.
    auto grain = [&state] {
        double sum = 0;
        for (int i = 0; i < 4; ++i) {
            state = state * 1103515245u + 12345u;
            sum += static_cast<double>((state >> 16) & 0x7fff) / 0x7fff - 0.5;
        }
        return 7 * sum * 1.7;
    };
    for (l_int32 y = 0; y < h; ++y) {
        for (l_int32 x = 0; x < w; ++x) {
            l_uint32 value = 0;
            pixGetPixel(turned, x, y, &value);
            // Shading falls from 60% at x = 0 to none at the end of the zone: halfway, near = 0.5
            // keeps 1 - 0.6 * 0.354, about 0.79 of the value. Every pixel is then scaled by 0.88
            // and lifted by 22, so white becomes about 246 before grain, and the result is clamped
            // to 0..255.
            const double near = std::max(0.0, 1 - x / zone);
            const double shaded = value * (1 - 0.6 * std::pow(near, 1.5)) * 0.88 + 22 + grain();
            pixSetPixel(turned, x, y, static_cast<l_uint32>(std::clamp(shaded, 0.0, 255.0)));
        }
    }
    EXPECT_EQ(0, pixWrite(to.c_str(), turned, IFF_JFIF_JPEG));
    pixDestroy(&turned);
}

// Writes the first page with "w" and appends every later one with "a", so the file holds one
// ZIP-compressed page per input, in order.
void WriteMultipageTiff(const std::vector<std::string>& pages, const std::string& to) {
    for (size_t i = 0; i < pages.size(); ++i) {
        Pix* pix = pixRead(pages[i].c_str());
        ASSERT_NE(nullptr, pix) << pages[i];
        EXPECT_EQ(0, pixWriteTiff(to.c_str(), pix, IFF_TIFF_ZIP, i == 0 ? "w" : "a"));
        pixDestroy(&pix);
    }
}

// Pairs file names with bytes whose headers claim huge sizes. The PGM entry is a bare 50000 x
// 50000 header with no pixels, and the JPEG entry is built from the given sample.
std::vector<std::pair<std::string, std::string>> HugeImageHeaders(const std::string& jpegSample) {
    return {{"huge.png", HugePng()},           {"huge.gif", HugeGifFrame()},
            {"huge.tif", HugeTiff()},          {"huge.bmp", HugeBmp()},
            {"huge.webp", HugeWebp()},         {"huge.pgm", "P5\n50000 50000\n255\n"},
            {"huge.jpg", HugeJpeg(jpegSample)}};
}

// Splits on any whitespace, so runs of blanks and line breaks give no empty words.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// A5 pages at 300 dpi with 60 px letters; lines start at y 200 and step 120 px, and a new page is
// started before every page after the first.
void WriteTextPdf(const std::string& path, const std::vector<std::vector<std::string>>& pages) {
    QPdfWriter writer(QString::fromStdString(path));
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A5));
    QPainter painter(&writer);
    QFont font(QStringLiteral("NanumGothic"));
    font.setPixelSize(60);  // 5 mm letters at 300 dpi
    painter.setFont(font);
    for (size_t page = 0; page < pages.size(); ++page) {
        if (page > 0) {
            writer.newPage();
        }
        int y = 200;
        for (const std::string& line : pages[page]) {
            painter.drawText(150, y, QString::fromStdString(line));
            y += 120;
        }
    }
}

// Objects are numbered from 1 in order, and each offset is recorded before the object is written,
// so the xref points at each "n 0 obj". Object 1 must be the catalog, since the trailer names it
// as Root; it starts at offset 9, right after the 9-byte header line.
std::string MinimalPdf(const std::vector<std::string>& objects, const std::string& trailer) {
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    // Entry 0 is the free head of the table. Every entry is 20 bytes: a 10-digit offset, a 5-digit
    // generation and its type, ending in a blank and a newline.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R " + trailer +
           " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

}  // namespace testimages
