/*
 * Tests the Win32-style entry calls of the platform layer on real folders. They cover creating
 * folders singly or as a chain, deleting files and folders, copying with attributes, times and
 * links, and the Windows rule that dots and blanks at the end of a path fall off. Each case checks
 * both the boolean result and the error that GetLastError reports after it, and many also check
 * that a refused call left the entries as they were. POSIX-only cases cover permission bits,
 * symbolic links, file-size limits and times to the nanosecond.
 */
#include "platform/entries.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/attributes.h"
#include "platform/lasterror.h"
#include "platform/process.h"
#include "platform/sharedfile.h"
#include "support/System.h"
#include "support/TempDir.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "support/Child.h"
#endif

namespace {

using namespace platform;
using testsupport::EntriesIn;
using testsupport::Exists;
using testsupport::MakeFolder;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

class EntriesTest : public ::testing::Test {
  protected:
    TempDir dir;
};

TEST_F(EntriesTest, FoldersOneLevelWithTheTemplatesWordOrAWholeChain) {
    MakeFolder(dir / "template");
    const DWORD word = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    ASSERT_TRUE(SetFileAttributesA(dir / "template", word));
    // CreateDirectoryExA gives the new folder the template's attribute word.
    EXPECT_TRUE(CreateDirectoryExA(dir / "template", dir / "made", nullptr));
    if (!testsupport::RunningUnderWine()) {  // Wine keeps no hidden or system bit on a folder
        EXPECT_EQ(GetFileAttributesA(dir / "made"), word);
    }
    // Each failure sets the last error: an existing target gives ERROR_ALREADY_EXISTS, and a
    // missing parent gives ERROR_PATH_NOT_FOUND.
    EXPECT_FALSE(CreateDirectoryExA("", dir / "made", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(CreateDirectoryExA("", dir / "no/such", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // A missing template fails the call before any folder is made.
    EXPECT_FALSE(CreateDirectoryExA(dir / "no-template", dir / "other", nullptr));
    EXPECT_FALSE(Exists(dir / "other"));

    // The whole chain a/b/c is made at once, and 0 means success.
    EXPECT_EQ(SHCreateDirectoryExA(0, dir / "a/b/c", nullptr), 0);
    EXPECT_TRUE(Exists(dir / "a/b/c"));
    // With a trailing separator the path still names the existing folder: 183,
    // ERROR_ALREADY_EXISTS.
    EXPECT_EQ(SHCreateDirectoryExA(0, dir / "a/b/c/", nullptr), 183);
    // 161 is ERROR_BAD_PATHNAME.
    EXPECT_EQ(SHCreateDirectoryExA(0, "", nullptr), 161);
    WriteBytes(dir / "file", "");
    // A file in the way of the chain gives 3, ERROR_PATH_NOT_FOUND, while naming the file itself
    // gives 183.
    EXPECT_EQ(SHCreateDirectoryExA(0, dir / "file/below", nullptr), 3);
    EXPECT_EQ(SHCreateDirectoryExA(0, dir / "file", nullptr), 183);
}

#ifndef _WIN32
// Permission bits, symbolic links, extended attributes and times to the
// nanosecond: POSIX only.
TEST_F(EntriesTest, ReadOnlyFolderStillTakesNewFiles) {
    MakeFolder(dir / "ro");
    // The read-only word on a folder is kept and read back as set.
    ASSERT_TRUE(SetFileAttributesA(dir / "ro", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributesA(dir / "ro"), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY);
    WriteBytes(dir / "source", "s");
    // Both folders are opened to everyone so the unprivileged child can write into ro.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    ASSERT_EQ(::chmod((dir / "ro").c_str(), 0777), 0);
    // Also for a user without root's power over permissions.
    EXPECT_EQ(
        testsupport::RunInChild(
            [&] { return CopyFileA(dir / "source", dir / "ro/new.txt", TRUE) ? 0 : 1; }, true),
        0);
    EXPECT_TRUE(Exists(dir / "ro/new.txt"));
    // Removing the read-only folder fails with ERROR_ACCESS_DENIED, though the folder now also
    // holds new.txt.
    EXPECT_FALSE(RemoveDirectoryA(dir / "ro"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(EntriesTest, DeletionRefusesWhatWindowsRefusesAndTakesLinksAsLinks) {
    WriteBytes(dir / "ro.txt", "");
    ASSERT_TRUE(SetFileAttributesA(dir / "ro.txt", FILE_ATTRIBUTE_READONLY));
    MakeFolder(dir / "full");
    WriteBytes(dir / "full/x", "x");
    ASSERT_EQ(::symlink((dir / "full").c_str(), (dir / "folder-link").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "full/x").c_str(), (dir / "file-link").c_str()), 0);

    // Each row names the removal call, the path and the error the call must leave.
    const struct {
        BOOL (*remove)(const std::string&);
        std::string path;
        DWORD error;
    } refused[] = {
        {DeleteFileA, dir / "ro.txt", ERROR_ACCESS_DENIED},
        {DeleteFileA, dir / "full", ERROR_ACCESS_DENIED},
        {DeleteFileA, dir / "missing", ERROR_FILE_NOT_FOUND},
        {RemoveDirectoryA, dir / "full", ERROR_DIR_NOT_EMPTY},
        {RemoveDirectoryA, dir / "ro.txt", ERROR_DIRECTORY},
        {RemoveDirectoryA, dir / "file-link", ERROR_DIRECTORY},
        {RemoveDirectoryA, dir / "missing/x", ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(c.remove(c.path)) << c.path;
        EXPECT_EQ(GetLastError(), c.error) << c.path;
        // Apart from the missing paths, every refused entry must still exist afterwards.
        EXPECT_TRUE(c.path.find("missing") != std::string::npos || Exists(c.path)) << c.path;
    }
    // Links are removed as links: DeleteFileA takes the file link, RemoveDirectoryA the folder
    // link, and the target file survives.
    EXPECT_TRUE(DeleteFileA(dir / "file-link"));
    EXPECT_TRUE(RemoveDirectoryA(dir / "folder-link"));
    EXPECT_FALSE(Exists(dir / "file-link"));
    EXPECT_FALSE(Exists(dir / "folder-link"));
    EXPECT_EQ(ReadBytes(dir / "full/x"), "x");
}

TEST_F(EntriesTest, CopyKeepsContentPermissionsTimesAndStoredAttributes) {
    const std::string source = dir / "source.txt";
    WriteBytes(source, "content");
    ASSERT_TRUE(SetFileAttributesA(source, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    ASSERT_EQ(::chmod(source.c_str(), 0640), 0);
    // Access time 1000000000 s, modification time 1200000000 s plus 500 ns; the copy must keep the
    // modification time to the nanosecond.
    const struct timespec times[2] = {{1000000000, 0}, {1200000000, 500}};
    ASSERT_EQ(::utimensat(AT_FDCWD, source.c_str(), times, 0), 0);

    ASSERT_TRUE(CopyFileA(source, dir / "copy.txt", TRUE));
    EXPECT_EQ(ReadBytes(dir / "copy.txt"), "content");
    EXPECT_EQ(GetFileAttributesA(dir / "copy.txt"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "copy.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1200000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 500);
    // Two entries, source and copy, so no temporary file was left.
    EXPECT_EQ(EntriesIn(dir.path()), 2) << "a temporary file was left behind";
}
#endif

TEST_F(EntriesTest, CopyRefusalsLeaveTheDestinationAsItWas) {
    const std::string source = dir / "source.txt";
    WriteBytes(source, "new");
    WriteBytes(dir / "old.txt", "old");
    WriteBytes(dir / "ro.txt", "ro");
    ASSERT_TRUE(SetFileAttributesA(dir / "ro.txt", FILE_ATTRIBUTE_READONLY));
    std::filesystem::create_hard_link(source, dir / "hard.txt");
    MakeFolder(dir / "folder");

    // Each row is a copy that must fail with the given error.
    const struct {
        std::string from;
        std::string to;
        BOOL failIfExists;
        DWORD error;
    } refused[] = {
        {source, dir / "old.txt", TRUE, ERROR_FILE_EXISTS},
        {source, source, FALSE, ERROR_SHARING_VIOLATION},
        {source, dir / "hard.txt", FALSE, ERROR_SHARING_VIOLATION},
        {source, dir / "ro.txt", FALSE, ERROR_ACCESS_DENIED},
        {source, dir / "folder", FALSE, ERROR_ACCESS_DENIED},
        {dir / "folder", dir / "x", FALSE, ERROR_ACCESS_DENIED},
        {dir / "missing", dir / "x", FALSE, ERROR_FILE_NOT_FOUND},
        {source, dir / "missing/x", FALSE, ERROR_PATH_NOT_FOUND},
    };
    // A copy onto the source itself or onto a hard link to it is a sharing violation; a read-only
    // file or a folder as target, or a folder as source, is access denied.
    for (const auto& c : refused) {
        EXPECT_FALSE(CopyFileA(c.from, c.to, c.failIfExists)) << c.from << " -> " << c.to;
        EXPECT_EQ(GetLastError(), c.error) << c.from << " -> " << c.to;
    }
    EXPECT_EQ(ReadBytes(source), "new");
    EXPECT_EQ(ReadBytes(dir / "old.txt"), "old");
    EXPECT_EQ(ReadBytes(dir / "ro.txt"), "ro");
    // Five entries: source, old.txt, ro.txt, hard.txt and folder, so no failed copy made anything.
    EXPECT_EQ(EntriesIn(dir.path()), 5);

    // A source another holds with reading denied is not copied.
    DWORD error = 0;
    const auto holder = SharedFile::Open(source, FileAccess::Read, FileDisposition::OpenExisting,
                                         FileShare::DenyRead, error);
    ASSERT_TRUE(holder);
    // A holder that denies reading makes the copy fail as a sharing violation.
    EXPECT_FALSE(CopyFileA(source, dir / "x", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
}

#ifndef _WIN32
// A file-size limit and symbolic links: POSIX only.
TEST_F(EntriesTest, CopyFailingHalfWayLeavesNoPartialFile) {
    const std::string source = dir / "big.bin";
    WriteBytes(source, std::string(1 << 20, 'b'));
    WriteBytes(dir / "old.bin", "old");
    const int code = testsupport::RunInChild([&] {
        // The copy cannot fit under this file-size limit.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool replaced = CopyFileA(source, dir / "old.bin", FALSE);
        const bool made = CopyFileA(source, dir / "new.bin", FALSE);
        // 1 means a copy reported success under the limit.
        return replaced || made ? 1 : 0;
    });
    EXPECT_EQ(code, 0) << "the copies should have failed";
    EXPECT_EQ(ReadBytes(dir / "old.bin"), "old");
    // Two entries, big.bin and old.bin: neither the replace nor the new copy left a file.
    EXPECT_EQ(EntriesIn(dir.path()), 2) << "a partial or temporary file was left behind";
}

TEST_F(EntriesTest, CopyOfALinkAsALink) {
    MakeFolder(dir / "target");
    ASSERT_EQ(::symlink("target", (dir / "link").c_str()), 0);
    // COPY_FILE_COPY_SYMLINK copies the link itself, not the folder it names.
    ASSERT_TRUE(CopyFileExA(dir / "link", dir / "copy", nullptr, nullptr, nullptr,
                            COPY_FILE_COPY_SYMLINK | COPY_FILE_FAIL_IF_EXISTS));
    char text[64] = {};
    // readlink returns the 6 bytes of "target" without a terminator, and the zeroed buffer
    // supplies one.
    ASSERT_EQ(::readlink((dir / "copy").c_str(), text, sizeof text - 1), 6);
    EXPECT_STREQ(text, "target");
    // COPY_FILE_FAIL_IF_EXISTS applies to the link too.
    EXPECT_FALSE(CopyFileExA(dir / "link", dir / "copy", nullptr, nullptr, nullptr,
                             COPY_FILE_COPY_SYMLINK | COPY_FILE_FAIL_IF_EXISTS));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
}
#endif

TEST_F(EntriesTest, EveryCallThatTakesAPathDropsTheDotsAndBlanksThatEndIt) {
    MakeFolder(dir / "Sub");
    WriteBytes(dir / "README", "r");
    WriteBytes(dir / "a.txt", "a");
    const std::string old = GetCurrentDirectoryA();
    // Each spelling ends in dots or blanks, and "readme.." also differs in case, yet every one
    // reaches an existing file that reads as ARCHIVE.
    for (const std::string given : {"README.", "a.txt ", "README. .", "readme.."}) {
        const std::string path = dir / given;
        EXPECT_EQ(GetFileAttributesA(path), FILE_ATTRIBUTE_ARCHIVE) << given;
        EXPECT_TRUE(SetFileAttributesA(path, FILE_ATTRIBUTE_HIDDEN)) << given;
        FileIdentity identity;
        EXPECT_TRUE(GetFileIdentity(path, identity)) << given;
        DWORD error = 0;
        EXPECT_NE(SharedFile::Open(path, FileAccess::Read, FileDisposition::OpenExisting,
                                   FileShare::DenyNone, error),
                  nullptr)
            << given;
        // The copy written as "copy.txt " and the one deleted as "copy.txt." are the same entry.
        EXPECT_TRUE(CopyFileA(path, dir / "copy.txt ", FALSE)) << given;
        EXPECT_TRUE(DeleteFileA(dir / "copy.txt.")) << given;
        // The word is set back to ARCHIVE so that the next spelling reads the same word.
        EXPECT_TRUE(SetFileAttributesA(path, FILE_ATTRIBUTE_ARCHIVE)) << given;
    }
    // "sub. " reaches the folder Sub, and the move's relative target below resolves against it.
    EXPECT_TRUE(SetCurrentDirectoryA(dir / "sub. "));
    EXPECT_TRUE(MoveFileExA(dir / "a.txt.", "moved.txt ", 0));
    SetCurrentDirectoryA(old);
    EXPECT_EQ(ReadBytes(dir / "Sub/moved.txt"), "a");
    // Two entries remain, Sub and README, since a.txt was moved into Sub.
    EXPECT_EQ(EntriesIn(dir.path()), 2);
}

}  // namespace
