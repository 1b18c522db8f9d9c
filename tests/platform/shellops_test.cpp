/*
 * Checks the layer's SHFileOperationA on real folders. Copies keep links as links and refuse to
 * copy a folder into itself. Questions answered No leave items in place. A move across file
 * systems that fails partway leaves the source whole and removes the part copied. Deletes and
 * moves never follow a folder swapped for a link in the middle of a walk. Each test goes through
 * Operate, which builds the NUL-ended name lists and the operation record.
 */
#include "platform/shell.h"

#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "support/Child.h"
#include "support/TempDir.h"
#include "support/ui_recorder.h"

namespace {

using namespace platform;
using testsupport::Exists;
using testsupport::MakeFolder;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

// Turns one path into a list of one entry. The two NULs appended, plus the one c_str adds, end the
// list, so "a" is passed as a followed by three NULs.
std::string List(const std::string& path) {
    return path + std::string(2, '\0');
}

int Operate(UINT operation, const std::string& from, const std::string& to, FILEOP_FLAGS flags,
            BOOL* aborted = nullptr) {
    const std::string source = List(from);
    const std::string destination = List(to);
    SHFILEOPSTRUCT record;
    record.wFunc = operation;
    record.pFrom = source.c_str();
    // An empty `to` gives no destination at all, since a delete takes none, rather than a list
    // holding one empty name.
    record.pTo = to.empty() ? nullptr : destination.c_str();
    record.fFlags = flags;
    const int answer = SHFileOperationA(&record);
    // fAnyOperationsAborted is read back only when a caller asks. This lets tests see that a No
    // skipped an item even though the call still answered 0.
    if (aborted != nullptr) {
        *aborted = record.fAnyOperationsAborted;
    }
    return answer;
}

// These flags answer every question without asking and show no progress. Tests that look at the
// questions leave the confirmation flags out.
constexpr FILEOP_FLAGS kQuiet = FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_SILENT;

TEST(ShellOperations, FoldersGoWholeLinksAsLinksAndNeverIntoThemselves) {
    TempDir dir;
    MakeFolder(dir / "tree");
    MakeFolder(dir / "tree/sub");
    WriteBytes(dir / "tree/sub/f", "f");
    // A link inside the tree points back up at its parent folder, so a copy that followed it would
    // never end.
    ASSERT_EQ(::symlink("..", (dir / "tree/sub/up").c_str()), 0);
    EXPECT_EQ(Operate(FO_COPY, dir / "tree", dir / "copy", kQuiet), 0);
    EXPECT_EQ(ReadBytes(dir / "copy/sub/f"), "f");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "copy/sub/up"));
    // Copying a folder into its own subfolder is refused with this code, and no nested copy is
    // left behind.
    EXPECT_EQ(Operate(FO_COPY, dir / "tree", dir / "tree/sub", kQuiet), 0x76);
    EXPECT_FALSE(Exists(dir / "tree/sub/tree"));
    EXPECT_EQ(Operate(FO_COPY, dir / "tree/sub/f", dir / "tree/sub/f", kQuiet), DE_SAMEFILE);
    // Renaming onto a name that already exists is refused.
    EXPECT_EQ(Operate(FO_RENAME, dir / "copy", dir / "tree", kQuiet), 183);
    // Deleting the copy leaves the original tree whole, as the read of tree/sub/f shows.
    EXPECT_EQ(Operate(FO_DELETE, dir / "copy", "", kQuiet), 0);
    EXPECT_FALSE(Exists(dir / "copy"));
    EXPECT_EQ(ReadBytes(dir / "tree/sub/f"), "f");
}

