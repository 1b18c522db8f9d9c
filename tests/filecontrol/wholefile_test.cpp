/*
 * Checks clsFileControl's whole-file calls on POSIX: StripNull, ReadFile, WriteFile and
 * AppendFile, plus IniWrite and SaveToFile where they share the write path. Text is converted
 * through the code page set with platform::SetCodePage, which TearDown resets after every test so
 * CP949 cases do not leak into later ones. Some cases hold the file open through
 * platform::SharedFile to check the sharing options, and others drop privileges or limit address
 * space in a child process. The last case fills a small tmpfs to check that a failed write keeps
 * the old content.
 */
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "filecontrol/clsFileControl.h"
#include "platform/codepage.h"
#include "platform/sharedfile.h"
#include "support/Child.h"
#include "support/System.h"
#include "support/TempDir.h"

namespace {

using filecontrol::clsFileControl;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

class WholeFileTest : public ::testing::Test {
  protected:
    void TearDown() override { platform::SetCodePage(""); }
    TempDir dir;
    clsFileControl fc;
};

TEST_F(WholeFileTest, StripNullCutsAtTheFirstNul) {
    // Everything from the first NUL on is dropped, including the blanks after it.
    EXPECT_EQ(fc.StripNull(std::string("abc\0   ", 7)), "abc");
    // A leading NUL leaves nothing.
    EXPECT_EQ(fc.StripNull(std::string("\0abc", 4)), "");
    EXPECT_EQ(fc.StripNull("abc"), "abc");
    EXPECT_EQ(fc.StripNull(std::string("a\0b\0", 4)), "a");
}

TEST_F(WholeFileTest, ReadFileJoinsLinesWithCrLfAndDropsTheLastBreak) {
    const std::string path = dir / "lines.txt";
    WriteBytes(path, "a\r\nb\r\n");
    // Lines are rejoined with CRLF, and the break after the last line is not given back.
    EXPECT_EQ(fc.ReadFile(path), "a\r\nb");
    WriteBytes(path, "a\r\nb");
    EXPECT_EQ(fc.ReadFile(path), "a\r\nb");
    // A lone CR ends a line too.
    WriteBytes(path, "a\rb\r");
    EXPECT_EQ(fc.ReadFile(path), "a\r\nb");
    // LF alone does not: the whole file is one line.
    WriteBytes(path, "a\nb\n");
    // With no CR in the text the file is a single line, returned with its LF bytes untouched.
    EXPECT_EQ(fc.ReadFile(path), "a\nb\n");
    // Empty lines are kept, only the final break goes.
    WriteBytes(path, "a\r\n\r\n\r\n");
    // Three lines, the last two of them empty, come back with the two breaks that join them.
    EXPECT_EQ(fc.ReadFile(path), "a\r\n\r\n");
}

TEST_F(WholeFileTest, ReadFileFailuresGiveEmptyText) {
    const std::string path = dir / "empty.txt";
    WriteBytes(path, "");
    EXPECT_EQ(fc.ReadFile(path), "");
    EXPECT_EQ(fc.ReadFile(dir / "missing.txt"), "");
    // A folder, an empty path and a 300-character name all fail quietly with empty text rather
    // than throwing.
    EXPECT_EQ(fc.ReadFile(dir.path()), "");
    EXPECT_EQ(fc.ReadFile(""), "");
    EXPECT_EQ(fc.ReadFile(dir / std::string(300, 'x')), "");
}

TEST_F(WholeFileTest, ReadFileConvertsFromTheCodePage) {
    ASSERT_TRUE(platform::SetCodePage("CP949"));
    const std::string path = dir / "korean.txt";
    // Bytes in CP949 come back as UTF-8 text, with the line breaks handled as before.
    WriteBytes(path, "\xC7\xD1\xB1\xDB\r\n\xB9\xAE\r\n");
    EXPECT_EQ(fc.ReadFile(path), "한글\r\n문");
}

TEST_F(WholeFileTest, WriteFileWritesNulAndBlanksByteForByte) {
    const std::string path = dir / "result.txt";
    // The text starts with seven bytes, two Korean syllables of three UTF-8 bytes each and then a
    // NUL, and the ten trailing blanks must survive too.
    const std::string text = std::string("인식\0", 7) + std::string(10, ' ');
    ASSERT_TRUE(fc.WriteFile(path, text));
    // With no code page set the bytes go out unchanged, followed by one CRLF.
    EXPECT_EQ(ReadBytes(path), text + "\r\n");

    ASSERT_TRUE(platform::SetCodePage("CP949"));
    ASSERT_TRUE(fc.WriteFile(path, text));
    // Under CP949 each syllable shrinks to two bytes, so the NUL becomes the fifth byte.
    EXPECT_EQ(ReadBytes(path),
              std::string("\xC0\xCE\xBD\xC4\0", 5) + std::string(10, ' ') + "\r\n");
}

TEST_F(WholeFileTest, WriteFileReplacesContentAndEmptyTextLeavesCrLf) {
    const std::string path = dir / "out.txt";
    WriteBytes(path, "a much longer old content");
    // The old, longer content is replaced in full rather than overwritten at the front, and an
    // empty text still leaves one CRLF.
    ASSERT_TRUE(fc.WriteFile(path, ""));
    EXPECT_EQ(ReadBytes(path), "\r\n");
}

TEST_F(WholeFileTest, WriteFileIntoMissingFolderFailsAndCreatesNothing) {
    // The missing folder is not made on the way.
    EXPECT_FALSE(fc.WriteFile(dir / "missing/out.txt", "x"));
    EXPECT_FALSE(testsupport::Exists(dir / "missing"));
    // A folder path and an over-long name also fail.
    EXPECT_FALSE(fc.WriteFile(dir.path(), "x"));
    EXPECT_FALSE(fc.WriteFile(dir / std::string(300, 'n'), "x"));
}

TEST_F(WholeFileTest, NamesTheCodePageCannotHoldAreRefused) {
    ASSERT_TRUE(platform::SetCodePage("CP949"));
    // Both names would reach the file system as "?.txt".
    EXPECT_FALSE(fc.WriteFile(dir / "😀.txt", "one"));
    EXPECT_FALSE(fc.AppendFile(dir / "\xFF.txt", "two"));
    EXPECT_FALSE(testsupport::Exists(dir / "?.txt"));
    EXPECT_EQ(fc.ReadFile(dir / "😀.txt"), "");
    // IniWrite reports the refusal with 0.
    EXPECT_EQ(fc.IniWrite("s", "k", "v", dir / "😀.ini"), 0);
    // Korean names are fine, and land on disk in the code page.
    EXPECT_TRUE(fc.WriteFile(dir / "한글.txt", "x"));
    // On disk the name is stored in its CP949 form, as ToAnsi gives it.
    EXPECT_TRUE(testsupport::Exists(dir / platform::ToAnsi("한글.txt")));
    EXPECT_EQ(fc.ReadFile(dir / "한글.txt"), "x");
}

TEST_F(WholeFileTest, WriteFileToReadOnlyFileFailsAndKeepsIt) {
    const std::string path = dir / "ro.txt";
    WriteBytes(path, "keep");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    // With mode 0444 the write fails, and the old content stays.
    EXPECT_FALSE(fc.WriteFile(path, "lost?"));
    EXPECT_EQ(ReadBytes(path), "keep");
}

TEST_F(WholeFileTest, WriteFileInUnwritableFolderFailsForUnprivilegedUser) {
    const std::string locked = dir / "locked";
    testsupport::MakeFolder(locked);
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    // The parent is made traversable so the unprivileged child can reach locked.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    if (!testsupport::RunningAsRoot()) {
        EXPECT_FALSE(fc.WriteFile(locked + "/x.txt", "x"));
        return;
    }
    // Root ignores folder permissions; the check runs as nobody.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Exit code 2 marks a child that could not drop privileges, so that case is told apart
        // from a wrong result.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(2);
        }
        clsFileControl child;
        ::_exit(child.WriteFile(locked + "/x.txt", "x") ? 1 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "could not drop privileges";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(testsupport::Exists(locked + "/x.txt"));
}

