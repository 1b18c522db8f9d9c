// The searchable PDF is put together with qpdf: it reads a PDF given as input
// and writes the result, objects, cross references and compression. The text
// layer is drawn as the tesseract command draws its own: with a font that has
// no visible glyph (Tesseract's pdf.ttf, each character half an em wide),
// text render mode 3 (neither filled nor stroked), each word's characters
// stretched (Tz) to the width of its ink, and a ToUnicode map from the
// characters' codes, which are their UTF-16 code units, back to the text.
// qpdf's own pointer type is not used; this says so and keeps its headers
// from warning about the move to std::shared_ptr.
#define POINTERHOLDER_TRANSITION 4
#include <leptonica/allheaders.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/Outputs.h"
#include "engine/PdfInput.h"
#include "engine/Recognizer.h"
#include "platform/text.h"

namespace engine {

namespace {

// The font's name in each page's resources.
constexpr const char* kFontName = "/FtrOcrText";

// The glyphs' advance, in thousandths of the font size.
constexpr int kGlyphAdvance = 500;

// Maps each code to the same Unicode value: the codes written are the text's
// UTF-16 code units.
constexpr const char* kToUnicode =
    "/CIDInit /ProcSet findresource begin\n"
    "12 dict begin\n"
    "begincmap\n"
    "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
    "/CMapName /Adobe-Identity-UCS def\n"
    "/CMapType 2 def\n"
    "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"
    "1 beginbfrange\n<0000> <FFFF> <0000>\nendbfrange\n"
    "endcmap\n"
    "CMapName currentdict /CMap defineresource pop\n"
    "end\nend\n";

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

// Tesseract's glyphless font, from the first folder of language data that
// has it; empty when none has.
std::string GlyphlessFont() {
    for (const std::string& folder : DataFolders()) {
        std::error_code error;
        if (std::filesystem::is_regular_file(folder + "/pdf.ttf", error)) {
            return FileBytes(folder + "/pdf.ttf");
        }
    }
    return {};
}

QPDFObjectHandle FontObject(QPDF& pdf, const std::string& program) {
    QPDFObjectHandle file = QPDFObjectHandle::newStream(&pdf, program);
    file.getDict().replaceKey("/Length1",
                              QPDFObjectHandle::newInteger(static_cast<long long>(program.size())));
    QPDFObjectHandle descriptor = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /FontDescriptor /FontName /GlyphLessFont /Flags 5 /FontBBox [0 0 500 1000]"
        " /ItalicAngle 0 /Ascent 1000 /Descent 0 /CapHeight 1000 /StemV 80 >>"));
    descriptor.replaceKey("/FontFile2", file);
    // Every code is drawn with the font's one glyph.
    std::string glyphOne(2 * 65536, '\0');
    for (size_t i = 1; i < glyphOne.size(); i += 2) {
        glyphOne[i] = 1;
    }
    QPDFObjectHandle cid = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /GlyphLessFont"
        " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
        " /DW " +
        std::to_string(kGlyphAdvance) + " >>"));
    cid.replaceKey("/FontDescriptor", descriptor);
    cid.replaceKey("/CIDToGIDMap", QPDFObjectHandle::newStream(&pdf, glyphOne));
    QPDFObjectHandle font = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /Type0 /BaseFont /GlyphLessFont /Encoding /Identity-H >>"));
    font.replaceKey("/DescendantFonts", QPDFObjectHandle::newArray({cid}));
    font.replaceKey("/ToUnicode", QPDFObjectHandle::newStream(&pdf, kToUnicode));
    return font;
}

