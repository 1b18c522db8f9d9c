/*
 * Runs clsFileControl's copy, move and rename operations on real files in a temporary folder. The
 * fixture hooks the FileCopy event, so each test sees the reported names in call order and can
 * cancel through the cancelOn predicate. The recording user interface keeps every message box
 * shown and counts the pump steps. The tests cover single-file, pattern and folder-tree copies and
 * links, and check that each refusal leaves both source and target untouched.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "filecontrol/clsFileControl.h"
#include "platform/process.h"
#include "support/Errors.h"
#include "support/PosixOnly.h"
#include "support/TempDir.h"
#include "support/ui_recorder.h"

namespace {

using filecontrol::clsFileControl;
using testsupport::Exists;
using testsupport::MakeFolder;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

class CopyingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each event is logged by name, and its F_Cancel answer comes from cancelOn. A test swaps
        // cancelOn before the call it wants cancelled; the default never cancels.
        fc.FileCopy = [this](const std::string& name, bool& F_Cancel) {
            events.push_back(name);
            F_Cancel = cancelOn(name);
        };
        MakeFolder(dir / "src");
        MakeFolder(dir / "dst");
    }
    TempDir dir;
    clsFileControl fc;
    platform::RecordingUserInterface ui;
    std::vector<std::string> events;
    std::function<bool(const std::string&)> cancelOn = [](const std::string&) { return false; };
};

TEST_F(CopyingTest, SingleFileCopiesNamingTheWholeSourceAndNeverTruncatesItself) {
    const std::string source = dir / "src/a.txt";
    WriteBytes(source, "a");
    EXPECT_TRUE(fc.Copy_File(source, dir / "dst/b.txt"));
    EXPECT_EQ(ReadBytes(dir / "dst/b.txt"), "a");
    // A single-file copy reports the whole source path, unlike a pattern copy, which reports bare
    // names.
    EXPECT_EQ(events, std::vector<std::string>{source});

    WriteBytes(dir / "dst/old.txt", "old");
    // same.txt is a hard link, the same file under a second name, so copying source onto it has to
    // be refused rather than open the source for writing.
    std::filesystem::create_hard_link(source, dir / "src/same.txt");
    // With overwrite false, an existing target makes the copy fail and keeps its contents.
    EXPECT_FALSE(fc.Copy_File(source, dir / "dst/old.txt", false));
    EXPECT_FALSE(fc.Copy_File(dir / "src/missing", dir / "dst/x"));
    EXPECT_FALSE(fc.Copy_File(source, source));
    EXPECT_FALSE(fc.Copy_File(source, dir / "src/same.txt"));
    EXPECT_EQ(ReadBytes(dir / "dst/old.txt"), "old");
    EXPECT_EQ(ReadBytes(source), "a");
    EXPECT_EQ(events.size(), 1u);
    // A relative source raises kInvalidCall instead of giving a false answer.
    EXPECT_EQ(testsupport::ErrorOf([&] { fc.Copy_File("a.txt", dir / "dst/x"); }),
              filecontrol::vberr::kInvalidCall);
}

TEST_F(CopyingTest, PatternCopiesInSortedOrderAndIgnoresACancel) {
    for (const char* name : {"c.txt", "A.txt", "b.txt", "skip.log"}) {
        WriteBytes(dir / "src" + "/" + name, name);
    }
    // Every event asks to cancel, yet all three files are copied: a pattern copy does not stop on
    // F_Cancel.
    cancelOn = [](const std::string&) { return true; };
    // A target ending in a separator is a folder, and each match keeps its own name inside it.
    EXPECT_TRUE(fc.Copy_File(dir / "src/*.txt", dir / "dst/"));
    EXPECT_EQ(events, (std::vector<std::string>{"A.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(ReadBytes(dir / "dst/b.txt"), "b.txt");
    EXPECT_FALSE(Exists(dir / "dst/skip.log"));
    EXPECT_FALSE(fc.Copy_File(dir / "src/*.none", dir / "dst/"));
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(CopyingTest, CopyFolderRaisesAnEventPerFileAndSubfolderAndPumpsPerFile) {
    WriteBytes(dir / "src/one", "1");
    WriteBytes(dir / "src/two", "2");
    MakeFolder(dir / "src/sub");
    WriteBytes(dir / "src/sub/three", "3");
    EXPECT_TRUE(fc.CopyFolder(dir / "src", dir / "dst"));
    // The source folder is copied as a child of the target, so src lands at dst/src.
    EXPECT_EQ(ReadBytes(dir / "dst/src/sub/three"), "3");
    EXPECT_EQ(ReadBytes(dir / "dst/src/two"), "2");
    ASSERT_EQ(events.size(), 4u);
    const auto at = [&](const std::string& name) {
        return std::find(events.begin(), events.end(), name) - events.begin();
    };
    // A subfolder's event follows the event of its last file, here sub right after three.
    EXPECT_EQ(at("sub"), at("three") + 1);
    EXPECT_EQ(ui.doEventsCount, 3);

    MakeFolder(dir / "empty");
    EXPECT_TRUE(fc.CopyFolder(dir / "empty", dir / "dst"));
    EXPECT_TRUE(Exists(dir / "dst/empty"));
    // A missing source still answers true and leaves an empty folder of its name in the target.
    EXPECT_TRUE(fc.CopyFolder(dir / "missing", dir / "dst"));
    EXPECT_TRUE(Exists(dir / "dst/missing"));
    EXPECT_FALSE(fc.CopyFolder(dir / "src", dir / "nowhere/deeper"));
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(CopyingTest, ACancelOrFailureBelowStopsEveryLevel) {
    MakeFolder(dir / "src/sub");
    WriteBytes(dir / "src/sub/inner", "i");
    cancelOn = [](const std::string& name) { return name == "inner"; };
    EXPECT_FALSE(fc.CopyFolder(dir / "src", dir / "dst"));
    // The cancel is asked after inner was copied, so the file exists, yet every level answers
    // false.
    EXPECT_EQ(events, std::vector<std::string>{"inner"});
    EXPECT_TRUE(Exists(dir / "dst/src/sub/inner"));

    cancelOn = [](const std::string&) { return false; };
    WriteBytes(dir / "dst/src/sub/inner", "old");
    // With overwrite false, the existing inner file fails the lowest level, and that failure
    // becomes the top-level answer.
    EXPECT_FALSE(fc.CopyFolder(dir / "src", dir / "dst", false));
    EXPECT_EQ(ReadBytes(dir / "dst/src/sub/inner"), "old");
}

TEST_F(CopyingTest, AFolderIsNeverCopiedIntoItselfAndLinksStayLinks) {
    SKIP_UNLESS_POSIX("a symbolic link to a folder");
    WriteBytes(dir / "src/file", "f");
    MakeFolder(dir / "src/deep");
    // up leads back to src, so copying into it would put the folder inside itself, just as copying
    // into src or src/deep would.
    std::filesystem::create_directory_symlink("..", dir / "src/deep/up");
    for (const std::string& into : {dir / "src", dir / "src/deep", dir / "src/deep/up"}) {
        EXPECT_FALSE(fc.CopyFolder(dir / "src", into)) << into;
    }
    EXPECT_FALSE(Exists(dir / "src/src"));
    EXPECT_FALSE(Exists(dir / "src/deep/src"));
    EXPECT_TRUE(events.empty());

    EXPECT_TRUE(fc.CopyFolder(dir / "src", dir / "dst"));
    EXPECT_EQ(std::filesystem::read_symlink(dir / "dst/src/deep/up"), "..");
}

// The shell's operations, through the system's own on Windows.
TEST_F(CopyingTest, MoveMakesAMissingFolderUnaskedAndReportsFailuresInABox) {
    WriteBytes(dir / "a.txt", "a");
    // Both missing folder levels are made without asking; success is 0 and takes three pump steps.
    EXPECT_EQ(fc.SHMoveFile(0, dir / "a.txt", dir / "new/deeper/"), 0);
    EXPECT_EQ(ReadBytes(dir / "new/deeper/a.txt"), "a");
    EXPECT_FALSE(Exists(dir / "a.txt"));
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(ui.doEventsCount, 3);

    // A missing source gives -1 and one OK-only box with the Korean title.
    EXPECT_EQ(fc.SHMoveFile(0, dir / "missing.txt", dir / "new/"), -1);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "2");
    EXPECT_EQ(ui.boxes[0].title, std::optional<std::string>("화일 복사 오류"));
    EXPECT_EQ(ui.boxes[0].buttons, platform::vbOKOnly);
}

TEST_F(CopyingTest, RenameSkipsAMissingFileAndRefusesAnExistingName) {
    WriteBytes(dir / "a", "a");
    WriteBytes(dir / "b", "b");
    fc.FileReName(dir.path(), "missing", "c");
    // An existing target name raises kFileAlreadyExists, and b keeps its contents.
    EXPECT_EQ(testsupport::ErrorOf([&] { fc.FileReName(dir.path(), "a", "b"); }),
              filecontrol::vberr::kFileAlreadyExists);
    EXPECT_EQ(ReadBytes(dir / "b"), "b");
    fc.FileReName(dir.path(), "a", "c");
    EXPECT_EQ(ReadBytes(dir / "c"), "a");
    EXPECT_EQ(fc.SHRenameFile(0, dir / "c", dir / "d"), 0);
    EXPECT_EQ(ReadBytes(dir / "d"), "a");
}

}  // namespace