TEST_F(WholeFileTest, DenyWriteWriteFileAndAnotherWriterExcludeEachOther) {
    const std::string path = dir / "shared.txt";
    WriteBytes(path, "old");
    platform::DWORD error = 0;
    {
        // Another writer holds the file: denying write to others is refused.
        auto other = platform::SharedFile::Open(path, platform::FileAccess::Write,
                                                platform::FileDisposition::OpenAlways,
                                                platform::FileShare::DenyNone, error);
        ASSERT_TRUE(other);
        // Option 1 asks to deny write to others, which cannot be granted while another writer has
        // the file open, so the file is untouched.
        EXPECT_FALSE(fc.WriteFile(path, "new", 1));
        EXPECT_EQ(ReadBytes(path), "old");
        // Option 0 shares the file, so it succeeds beside the other writer.
        EXPECT_TRUE(fc.WriteFile(path, "plain", 0));
    }
    {
        // A deny-write open, as WriteFile with an option makes, blocks writers.
        auto holder = platform::SharedFile::Open(path, platform::FileAccess::Write,
                                                 platform::FileDisposition::OpenAlways,
                                                 platform::FileShare::DenyWrite, error);
        ASSERT_TRUE(holder);
        // Both plain and appending writes are refused while a deny-write holder has the file.
        EXPECT_FALSE(fc.WriteFile(path, "second"));
        EXPECT_FALSE(fc.AppendFile(path, "second"));
        EXPECT_EQ(ReadBytes(path), "plain\r\n");
        // Reading is still allowed, and it gives the content written with option 0.
        EXPECT_EQ(fc.ReadFile(path), "plain");
    }
    // Once the holder is closed, option 1 succeeds.
    EXPECT_TRUE(fc.WriteFile(path, "free again", 1));
    EXPECT_EQ(ReadBytes(path), "free again\r\n");
}