TEST(ShellOperations, QuestionsAskedWithoutNoConfirmationAndANoKeepsTheItem) {
    TempDir dir;
    RecordingUserInterface ui;
    WriteBytes(dir / "keep", "k");
    BOOL aborted = FALSE;
    ui.boxAnswers = {vbNo};
    // Without FOF_NOCONFIRMATION the delete asks first. The No keeps the file, and the call still
    // answers 0 while reporting the abort.
    EXPECT_EQ(Operate(FO_DELETE, dir / "keep", "", FOF_SILENT, &aborted), 0);
    EXPECT_TRUE(aborted);
    EXPECT_TRUE(Exists(dir / "keep"));
    ui.boxAnswers = {vbNo};
    // Without FOF_NOCONFIRMMKDIR, a copy into a missing folder asks before making it, and the No
    // leaves no folder behind.
    EXPECT_EQ(Operate(FO_COPY, dir / "keep", dir / "missing/keep", FOF_SILENT, &aborted), 0);
    EXPECT_TRUE(aborted);
    EXPECT_FALSE(Exists(dir / "missing"));
    // Boxes are recorded in order, one per question, so the second one is the question raised by
    // the copy's missing folder.
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_NE(ui.boxes[1].prompt.find("폴더"), std::string::npos);
}

TEST(ShellOperations, AMoveAcrossFileSystemsDeletesOnlyWhatWasCopiedWhole) {
    TempDir dir;
    if (!std::filesystem::is_directory("/dev/shm")) {
        GTEST_SKIP() << "no second file system at /dev/shm; the move across is not checked";
    }
    std::string other = "/dev/shm/ftr-shell-XXXXXX";
    ASSERT_NE(::mkdtemp(other.data()), nullptr);
    MakeFolder(other + "/tree");
    WriteBytes(other + "/tree/small", "s");
    WriteBytes(other + "/tree/big", std::string(1 << 20, 'b'));
    // The move runs in a child so that the file-size limit binds only there. The child answers 0
    // when the move failed and 1 when it went through, so `failed` is 0 only for the wanted
    // refusal.
    const int failed = testsupport::RunInChild([&] {
        const rlimit limit{4096, 4096};  // the big file cannot be copied
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return Operate(FO_MOVE, other + "/tree", dir / "moved", kQuiet) != 0 ? 0 : 1;
    });
    EXPECT_EQ(failed, 0);
    // Both source files survive the failed move, and the partial copy at `moved` is gone.
    EXPECT_EQ(ReadBytes(other + "/tree/big").size(), 1u << 20);
    EXPECT_EQ(ReadBytes(other + "/tree/small"), "s");
    EXPECT_FALSE(Exists(dir / "moved")) << "the part copy stayed";
    // Without the limit the same move succeeds: it copies everything and then removes the source.
    EXPECT_EQ(Operate(FO_MOVE, other + "/tree", dir / "moved", kQuiet), 0);
    EXPECT_EQ(ReadBytes(dir / "moved/small"), "s");
    EXPECT_FALSE(Exists(other + "/tree"));
    std::filesystem::remove_all(other);
}

TEST(ShellOperations, TreesDeletedOrMovedAcrossNeverFollowAFolderSwappedForALink) {
    TempDir dir;
    // Each round rebuilds the tree and runs a quiet delete while sub and link keep trading places.
    // Any round that lost or changed a file of outside is counted.
    EXPECT_EQ(
        testsupport::RoundsThatReachedOutside(
            dir / "tree", dir / "outside", [&] { Operate(FO_DELETE, dir / "tree", "", kQuiet); }),
        0)
        << "rounds in which the deletion reached outside the tree";
    if (!std::filesystem::is_directory("/dev/shm")) {
        GTEST_SKIP() << "no second file system at /dev/shm; the move across is not checked";
    }
    std::string other = "/dev/shm/ftr-shell-XXXXXX";
    ASSERT_NE(::mkdtemp(other.data()), nullptr);
    // The move starts on the other file system, so it must copy and delete rather than rename.
    // `moved` is cleared each round so the next move finds its destination free.
    EXPECT_EQ(testsupport::RoundsThatReachedOutside(other + "/tree", dir / "outside",
                                                    [&] {
                                                        Operate(FO_MOVE, other + "/tree",
                                                                dir / "moved", kQuiet);
                                                        std::filesystem::remove_all(dir / "moved");
                                                    }),
              0)
        << "rounds in which the move reached outside the tree";
    std::filesystem::remove_all(other);
}

}  // namespace
