/*
 * Runs clsFileControl's shell operations in a private home with a recording user interface. The
 * operations covered are deleting to the desktop trash, copying and moving by pattern with a
 * progress window, asking before a replace, and opening documents or starting programs. Each test
 * gets its own work folder under PrivateHome, named after the test and removed in TearDown. The
 * RecordingUserInterface keeps the message boxes and progress reports the operations produce and
 * plays back the answers a test sets, so assertions can check what a user would have seen.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "filecontrol/clsFileControl.h"
#include "support/Errors.h"
#include "support/PrivateDesktop.h"
#include "support/TempDir.h"
#include "support/ui_recorder.h"

namespace {

using filecontrol::clsFileControl;
using testsupport::Exists;
using testsupport::MakeFolder;
using testsupport::PrivateHome;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

// What a launched program wrote, once it has written it (or "" after ten
// seconds): the programs run on without being waited for.
std::string WaitForFile(const std::string& path) {
    // Polls every 50 ms for at most 200 rounds, ten seconds in all.
    for (int i = 0; i < 200 && !Exists(path); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A further pause lets a writer that has just created the file finish writing it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return ReadBytes(path);
}

void WriteScript(const std::string& path, const std::string& body) {
    WriteBytes(path, "#!/bin/sh\n" + body + "\n");
    // Mode 0755 makes the script executable, so it can be started as a program.
    ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
}

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name keeps each work folder apart from the others.
        dir = PrivateHome() + "/work-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        MakeFolder(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
    clsFileControl fc;
    platform::RecordingUserInterface ui;
};

TEST_F(ShellTest, DeletedFilesGoToTheDesktopTrashUnasked) {
    WriteBytes(dir + "/old.txt", "o");
    // 0 is success, and since no box may appear, the file goes to the trash without asking.
    EXPECT_EQ(fc.SHDeleteFile(0, dir + "/old.txt"), 0);
    EXPECT_FALSE(Exists(dir + "/old.txt"));
    // The trash has the freedesktop layout: the file sits under files, and a .trashinfo record
    // under info has a Path line naming where the file came from.
    const std::string trash = PrivateHome() + "/.local/share/Trash";
    EXPECT_EQ(ReadBytes(trash + "/files/old.txt"), "o");
    const std::string info = ReadBytes(trash + "/info/old.txt.trashinfo");
    EXPECT_NE(info.find("Path=" + dir + "/old.txt"), std::string::npos) << info;
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ShellTest, CopyOfAFolderPatternTakesPlainFilesOnly) {
    MakeFolder(dir + "/src");
    WriteBytes(dir + "/src/one", "1");
    WriteBytes(dir + "/src/two.txt", "2");
    MakeFolder(dir + "/src/sub");
    WriteBytes(dir + "/src/sub/three", "3");
    // "*.*" also matches the subfolder's name, yet only plain files reach dst, and the destination
    // folder is made.
    EXPECT_EQ(fc.SHCopyFile(0, dir + "/src/*.*", dir + "/dst"), 0);
    EXPECT_EQ(ReadBytes(dir + "/dst/one"), "1");
    EXPECT_EQ(ReadBytes(dir + "/dst/two.txt"), "2");
    EXPECT_FALSE(Exists(dir + "/dst/sub"));
    // A source that matches nothing gives -1.
    EXPECT_EQ(fc.SHCopyFile(0, dir + "/src/missing", dir + "/dst"), -1);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_GE(ui.progressEnded, 1);
}

TEST_F(ShellTest, ACancelInTheProgressWindowIsReported) {
    for (const char* name : {"/1", "/2", "/3"}) {
        WriteBytes(dir + name, name);
    }
    MakeFolder(dir + "/to");
    // The recorder cancels at its second progress report.
    ui.cancelProgressAt = 2;
    // '?' matches the three one-character names, and the cancel makes the move return -1.
    EXPECT_EQ(fc.SHMoveFile(0, dir + "/?", dir + "/to"), -1);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "화일 복사 취소");
    // Only the first file was moved before the cancel.
    EXPECT_EQ(testsupport::EntriesIn(dir + "/to"), 1);
    ASSERT_EQ(ui.progress.size(), 2u);
    // The second report, where the cancel came, shows one of three done.
    EXPECT_EQ(ui.progress[1].done, 1);
    EXPECT_EQ(ui.progress[1].total, 3);
}

TEST_F(ShellTest, CopyOperationAsksBeforeReplacingAndKeepsTheFileOnNo) {
    WriteBytes(dir + "/new.txt", "new");
    WriteBytes(dir + "/old.txt", "old");
    // The first answer, No, is played back to the replace question.
    ui.boxAnswers = {platform::vbNo};
    // Declining is not a failure: the call still returns true, and old.txt keeps its content.
    EXPECT_TRUE(fc.CopyOperation(0, dir + "/new.txt", dir + "/old.txt"));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].prompt.find("old.txt"), std::string::npos);
    EXPECT_EQ(ReadBytes(dir + "/old.txt"), "old");
    ui.boxAnswers = {platform::vbYes};
    EXPECT_TRUE(fc.CopyOperation(0, dir + "/new.txt", dir + "/old.txt"));
    EXPECT_EQ(ReadBytes(dir + "/old.txt"), "new");
}

TEST_F(ShellTest, ExecuteOpensDocumentsWithTheirApplicationAndStartsPrograms) {
    // A text document's default application, in the private home only.
    const std::string marker = dir + "/opened";
    // The script writes its first argument into marker, so the test sees which path the default
    // application received.
    WriteScript(dir + "/record.sh", "printf '%s' \"$1\" > '" + marker + "'");
    // A desktop entry and a mimeapps.list in the private home make the script the default
    // application for text/plain.
    WriteBytes(PrivateHome() + "/.local/share/applications/ftr-record.desktop",
               "[Desktop Entry]\nType=Application\nName=Record\nExec=" + dir +
                   "/record.sh %f\nMimeType=text/plain;\n");
    WriteBytes(PrivateHome() + "/.config/mimeapps.list",
               "[Default Applications]\ntext/plain=ftr-record.desktop\n");
    WriteBytes(dir + "/note.txt", "hello");
    std::string folder;
    // As with ShellExecute, results above 32 mean success; the program is not waited for, so
    // WaitForFile polls for its output.
    EXPECT_GT(fc.FileExecute(0, dir + "/note.txt", folder), 32);
    EXPECT_EQ(WaitForFile(marker), dir + "/note.txt");

    // A program, with its parameters split as a command line, in its folder.
    MakeFolder(dir + "/work");
    WriteScript(dir + "/prog.sh", "printf '%s|' \"$PWD\" \"$@\" > args");
    std::string work = dir + "/work";
    // The parameters are split like shell words: the quotes group "two three", "$HOME" arrives
    // unexpanded, and the script runs in work, as $PWD shows.
    EXPECT_GT(fc.FileExecute(0, dir + "/prog.sh", work, "open", "one 'two three' \"$HOME\""), 32);
    // The folder string passed in is left as it was.
    EXPECT_EQ(work, dir + "/work");
    EXPECT_EQ(WaitForFile(dir + "/work/args"), dir + "/work|one|two three|$HOME|");

    // Small results are errors in ShellExecute's numbering: 2 for a missing file, 3 for a missing
    // folder on the path and 31 for a verb no application handles.
    EXPECT_EQ(fc.FileExecute(0, dir + "/missing.txt", folder), 2);
    EXPECT_EQ(fc.FileExecute(0, dir + "/nowhere/x.txt", folder), 3);
    EXPECT_EQ(fc.FileExecute(0, dir + "/note.txt", folder, "frobnicate"), 31);
    std::string missingFolder = dir + "/nowhere";
    // A working folder that does not exist also gives 3.
    EXPECT_EQ(fc.FileExecute(0, dir + "/prog.sh", missingFolder), 3);
}

}  // namespace
