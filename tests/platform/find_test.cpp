/*
 * Exercises the platform's FindFirstFileA, FindNextFileA and FindClose against a temporary folder
 * that the fixture fills before each test. List runs the usual loop. FindFirstFileA fills the
 * first record, FindNextFileA is called until it returns false, then List checks that the loop
 * ended on ERROR_NO_MORE_FILES and closes the handle. Names reduces that result to a set of names.
 * The tests cover wildcard and case matching, Windows-style name handling, attributes, sizes and
 * times, error codes, handle checks and code-page behaviour. On POSIX they also count the system
 * calls that each requested set of fields costs.
 */
#include "platform/find.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "platform/codepage.h"
#include "platform/lasterror.h"
#include "platform/paths.h"
#include "platform/sharedfile.h"
#include "support/PosixOnly.h"
#include "support/System.h"
#include "support/TempDir.h"
#ifndef _WIN32
#include "support/SyscallCounter.h"
#endif

namespace {

using namespace platform;
using testsupport::TempDir;

// One returned record, reduced to the two fields the tests compare.
struct Found {
    std::string name;
    DWORD attributes;
};

// Every record the service returns for `pattern`, in its order.
std::vector<Found> List(const std::string& pattern) {
    std::vector<Found> out;
    WIN32_FIND_DATA data;
    // On failure the empty vector alone does not say why; callers read GetLastError afterwards,
    // and it still holds the error set by FindFirstFileA.
    HANDLE h = FindFirstFileA(pattern, &data);
    if (h == INVALID_HANDLE_VALUE) {
        return out;
    }
    // A do/while is used because FindFirstFileA has already filled data with the first match.
    do {
        out.push_back({data.cFileName, data.dwFileAttributes});
    } while (FindNextFileA(h, &data));
    // The loop must end because the entries ran out, not because of some other failure.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(h));
    return out;
}

// A set drops the order, so results compare the same whatever order the backend lists entries in.
std::set<std::string> Names(const std::string& pattern) {
    std::set<std::string> names;
    for (const Found& f : List(pattern)) {
        names.insert(f.name);
    }
    return names;
}

class FindTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // a.txt holds 5 bytes for the size test; B.TXT differs in case, noext has no extension,
        // .hidden starts with a dot, and sub is a folder.
        testsupport::WriteBytes(dir / "a.txt", "12345");
        testsupport::WriteBytes(dir / "B.TXT", "");
        testsupport::WriteBytes(dir / "noext", "");
        testsupport::WriteBytes(dir / ".hidden", "");
        testsupport::MakeFolder(dir / "sub");
    }
    // Runs after every test, so a code page chosen inside one test does not carry into the next.
    void TearDown() override { SetCodePage(""); }
    TempDir dir;
};

TEST_F(FindTest, StarDotStarListsEveryEntryWithDotEntries) {
    // Five created entries plus the . and .. entries give seven names; * must give the same set as
    // *.*.
    EXPECT_EQ(Names(dir / "*.*"),
              (std::set<std::string>{".", "..", ".hidden", "B.TXT", "a.txt", "noext", "sub"}));
    EXPECT_EQ(Names(dir / "*"), Names(dir / "*.*"));
}

TEST_F(FindTest, PatternsMatchCaseInsensitively) {
    EXPECT_EQ(Names(dir / "*.txt"), (std::set<std::string>{"B.TXT", "a.txt"}));
    EXPECT_EQ(Names(dir / "?.TxT"), (std::set<std::string>{"B.TXT", "a.txt"}));
    EXPECT_TRUE(Names(dir / "??.txt").empty());
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FindTest, PathWithoutWildcardsNamesThatOneEntry) {
    // Without wildcards the search returns just the named entry; a folder carries only the
    // directory bit and a plain file only the archive bit.
    const auto found = List(dir / "sub");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "sub");
    EXPECT_EQ(found[0].attributes, FILE_ATTRIBUTE_DIRECTORY);

    const auto file = List(dir / "a.txt");
    ASSERT_EQ(file.size(), 1u);
    EXPECT_EQ(file[0].attributes, FILE_ATTRIBUTE_ARCHIVE);
}

TEST_F(FindTest, NamesAreTakenAsWindowsTakesThem) {
    const struct {
        std::string path;
        std::string name;
    } cases[] = {
        {dir / "a.txt.", "a.txt"},   {dir / "a.txt. ", "a.txt"},
        {dir / "sub/.", "sub"},      {dir / "sub/..", LastComponent(dir.path())},
        {dir / "A.TXT", "a.txt"},    {dir / "b.txt", "B.TXT"},
        {dir / "SUB/../Sub", "sub"},
    };
    // Each path must resolve to exactly one entry, and the name returned is the one stored on
    // disk. For example, A.TXT finds a.txt, trailing dots and spaces are dropped, and sub/.. names
    // the temporary folder itself.
    for (const auto& c : cases) {
        const auto found = List(c.path);
        ASSERT_EQ(found.size(), 1u) << c.path;
        EXPECT_EQ(found[0].name, c.name) << c.path;
    }
    // The trailing .* may match an empty extension, so both .txt files are found.
    EXPECT_EQ(Names(dir / "*.txt.*"), (std::set<std::string>{"a.txt", "B.TXT"}));
    if (!testsupport::RunningUnderWine()) {  // Wine's "*." matches every name
        // *. matches only names without an extension, together with the . and .. entries.
        EXPECT_EQ(Names(dir / "*."), (std::set<std::string>{".", "..", "noext", "sub"}));
    }
}