TEST_F(WholeFileTest, ReadFileWithOptionDeniesReaders) {
    const std::string path = dir / "r.txt";
    WriteBytes(path, "x\r\n");
    platform::DWORD error = 0;
    auto reader = platform::SharedFile::Open(path, platform::FileAccess::Read,
                                             platform::FileDisposition::OpenExisting,
                                             platform::FileShare::DenyNone, error);
    ASSERT_TRUE(reader);
    // Option 1 denies readers, so another open reader makes ReadFile fail with empty text, while
    // option 0 reads beside it.
    EXPECT_EQ(fc.ReadFile(path, 1), "");
    EXPECT_EQ(fc.ReadFile(path, 0), "x");
}

TEST_F(WholeFileTest, AppendFileCreatesThenAdds) {
    const std::string path = dir / "log.txt";
    ASSERT_TRUE(fc.AppendFile(path, "first"));
    EXPECT_EQ(ReadBytes(path), "first\r\n");
    // Appending empty text adds a bare CRLF.
    ASSERT_TRUE(fc.AppendFile(path, ""));
    ASSERT_TRUE(fc.AppendFile(path, "셋"));
    EXPECT_EQ(ReadBytes(path), "first\r\n\r\n셋\r\n");
    // The missing folder is not made.
    EXPECT_FALSE(fc.AppendFile(dir / "missing/log.txt", "x"));
}

