/*
 * Drives the engine's file entry point and its image reader with input that should fail or be read
 * only in part: missing paths, directories, non-images, truncated files in seven formats, headers
 * that claim huge images, files padded to 4 GB, and Exif orientation segments. Each call made
 * through Recognize first fills the buffer with spaces, so comparing the buffer to kUntouched
 * afterwards shows whether a failing call wrote any result. Memory is judged by the process's peak
 * resident size before and after a loop, so those checks only catch growth beyond the highest
 * level that earlier tests already reached.
 */
#include <gtest/gtest.h>
#include <leptonica/allheaders.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "TestImages.h"
#include "engine/ImageInput.h"
#include "engine/KorvexOCR.h"
#include "engine/Orientation.h"
#include "support/TempDir.h"

namespace {

using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

// A buffer of spaces exactly as long as the engine's result buffer; a failing call must leave
// every byte of it as it was.
const std::string kUntouched(engine::kResultBufferSize, ' ');

// Resets the buffer before every call, so text left from an earlier call cannot decide the next
// comparison; its data goes straight to the engine, which gets kResultBufferSize bytes to write
// into.
int32_t Recognize(const std::string& path, std::string& buffer) {
    buffer = kUntouched;
    return KorvexOCRText_Ex(path.c_str(), buffer.data());
}

// ru_maxrss is a high-water mark in kibibytes on Linux, so the difference between two readings
// shows only how far the peak rose in between, not what was freed.
long PeakMemoryKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(EngineInput, MissingFilesFoldersAndNonImagesFail) {
    TempDir dir;
    std::string buffer;
    EXPECT_EQ(engine::kFileNotFound, Recognize(dir / "missing.png", buffer));
    // A directory counts as not found, the same answer as a missing file.
    EXPECT_EQ(engine::kFileNotFound, Recognize(dir.path(), buffer));
    EXPECT_EQ(engine::kFileNotFound, Recognize("", buffer));
    WriteBytes(dir / "text.png", "just some text, not an image\n");
    EXPECT_EQ(engine::kNotAnImage, Recognize(dir / "text.png", buffer));
    // An existing file of zero bytes is a non-image, not a missing file.
    WriteBytes(dir / "empty.png", "");
    EXPECT_EQ(engine::kNotAnImage, Recognize(dir / "empty.png", buffer));
    // Recognize resets the buffer on every call, so this checks only the last call, the one on the
    // empty file.
    EXPECT_EQ(kUntouched, buffer);
    // These calls go to the entry point directly, without the reset; a null path or a null buffer
    // is refused with kBadArgument.
    EXPECT_EQ(engine::kBadArgument, KorvexOCRText_Ex(nullptr, buffer.data()));
    EXPECT_EQ(engine::kBadArgument, KorvexOCRText_Ex((dir / "text.png").c_str(), nullptr));
}

TEST(EngineInput, TruncatedFilesOfEveryFormatFail) {
    TempDir dir;
    const std::string page = dir / "source.png";
    testimages::WriteTextPage(page, {"잘린 파일은 읽지 않습니다", "Truncated files fail"});
    const std::pair<const char*, int> formats[] = {
        {"page.png", IFF_PNG}, {"page.jpg", IFF_JFIF_JPEG}, {"page.tif", IFF_TIFF_ZIP},
        {"page.bmp", IFF_BMP}, {"page.gif", IFF_GIF},       {"page.webp", IFF_WEBP},
        {"page.pgm", IFF_PNM}};
    for (const auto& [name, format] : formats) {
        const std::string whole = dir / (std::string("whole-") + name);
        testimages::Convert(page, whole, format);
        const std::string bytes = ReadBytes(whole);
        // The cut has to leave a real header, so each whole file must be over 1000 bytes.
        ASSERT_GT(bytes.size(), 1000u) << name;
        // Keeps the first three fifths of the file: of a 2,000-byte file, 2000 * 3 / 5 = 1,200
        // bytes remain.
        WriteBytes(dir / name, bytes.substr(0, bytes.size() * 3 / 5));
        std::string buffer;
        int32_t result = Recognize(dir / name, buffer);
        // Either answer is accepted, since a cut can leave too little for the reader to tell that
        // the file is an image.
        EXPECT_TRUE(result == engine::kImageDamaged || result == engine::kNotAnImage)
            << name << " answered " << result;
        EXPECT_EQ(kUntouched, buffer) << name;
    }
}

TEST(EngineInput, HugeImagesAreRefusedFromTheirHeaderAlone) {
    TempDir dir;
    testimages::WriteTextPage(dir / "page.png", {"작은 그림"});
    testimages::Convert(dir / "page.png", dir / "sample.jpg", IFF_JFIF_JPEG);
    const long memoryBefore = PeakMemoryKiB();
    // Each file has a header that claims an oversized image; it must be refused within two
    // seconds, and the peak may rise by less than 256 * 1024 KiB (256 MiB) over all of them
    // together.
    for (const auto& [name, bytes] : testimages::HugeImageHeaders(ReadBytes(dir / "sample.jpg"))) {
        WriteBytes(dir / name, bytes);
        std::string buffer;
        const auto start = std::chrono::steady_clock::now();
        int32_t result = Recognize(dir / name, buffer);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(engine::kImageTooLarge, result) << name;
        EXPECT_LT(elapsed, std::chrono::seconds(2)) << name;
        EXPECT_EQ(kUntouched, buffer) << name;
    }
    EXPECT_LT(PeakMemoryKiB() - memoryBefore, 256 * 1024);
}

// A small image padded to 4 GB (a sparse file: no disk is used) is read only
// as far as its header's image can need: the decoders that take the whole
// file into memory, or scan it for a marker, never see the padding.
TEST(EngineInput, APaddedFileIsReadOnlyAsFarAsItsImageNeeds) {
    TempDir dir;
    testimages::WriteTextPage(dir / "page.png", {"덧붙인 자리"});
    const std::pair<const char*, int> formats[] = {
        {"page.bmp", IFF_BMP},     {"page.webp", IFF_WEBP},     {"page.gif", IFF_GIF},
        {"page.png", IFF_PNG},     {"page.jpg", IFF_JFIF_JPEG}, {"page.pgm", IFF_PNM},
        {"page.tif", IFF_TIFF_ZIP}};
    const long memoryBefore = PeakMemoryKiB();
    for (const auto& [name, format] : formats) {
        const std::string padded = dir / (std::string("padded-") + name);
        testimages::Convert(dir / "page.png", padded, format);
        // truncate extends the file to 4 << 30 bytes, which is 4 GiB.
        ASSERT_EQ(0, truncate(padded.c_str(), 4LL << 30)) << name;
        std::vector<engine::PixPtr> pages;
        const auto start = std::chrono::steady_clock::now();
        const engine::ResultCode result = engine::ReadPages(padded, pages);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_TRUE(result == engine::kSuccess || result == engine::kImageDamaged)
            << name << " answered " << result;
        EXPECT_LT(elapsed, std::chrono::seconds(1)) << name;
        std::remove(padded.c_str());
    }
    EXPECT_LT(PeakMemoryKiB() - memoryBefore, 64 * 1024);
}

TEST(EngineInput, ExifOrientationIsReadInEitherByteOrderAndIgnoredWhenMalformed) {
    const std::string start("\xFF\xD8", 2);
    // The length field 0x0010 is 16, which counts its own two bytes, the five of "JFIF\0" and the
    // nine zeros that follow.
    const std::string jfif = std::string("\xFF\xE0\x00\x10JFIF\0", 9) + std::string(9, '\0');
    const std::string little = testimages::ExifSegment(6, false);
    const std::pair<std::string, int> cases[] = {
        {start + jfif + little, 6},
        {start + testimages::ExifSegment(8, true), 8},
        {start + jfif, 1},                                  // no Exif data
        {start + little.substr(0, little.size() - 10), 1},  // cut off inside its entry
        {start + testimages::ExifSegment(9, false), 1},     // no such orientation
        {little, 1},                                        // not a JPEG
    };
    // An absent or malformed orientation yields 1 rather than an error.
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(expected, engine::ExifOrientation(bytes)) << bytes.size() << " bytes";
    }
}

}  // namespace
