// The batch command, run as a user runs it, on a folder drawn at test time.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "TestImages.h"
#include "support/Child.h"
#include "support/TempDir.h"

namespace {

using testsupport::ReadBytes;
using testsupport::TempDir;

// Standard error is joined to standard output by "2>&1", so each test searches one string for both
// messages and the closing summary. The arguments are pasted into a shell line as given, so
// callers wrap every path in single quotes themselves.
testsupport::CommandResult RunBatch(const std::string& arguments) {
    return testsupport::RunCommand(std::string(BATCH_COMMAND) + " " + arguments + " 2>&1");
}

// Every result file below `folder`, by path, with its content.
std::map<std::string, std::string> Results(const std::string& folder) {
    // Keys are full paths, so comparing two maps compares both the names and the bytes of the
    // results.
    std::map<std::string, std::string> results;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() == ".txt") {
            results[entry.path().string()] = ReadBytes(entry.path().string());
            // Each .txt is deleted once read, so the next run starts from a folder without
            // results, and an equal map afterwards shows that run wrote the same files afresh.
            std::filesystem::remove(entry.path());
        }
    }
    return results;
}

TEST(BatchCommand, AFolderOfImagesAPdfAndABadFileGivesFourResultsAndAFailure) {
    TempDir dir;
    const std::string in = dir / "in";
    std::filesystem::create_directories(in + "/more");
    testimages::WriteTextPage(in + "/one.png", {"첫 번째 그림입니다"});
    testimages::WriteTextPage(in + "/two.png", {"두 번째 그림입니다"});
    testimages::WriteTextPage(in + "/more/three.png", {"세 번째 그림입니다"});
    testimages::WriteTextPdf(in + "/doc.pdf", {{"문서의 첫 쪽"}, {"문서의 둘째 쪽"}});
    // bad.png holds plain words rather than image bytes, so it is the one failure among five
    // inputs: three PNGs, the PDF and itself. The PDF's two pages make a single result, doc.txt,
    // which gives four results.
    testsupport::WriteBytes(in + "/bad.png", "no image here");

    const auto serial = RunBatch("-q -j 1 '" + in + "'");
    // Exit code 1 means some files failed; the last check gives 2 for a wrong option.
    EXPECT_EQ(serial.exitCode, 1) << serial.output;
    EXPECT_NE(serial.output.find("4 of 5 files read, 1 failed"), std::string::npos)
        << serial.output;
    EXPECT_NE(serial.output.find("bad.png: not an image"), std::string::npos) << serial.output;
    const auto first = Results(in);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_NE(first.at(in + "/doc.txt").find("둘째"), std::string::npos);
    // The window's buffer: the text, a NUL, blanks to 65,000 characters, CR LF.
    const std::string& buffer = first.at(in + "/one.txt");
    EXPECT_NE(buffer.find('\0'), std::string::npos);
    // The last four bytes must be two blanks followed by CR LF, the end of the padding.
    EXPECT_EQ(buffer.substr(buffer.size() - 4), "  \r\n");
    EXPECT_GT(buffer.size(), 65000u);

    const auto parallel = RunBatch("-q -j 2 '" + in + "'");
    EXPECT_EQ(parallel.exitCode, 1);
    // Results removed the serial run's files, so this equality holds only if two jobs write the
    // same four results again.
    EXPECT_EQ(Results(in), first);

    const auto plain = RunBatch("-q --plain '" + in + "/one.png'");
    EXPECT_EQ(plain.exitCode, 0) << plain.output;
    EXPECT_NE(ReadBytes(in + "/one.txt").find("번째 그림"), std::string::npos);
    // With --plain the text is not padded, so the whole result stays under 200 bytes.
    EXPECT_LT(ReadBytes(in + "/one.txt").size(), 200u) << "plain text has no padding";
    EXPECT_EQ(RunBatch("-j 0 x").exitCode, 2);
}