// `text` as the hexadecimal string of its UTF-16 code units, and their count.
std::string Utf16Hex(const std::string& text, int& units) {
    std::string hex = "<";
    units = 0;
    auto unit = [&](unsigned value) {
        char digits[5];
        std::snprintf(digits, sizeof digits, "%04X", value & 0xFFFF);
        hex += digits;
        ++units;
    };
    for (size_t at = 0; at < text.size();) {
        const size_t length = platform::Utf8SequenceLength(text, at);
        if (length == 0) {
            unit(0xFFFD);
            ++at;
            continue;
        }
        const char32_t c = platform::Utf8CodePoint(text, at, length);
        if (c >= 0x10000) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
        at += length;
    }
    return hex + ">";
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

// Where a word's text starts on its baseline, the way it runs (a unit step in
// the page's pixels), how long it is and how large its characters are, for
// a page whose lines run as `quarters` says.
struct Placement {
    double x = 0, y = 0;
    int dx = 1, dy = 0;
    int length = 0, size = 0;
};

Placement PlacementOf(const Box& word, const Box& line, int quarters) {
    switch (quarters) {
        case 1:  // up the page, the line's foot on its right
            return {double(line.right),     double(word.bottom),   0, -1,
                    word.bottom - word.top, line.right - line.left};
        case 2:  // right to left, upside down
            return {double(word.right),     double(line.top),      -1, 0,
                    word.right - word.left, line.bottom - line.top};
        case 3:  // down the page, the line's foot on its left
            return {double(line.left),      double(word.top),      0, 1,
                    word.bottom - word.top, line.right - line.left};
        default:
            return {double(word.left),      double(line.bottom),   1, 0,
                    word.right - word.left, line.bottom - line.top};
    }
}

// The page's text layer, drawn in its pixels: `toUser` is the matrix that
// carries a pixel (x right, y down) to the PDF page's user space. Each word
// is set on its line's foot, as tall as the line, stretched along the line
// to its own length.
std::string TextLayer(const Page& page, const std::string& toUser) {
    std::ostringstream out;
    out << "q\n" << toUser << " cm\nBT\n3 Tr\n";
    for (const TextRegion& region : page.regions) {
        for (const TextLine& line : region.lines) {
            for (const Word& word : line.words) {
                int units = 0;
                const std::string hex = Utf16Hex(word.text, units);
                const Placement at = PlacementOf(word.box, line.box, page.quarters);
                if (units == 0 || at.length <= 0 || at.size <= 0) {
                    continue;
                }
                const double stretch =
                    100.0 * at.length / (units * at.size * kGlyphAdvance / 1000.0);
                // The text's x axis runs along the line, its y axis up from
                // the foot (y grows downwards in pixels).
                out << kFontName << ' ' << at.size << " Tf " << Number(stretch) << " Tz " << at.dx
                    << ' ' << at.dy << ' ' << at.dy << ' ' << -at.dx << ' ' << Number(at.x) << ' '
                    << Number(at.y) << " Tm " << hex << " Tj\n";
            }
        }
    }
    out << "ET\nQ\n";
    return out.str();
}

// Adds the font to the resources of `page`.
void UseFont(QPDFPageObjectHelper& page, const QPDFObjectHandle& font) {
    QPDFObjectHandle resources = page.getAttribute("/Resources", true);
    if (!resources.isDictionary()) {
        resources = QPDFObjectHandle::newDictionary();
        page.getObjectHandle().replaceKey("/Resources", resources);
    }
    QPDFObjectHandle fonts = resources.getKey("/Font");
    if (!fonts.isDictionary()) {
        fonts = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/Font", fonts);
    }
    fonts.replaceKey(kFontName, font);
}

// The matrix that carries a pixel of a page Poppler rendered `width` x
// `height` to the user space of the PDF page it drew: its crop box, turned
// as the page's /Rotate says.
std::string RenderedToUser(QPDFPageObjectHelper& page, int width, int height) {
    const QPDFObjectHandle::Rectangle crop = page.getCropBox(false, false).getArrayAsRectangle();
    const double x0 = std::min(crop.llx, crop.urx), x1 = std::max(crop.llx, crop.urx);
    const double y0 = std::min(crop.lly, crop.ury), y1 = std::max(crop.lly, crop.ury);
    QPDFObjectHandle rotateKey = page.getAttribute("/Rotate", false);
    const int rotate =
        ((rotateKey.isInteger() ? static_cast<int>(rotateKey.getIntValue()) : 0) % 360 + 360) % 360;
    const bool sideways = rotate == 90 || rotate == 270;
    const double kx = (sideways ? y1 - y0 : x1 - x0) / std::max(1, width);
    const double ky = (sideways ? x1 - x0 : y1 - y0) / std::max(1, height);
    double m[6] = {kx, 0, 0, -ky, x0, y1};
    if (rotate == 90) {
        m[0] = 0, m[1] = kx, m[2] = ky, m[3] = 0, m[4] = x0, m[5] = y0;
    } else if (rotate == 180) {
        m[0] = -kx, m[1] = 0, m[2] = 0, m[3] = ky, m[4] = x1, m[5] = y0;
    } else if (rotate == 270) {
        m[0] = 0, m[1] = -kx, m[2] = -ky, m[3] = 0, m[4] = x1, m[5] = y1;
    }
    std::string text;
    for (const double value : m) {
        text += Number(value) + ' ';
    }
    text.pop_back();
    return text;
}

// Resolutions outside this range are taken for a file's mistake; such a
// page, and one that gives none, is laid out at kPdfResolution.
constexpr double kLowestResolution = 50, kHighestResolution = 2400;

// Makes the stream `image` an image XObject of `width` x `height` samples,
// RGB or gray, of `bits` each.
void DescribeImage(QPDFObjectHandle& image, int width, int height, bool rgb, int bits) {
    QPDFObjectHandle dict = image.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(width));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(height));
    dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(rgb ? "/DeviceRGB" : "/DeviceGray"));
    dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(bits));
}

