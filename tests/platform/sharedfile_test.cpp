/*
 * Tests SharedFile's Windows-style share modes and its basic input and output. OpenFile only
 * reorders the arguments to Open and defaults the disposition to OpenAlways. Each test starts from
 * shared.txt holding "old content". Opens are held in unique_ptrs, so a reset or the end of a
 * scope closes them and releases what they deny. The checks cover conflicting opens, which fail
 * with ERROR_SHARING_VIOLATION, binary writes and appends, and the error codes for missing files
 * and folders, long names, pipes and read-only files.
 */
#include "platform/sharedfile.h"

#include <gtest/gtest.h>

#include "support/System.h"
#include "support/TempDir.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using namespace platform;
using testsupport::TempDir;

std::unique_ptr<SharedFile> OpenFile(const std::string& path, FileAccess access, FileShare share,
                                     DWORD& error,
                                     FileDisposition disposition = FileDisposition::OpenAlways) {
    return SharedFile::Open(path, access, disposition, share, error);
}

class SharedFileTest : public ::testing::Test {
  protected:
    void SetUp() override { testsupport::WriteBytes(path, "old content"); }
    TempDir dir;
    std::string path = dir / "shared.txt";
};

TEST_F(SharedFileTest, DenyWriteBlocksSecondWriterButNotReaders) {
    DWORD error = 0;
    auto holder = OpenFile(path, FileAccess::Write, FileShare::DenyWrite, error);
    ASSERT_TRUE(holder);

    // CreateAlways would empty the file, so the refusal must come before any truncation.
    auto writer = OpenFile(path, FileAccess::Write, FileShare::DenyNone, error,
                           FileDisposition::CreateAlways);
    EXPECT_FALSE(writer);
    EXPECT_EQ(error, ERROR_SHARING_VIOLATION);
    // The deny is also seen by another process, not only inside this one.
    EXPECT_FALSE(testsupport::OtherProcessCanWrite(path));
    // The refused open emptied nothing.
    EXPECT_EQ(testsupport::ReadBytes(path), "old content");

    EXPECT_TRUE(OpenFile(path, FileAccess::Read, FileShare::DenyNone, error));

    // Closing the holder lifts the deny for other processes.
    holder.reset();
    EXPECT_TRUE(testsupport::OtherProcessCanWrite(path));
}

TEST_F(SharedFileTest, DenyReadBlocksReaders) {
    DWORD error = 0;
    auto holder = OpenFile(path, FileAccess::Read, FileShare::DenyRead, error);
    ASSERT_TRUE(holder);
    EXPECT_FALSE(OpenFile(path, FileAccess::Read, FileShare::DenyNone, error));
    EXPECT_EQ(error, ERROR_SHARING_VIOLATION);
    // DenyRead does not stop writers.
    EXPECT_TRUE(OpenFile(path, FileAccess::Write, FileShare::DenyNone, error));
}

TEST_F(SharedFileTest, DenyingWhatAnotherAlreadyDoesIsRefused) {
    DWORD error = 0;
    auto writer = OpenFile(path, FileAccess::Write, FileShare::DenyNone, error);
    ASSERT_TRUE(writer);
    // A new open may not deny an access that an open handle already has; the same rule applies to
    // DenyRead while a reader is open.
    EXPECT_FALSE(OpenFile(path, FileAccess::Read, FileShare::DenyWrite, error));
    EXPECT_EQ(error, ERROR_SHARING_VIOLATION);
    auto reader = OpenFile(path, FileAccess::Read, FileShare::DenyNone, error);
    ASSERT_TRUE(reader);
    EXPECT_FALSE(OpenFile(path, FileAccess::Read, FileShare::DenyRead, error));
    // Two opens that deny writing and only read agree with each other.
    writer.reset();
    auto first = OpenFile(path, FileAccess::Read, FileShare::DenyWrite, error);
    ASSERT_TRUE(first);
    EXPECT_TRUE(OpenFile(path, FileAccess::Read, FileShare::DenyWrite, error));
}

TEST_F(SharedFileTest, ReadWriteAppendAndTruncate) {
    DWORD error = 0;
    {
        auto out = SharedFile::Open(path, FileAccess::Write, FileDisposition::CreateAlways,
                                    FileShare::DenyNone, error);
        ASSERT_TRUE(out);
        // The 3-byte string holds a NUL, which must be written like any other byte.
        ASSERT_TRUE(out->Write(std::string("a\0b", 3), error));
        ASSERT_TRUE(out->Close(error));
    }
    {
        auto app = SharedFile::Open(path, FileAccess::Write, FileDisposition::OpenAlways,
                                    FileShare::DenyNone, error, true);
        ASSERT_TRUE(app);
        ASSERT_TRUE(app->Write("cd", error));
    }
    auto in =
        OpenFile(path, FileAccess::Read, FileShare::DenyNone, error, FileDisposition::OpenExisting);
    ASSERT_TRUE(in);
    std::string content;
    ASSERT_TRUE(in->ReadAll(content, error));
    EXPECT_EQ(content, std::string("a\0bcd", 5));
}

TEST_F(SharedFileTest, RefusalsAreClearAndQuick) {
    DWORD error = 0;
    EXPECT_FALSE(OpenFile(dir / "missing", FileAccess::Read, FileShare::DenyNone, error,
                          FileDisposition::OpenExisting));
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(
        OpenFile(dir / "no/such/folder.txt", FileAccess::Write, FileShare::DenyNone, error));
    EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
    // Opening a folder as a file gives ERROR_ACCESS_DENIED.
    EXPECT_FALSE(OpenFile(dir.path(), FileAccess::Read, FileShare::DenyNone, error));
    EXPECT_EQ(error, ERROR_ACCESS_DENIED);
    EXPECT_FALSE(
        OpenFile(dir / std::string(256, 'n'), FileAccess::Write, FileShare::DenyNone, error));
    EXPECT_EQ(error, ERROR_FILENAME_EXCED_RANGE);
#ifndef _WIN32
    // A pipe without a writer would block an ordinary open for ever.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    // The pipe is refused without waiting, with ERROR_ACCESS_DENIED.
    EXPECT_FALSE(OpenFile(dir / "fifo", FileAccess::Read, FileShare::DenyNone, error));
    EXPECT_EQ(error, ERROR_ACCESS_DENIED);
#endif
}

TEST_F(SharedFileTest, ReadOnlyFileRefusesWritersEvenForRoot) {
    if (testsupport::RunningUnderWine()) {
        GTEST_SKIP() << "Wine keeps read-only as the Unix permission bits, which root ignores";
    }
    // Writing with CreateAlways is refused without emptying the file, while reading stays allowed.
    testsupport::MakeReadOnly(path);
    DWORD error = 0;
    EXPECT_FALSE(OpenFile(path, FileAccess::Write, FileShare::DenyNone, error,
                          FileDisposition::CreateAlways));
    EXPECT_EQ(error, ERROR_ACCESS_DENIED);
    EXPECT_EQ(testsupport::ReadBytes(path), "old content");
    EXPECT_TRUE(OpenFile(path, FileAccess::Read, FileShare::DenyNone, error));
}

}  // namespace