TEST(BatchCommand, ResultsNeverGoThroughALinkOverAnInputOrOntoAFolderAndJobsAreClamped) {
    TempDir dir;
    const std::string in = dir / "in";
    // A folder named taken.txt sits where taken.png's result would go.
    std::filesystem::create_directories(in + "/taken.txt");
    for (const char* name : {"good.png", "evil.png", "taken.png"}) {
        testimages::WriteTextPage(in + "/" + name, {"좋은 글입니다"});
    }
    // scan.txt holds PNG bytes under a .txt name, so its result's name is its own.
    std::filesystem::copy_file(in + "/good.png", in + "/scan.txt");
    testsupport::WriteBytes(dir / "victim", "precious");
    // evil.txt is a link to a file outside the input folder; a result written through it would
    // overwrite "precious".
    std::filesystem::create_symlink(dir / "victim", in + "/evil.txt");

    // The four counted files are the three PNGs and scan.txt, which is named on its own. The test
    // expects a message saying -j 1000 was lowered rather than a refusal.
    const auto run = RunBatch("-q -j 1000 '" + in + "' '" + in + "/scan.txt'");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("-j 1000 lowered to"), std::string::npos) << run.output;
    for (const std::string named :
         {"evil.png: its result's name", "taken.png: its result's name",
          "scan.txt: its result would replace the file itself", "1 of 4 files read, 3 failed"}) {
        EXPECT_NE(run.output.find(named), std::string::npos) << named << "\n" << run.output;
    }
    EXPECT_EQ(ReadBytes(dir / "victim"), "precious");
    EXPECT_TRUE(std::filesystem::is_symlink(in + "/evil.txt"));
    // scan.txt must still hold the PNG bytes it was copied from.
    EXPECT_EQ(ReadBytes(in + "/scan.txt"), ReadBytes(in + "/good.png"));
    EXPECT_NE(ReadBytes(in + "/good.txt").find("좋은"), std::string::npos);
}

TEST(BatchCommand, WhatCannotBeReadOrWrittenIsNamedWithTheReasonAndTheRestIsRead) {
    TempDir dir;
    const std::string in = dir / "in";
    for (const char* folder : {"/locked", "/ro", "/out"}) {
        std::filesystem::create_directories(in + folder);
    }
    for (const char* name : {"good.png", "secret.png", "locked/hidden.png", "ro/r.png"}) {
        testimages::WriteTextPage(in + "/" + name, {"좋은 글입니다"});
    }
    ::chmod((in + "/locked").c_str(), 0);
    ::chmod((in + "/secret.png").c_str(), 0);
    ::chmod((in + "/ro").c_str(), 0555);
    for (const std::string& folder : {dir.path(), in}) {
        ::chmod(folder.c_str(), folder == in ? 0777 : 0755);
    }
    // Running as root would pass every permission check, so setpriv runs the command as nobody,
    // with no extra groups.
    const std::string command =
        std::string("setpriv --reuid=nobody --regid=nogroup --clear-groups ") + BATCH_COMMAND;
    // Changing to another user needs root, so the test is skipped unless it runs as root and the
    // command starts as nobody.
    if (::geteuid() != 0 ||
        testsupport::RunCommand(command + " --help >/dev/null 2>&1").exitCode != 0) {
        GTEST_SKIP() << "the batch command cannot be run as the user nobody here; refusals of "
                        "permission are not checked";
    }
    const auto run = testsupport::RunCommand(command + " -q '" + in + "' 2>&1");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    for (const std::string& named : std::vector<std::string>{
             "/locked: Permission denied", "/secret.png: Permission denied",
             "r.png: its result cannot be written into the folder " + in + "/ro: Permission denied",
             "1 of 4 files read, 3 failed"}) {
        EXPECT_NE(run.output.find(named), std::string::npos) << named << "\n" << run.output;
    }
    EXPECT_NE(ReadBytes(in + "/good.txt").find("좋은"), std::string::npos);
}

TEST(BatchCommand, AResultThatFindsTheDiskFullIsReportedAndTheOldOneStays) {
    TempDir dir;
    const std::string disk = dir / "disk";
    std::filesystem::create_directories(disk);
    // 256 << 10 is 262,144 bytes, a disk small enough to fill quickly.
    const testsupport::ScopedMount mount("", disk, 256 << 10);
    if (!mount.mounted()) {
        GTEST_SKIP() << "mounting a small tmpfs needs root; the full disk is not checked";
    }
    testimages::WriteTextPage(disk + "/page.png", {"좋은 글입니다"});
    // 40,000 'o' characters cannot be mistaken for recognised text.
    const std::string old(40000, 'o');
    testsupport::WriteBytes(disk + "/page.txt", old);
    const std::string filler(4096, 'f');
    ::FILE* fill = std::fopen((disk + "/filler").c_str(), "wb");
    ASSERT_NE(fill, nullptr);
    // The loop writes 4,096 bytes at a time and flushes each block, so it stops at the first short
    // write or failed flush, leaving the disk full before the run.
    while (std::fwrite(filler.data(), 1, filler.size(), fill) == filler.size() &&
           std::fflush(fill) == 0) {
    }
    std::fclose(fill);

    const auto run = RunBatch("-q '" + disk + "/page.png'");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("page.png: its result could not be written: No space left on device"),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(ReadBytes(disk + "/page.txt") == old) << "the older result was lost";
}

}  // namespace

