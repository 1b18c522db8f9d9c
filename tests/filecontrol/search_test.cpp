/*
 * Exercises the listing calls of clsFileControl against real temporary folders. FileFound and
 * SearchDir pick entries by exact attribute word and join their names with '|'. SearchFolder,
 * SearchFile and the counts fill a StrArray sorted without regard to case, and DepthSearch walks a
 * tree into full paths. SetAttr writes a Windows attribute word through the platform layer, so
 * each test builds its tree in SetUp, sets the words it needs, then compares the results. Tests
 * that rely on attribute bits Wine does not keep are skipped there, and the link and case tests
 * run only on POSIX.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "filecontrol/clsFileControl.h"
#include "platform/attributes.h"
#include "platform/codepage.h"
#include "support/PosixOnly.h"
#include "support/System.h"
#include "support/TempDir.h"
#ifndef _WIN32
#include "support/SyscallCounter.h"
#endif

namespace {

using filecontrol::clsFileControl;
using filecontrol::StrArray;
using testsupport::MakeFolder;
using testsupport::TempDir;
using testsupport::WriteBytes;

// ASSERT inside a helper only ends the helper, so after a failed SetAttr the calling test runs on
// with the failure recorded.
void SetAttr(const std::string& path, platform::DWORD word) {
    ASSERT_TRUE(platform::SetFileAttributesA(path, word)) << path;
}

class SearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteBytes(dir / "a.txt", "");
        WriteBytes(dir / "B.txt", "");
        WriteBytes(dir / "c.txt", "");
        // 33 is read-only plus archive, so c.txt no longer has the plain archive word that option
        // 1 of FileFound selects.
        SetAttr(dir / "c.txt", 33);
        MakeFolder(dir / "Sub");
    }
    TempDir dir;
    clsFileControl fc;
};

TEST_F(SearchTest, FileFoundSelectsExactAttributeWords) {
    if (testsupport::RunningUnderWine()) {
        GTEST_SKIP() << "Wine keeps no read-only bit on a folder and no not-content-indexed bit,"
                        " and reads a file set to NORMAL as ARCHIVE";
    }
    // Option 1 selects files whose word is exactly archive (32): a.txt and B.txt, not the
    // read-only c.txt, and "B.txt" is listed before "a.txt".
    EXPECT_EQ(fc.FileFound(dir / "*.*", 1), "B.txt|a.txt");
    // Option 0 selects folders, and Sub has the plain directory word 16.
    EXPECT_EQ(fc.FileFound(dir / "*.*", 0), "Sub");
    MakeFolder(dir / "Hid");
    // 18 adds hidden to directory and 50 adds archive as well; 17 is a read-only folder and 48 a
    // folder with archive; 128 marks a file NORMAL, and 8224 adds not-content-indexed to archive.
    SetAttr(dir / "Hid", 18);
    MakeFolder(dir / "HidA");
    SetAttr(dir / "HidA", 50);
    MakeFolder(dir / "RO");
    SetAttr(dir / "RO", 17);
    MakeFolder(dir / "Arch");
    SetAttr(dir / "Arch", 48);
    WriteBytes(dir / "normal.txt", "");
    SetAttr(dir / "normal.txt", 128);
    WriteBytes(dir / "noindex.txt", "");
    SetAttr(dir / "noindex.txt", 8224);
    // Only the words 16 and 48 qualify as folders, and any extra bit on a file shuts it out, so
    // the new files leave option 1 unchanged.
    EXPECT_EQ(fc.FileFound(dir / "*.*", 0), "Arch|Sub");
    EXPECT_EQ(fc.FileFound(dir / "*.*", 1), "B.txt|a.txt");
}

TEST_F(SearchTest, FileFoundOtherOptionsAndPaths) {
    // Options other than 0 and 1 select nothing rather than everything.
    EXPECT_EQ(fc.FileFound(dir / "*.*", 2), "");
    EXPECT_EQ(fc.FileFound(dir / "*.*", -1), "");
    // A pattern without wildcards names one entry, which is listed only if it is of the kind the
    // option selects.
    EXPECT_EQ(fc.FileFound(dir / "Sub", 0), "Sub");
    EXPECT_EQ(fc.FileFound(dir / "Sub", 1), "");
    EXPECT_EQ(fc.FileFound(dir / "*.none", 1), "");
    // An empty pattern and a missing folder both give empty text, not an error.
    EXPECT_EQ(fc.FileFound("", 1), "");
    EXPECT_EQ(fc.FileFound(dir / "missing/*.*", 1), "");
}

TEST_F(SearchTest, SearchFolderListsEveryFolderSortedUpperCased) {
    MakeFolder(dir / "beta");
    MakeFolder(dir / "Alpha");
    MakeFolder(dir / "_cache");
    SetAttr(dir / "_cache", 18);
    // The array starts with five stale items, which the search must replace rather than append to.
    StrArray names(0, {"old", "old", "old", "old", "old"});
    EXPECT_TRUE(fc.SearchFolder(dir.path(), names));
    // Names are compared upper-cased, so "beta" follows "Alpha", and "_CACHE" follows "SUB"
    // because '_' comes after the capitals; the hidden folder is still listed.
    EXPECT_EQ(names.Items(), (std::vector<std::string>{"Alpha", "beta", "Sub", "_cache"}));
    StrArray again;
    // A trailing separator on the folder gives the same listing.
    EXPECT_TRUE(fc.SearchFolder(dir.path() + platform::kPathSeparator, again));
    EXPECT_EQ(again.Items(), names.Items());
    // FolderCount counts the same four folders, and a folder with no subfolders counts zero.
    EXPECT_EQ(fc.FolderCount(dir.path()), 4);
    EXPECT_EQ(fc.FolderCount(dir / "Sub"), 0);
}

TEST_F(SearchTest, NamesTheCodePageCannotHoldMatchNothing) {
    // Under CP949 the emoji would reach the file system as "?", a wildcard
    // for every one-letter name.
    ASSERT_TRUE(platform::SetCodePage("CP949"));
    StrArray names;
    EXPECT_FALSE(fc.SearchFile(dir / "\xF0\x9F\x98\x80.txt", names));
    EXPECT_EQ(fc.FileFound(dir / "\xF0\x9F\x98\x80.txt", 1), "");
    EXPECT_EQ(fc.FileCount(dir / "\xF0\x9F\x98\x80.txt"), 0);
    // While the unconvertible name finds nothing in all three calls, a real "?" pattern still
    // matches the one-letter names a.txt, B.txt and c.txt.
    EXPECT_TRUE(fc.SearchFile(dir / "?.txt", names));
    // Reset for the tests that follow; a failing ASSERT above returns before reaching this line.
    platform::SetCodePage("");
}

TEST_F(SearchTest, SearchFolderOfAFileOrNothingGivesEmptyArray) {
    // A file is no folder to search: the call fails but leaves the array dimensioned and empty
    // (upper bound -1), so "old" is not kept.
    StrArray names(0, {"old"});
    EXPECT_FALSE(fc.SearchFolder(dir / "a.txt", names));
    EXPECT_TRUE(names.IsDimensioned());
    EXPECT_EQ(names.UBound(), -1);
    EXPECT_FALSE(fc.SearchFolder(dir / "missing", names));
    EXPECT_EQ(names.UBound(), -1);
}

TEST_F(SearchTest, SearchFileListsFilesOfEveryKindNeverFolders) {
    // The dot-name shows that hidden-style names are listed, and the folder old.txt that a folder
    // is never listed even when its name matches.
    WriteBytes(dir / ".hidden.txt", "");
    MakeFolder(dir / "old.txt");
    StrArray names;
    EXPECT_TRUE(fc.SearchFile(dir / "*.txt", names));
    // Sorted upper-cased, '.' comes before the letters, and "B.txt" sits between "a.txt" and
    // "c.txt".
    EXPECT_EQ(names.Items(), (std::vector<std::string>{".hidden.txt", "a.txt", "B.txt", "c.txt"}));
    // '?' matches one character, so the three one-letter names match and .hidden.txt does not; the
    // returned count equals the number of names filled in.
    EXPECT_EQ(fc.FolderINFilesCount(dir / "?.txt", names), 3);
    EXPECT_EQ(names.Items(), (std::vector<std::string>{"a.txt", "B.txt", "c.txt"}));
    EXPECT_EQ(fc.FileCount(dir / "?.txt"), 3);
    // A pattern naming a folder finds no file, and the array is emptied.
    EXPECT_FALSE(fc.SearchFile(dir / "Sub", names));
    EXPECT_EQ(names.UBound(), -1);
    EXPECT_EQ(fc.FolderINFilesCount(dir / "*.none", names), 0);
}

TEST_F(SearchTest, SearchDirTakesOnlyPlainFolderWords) {
    if (testsupport::RunningUnderWine()) {
        GTEST_SKIP() << "Wine keeps no read-only bit on a folder and no not-content-indexed bit,"
                        " and reads a file set to NORMAL as ARCHIVE";
    }
    MakeFolder(dir / "b");
    MakeFolder(dir / "A");
    SetAttr(dir / "A", 48);
    MakeFolder(dir / "RO");
    SetAttr(dir / "RO", 17);
    MakeFolder(dir / "Hid");
    SetAttr(dir / "Hid", 18);
    MakeFolder(dir / "Sys");
    SetAttr(dir / "Sys", 20);
    MakeFolder(dir / "NoIndex");
    SetAttr(dir / "NoIndex", 8208);
    std::filesystem::remove(dir / "Sub");
    // SearchDir takes the words 16, 17 and 48, so the read-only folder is kept while the hidden
    // (18), system (20) and not-content-indexed (8208) folders are dropped; Sub was removed so it
    // does not appear.
    EXPECT_EQ(fc.SearchDir(dir / "*.*"), "A|RO|b");
    EXPECT_EQ(fc.SearchDir(dir / "*.none"), "");
    StrArray all;
    fc.SearchFolder(dir.path(), all);
    // An upper bound of 5 means six folders: SearchFolder filters by no attribute.
    EXPECT_EQ(all.UBound(), 5);  // SearchFolder still lists all six
}

TEST(LargeFolderTest, FortyThousandFilesAreListedInFull) {
    if (testsupport::RunningUnderWine()) {
        GTEST_SKIP() << "forty thousand files take Wine's server minutes to make";
    }
    TempDir dir;
    // Forty thousand files check that listings are not cut short below that size.
    for (int i = 0; i < 40000; ++i) {
        WriteBytes(dir / ("f" + std::to_string(i) + ".txt"), "");
    }
    clsFileControl fc;
    StrArray names;
    EXPECT_TRUE(fc.SearchFile(dir / "*.txt", names));
    EXPECT_EQ(names.UBound(), 39999);
    // Sorted upper-cased, "F0.TXT" comes before "F1..." and "F10...".
    EXPECT_EQ(names[0], "f0.txt");
    EXPECT_EQ(fc.FileCount(dir / "*.*"), 40000);
    const std::string list = fc.FileFound(dir / "*.txt", 1);
    // Forty thousand names joined by '|' hold 39999 separators.
    EXPECT_EQ(std::count(list.begin(), list.end(), '|'), 39999);
}

class DepthSearchTest : public ::testing::Test {
  protected:
    // The tree has two root files, a folder A with one file, and a folder B with one file and a
    // subfolder C that holds one more.
    void SetUp() override {
        WriteBytes(dir / "r1", "");
        WriteBytes(dir / "r2", "");
        MakeFolder(dir / "A");
        WriteBytes(dir / "A/a1", "");
        MakeFolder(dir / "B");
        WriteBytes(dir / "B/b1", "");
        MakeFolder(dir / "B/C");
        WriteBytes(dir / "B/C/c1", "");
    }
    TempDir dir;
    clsFileControl fc;
};

TEST_F(DepthSearchTest, SubfoldersFirstInNameOrderThenOwnFiles) {
    StrArray paths;
    // Subfolders are walked first, in name order and depth first, so C's file comes before B's
    // own; only then come the folder's own files.
    EXPECT_TRUE(fc.DepthSearch(dir.path(), "*", paths));
    ASSERT_EQ(paths.UBound(), 4);
    EXPECT_EQ(paths[0], dir / "A/a1");
    EXPECT_EQ(paths[1], dir / "B/C/c1");
    EXPECT_EQ(paths[2], dir / "B/b1");
    // The folder's own files come last, in the file system's order.
    EXPECT_EQ((std::set<std::string>{paths[3], paths[4]}),
              (std::set<std::string>{dir / "r1", dir / "r2"}));
    StrArray trailing;
    // A trailing separator yields the same paths, with no doubled separator in them.
    fc.DepthSearch(dir.path() + platform::kPathSeparator, "*", trailing);
    EXPECT_EQ(trailing.Items(), paths.Items());
}

TEST_F(DepthSearchTest, AppendsToAFilledArray) {
    StrArray paths(0, {"first", "second"});
    // DepthSearch appends, and it returns true here though nothing matched, because the array
    // already held items.
    EXPECT_TRUE(fc.DepthSearch(dir.path(), "*.none", paths));
    EXPECT_EQ(paths.Items(), (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(fc.DepthSearch(dir / "A", "*", paths));
    // New paths go after the existing two, starting at index 2.
    EXPECT_EQ(paths[2], dir / "A/a1");
}

TEST_F(DepthSearchTest, NothingFoundGivesEmptyArray) {
    StrArray paths;
    // With nothing found and an empty array the result is false, and the array is left dimensioned
    // with upper bound -1.
    EXPECT_FALSE(fc.DepthSearch(dir.path(), "*.none", paths));
    EXPECT_TRUE(paths.IsDimensioned());
    EXPECT_EQ(paths.UBound(), -1);
    StrArray missing;
    EXPECT_FALSE(fc.DepthSearch(dir / "missing", "*", missing));
    EXPECT_EQ(missing.UBound(), -1);
}

TEST_F(DepthSearchTest, PatternAppliesToFilesOnlyAndHiddenFoldersAreSearched) {
    MakeFolder(dir / "notes.dir");
    WriteBytes(dir / "notes.dir/n.txt", "");
    MakeFolder(dir / "old.txt");
    MakeFolder(dir / ".secret");
    WriteBytes(dir / ".secret/s.txt", "");
    WriteBytes(dir / "B/C/deep.txt", "");
    StrArray paths;
    // The pattern filters files, not folders: notes.dir is searched though its name fails "*.txt",
    // the folder old.txt yields nothing, and the hidden .secret is entered.
    EXPECT_TRUE(fc.DepthSearch(dir.path(), "*.txt", paths));
    // ".SECRET" sorts before the letters.
    EXPECT_EQ(paths.Items(), (std::vector<std::string>{dir / ".secret/s.txt", dir / "B/C/deep.txt",
                                                       dir / "notes.dir/n.txt"}));
}

TEST_F(DepthSearchTest, LinkBackUpTheTreeIsNotFollowedAgain) {
    SKIP_UNLESS_POSIX("symbolic links to folders");
    // The link points back to the root, so following it would list the tree again without end.
    std::filesystem::create_directory_symlink(dir.path(), dir / "B/C/loop");
    TempDir other;
    WriteBytes(other / "o.txt", "");
    std::filesystem::create_directory_symlink(other.path(), dir / "A/elsewhere");
    StrArray paths;
    EXPECT_TRUE(fc.DepthSearch(dir.path(), "*.txt", paths));
    // The link to another tree is followed, so its file is found under the link's path; no other
    // file in the tree ends in .txt.
    EXPECT_EQ(paths.Items(), (std::vector<std::string>{dir / "A/elsewhere/o.txt"}));
}

#ifndef _WIN32
// The count comes from the POSIX backend's system-call seam.
TEST_F(DepthSearchTest, WalksWithoutAttributeNeedsReadNoDosAttributes) {
    WriteBytes(dir / "B/C/deep.txt", "12");
    // The counter counts getxattr calls made from here on.
    testsupport::SyscallCounter counter;
    StrArray paths;
    EXPECT_TRUE(fc.DepthSearch(dir.path(), "*.txt", paths));
    // GetFolderSize sums the sizes of matching files, which here is only deep.txt with its two
    // bytes.
    EXPECT_EQ(fc.GetFolderSize(dir.path(), "*.txt"), 2);
    StrArray names;
    EXPECT_TRUE(fc.SearchFile(dir / "B/C/*", names));
    // FoldersInFolder counts A and B in the root, not C, which lies one level down.
    EXPECT_EQ(fc.FoldersInFolder(dir.path(), names), 2);
    // None of the calls above read extended attributes, because none of them needs an attribute
    // word.
    EXPECT_EQ(counter.getxattr, 0);
    // The seam sees the reads of a walk that needs attribute words.
    EXPECT_EQ(fc.FileFound(dir / "B/C/*", 1), "c1|deep.txt");
    EXPECT_GT(counter.getxattr, 0);
}
#endif

TEST(CaseTest, NamesAreFoundRegardlessOfCaseWhenTheExactOneIsMissing) {
    SKIP_UNLESS_POSIX("two names that differ only in case, on a case-sensitive file system");
    TempDir dir;
    clsFileControl fc;
    MakeFolder(dir / "t1");
    MakeFolder(dir / "t1/Sub");
    WriteBytes(dir / "t1/README", "read me");
    WriteBytes(dir / "t1/Sub/a.txt", "a");
    WriteBytes(dir / "t1/Sub/A.TXT", "A");
    // Neither "T1" nor "readme" exists in that case, so each component is matched regardless of
    // case; 32 is the archive word.
    EXPECT_EQ(fc.GetFileAttr(dir / "T1/readme"), 32);
    EXPECT_EQ(fc.ReadFile(dir / "t1/Readme"), "read me");
    EXPECT_EQ(fc.FileFound(dir / "t1/sub", 0), "Sub");
    StrArray names;
    // The folder is found regardless of case, and both a.txt and A.TXT are listed.
    EXPECT_TRUE(fc.SearchFile(dir / "t1/SUB/*.txt", names));
    EXPECT_EQ(names.Items().size(), 2u);
    StrArray paths;
    EXPECT_TRUE(fc.DepthSearch(dir / "T1/SUB", "*.txt", paths));
    EXPECT_EQ(paths.Items().size(), 2u);
    // The exact name wins where it exists.
    EXPECT_EQ(fc.ReadFile(dir / "t1/Sub/A.TXT"), "A");
    EXPECT_EQ(fc.ReadFile(dir / "t1/Sub/a.txt"), "a");
    EXPECT_TRUE(fc.IsFolderExists(dir / "T1/sUB"));
    // Deleting through a wrong-case name removes README itself.
    EXPECT_TRUE(fc.DelFile(dir / "t1/readme"));
    EXPECT_FALSE(testsupport::Exists(dir / "t1/README"));
}

}  // namespace
