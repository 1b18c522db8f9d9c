/*
 * Runs clsFileControl's listing and size helpers on a fixed tree the fixture builds. The tree
 * holds three files at the top, one marked hidden, three folders including Two.txt, which is named
 * like a text file, and a nested One/Deep with files of known sizes. Listings fill a StrArray
 * whose lower bound is 1, and leave it alone when nothing is found. Size sums add each file's full
 * length as a double, including lengths above 32-bit values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "filecontrol/clsFileControl.h"
#include "platform/win32types.h"
#include "support/PosixOnly.h"
#include "support/System.h"
#include "support/TempDir.h"

namespace {

using filecontrol::clsFileControl;
using filecontrol::StrArray;
using testsupport::MakeFolder;
using testsupport::TempDir;
using testsupport::WriteBytes;

std::vector<std::string> Sorted(const StrArray& array) {
    // Listing order is not pinned, so tests compare sorted names.
    std::vector<std::string> names = array.Items();
    std::sort(names.begin(), names.end());
    return names;
}

class ListingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteBytes(dir / "a.txt", "aaaa");
        WriteBytes(dir / "b.log", "bb");
        WriteBytes(dir / "h.txt", "h");
        // h.txt is marked hidden and is still listed.
        ASSERT_TRUE(fc.SetFileAttr(dir / "h.txt", 2));
        MakeFolder(dir / "One");
        MakeFolder(dir / "Two.txt");
        MakeFolder(dir / "Three");
        WriteBytes(dir / "One/c.txt", "ccccccc");
        MakeFolder(dir / "One/Deep");
        WriteBytes(dir / "One/Deep/d.txt", "dddddddddd");
        WriteBytes(dir / "One/Deep/e.dat", "eeeeeeeeeeeeeeeeeeee");
    }
    TempDir dir;
    clsFileControl fc;
};

TEST_F(ListingsTest, ListingsFillOneBasedArraysOrLeaveThemAlone) {
    // The array's ten old items are replaced, so exactly the three folders remain.
    StrArray folders(1, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    EXPECT_EQ(fc.FoldersInFolder(dir.path(), folders), 3);
    EXPECT_EQ(folders.LBound(), 1);
    EXPECT_EQ(Sorted(folders), (std::vector<std::string>{"One", "Three", "Two.txt"}));
    StrArray again;
    EXPECT_EQ(fc.FoldersInFolder(dir.path() + platform::kPathSeparator, again), 3);

    const StrArray kept(1, {"x", "y"});
    StrArray untouched = kept;
    // Three is empty, so the answer is 0 and the array keeps its items.
    EXPECT_EQ(fc.FoldersInFolder(dir / "Three", untouched), 0);
    EXPECT_EQ(fc.FilesInFolder(dir.path(), untouched), 0);  // no pattern: the folder itself
    EXPECT_EQ(fc.FilesInFolder(dir / "*.none", untouched), 0);
    EXPECT_EQ(untouched.Items(), kept.Items());
    EXPECT_EQ(untouched.LBound(), 1);

    StrArray files;
    EXPECT_EQ(fc.FilesInFolder(dir / "*.txt", files), 2);  // hidden listed, folder not
    EXPECT_EQ(files.LBound(), 1);
    EXPECT_EQ(Sorted(files), (std::vector<std::string>{"a.txt", "h.txt"}));
}

// 33,000 is past 32,767, the largest signed 16-bit count.
TEST_F(ListingsTest, ListingsHoldMoreThanASixteenBitCount) {
    if (testsupport::RunningUnderWine()) {
        GTEST_SKIP() << "thirty-three thousand files take Wine's server minutes to make";
    }
    const std::string big = dir / "big";
    MakeFolder(big);
    constexpr int kCount = 33000;
    for (int i = 0; i < kCount; ++i) {
        WriteBytes(big + platform::kPathSeparator + "f" + std::to_string(i), "");
    }
    StrArray files;
    EXPECT_EQ(fc.FilesInFolder(big + platform::kPathSeparator + "*.*", files), kCount);
    // With a lower bound of 1, UBound equals the count.
    EXPECT_EQ(files.UBound(), kCount);
}

TEST_F(ListingsTest, SeekFileFindsFilesNotFolders) {
    EXPECT_FALSE(fc.SeekFile(dir / "T*"));    // the folders Two.txt and Three only
    EXPECT_TRUE(fc.SeekFile(dir / "*.txt"));  // the folder Two.txt and two files
    EXPECT_FALSE(fc.SeekFile(dir / "One"));
    EXPECT_FALSE(fc.SeekFile(dir / "missing"));
    EXPECT_TRUE(fc.SeekFile(dir / "b.log"));
}

TEST_F(ListingsTest, SizeSumsAddEveryMatchingFileInFull) {
    double total = 100;
    // The call adds to the total it is given: a.txt 4 plus h.txt 1 takes 100 to 105, and the empty
    // string it returns is checked too.
    EXPECT_EQ(fc.AddSearchFileSize(dir / "*.txt", total), "");
    EXPECT_EQ(total, 105);
    // A second call adds the same 5 again, giving 110.
    fc.AddSearchFileSize(dir / "*.txt", total);
    EXPECT_EQ(total, 110);

    EXPECT_EQ(fc.GetFolderSize(dir.path(), "*.*"), 4 + 2 + 1 + 7 + 10 + 20);
    EXPECT_EQ(fc.GetFolderSize(dir.path() + platform::kPathSeparator, "*.*"), 44);
    // The pattern applies in every subfolder: 4 + 1 + 7 + 10 = 22; the folder Two.txt adds
    // nothing.
    EXPECT_EQ(fc.GetFolderSize(dir.path(), "*.txt"), 4 + 1 + 7 + 10);
    // c.txt 7 plus One/Deep's 10 and 20 give 37.
    EXPECT_EQ(fc.GetFolderSize(dir / "One", "*.*"), 37);
    EXPECT_EQ(fc.GetFolderSize(dir / "missing", "*.*"), 0);

    // A 3,000,000,000-byte file adds 3,000,000,000 (sparse: no disk used).
    WriteBytes(dir / "Three/big.bin", "");
    // 3,000,000,000 is above 2,147,483,647, the signed 32-bit maximum.
    std::filesystem::resize_file(dir / "Three/big.bin", 3000000000LL);
    EXPECT_EQ(fc.GetFolderSize(dir / "Three", "*.*"), 3000000000.0);
    double sum = 0;
    fc.AddSearchFileSize(dir / "Three/*.bin", sum);
    EXPECT_EQ(sum, 3000000000.0);
}

TEST_F(ListingsTest, FolderSizeNeverFollowsALinkBackUp) {
    SKIP_UNLESS_POSIX("symbolic links to folders");
    // Entering up would loop back to the top; side leads into One, whose 37 bytes are counted a
    // second time.
    std::filesystem::create_directory_symlink(dir.path(), dir / "One/Deep/up");
    std::filesystem::create_directory_symlink(dir / "One", dir / "Three/side");
    // The link up is not entered; the link sideways counts One's files again.
    EXPECT_EQ(fc.GetFolderSize(dir.path(), "*.*"), 44 + 37);
}

}  // namespace