TEST_F(WholeFileTest, OperationsThatTrapAlsoTrapRunningOutOfMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
    const std::string big = dir / "big.txt";
    WriteBytes(big, "");
    // truncate makes a sparse 1 GiB file, larger than the 512 MiB address-space limit set in the
    // child.
    ASSERT_EQ(::truncate(big.c_str(), 1LL << 30), 0);  // 1 GiB of nothing, no disk used
    const int code = testsupport::RunInChild([&] {
        // Room for the program, not for the file's text.
        const rlimit limit{512u << 20, 512u << 20};
        ::setrlimit(RLIMIT_AS, &limit);
        clsFileControl fc;
        // Both reads must give empty results rather than let an allocation failure escape and end
        // the child.
        return fc.ReadFile(big).empty() && fc.FileReadcol(big, 0).empty() ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << "an exception escaped (-1: the child was ended by it)";
#endif
}

TEST_F(WholeFileTest, AReplacedFileKeepsItsPermissionsAttributesAndHardLinks) {
    const std::string path = dir / "kept.txt";
    WriteBytes(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    // 2 | 4 sets the hidden and system words, which the write must keep.
    ASSERT_TRUE(fc.SetFileAttr(path, 2 | 4));
    EXPECT_TRUE(fc.WriteFile(path, "new"));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(fc.GetFileAttr(path), 2 | 4);
    // A single entry means the write left no temporary file beside the target.
    EXPECT_EQ(testsupport::EntriesIn(dir.path()), 1) << "a temporary file was left";

    ASSERT_EQ(::link(path.c_str(), (dir / "other-name.txt").c_str()), 0);
    // The other name of the hard link sees the new text, so the write reaches the shared file
    // rather than a new file under the same name.
    EXPECT_TRUE(fc.WriteFile(path, "both"));
    EXPECT_EQ(ReadBytes(dir / "other-name.txt"), "both\r\n");
}

TEST_F(WholeFileTest, AWriteThatFindsTheDiskFullFailsAndLeavesTheOldContent) {
    testsupport::MakeFolder(dir / "disk");
    // A 1 MiB tmpfs; without root it does not mount, and the test is skipped.
    const testsupport::ScopedMount disk("", dir / "disk", 1 << 20);
    if (!disk.mounted()) {
        GTEST_SKIP() << "mounting a small tmpfs needs root; full-disk writes are not checked";
    }
    const std::string text = dir / "disk/text.txt";
    const std::string lines = dir / "disk/lines.txt";
    const std::string ini = dir / "disk/plain.ini";
    const std::string linked = dir / "disk/linked.ini";
    WriteBytes(text, std::string(200000, 'o'));
    WriteBytes(lines, "keep\r\n");
    std::string settings = "[s]\r\n";
    for (int i = 0; i < 3000; ++i) {
        settings += "k" + std::to_string(i) + "=v\r\n";
    }
    WriteBytes(ini, settings);
    WriteBytes(linked, settings);
    // The second name makes linked.ini a hard-linked file, so IniWrite is checked on one under a
    // full disk too.
    ASSERT_EQ(::link(linked.c_str(), (dir / "disk/linked-too.ini").c_str()), 0);
    // The rest of the disk is taken, to its last block.
    const int filler = ::open((dir / "disk/filler").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(filler, 0);
    const std::string block(4096, 'f');
    // Writes until the disk refuses, leaving no free block.
    while (::write(filler, block.data(), block.size()) > 0) {
    }
    ::close(filler);

    filecontrol::StrArray many;
    // Indexes 1 to 2000, each holding a 100-character line, about 200 KB in all.
    many.ReDim(1, 2000);
    for (int32_t i = 1; i <= 2000; ++i) {
        many[i] = std::string(100, 'x');
    }
    const std::string big(8000, 'v');
    EXPECT_FALSE(fc.WriteFile(text, std::string(300000, 'n')));
    // SaveToFile reports the failure by throwing VbError, where WriteFile returns false and
    // IniWrite returns 0.
    EXPECT_THROW(fc.SaveToFile(lines, many), filecontrol::VbError);
    EXPECT_EQ(fc.IniWrite("s", "new", big, ini), 0);
    EXPECT_EQ(fc.IniWrite("s", "new", big, linked), 0);
    // Compared whole, not printed: the files are long.
    EXPECT_TRUE(ReadBytes(text) == std::string(200000, 'o')) << "WriteFile lost the old content";
    EXPECT_TRUE(ReadBytes(lines) == "keep\r\n") << "SaveToFile lost the old content";
    EXPECT_TRUE(ReadBytes(ini) == settings) << "IniWrite lost the old content";
    EXPECT_TRUE(ReadBytes(linked) == settings) << "IniWrite lost a hard-linked file's content";
    // Six entries: the five files made above and filler, with nothing added by the failed writes.
    EXPECT_EQ(testsupport::EntriesIn(dir / "disk"), 6) << "a temporary file was left";
}

}  // namespace
