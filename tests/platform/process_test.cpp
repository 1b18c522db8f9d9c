/*
 * Checks the process-level wrappers. SetCurrentDirectoryA refuses a missing or empty path and
 * leaves the current folder unchanged, and an accepted folder is reported back by
 * GetCurrentDirectoryA. ApplicationFolder must name the folder holding the test binary, with no
 * trailing separator.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

#include "platform/lasterror.h"
#include "support/TempDir.h"

namespace {

using namespace platform;

TEST(ProcessTest, CurrentFolderChangesOnlyToExistingFolders) {
    const std::string before = GetCurrentDirectoryA();
    testsupport::TempDir dir;
    EXPECT_FALSE(SetCurrentDirectoryA(dir / "missing"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetCurrentDirectoryA(), before);
    EXPECT_FALSE(SetCurrentDirectoryA(""));
    EXPECT_EQ(GetCurrentDirectoryA(), before);

    ASSERT_TRUE(SetCurrentDirectoryA(dir.path()));
    EXPECT_EQ(GetCurrentDirectoryA(), dir.path());
    // Restores the original folder, so tests that run later are not affected.
    ASSERT_TRUE(SetCurrentDirectoryA(before));
}

TEST(ProcessTest, ApplicationFolderHoldsTheRunningProgram) {
    const std::string folder = ApplicationFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), kPathSeparator);
    const std::string program = folder + kPathSeparator + "platform_tests";
    // The binary may or may not carry an .exe suffix, so either name is accepted.
    EXPECT_TRUE(testsupport::Exists(program) || testsupport::Exists(program + ".exe"));
}

}  // namespace
