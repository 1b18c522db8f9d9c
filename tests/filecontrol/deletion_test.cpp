/*
 * Runs clsFileControl's deletion side: DelFile for single files and wildcard patterns, and
 * RemoveFolder for whole trees. The fixture records each name the FileDelete event reports and
 * answers F_Cancel through cancelOn, while the recording user interface keeps message boxes and
 * pump steps. Beyond ordinary trees, the tests pin the refusals that keep a removal inside its
 * target: blank, wildcard-only and root paths, symbolic links, a link swapped in mid-walk, a bind
 * mount, and the open-descriptor limit. Tests needing fork, chroot, dropped privileges or mounts
 * run in a child process, and those needing root skip without it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "filecontrol/clsFileControl.h"
#include "platform/process.h"
#include "support/System.h"
#include "support/TempDir.h"
#include "support/ui_recorder.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/Child.h"
#endif

namespace {

using filecontrol::clsFileControl;
using testsupport::EntriesIn;
using testsupport::Exists;
using testsupport::MakeFolder;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

class DeletionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // As in the copy tests, names are logged in call order, and each cancel is decided per
        // name by cancelOn.
        fc.FileDelete = [this](const std::string& name, bool& F_Cancel) {
            events.push_back(name);
            F_Cancel = cancelOn(name);
        };
    }
    TempDir dir;
    clsFileControl fc;
    platform::RecordingUserInterface ui;
    std::vector<std::string> events;
    std::function<bool(const std::string&)> cancelOn = [](const std::string&) { return false; };
};

TEST_F(DeletionTest, ShortEmptyAndRootPathsAreRefusedWithNothingTouched) {
    WriteBytes(dir / "keep.txt", "k");
    const std::string old = platform::GetCurrentDirectoryA();
    // With the current folder set to dir, a relative pattern such as "k*" would match keep.txt if
    // it were accepted, so keep.txt surviving shows the refusal.
    ASSERT_TRUE(platform::SetCurrentDirectoryA(dir.path()));
    for (const std::string path : {"", "   ", "*.*", "/", "//", "///", "k*"}) {
        EXPECT_FALSE(fc.DelFile(path)) << "'" << path << "'";
        EXPECT_FALSE(fc.RemoveFolder(path)) << "'" << path << "'";
    }
    platform::SetCurrentDirectoryA(old);
    EXPECT_TRUE(Exists(dir / "keep.txt"));
    EXPECT_TRUE(events.empty());
}

#ifndef _WIN32
// A changed root folder, for the child process fork makes.
TEST_F(DeletionTest, EverySpellingOfTheRootIsRefused) {
    // The root here is a folder made the child's root, so that a fault
    // could only empty that folder.
    const std::string sandbox = dir / "root";
    MakeFolder(sandbox);
    MakeFolder(sandbox + "/sub");
    WriteBytes(sandbox + "/top.txt", "t");
    WriteBytes(sandbox + "/sub/inner.txt", "i");
    // The lambda runs in a child process, and its return value comes back as code, so a chroot or
    // a stray deletion cannot reach the test process.
    const int code = testsupport::RunInChild([&] {
        // chroot needs privileges; when it fails, the child reports kChildSetupFailed and the test
        // skips instead of failing.
        if (::chroot(sandbox.c_str()) != 0 || ::chdir("/") != 0) {
            return testsupport::kChildSetupFailed;
        }
        clsFileControl child;
        bool any = false;
        // Each spelling resolves to the root, for example "/sub/.." to "/".
        for (const std::string path : {"////", "/sub/..", "/./", "//sub/../."}) {
            // The call comes before || so every spelling is tried even after one has answered
            // true.
            any = child.RemoveFolder(path) || any;
        }
        for (const std::string path : {"/*.*", "//*.*", "////*", "/sub/../*.*"}) {
            any = child.DelFile(path) || any;
        }
        // 1 means some call claimed success on a root spelling.
        return any ? 1 : 0;
    });
    if (code == testsupport::kChildSetupFailed) {
        GTEST_SKIP() << "changing the root folder needs root; the root refusals are not checked";
    }
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadBytes(sandbox + "/top.txt"), "t");
    EXPECT_EQ(ReadBytes(sandbox + "/sub/inner.txt"), "i");
}
#endif

TEST_F(DeletionTest, DelFileDeletesMatchesInSortedOrderWhateverTheirAttributes) {
    for (const char* name : {"c.log", "A.log", "b.log", "keep.txt"}) {
        WriteBytes(dir / name, "");
    }
    // Attribute bits are set on two of the three matches; all three are still deleted.
    ASSERT_TRUE(fc.SetFileAttr(dir / "A.log", 1));
    ASSERT_TRUE(fc.SetFileAttr(dir / "b.log", 2 | 4));
    EXPECT_TRUE(fc.DelFile(dir / "*.log"));
    // Matches are deleted, and reported, in sorted name order.
    EXPECT_EQ(events, (std::vector<std::string>{"A.log", "b.log", "c.log"}));
    EXPECT_EQ(EntriesIn(dir.path()), 1);
    // The second run matches nothing, answers false and raises no event.
    EXPECT_FALSE(fc.DelFile(dir / "*.log"));
    EXPECT_EQ(events.size(), 3u);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(DeletionTest, DelFileStopsAtACancelAndReportsAPathWithoutFolderInABox) {
    for (const char* name : {"1.log", "2.log", "3.log"}) {
        WriteBytes(dir / name, "");
    }
    cancelOn = [](const std::string&) { return true; };
    EXPECT_FALSE(fc.DelFile(dir / "*.log"));
    // The cancel on the first match stops the pattern, so only 1.log is gone.
    EXPECT_EQ(events, (std::vector<std::string>{"1.log"}));
    EXPECT_EQ(EntriesIn(dir.path()), 2);

    const std::string old = platform::GetCurrentDirectoryA();
    ASSERT_TRUE(platform::SetCurrentDirectoryA(dir.path()));
    // A bare name with no folder part is refused with a critical box, and the file stays.
    EXPECT_FALSE(fc.DelFile("2.log"));
    platform::SetCurrentDirectoryA(old);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "File class DelFile error!!");
    EXPECT_EQ(ui.boxes[0].title, std::optional<std::string>("확인"));
    EXPECT_EQ(ui.boxes[0].buttons, platform::vbCritical);
    EXPECT_TRUE(Exists(dir / "2.log"));
}

TEST_F(DeletionTest, RemoveFolderTakesAWholeTreeWithOnePumpStepPerEntry) {
    MakeFolder(dir / "tree");
    WriteBytes(dir / "tree/f1", "");
    MakeFolder(dir / "tree/sub");
    WriteBytes(dir / "tree/sub/f2", "");
    MakeFolder(dir / "tree/sub/.hidden");
    WriteBytes(dir / "tree/sub/.hidden/ro.txt", "");
    // The read-only-marked file sits in a folder whose name starts with a dot; both still go with
    // the tree.
    ASSERT_TRUE(fc.SetFileAttr(dir / "tree/sub/.hidden/ro.txt", 1));
    EXPECT_TRUE(fc.RemoveFolder(dir / "tree/"));
    EXPECT_FALSE(Exists(dir / "tree"));
    // The order in which a tree's entries are visited is not pinned, so the names are sorted
    // before comparing; folders raise no event.
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, (std::vector<std::string>{"f1", "f2", "ro.txt"}));
    // Three folders with "." and "..", three files and two subfolders.
    EXPECT_EQ(ui.doEventsCount, 11);

    // A tree that is already gone answers false.
    EXPECT_FALSE(fc.RemoveFolder(dir / "tree"));
    WriteBytes(dir / "file", "");
    ASSERT_TRUE(fc.SetFileAttr(dir / "file", 1 | 32));
    // RemoveFolder on a file answers false.
    EXPECT_FALSE(fc.RemoveFolder(dir / "file"));
    // Cleared, not deleted (Wine reads a cleared file as archive).
    EXPECT_EQ(fc.GetFileAttr(dir / "file"), testsupport::RunningUnderWine() ? 0x20 : 0x80);
    MakeFolder(dir / "empty");
    // An empty folder is removed without any event, so the count stays at three.
    EXPECT_TRUE(fc.RemoveFolder(dir / "empty"));
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(DeletionTest, RemoveFolderCancelsStopOnlyTheirOwnLevel) {
    MakeFolder(dir / "t");
    MakeFolder(dir / "t/sub");
    for (const char* name : {"t/sub/a", "t/sub/b", "t/sub/c", "t/z", "t/last/only"}) {
        if (std::string(name) == "t/last/only") {
            MakeFolder(dir / "t/last");
        }
        WriteBytes(dir / name, "");
    }
    int inSub = 0;
    cancelOn = [&](const std::string& name) {
        // inSub counts the one-letter files of sub in whatever order they are visited, so the
        // cancel lands on the second of them. z is left out because it sits at the top level.
        // "only" cancels inside last.
        return name == "only" || (name.size() == 1 && name != "z" && ++inSub == 2);
    };
    // Cancelled on the last file of "last": that folder is empty and goes.
    // Cancelled on the second file of "sub": it keeps its third file, yet
    // answers true, so the top level goes on and deletes z.
    EXPECT_TRUE(fc.RemoveFolder(dir / "t"));
    EXPECT_FALSE(Exists(dir / "t/last"));
    EXPECT_FALSE(Exists(dir / "t/z"));
    EXPECT_EQ(EntriesIn(dir / "t/sub"), 1);
    // t itself stays because sub still holds a file.
    EXPECT_TRUE(Exists(dir / "t"));
}

#ifndef _WIN32
// What needs POSIX: dropped privileges, symbolic links, a bind mount, the
// descriptor limit.
TEST_F(DeletionTest, AFileThatCannotGoKeepsItsFolderAndTheResultTrue) {
    // Opened to everyone so that the child, running without root's privileges, can create the
    // locked folder inside.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    const std::string folder = dir / "locked";
    const int code = testsupport::RunInChild(
        [&] {
            clsFileControl child;
            if (!child.CreateFolder(folder)) {
                return 3;
            }
            for (const char* name : {"/a", "/b", "/c"}) {
                WriteBytes(folder + name, "");
            }
            // After the first deletion the folder refuses further ones.
            child.FileDelete = [&](const std::string&, bool&) { ::chmod(folder.c_str(), 0555); };
            // 0 means RemoveFolder answered true even though files were left behind.
            return child.RemoveFolder(folder) ? 0 : 1;
        },
        true);
    ASSERT_NE(code, testsupport::kChildSetupFailed) << "could not drop root's privileges";
    EXPECT_EQ(code, 0);
    // Only the first file went, so two remain.
    EXPECT_EQ(EntriesIn(folder), 2);
}

TEST_F(DeletionTest, LinksAreDeletedAsLinksNeverFollowed) {
    MakeFolder(dir / "outside");
    WriteBytes(dir / "outside/precious", "p");
    MakeFolder(dir / "tree");
    ASSERT_EQ(::symlink((dir / "outside").c_str(), (dir / "tree/to-folder").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "outside/precious").c_str(), (dir / "tree/to-file").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "outside").c_str(), (dir / "named-link").c_str()), 0);
    // The target gets a known attribute value so the test can show that deleting links through it
    // leaves the target's attributes unchanged.
    ASSERT_TRUE(fc.SetFileAttr(dir / "outside/precious", 32));

    // Both links are deleted as links, including to-folder, which is not entered.
    EXPECT_TRUE(fc.DelFile(dir / "tree/to-*"));
    EXPECT_TRUE(fc.RemoveFolder(dir / "tree"));
    // A link named as the folder to remove is itself removed, and the folder it points to is kept.
    EXPECT_TRUE(fc.RemoveFolder(dir / "named-link"));
    EXPECT_FALSE(Exists(dir / "tree"));
    EXPECT_FALSE(Exists(dir / "named-link"));
    EXPECT_EQ(ReadBytes(dir / "outside/precious"), "p");
    EXPECT_EQ(fc.GetFileAttr(dir / "outside/precious"), 32);
}

TEST_F(DeletionTest, AFolderSwappedForALinkWhileTheTreeGoesIsNeverFollowed) {
    // No handler is installed, so each deletion runs without a callback.
    fc.FileDelete = nullptr;
    // The helper runs the removal against a tree while a folder in it is replaced by a link to
    // outside, and counts the rounds in which files in outside were deleted.
    const int reached = testsupport::RoundsThatReachedOutside(
        dir / "tree", dir / "outside", [&] { fc.RemoveFolder(dir / "tree"); });
    EXPECT_EQ(reached, 0) << "rounds in which files outside the tree were deleted";
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(DeletionTest, AMountedFolderInsideTheTreeIsLeftWithItsFilesAndTheAnswerIsFalse) {
    MakeFolder(dir / "elsewhere");
    WriteBytes(dir / "elsewhere/mounted.txt", "m");
    MakeFolder(dir / "tree");
    MakeFolder(dir / "tree/mnt");
    WriteBytes(dir / "tree/a.txt", "a");
    const testsupport::ScopedMount mount(dir / "elsewhere", dir / "tree/mnt");
    if (!mount.mounted()) {
        GTEST_SKIP() << "a bind mount needs root; the mount point rule is not checked";
    }
    // The removal stops at the mount point, so the tree cannot be fully removed and the answer is
    // false.
    EXPECT_FALSE(fc.RemoveFolder(dir / "tree"));
    EXPECT_EQ(ReadBytes(dir / "elsewhere/mounted.txt"), "m");
    EXPECT_TRUE(Exists(dir / "tree/mnt"));
}

// A walk holds a descriptor or two per level: a tree deeper than the soft
// limit a session starts with is copied and removed whole all the same, and
// one deeper than the hard limit is a failed copy, never a short one
// answered true.
TEST_F(DeletionTest, ATreeDeeperThanTheDescriptorLimitIsCopiedWholeOrNotAtAll) {
    fc.FileDelete = nullptr;
    std::string below;
    // 300 nested folders, each named d, with the file f at the bottom.
    for (int level = 0; level < 300; ++level) {
        below += "/d";
    }
    std::filesystem::create_directories(dir / "tree" + below);
    WriteBytes(dir / "tree" + below + "/f", "bottom");
    // 0 when the copy and the removal answer `expected`; the limits are the
    // child's own.
    auto run = [&](rlim_t soft, rlim_t hard, const std::string& copy, bool expected) {
        return testsupport::RunInChild([&] {
            // The limits change only in the child, so the test process keeps its own.
            const rlimit limit{soft, hard};
            if (setrlimit(RLIMIT_NOFILE, &limit) != 0) {
                return 3;
            }
            clsFileControl child;
            MakeFolder(copy);
            // The copy lands at copy/tree, since CopyFolder puts the source folder inside the
            // target.
            if (child.CopyFolder(dir / "tree", copy) != expected) {
                return 1;
            }
            // The removal is checked only when the copy was expected to succeed.
            return !expected || child.RemoveFolder(dir / "tree") ? 0 : 2;
        });
    };
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    // The tree needs up to two descriptors per level, about 600 in all, so a hard limit below 1024
    // cannot run the second case.
    if (limit.rlim_max < 1024) {
        GTEST_SKIP() << "the hard descriptor limit is too low to raise the soft one past the tree";
    }
    // Soft and hard limits of 64 both sit below the tree's depth, so the copy has to fail.
    EXPECT_EQ(run(64, 64, dir / "short", false), 0) << "a copy cut short was answered true";
    // Only the soft limit is 64. The copy and removal succeed whole only if the walk raises its
    // soft limit toward the hard one.
    EXPECT_EQ(run(64, limit.rlim_max, dir / "copy", true), 0)
        << "1: the copy failed, 2: the removal failed";
    EXPECT_FALSE(Exists(dir / "tree"));
    EXPECT_EQ(ReadBytes(dir / "copy/tree" + below + "/f"), "bottom");
}
#endif

}  // namespace