// An image XObject of `pix`, losslessly: bilevel, gray or RGB samples,
// compressed by the writer.
QPDFObjectHandle LosslessImage(QPDF& pdf, Pix* pix) {
    PixPtr converted;
    if (pixGetColormap(pix) != nullptr) {
        converted.reset(pixRemoveColormap(pix, REMOVE_CMAP_BASED_ON_SRC));
    } else if (pixGetDepth(pix) != 1 && pixGetDepth(pix) != 8 && pixGetDepth(pix) != 32) {
        converted.reset(pixConvertTo8(pix, 0));
    }
    if (converted) {
        pix = converted.get();
    }
    const int width = pixGetWidth(pix), height = pixGetHeight(pix), depth = pixGetDepth(pix);
    std::string samples;
    if (depth == 32) {
        samples.reserve(static_cast<size_t>(width) * height * 3);
        for (int y = 0; y < height; ++y) {
            const l_uint32* row = pixGetData(pix) + static_cast<size_t>(y) * pixGetWpl(pix);
            for (int x = 0; x < width; ++x) {
                l_int32 r = 0, g = 0, b = 0;
                extractRGBValues(row[x], &r, &g, &b);
                samples += static_cast<char>(r);
                samples += static_cast<char>(g);
                samples += static_cast<char>(b);
            }
        }
    } else {
        // Leptonica keeps rows in 32-bit words, most significant byte first.
        const size_t rowBytes = (static_cast<size_t>(width) * depth + 7) / 8;
        samples.reserve(rowBytes * height);
        for (int y = 0; y < height; ++y) {
            const l_uint32* row = pixGetData(pix) + static_cast<size_t>(y) * pixGetWpl(pix);
            for (size_t i = 0; i < rowBytes; ++i) {
                samples += static_cast<char>((row[i / 4] >> (24 - 8 * (i % 4))) & 0xFF);
            }
        }
    }
    QPDFObjectHandle image = QPDFObjectHandle::newStream(&pdf, samples);
    DescribeImage(image, width, height, depth == 32, depth == 1 ? 1 : 8);
    if (depth == 1) {
        // Leptonica's 1 is ink, PDF's gray 1 is white.
        image.getDict().replaceKey("/Decode", QPDFObjectHandle::parse("[1 0]"));
    }
    return image;
}