TEST_F(FindTest, TrailingSeparatorMatchesNothing) {
    WIN32_FIND_DATA data;
    // A separator after a folder name does not list that folder; it finds no match.
    EXPECT_EQ(FindFirstFileA(dir / "sub/", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FindTest, HiddenDotfilesAndFoldersCarryTheirBits) {
    SKIP_UNLESS_POSIX("a name starting with a dot as the mark of a hidden entry");
    // On POSIX a leading dot sets the hidden bit. Files also carry archive, while folders and the
    // dot entries carry only the directory bit.
    for (const Found& f : List(dir / "*")) {
        if (f.name == ".hidden") {
            EXPECT_EQ(f.attributes, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
        } else if (f.name == "sub" || f.name == "." || f.name == "..") {
            EXPECT_EQ(f.attributes, FILE_ATTRIBUTE_DIRECTORY) << f.name;
        } else {
            EXPECT_EQ(f.attributes, FILE_ATTRIBUTE_ARCHIVE) << f.name;
        }
    }
}

TEST_F(FindTest, SizesAndLastWriteTimeAsFiletime) {
    // 2024-03-05 14:07:09.5 UTC
    testsupport::SetFileTimes(dir / "a.txt", 1709647629, 500000000);
    WIN32_FIND_DATA data;
    HANDLE h = FindFirstFileA(dir / "a.txt", &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    FindClose(h);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    // A FILETIME is a count of 100-nanosecond ticks split into two 32-bit words, which are joined
    // back together here.
    const uint64_t ticks = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                           data.ftLastWriteTime.dwLowDateTime;
    // The seconds plus the constant offset are scaled by 10000000 ticks per second, and the
    // 500000000 ns become 5000000 ticks.
    EXPECT_EQ(ticks, (1709647629ULL + 11644473600ULL) * 10000000ULL + 5000000ULL);
}

TEST_F(FindTest, LargeFileSizeUsesTheHighWord) {
    testsupport::WriteBytes(dir / "big", "");
    // (5 << 32) + 7 = 21474836487 bytes, which must split into a high word of 5 and a low word of
    // 7.
    std::filesystem::resize_file(dir / "big", (5LL << 32) + 7);  // sparse
    WIN32_FIND_DATA data;
    HANDLE h = FindFirstFileA(dir / "big", &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    FindClose(h);
    EXPECT_EQ(data.nFileSizeHigh, 5u);
    EXPECT_EQ(data.nFileSizeLow, 7u);
}

TEST_F(FindTest, MissingFolderAndMissingNameAreTold) {
    WIN32_FIND_DATA data;
    // A missing folder on the way gives ERROR_PATH_NOT_FOUND whether or not the last part holds
    // wildcards; only a missing last part gives ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(FindFirstFileA(dir / "nowhere/*.*", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(FindFirstFileA(dir / "nowhere/x.txt", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(FindFirstFileA(dir / "missing.txt", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // A file used as a folder (Wine answers ERROR_INVALID_NAME).
    EXPECT_EQ(FindFirstFileA(dir / "a.txt/*", &data), INVALID_HANDLE_VALUE);
    if (!testsupport::RunningUnderWine()) {
        EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    }
    // An empty pattern is reported as a missing path, not as a missing file.
    EXPECT_EQ(FindFirstFileA("", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(FindTest, BadNamesFailClearly) {
    WIN32_FIND_DATA data;
    // A 300-byte component is too long, whether it is the last part or a folder part.
    EXPECT_EQ(FindFirstFileA(dir / std::string(300, 'x'), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
    EXPECT_EQ(FindFirstFileA(dir / (std::string(300, 'x') + "/*"), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
    // The 6-byte string keeps the NUL after the a, so the name is rejected rather than cut short
    // at the NUL.
    EXPECT_EQ(FindFirstFileA(dir / std::string("a\0.txt", 6), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
    // Each step adds a separator and eight letters until the path passes 5000 bytes. No single
    // part is long and none of the folders exist, so the total length alone must cause the error.
    std::string deep = dir.path();
    while (deep.size() < 5000) {
        deep += kPathSeparatorText + std::string("abcdefgh");
    }
    EXPECT_EQ(FindFirstFileA(deep + kPathSeparator + "*", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
}

TEST_F(FindTest, HandlesAreCheckedNotTrusted) {
    WIN32_FIND_DATA data;
    // A handle is refused when it is INVALID_HANDLE_VALUE, when it points at something that was
    // never a find handle, or when it was already closed; a second FindClose also fails.
    EXPECT_FALSE(FindNextFileA(INVALID_HANDLE_VALUE, &data));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    int notAHandle = 0;
    EXPECT_FALSE(FindClose(&notAHandle));
    HANDLE h = FindFirstFileA(dir / "*", &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(FindClose(h));
    EXPECT_FALSE(FindClose(h));
    EXPECT_FALSE(FindNextFileA(h, &data));
}

TEST_F(FindTest, NamesWithInvalidBytesComeBackByteForByte) {
    SKIP_UNLESS_POSIX("a name of bytes in no character set (Windows keeps names in UTF-16)");
    // The name is kept and matched as raw bytes; 0xFF and 0xFE never occur in UTF-8.
    const std::string odd = "bad\xFF\xFE.txt";
    testsupport::WriteBytes(dir / odd, "");
    EXPECT_EQ(Names(dir / "bad*.txt"), (std::set<std::string>{odd}));
    // Under CP949 the bytes are no valid text, yet the entry is still found and
    // its name returned as stored.
    ASSERT_TRUE(SetCodePage("CP949"));
    EXPECT_EQ(Names(dir / "bad*.txt"), (std::set<std::string>{odd}));
}

TEST_F(FindTest, Cp949NamesMatchPerCharacter) {
    ASSERT_TRUE(SetCodePage("CP949"));
    // ToAnsi converts the UTF-8 literal into the current code page, where each Hangul syllable
    // takes two bytes. A ? must therefore match one whole character, not one byte.
    const std::string name = ToAnsi("한글.txt");
    DWORD error = 0;
    ASSERT_TRUE(SharedFile::Open(dir / name, FileAccess::Write, FileDisposition::CreateAlways,
                                 FileShare::DenyNone, error))
        << error;
    EXPECT_EQ(Names(dir / ToAnsi("한?.txt")), (std::set<std::string>{name}));
    // Names returns stored bytes; FromAnsi converts the single match back to UTF-8 for the
    // comparison.
    EXPECT_EQ(FromAnsi(*Names(dir / ToAnsi("?글.*")).begin()), "한글.txt");
}

TEST_F(FindTest, LinkToFolderCarriesReparseBit) {
    SKIP_UNLESS_POSIX("a symbolic link to a folder");
    // A symbolic link to a folder must report both the directory bit and the reparse-point bit.
    std::filesystem::create_directory_symlink(dir / "sub", dir / "link");
    const auto found = List(dir / "link");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].attributes, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
}

#ifndef _WIN32
// The counts come from the POSIX backend's system-call seam.
TEST_F(FindTest, ACallerPaysOnlyForTheFieldsItReads) {
    // Seven entries with "." and "..": a link and six of known type.
    ASSERT_EQ(::symlink("sub", (dir / "link").c_str()), 0);
    // The listing holds eight entries: the five from SetUp, . and .., and the link. The folder bit
    // alone needs at least one stat, since the link's type does not show whether its target is a
    // folder. Sizes and times need at least one stat per entry, and attribute reads happen only
    // for FIND_FIELDS_ALL, once per entry.
    const struct {
        DWORD fields;
        int statCalls;  // at least
        int attributeReads;
    } cases[] = {
        {FIND_FIELD_FOLDER_BIT, 1, 0},
        {FIND_FIELD_SIZE_AND_TIMES, 8, 0},
        {FIND_FIELDS_ALL, 8, 8},
    };
    for (const auto& c : cases) {
        // A fresh counter for each case, so each field set is measured on its own.
        testsupport::SyscallCounter counter;
        WIN32_FIND_DATA data;
        HANDLE h = FindFirstFileFieldsA(dir / "*", &data, c.fields);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        // Starts at 1 for the record FindFirstFileFieldsA filled; ++entries in the condition
        // counts each further record and is always nonzero, so it never ends the loop.
        int entries = 1;
        bool linkIsFolder = false;
        do {
            // The link must be reported as a folder even when only the folder bit is asked for, so
            // its target must be followed.
            linkIsFolder = linkIsFolder || (std::string(data.cFileName) == "link" &&
                                            (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY));
        } while (FindNextFileA(h, &data) && ++entries);
        FindClose(h);
        EXPECT_EQ(entries, 8);
        EXPECT_TRUE(linkIsFolder) << c.fields;
        EXPECT_GE(counter.statx, c.statCalls) << c.fields;
        EXPECT_EQ(counter.getxattr, c.attributeReads) << c.fields;
    }
}
#endif

}  // namespace
