/*
 * Runs clsFileControl's log writer, its delimited-file reader and ParseString. WriteLogToFile
 * stamps each line from a local clock that tests pin through SetLocalClock, so the lines can be
 * compared byte for byte. One test uses the real clock and checks only the shape of the line. The
 * FileReadcol and ParseString tests pin how items are joined or split, including empty fields,
 * delimiters longer than one character, and overflow past 32,767 fields.
 */
#include <gtest/gtest.h>

#include "filecontrol/Clock.h"
#include "filecontrol/clsFileControl.h"
#include "platform/codepage.h"
#include "support/TempDir.h"

namespace {

using filecontrol::clsFileControl;
using filecontrol::StrArray;
using filecontrol::VbError;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

// std::tm counts years from 1900 and months from 0, so At(2024, 3, 5, …) stores tm_year 124 and
// tm_mon 2.
std::tm At(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

class LogTest : public ::testing::Test {
  protected:
    // Dropping the pinned clock keeps it from carrying into later tests.
    void TearDown() override { filecontrol::SetLocalClock(nullptr); }
    TempDir dir;
    clsFileControl fc;
};

TEST_F(LogTest, LinesCarryTheStampInCallOrder) {
    const std::string log = dir / "app.log";
    filecontrol::SetLocalClock([] { return At(2024, 3, 5, 14, 7, 9); });
    EXPECT_TRUE(fc.WriteLogToFile(log, "시작"));
    filecontrol::SetLocalClock([] { return At(2009, 12, 31, 0, 0, 1); });
    // The second line is appended, and an empty message still gets a stamped line; 2009 shows as
    // the two-digit year 09.
    EXPECT_TRUE(fc.WriteLogToFile(log, ""));
    // The message in the system's code page.
    EXPECT_EQ(ReadBytes(log), "[24.03.05 14:07:09] \t" + platform::ToAnsi("시작") +
                                  "\r\n[09.12.31 00:00:01] \t\r\n");
}

TEST_F(LogTest, MessageWithLineBreakIsWrittenAsIs) {
    const std::string log = dir / "app.log";
    filecontrol::SetLocalClock([] { return At(2024, 1, 2, 3, 4, 5); });
    // The CRLF inside the message is kept, so one call yields two lines on disk.
    fc.WriteLogToFile(log, "a\r\nb");
    EXPECT_EQ(ReadBytes(log), "[24.01.02 03:04:05] \ta\r\nb\r\n");
}

TEST_F(LogTest, SystemClockGivesTheFormat) {
    const std::string log = dir / "app.log";
    fc.WriteLogToFile(log, "m");
    const std::string line = ReadBytes(log);
    // 24 characters: "[", an 8-character date, a blank and an 8-character time (18 so far), then
    // "] \tm\r\n" (6).
    ASSERT_EQ(line.size(), 24u);
    EXPECT_EQ(line[0], '[');
    EXPECT_EQ(line.substr(3, 1) + line.substr(6, 1) + line.substr(9, 1), ".. ");
    EXPECT_EQ(line.substr(12, 1) + line.substr(15, 1), "::");
    // Positions 1 to 17 hold only digits and separators, so the first other character is the "]"
    // at 18.
    EXPECT_EQ(line.find_first_not_of("0123456789.: ", 1), 18u);
    EXPECT_EQ(line.substr(18), "] \tm\r\n");
}

TEST_F(LogTest, MissingFolderIsAnError) {
    // The log's folder is not created; the write raises VbError.
    EXPECT_THROW(fc.WriteLogToFile(dir / "missing/app.log", "m"), VbError);
}

TEST(FileReadcolTest, JoinsItemsWithBars) {
    TempDir dir;
    clsFileControl fc;
    const std::string path = dir / "cols.csv";
    WriteBytes(path, "a,b\r\nc\r\n");
    // Items from every line are joined with "|" into one string.
    EXPECT_EQ(fc.FileReadcol(path, 0), "a|b|c");
    WriteBytes(path, "\"x, y\"\r\n");
    // A quoted item keeps its comma and loses its quotes.
    EXPECT_EQ(fc.FileReadcol(path, 1), "x, y");
    WriteBytes(path, "");
    EXPECT_EQ(fc.FileReadcol(path, 0), "");
    EXPECT_EQ(fc.FileReadcol(dir / "missing.csv", 0), "");
}

std::vector<std::string> Parse(const std::string& in, int expected,
                               const std::optional<std::string>& delimiter = ",") {
    clsFileControl fc;
    StrArray out;
    EXPECT_EQ(fc.ParseString(in, out, delimiter), expected) << in;
    // When nothing was dimensioned, the result compares as an empty list.
    return out.IsDimensioned() ? out.Items() : std::vector<std::string>{};
}

TEST(ParseStringTest, FieldsEmptyFieldsAndLeadingDelimiter) {
    EXPECT_EQ(Parse("a,b", 2), (std::vector<std::string>{"a", "b"}));
    // An empty field comes back as a single blank.
    EXPECT_EQ(Parse("a,,b", 3), (std::vector<std::string>{"a", " ", "b"}));
    EXPECT_EQ(Parse(",a", 2), (std::vector<std::string>{" ", "a"}));
    // A trailing delimiter adds no field.
    EXPECT_EQ(Parse("a,", 1), (std::vector<std::string>{"a"}));
    EXPECT_EQ(Parse(",,", 2), (std::vector<std::string>{" ", " "}));
    EXPECT_EQ(Parse("가,나다", 2), (std::vector<std::string>{"가", "나다"}));
}

TEST(ParseStringTest, DelimiterMissingEmptyOrLong) {
    EXPECT_EQ(Parse("a,b", 1, std::nullopt), (std::vector<std::string>{"a,b"}));
    EXPECT_EQ(Parse("a,b", 1, ""), (std::vector<std::string>{"a,b"}));
    // Only the delimiter's first character splits, so "xaybz" breaks at "a" and the "b" stays in
    // the second field.
    EXPECT_EQ(Parse("xaybz", 2, "ab"), (std::vector<std::string>{"x", "ybz"}));
    // The same holds for a multibyte first character.
    EXPECT_EQ(Parse("1한2", 2, "한국"), (std::vector<std::string>{"1", "2"}));
}

TEST(ParseStringTest, EmptyInputAndFilledArray) {
    clsFileControl fc;
    StrArray kept(0, {"old"});
    // Empty input answers 0 and leaves the array alone.
    EXPECT_EQ(fc.ParseString("", kept, std::string(",")), 0);
    EXPECT_EQ(kept.Items(), std::vector<std::string>{"old"});
    EXPECT_EQ(fc.ParseString("a,b", kept, std::string(",")), 2);
    // The array is written onto, not replaced: the first field is joined to the existing "old".
    EXPECT_EQ(kept.Items(), (std::vector<std::string>{"olda", "b"}));
}

TEST(ParseStringTest, MoreThan32767FieldsOverflowAndKeepTheArray) {
    clsFileControl fc;
    std::string in;
    // 32,768 "x," pairs make 32,768 fields, one more than the limit.
    for (int i = 0; i < 32768; ++i) {
        in += "x,";
    }
    StrArray kept(0, {"old"});
    try {
        fc.ParseString(in, kept, std::string(","));
        FAIL() << "expected overflow";
    } catch (const VbError& e) {
        // Error 6 is raised, and the array keeps its old item.
        EXPECT_EQ(e.number(), 6);
    }
    EXPECT_EQ(kept.Items(), std::vector<std::string>{"old"});
    StrArray fresh;
    // Dropping the first pair leaves exactly 32,767 fields, which fit.
    EXPECT_EQ(fc.ParseString(in.substr(2), fresh, std::string(",")), 32767);
}

}  // namespace
