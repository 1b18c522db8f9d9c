/*
 * Runs IniRead and IniWrite on a settings file in a temporary folder and compares the exact bytes
 * on disk. Section and key lookups ignore case, new lines end in CRLF, and other lines keep their
 * bytes. Blank names are refused rather than trimmed, values read back are cut to 254 characters,
 * and text is stored in the active code page.
 */
#include <gtest/gtest.h>

#include "filecontrol/clsFileControl.h"
#include "platform/codepage.h"
#include "support/TempDir.h"

namespace {

using filecontrol::clsFileControl;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

class IniTest : public ::testing::Test {
  protected:
    void TearDown() override { platform::SetCodePage(""); }
    TempDir dir;
    std::string ini = dir / "settings.ini";
    clsFileControl fc;
};

TEST_F(IniTest, WriteThenReadAndEmptyValues) {
    // A nonzero answer means the write succeeded.
    EXPECT_NE(fc.IniWrite("Main", "Path", "/data", ini), 0);
    EXPECT_EQ(fc.IniRead("main", "path", ini), "/data");
    EXPECT_NE(fc.IniWrite("Main", "Empty", "", ini), 0);
    // The first write creates the section header, and each entry gets its own CRLF line, including
    // an empty value.
    EXPECT_EQ(ReadBytes(ini), "[Main]\r\nPath=/data\r\nEmpty=\r\n");
    EXPECT_EQ(fc.IniRead("Main", "Empty", ini), "");
    EXPECT_EQ(fc.IniRead("Main", "Missing", ini), "");
    // A missing file reads as an empty value.
    EXPECT_EQ(fc.IniRead("Main", "Path", dir / "missing.ini"), "");
}

TEST_F(IniTest, BlankNamesAreTestedButNotTrimmedOnTheWay) {
#ifdef _WIN32
    GTEST_SKIP() << "Wine's profile functions trim a section name of blanks: \"[ ]\" is not found";
#endif
    WriteBytes(ini, "[ ]\r\nk=blank section\r\n");
    // A blank section name reads nothing, even though a "[ ]" section holding k exists.
    EXPECT_EQ(fc.IniRead("   ", "k", ini), "");
    EXPECT_EQ(fc.IniWrite("   ", "k2", "v", ini), 1);
    EXPECT_EQ(ReadBytes(ini), "[ ]\r\nk=blank section\r\nk2=v\r\n");
    // A blank key name or a blank file name makes the write answer 0, and the file is left as it
    // was.
    EXPECT_EQ(fc.IniWrite("s", "  ", "v", ini), 0);
    EXPECT_EQ(fc.IniWrite("s", "k", "v", "  "), 0);
    EXPECT_EQ(ReadBytes(ini), "[ ]\r\nk=blank section\r\nk2=v\r\n");
    EXPECT_EQ(fc.IniRead("s", "", ini), "");
}

TEST_F(IniTest, LongValueIsCutTo254Characters) {
    WriteBytes(ini, "[s]\r\nlong=" + std::string(300, 'v') + "\r\n");
    // 300 characters on disk come back as 254.
    EXPECT_EQ(fc.IniRead("s", "long", ini), std::string(254, 'v'));
}

TEST_F(IniTest, WriteKeepsCommentsAndOtherSectionsByteForByte) {
#ifdef _WIN32
    GTEST_SKIP() << "Wine's WritePrivateProfileStringA writes the whole file anew from its reading"
                    " (blanks around '=', empty lines, line ends)";
#endif
    const std::string before =
        "; generated\n[First]\nalpha = 1\n# not a key\n\n[Second]\r\nbeta=2\r\n  ; indented\r\n";
    WriteBytes(ini, before);
    // Only the matched line is rewritten, taking the key's spelling from the call.
    EXPECT_NE(fc.IniWrite("second", "BETA", "3", ini), 0);
    EXPECT_EQ(
        ReadBytes(ini),
        "; generated\n[First]\nalpha = 1\n# not a key\n\n[Second]\r\nBETA=3\r\n  ; indented\r\n");
    EXPECT_NE(fc.IniWrite("First", "gamma", "g", ini), 0);
    EXPECT_EQ(fc.IniRead("FIRST", "alpha", ini), "1");
    EXPECT_EQ(fc.IniRead("first", "gamma", ini), "g");
}

TEST_F(IniTest, KoreanValuesRoundTripInCp949) {
    ASSERT_TRUE(platform::SetCodePage("CP949"));
    EXPECT_NE(fc.IniWrite("설정", "이름", "홍길동", ini), 0);
    const std::string bytes = ReadBytes(ini);
    // The file holds the text converted to the code page, not UTF-8.
    EXPECT_EQ(bytes, platform::ToAnsi("[설정]\r\n이름=홍길동\r\n"));
    EXPECT_EQ(bytes.find("홍"), std::string::npos);  // not UTF-8 on disk
    EXPECT_EQ(fc.IniRead("설정", "이름", ini), "홍길동");
}

}  // namespace