// The JPEG file `bytes` as an image XObject as it is, when the engine's page
// `pix` is its picture unturned, in gray or RGB; null otherwise.
QPDFObjectHandle StoredJpeg(QPDF& pdf, const std::string& path, const std::string& bytes,
                            Pix* pix) {
    l_int32 format = 0, width = 0, height = 0, bps = 0, spp = 0, colormapped = 0;
    if (pixReadHeader(path.c_str(), &format, &width, &height, &bps, &spp, &colormapped) != 0 ||
        format != IFF_JFIF_JPEG || bps != 8 || (spp != 1 && spp != 3) ||
        width != pixGetWidth(pix) || height != pixGetHeight(pix)) {
        return QPDFObjectHandle::newNull();
    }
    QPDFObjectHandle image = QPDFObjectHandle::newStream(&pdf);
    image.replaceStreamData(bytes, QPDFObjectHandle::newName("/DCTDecode"),
                            QPDFObjectHandle::newNull());
    DescribeImage(image, width, height, spp == 3, 8);
    return image;
}

}  // namespace

ResultCode SearchablePdfOf(const Document& document, const std::string& utf8Path,
                           std::string& pdf) {
    const std::string fontProgram = GlyphlessFont();
    if (fontProgram.empty()) {
        return kNoLanguageData;
    }
    try {
        QPDF out;
        out.setSuppressWarnings(true);
        std::vector<std::string> toUser;
        if (LooksLikePdf(utf8Path)) {
            out.processFile(utf8Path.c_str());
            std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(out).getAllPages();
            if (pages.size() != document.pages.size()) {
                return kImageDamaged;
            }
            for (size_t i = 0; i < pages.size(); ++i) {
                toUser.push_back(
                    RenderedToUser(pages[i], document.pages[i].width, document.pages[i].height));
                // The page's own drawing is closed in its own graphics state,
                // so the text layer starts from the page's user space.
                pages[i].addPageContents(QPDFObjectHandle::newStream(&out, "q\n"), true);
                pages[i].addPageContents(QPDFObjectHandle::newStream(&out, "\nQ\n"), false);
            }
        } else {
            std::vector<PixPtr> images;
            if (const ResultCode read = ReadPages(utf8Path, images); read != kSuccess) {
                return read;
            }
            if (images.size() != document.pages.size()) {
                return kImageDamaged;
            }
            out.emptyPDF();
            const std::string bytes = images.size() == 1 ? FileBytes(utf8Path) : std::string();
            QPDFPageDocumentHelper helper(out);
            for (size_t i = 0; i < images.size(); ++i) {
                Pix* pix = images[i].get();
                QPDFObjectHandle image = bytes.empty() ? QPDFObjectHandle::newNull()
                                                       : StoredJpeg(out, utf8Path, bytes, pix);
                if (image.isNull()) {
                    image = LosslessImage(out, pix);
                }
                const int width = pixGetWidth(pix), height = pixGetHeight(pix);
                const double dpi = document.pages[i].resolution >= kLowestResolution &&
                                           document.pages[i].resolution <= kHighestResolution
                                       ? document.pages[i].resolution
                                       : kPdfResolution;
                const double w = width * 72.0 / dpi, h = height * 72.0 / dpi;
                QPDFObjectHandle page =
                    QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 " + Number(w) + ' ' +
                                            Number(h) + "] /Resources << /XObject << >> >> >>");
                page.getKey("/Resources").getKey("/XObject").replaceKey("/Im0", image);
                page.replaceKey("/Contents", QPDFObjectHandle::newStream(
                                                 &out, "q " + Number(w) + " 0 0 " + Number(h) +
                                                           " 0 0 cm /Im0 Do Q\n"));
                helper.addPage(QPDFPageObjectHelper(out.makeIndirectObject(page)), false);
                toUser.push_back(Number(w / width) + " 0 0 " + Number(-h / height) + " 0 " +
                                 Number(h));
            }
        }
        const QPDFObjectHandle font = FontObject(out, fontProgram);
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(out).getAllPages();
        for (size_t i = 0; i < pages.size(); ++i) {
            UseFont(pages[i], font);
            pages[i].addPageContents(
                QPDFObjectHandle::newStream(&out, TextLayer(document.pages[i], toUser[i])), false);
        }
        QPDFWriter writer(out);
        writer.setOutputMemory();
        writer.write();
        const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        pdf.assign(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
        return kSuccess;
    } catch (const std::bad_alloc&) {
        return kRecognitionFailed;
    } catch (const std::exception&) {
        return kImageDamaged;
    }
}

}  // namespace engine
