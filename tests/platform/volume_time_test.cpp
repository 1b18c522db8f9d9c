/*
 * Checks the layer's volume, time and search calls against real files. It covers the free-space
 * figures for a folder and the errors for anything else, the conversion of FILETIME to calendar
 * fields at known instants and in zones set through TZ, and which entries FindFirstMatchA admits
 * for each attribute mask. Failing calls are checked through GetLastError and by outputs left
 * unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/attributes.h"
#include "platform/filetime.h"
#include "platform/find.h"
#include "platform/lasterror.h"
#include "platform/volume.h"
#include "support/TempDir.h"
#ifndef _WIN32
#include "support/TimeZone.h"
#endif

namespace {

using namespace platform;
using testsupport::TempDir;

TEST(DiskFreeSpace, ReportsTheVolumeOfAFolderAndRefusesTheRest) {
    TempDir dir;
    ULONGLONG available = 0;
    ULONGLONG total = 0;
    ULONGLONG free = 0;
    // For a folder the three figures keep the order total ≥ free ≥ available.
    ASSERT_TRUE(GetDiskFreeSpaceExA(dir.path(), &available, &total, &free));
    EXPECT_GT(free, 0u);
    EXPECT_GE(total, free);
    EXPECT_GE(free, available);

    testsupport::WriteBytes(dir / "file", "x");
    // A file is refused as not being a folder. A missing last name gives FILE_NOT_FOUND, while a
    // missing folder on the way gives PATH_NOT_FOUND, and so does the empty path.
    const struct {
        std::string path;
        DWORD error;
    } refused[] = {{dir / "file", ERROR_DIRECTORY},
                   {dir / "missing", ERROR_FILE_NOT_FOUND},
                   {dir / "missing/deeper", ERROR_PATH_NOT_FOUND},
                   {"", ERROR_PATH_NOT_FOUND}};
    for (const auto& c : refused) {
        // The value 7 marks the output as unwritten, so a refused call must leave it alone. The
        // null pointers show that unwanted outputs may be left out.
        ULONGLONG untouched = 7;
        EXPECT_FALSE(GetDiskFreeSpaceExA(c.path, nullptr, &untouched, nullptr)) << c.path;
        EXPECT_EQ(GetLastError(), c.error) << c.path;
        EXPECT_EQ(untouched, 7u);
    }
}

// A failed conversion is recorded rather than stopping the test, so each test still goes on to
// check its fields.
SYSTEMTIME Calendar(const FILETIME& ft) {
    SYSTEMTIME st;
    EXPECT_TRUE(FileTimeToSystemTime(&ft, &st));
    return st;
}

TEST(FileTimes, CalendarFieldsOfKnownInstants) {
    // 2024-02-29 13:45:30.250 UTC, a Thursday.
    const SYSTEMTIME leap = Calendar(FileTimeFromUnix(1709214330, 250000000));
    // 250000000 nanoseconds come out as 250 milliseconds, so the sub-second part survives the
    // conversion.
    EXPECT_EQ(leap.wYear, 2024);
    EXPECT_EQ(leap.wMonth, 2);
    EXPECT_EQ(leap.wDay, 29);
    EXPECT_EQ(leap.wDayOfWeek, 4);
    EXPECT_EQ(leap.wHour, 13);
    EXPECT_EQ(leap.wMinute, 45);
    EXPECT_EQ(leap.wSecond, 30);
    EXPECT_EQ(leap.wMilliseconds, 250);
    // Tick 0 is 1601-01-01, a Monday.
    const SYSTEMTIME origin = Calendar(FILETIME{});
    EXPECT_EQ(origin.wYear, 1601);
    EXPECT_EQ(origin.wDayOfWeek, 1);

    FILETIME tooLarge;
    // With the top bit of the high half set, the 64-bit tick count is refused and the error is
    // ERROR_INVALID_PARAMETER.
    tooLarge.dwHighDateTime = 0x80000000u;
    SYSTEMTIME st;
    EXPECT_FALSE(FileTimeToSystemTime(&tooLarge, &st));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

#ifndef _WIN32
// The zone is set through the TZ variable, as POSIX reads it.
TEST(FileTimes, LocalTimeUsesTheZoneAndItsDaylightSavingAtThatInstant) {
    // Worked example: 1704164640 is 03:04 UTC on 2 January. KST-9 is nine hours east, giving 12:04
    // that day. EST5EDT in winter is five hours west, giving 22:04 on the 1st. The July instant
    // falls in daylight saving, four hours west, giving 23:04 on the 1st. Whole-hour offsets keep
    // the minute at 4.
    const struct {
        const char* zone;
        int64_t utc;
        int hour;
        int day;
    } cases[] = {
        {"KST-9", 1704164640, 12, 2},                   // 2024-01-02 03:04 UTC
        {"EST5EDT,M3.2.0,M11.1.0", 1704164640, 22, 1},  // winter: UTC-5
        {"EST5EDT,M3.2.0,M11.1.0", 1719889440, 23, 1},  // 2024-07-02 03:04 UTC, summer: UTC-4
    };
    for (const auto& c : cases) {
        // The zone object is made inside the loop, so each case gets a fresh one.
        testsupport::ScopedTimeZone zone(c.zone);
        const FILETIME utc = FileTimeFromUnix(c.utc, 0);
        FILETIME local;
        ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
        const SYSTEMTIME st = Calendar(local);
        EXPECT_EQ(st.wHour, c.hour) << c.zone;
        EXPECT_EQ(st.wDay, c.day) << c.zone;
        EXPECT_EQ(st.wMinute, 4) << c.zone;
    }
}
#endif

TEST(FirstMatch, AdmitsOrdinaryEntriesAndFoldersWhenAskedNeverHiddenOrSystem) {
    TempDir dir;
    testsupport::MakeFolder(dir / "Folder");
    testsupport::WriteBytes(dir / ".dotfile", "");
    ASSERT_TRUE(SetFileAttributesA(dir / ".dotfile", FILE_ATTRIBUTE_HIDDEN));
    testsupport::WriteBytes(dir / "sys.log", "");
    ASSERT_TRUE(SetFileAttributesA(dir / "sys.log", FILE_ATTRIBUTE_SYSTEM));
    testsupport::WriteBytes(dir / "ro.txt", "");
    ASSERT_TRUE(SetFileAttributesA(dir / "ro.txt", FILE_ATTRIBUTE_READONLY));

    struct Case {
        std::string pattern;
        DWORD admitted;
        std::string expected;
    };
    // The call answers true for any well-formed pattern, even with no match, and an empty name
    // then means none matched. Folders pass only when FILE_ATTRIBUTE_DIRECTORY is admitted. Hidden
    // and system entries never pass, and read-only files count as ordinary.
    std::vector<Case> cases = {
        {dir / "Folder", 0, ""},
        {dir / "Folder", FILE_ATTRIBUTE_DIRECTORY, "Folder"},
        {dir / ".dotfile", 0, ""},
        {dir / "sys.log", FILE_ATTRIBUTE_DIRECTORY, ""},
        {dir / "ro.txt", 0, "ro.txt"},
        {dir / "*.txt", 0, "ro.txt"},
        {dir / "*.log", 0, ""},
        {dir / "missing/*.*", 0, ""},
        {"", FILE_ATTRIBUTE_DIRECTORY, ""},
    };
#ifndef _WIN32
    // A link to a name that does not exist matches nothing, even with folders admitted.
    std::filesystem::create_symlink("gone", dir / "dangling");
    cases.push_back({dir / "dangling", FILE_ATTRIBUTE_DIRECTORY, ""});
#endif
    for (const auto& c : cases) {
        // Starting from "junk" shows that the call clears the name when nothing matches, rather
        // than leaving it as it was.
        std::string name = "junk";
        EXPECT_TRUE(FindFirstMatchA(c.pattern, c.admitted, name)) << c.pattern;
        EXPECT_EQ(name, c.expected) << c.pattern << " admitting " << c.admitted;
    }
    std::string name;
    // The length of 3 keeps the embedded NUL, and such a name is refused with ERROR_INVALID_NAME.
    EXPECT_FALSE(FindFirstMatchA(std::string("a\0b", 3), 0, name));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
}

}  // namespace
