/*
 * Checks the path-string helpers of clsFileControl: StripPath, ValidateDir and ExtractFileName.
 * Each case writes its paths with '/', and P turns them into the platform's separator so the same
 * cases run on every platform.
 */
#include <gtest/gtest.h>

#include "filecontrol/clsFileControl.h"
#include "platform/win32types.h"

namespace {

using filecontrol::clsFileControl;

// `path` written with '/' for the platform's separator.
std::string P(std::string path) {
    for (char& c : path) {
        if (c == '/') {
            c = platform::kPathSeparator;
        }
    }
    return path;
}

TEST(PathStringsTest, StripPathTakesTheTrimmedLastComponent) {
    clsFileControl fc;
    EXPECT_EQ(fc.StripPath(P("/data/a.txt")), "a.txt");
    EXPECT_EQ(fc.StripPath(P("/My Docs/ report.txt")), "report.txt");
    // A trailing separator leaves an empty last component, so the result is empty rather than the
    // folder's name.
    EXPECT_EQ(fc.StripPath(P("/data/")), "");
    // With no separator at all, the whole text is the component, and its surrounding blanks are
    // trimmed too.
    EXPECT_EQ(fc.StripPath("  a.txt  "), "a.txt");
    if (platform::kPathSeparator == '/') {
        // A backslash is an ordinary character where it is no separator.
        EXPECT_EQ(fc.StripPath("/x/a\\b.txt"), "a\\b.txt");
    }
}

TEST(PathStringsTest, StripPathHandlesLongTexts) {
    clsFileControl fc;
    // Two 40000-character folder names make a path of 80003 characters, and only the one-letter
    // last component must come back.
    const std::string longPath =
        std::string(40000, 'd') + P("/") + std::string(40000, 'e') + P("/f");
    EXPECT_EQ(fc.StripPath(longPath), "f");
}

TEST(PathStringsTest, ValidateDirAddsOneSeparator) {
    clsFileControl fc;
    EXPECT_EQ(fc.ValidateDir(P("/data")), P("/data/"));
    EXPECT_EQ(fc.ValidateDir(P("/data/")), P("/data/"));
    // An existing separator is never doubled and an existing double is kept: only a missing final
    // separator is added.
    EXPECT_EQ(fc.ValidateDir(P("/data//")), P("/data//"));
    // Empty input stays empty rather than becoming a lone separator.
    EXPECT_EQ(fc.ValidateDir(""), "");
}

TEST(PathStringsTest, ExtractFileNameWithAndWithoutBase) {
    clsFileControl fc;
    EXPECT_EQ(fc.ExtractFileName(P("/data/a.tar.gz")), "a.tar.gz");
    // With the base flag the name is cut at its first dot, so "a.tar.gz" gives "a", not "a.tar".
    EXPECT_EQ(fc.ExtractFileName(P("/data/a.tar.gz"), true), "a");
    EXPECT_EQ(fc.ExtractFileName(P("/data/")), "");
    EXPECT_EQ(fc.ExtractFileName(P("/data/"), true), "");
    EXPECT_EQ(fc.ExtractFileName("README", true), "README");
    // A name that starts with a dot has nothing before that dot, so its base is empty.
    EXPECT_EQ(fc.ExtractFileName(P("/x/.profile"), true), "");
    // Without the base flag the blanks around the name survive, unlike with StripPath.
    EXPECT_EQ(fc.ExtractFileName(P("/x/ spaced "), false), " spaced ");
}

}  // namespace