namespace {

// The results in other forms, in another folder that mirrors the tree, the
// text on standard output in the inputs' order, a file named twice read
// once, and a second run that skips what is done.
TEST(BatchCommand, FormatsAnOutputFolderStandardOutputAndSkippingWhatIsDone) {
    TempDir dir;
    const std::string in = dir / "in", out = dir / "out";
    std::filesystem::create_directories(in + "/sub");
    testimages::WriteTextPdf(in + "/doc.pdf", {{"문서의 글입니다"}});
    testimages::WriteTextPage(in + "/one.png", {"첫 번째 그림입니다"});
    testimages::WriteTextPage(in + "/sub/two.png", {"두 번째 그림입니다"});

    // The folder already holds one.png, and "/../in/one.png" names that file a third time. The
    // expected "3 of 3" shows the repeated names are read once.
    const std::string inputs = " '" + in + "' '" + in + "/one.png' '" + in + "/../in/one.png'";
    const auto run = testsupport::RunCommand(std::string(BATCH_COMMAND) +
                                             " -q -j2 --format=txt,tsv,pdf --stdout -o '" + out +
                                             "'" + inputs + " 2>" + (dir / "errors"));
    const std::string errors = ReadBytes(dir / "errors");
    EXPECT_EQ(run.exitCode, 0) << errors;
    EXPECT_NE(errors.find("3 of 3 files read"), std::string::npos) << errors;
    std::vector<std::string> texts;
    std::istringstream stdoutText(run.output);
    // The texts on standard output are separated by form feeds. Their expected order, doc.pdf,
    // one.png, then sub/two.png, is the folder's files in the order the inputs list them.
    for (std::string text; std::getline(stdoutText, text, '\f');) {
        texts.push_back(text);
    }
    ASSERT_EQ(texts.size(), 3u) << run.output;
    EXPECT_NE(texts[0].find("문서의"), std::string::npos);
    EXPECT_NE(texts[1].find("첫 번째"), std::string::npos);
    EXPECT_NE(texts[2].find("두 번째"), std::string::npos);
    // Inside the output folder, the searchable PDF of doc.pdf keeps the plain name doc.pdf, and
    // sub/ is mirrored.
    for (const char* name : {"/doc.pdf", "/doc.tsv", "/one.txt", "/sub/two.txt", "/sub/two.pdf"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(out + name)) << name;
    }
    // The text on standard output must match the .txt result byte for byte.
    EXPECT_EQ(ReadBytes(out + "/sub/two.txt"), texts[2]);
    EXPECT_FALSE(std::filesystem::exists(in + "/one.txt")) << "results went beside the input";

    // Beside the input, a searchable PDF of a PDF takes another name.
    const std::string again = "-q --skip-existing --format pdf '" + in + "/doc.pdf'";
    const auto first = RunBatch(again);
    EXPECT_NE(first.output.find("1 of 1 files read, 0 failed, 0 skipped"), std::string::npos)
        << first.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(in + "/doc.ocr.pdf"));
    // The same command run again finds doc.ocr.pdf already there, so --skip-existing counts the
    // file as skipped and reads nothing.
    const auto second = RunBatch(again);
    EXPECT_NE(second.output.find("0 of 0 files read, 0 failed, 1 skipped"), std::string::npos)
        << second.output;

    // A value given to an option that takes none is wrong, not dropped.
    const auto valued = RunBatch("--stdout=yes '" + in + "/one.png'");
    // Exit code 2 marks the refused option.
    EXPECT_EQ(valued.exitCode, 2);
    EXPECT_NE(valued.output.find("--stdout takes no value"), std::string::npos) << valued.output;
}

}  // namespace
