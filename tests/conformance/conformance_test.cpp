// The platform layer against a Win32 implementation nobody here wrote: the
// same find, attribute and INI calls on the same files, made by a small
// Win32 program under Wine and by the layer, with their answers compared.
// Where Wine is known to differ from Windows, Windows holds; those quirks are
// listed and left out of the comparison.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/attributes.h"
#include "platform/find.h"
#include "platform/profile.h"
#include "support/Child.h"
#include "support/TempDir.h"

namespace {

using namespace platform;
using testsupport::MakeFolder;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

struct Call {
    std::string op;
    std::vector<std::string> args;  // POSIX paths where a path is meant
};

// What a Windows program is given for a POSIX path: Wine's drive Z: is "/".
std::string WindowsPath(const std::string& path) {
    std::string windows = "Z:" + path;
    std::replace(windows.begin(), windows.end(), '/', '\\');
    return windows;
}

bool IsPathArgument(const Call& call, size_t index) {
    return call.op == "find" || call.op == "attr" || index + 1 == call.args.size();
}

// The answers of the layer, in the probe's words.
std::string LayerAnswer(const Call& call) {
    std::ostringstream out;
    if (call.op == "find") {
        WIN32_FIND_DATA data;
        HANDLE h = FindFirstFileA(call.args[0], &data);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                out << data.cFileName << '\t' << data.dwFileAttributes << '\n';
            } while (FindNextFileA(h, &data));
            FindClose(h);
        }
        out << "end\n";
    } else if (call.op == "attr") {
        const DWORD word = GetFileAttributesA(call.args[0]);
        out << (word == INVALID_FILE_ATTRIBUTES ? -1L : static_cast<long>(word)) << '\n';
    } else if (call.op == "read") {
        char value[255];
        const DWORD count = GetPrivateProfileStringA(call.args[0], call.args[1], "(default)", value,
                                                     sizeof value, call.args[2]);
        out << count << '\t' << value << '\n';
    } else if (call.op == "write") {
        out << (WritePrivateProfileStringA(call.args[0], call.args[1], call.args[2], call.args[3])
                    ? 1
                    : 0)
            << '\n';
    }
    return out.str();
}

// The answers of the probe under Wine, one block a call.
std::vector<std::string> WineAnswers(const std::vector<Call>& calls, const TempDir& work) {
    std::ofstream script(work / "script.txt", std::ios::binary);
    for (const Call& call : calls) {
        script << call.op;
        for (size_t i = 0; i < call.args.size(); ++i) {
            script << '\t' << (IsPathArgument(call, i) ? WindowsPath(call.args[i]) : call.args[i]);
        }
        script << "\r\n";
    }
    script.close();
    const std::string command = "WINEPREFIX='" + work / "prefix" + "' WINEDEBUG=-all timeout 300 " +
                                WINE + " " + WIN32_PROBE + " '" + WindowsPath(work / "script.txt") +
                                "' 2>/dev/null";
    // A Wine that could not start (its server still going down after
    // another prefix's run, on a loaded machine) answers nothing at all: it
    // is given a second start, never a second answer.
    std::string output = testsupport::RunCommand(command).output;
    if (output.find("call\t") == std::string::npos) {
        output = testsupport::RunCommand(command).output;
    }
    output.erase(std::remove(output.begin(), output.end(), '\r'), output.end());
    std::vector<std::string> blocks;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("call\t", 0) == 0) {
            blocks.emplace_back();
        } else if (!blocks.empty()) {
            blocks.back() += line + "\n";
        }
    }
    return blocks;
}

// A find's entries in name order, so that two directory orders compare.
std::string Sorted(const std::string& block) {
    std::vector<std::string> lines;
    std::istringstream in(block);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    std::string joined;
    for (const std::string& line : lines) {
        joined += line + "\n";
    }
    return joined;
}

// Wine sets the archive bit on every entry; Windows only where it is stored
// (a new file gets it, a folder not). The bit is left out on both sides.
std::string WithoutArchiveBit(const std::string& block) {
    std::istringstream in(block);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.rfind('\t');
        const std::string number = tab == std::string::npos ? line : line.substr(tab + 1);
        char* end = nullptr;
        const long value = std::strtol(number.c_str(), &end, 10);
        if (!number.empty() && *end == '\0' && value > 0) {
            line = (tab == std::string::npos ? "" : line.substr(0, tab + 1)) +
                   std::to_string(value & ~static_cast<long>(FILE_ATTRIBUTE_ARCHIVE));
        }
        out += line + "\n";
    }
    return out;
}

// An INI file's lines with the blanks around each "=" taken out: Wine writes
// every line of the file anew ("key=value"), where the layer keeps the lines
// it does not change byte for byte.
std::string WithoutBlanksAroundEquals(const std::string& ini) {
    std::istringstream in(ini);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos) {
            auto trim = [](std::string text) {
                const size_t first = text.find_first_not_of(' ');
                const size_t last = text.find_last_not_of(" \r");
                return first == std::string::npos ? std::string()
                                                  : text.substr(first, last - first + 1);
            };
            line = trim(line.substr(0, eq)) + "=" + trim(line.substr(eq + 1)) + "\r";
        }
        out += line + "\n";
    }
    return out;
}

TEST(WineConformance, FindAttributeAndIniCallsAnswerAsWin32Does) {
    if (std::string(WIN32_PROBE).empty() || std::string(WINE).empty()) {
        GTEST_SKIP() << "mingw-w64 and Wine are needed (scripts/deps installs them)";
    }
    TempDir work;
    const std::string t = work / "t1";
    MakeFolder(t);
    for (const char* name :
         {"README", "a.txt", "B.TXT", "noext", "a.b", ".hidden", "ro.txt", "sys.txt", "hid.txt"}) {
        WriteBytes(t + "/" + name, name);
    }
    MakeFolder(t + "/Sub");
    MakeFolder(t + "/Folder.dir");
    WriteBytes(t + "/Sub/x.txt", "x");
    ASSERT_EQ(::chmod((t + "/ro.txt").c_str(), 0444), 0);
    ASSERT_TRUE(SetFileAttributesA(t + "/sys.txt", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE));
    ASSERT_TRUE(SetFileAttributesA(t + "/hid.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    const std::string ini =
        "; settings\r\n[s]\r\na=1\r\n[t]\r\nx=2\r\n[S]\r\nb=3\r\n"
        "[Main]\r\n Key = \"quoted\" \r\nname=plain\r\n";
    for (const char* copy : {"/wine.ini", "/layer.ini"}) {
        WriteBytes(t + copy, ini);
    }

    std::vector<Call> calls;
    for (const char* pattern :
         {"*", "*.*", "*.txt", "?.txt", "a.txt.*", "*.txt.*", "*.*.", "README.", "readme", "SUB",
          "Sub/.", "sub/*.TXT", "missing/*", "nothing*", "a.b.*", "A.B", "*.dir"}) {
        calls.push_back({"find", {t + "/" + pattern}});
    }
    for (const char* path : {"README", "readme", "Sub", ".hidden", "ro.txt", "sys.txt", "hid.txt",
                             "missing", "Sub/.", "SUB/X.TXT", "Folder.dir"}) {
        calls.push_back({"attr", {t + "/" + path}});
    }
    const std::vector<Call> reads = {
        {"read", {"s", "a", ""}},    {"read", {"s", "b", ""}},       {"read", {"S", "A", ""}},
        {"read", {"t", "x", ""}},    {"read", {"main", "key", ""}},  {"read", {"Main", "NAME", ""}},
        {"read", {"none", "a", ""}}, {"read", {"s", "missing", ""}},
    };
    const size_t firstIni = calls.size();
    for (Call call : reads) {
        calls.push_back(call);
    }
    calls.push_back({"write", {"s", "b", "new", ""}});
    calls.push_back({"write", {"New", "k", "v", ""}});
    calls.push_back({"read", {"s", "b", ""}});

    // The INI calls of each side work on that side's copy.
    std::vector<Call> wineCalls = calls;
    std::vector<Call> layerCalls = calls;
    for (size_t i = firstIni; i < calls.size(); ++i) {
        wineCalls[i].args.back() = t + "/wine.ini";
        layerCalls[i].args.back() = t + "/layer.ini";
    }
    const std::vector<std::string> wine = WineAnswers(wineCalls, work);
    ASSERT_EQ(wine.size(), calls.size()) << "the probe did not answer every call under Wine";

    int compared = 0;
    for (size_t i = 0; i < calls.size(); ++i) {
        std::string expected = wine[i];
        std::string actual = LayerAnswer(layerCalls[i]);
        if (calls[i].op == "find") {
            expected = Sorted(expected);
            actual = Sorted(actual);
        }
        expected = WithoutArchiveBit(expected);
        actual = WithoutArchiveBit(actual);
        EXPECT_EQ(actual, expected) << calls[i].op << " " << calls[i].args[0];
        ++compared;
    }
    EXPECT_EQ(WithoutBlanksAroundEquals(ReadBytes(t + "/layer.ini")),
              WithoutBlanksAroundEquals(ReadBytes(t + "/wine.ini")));
    ++compared;
    std::printf(
        "conformance: %d calls compared with Wine; known differences left out: the archive bit "
        "(Wine sets it on every entry), \"*.\" (Wine lists every name; Windows and the layer only "
        "names without an extension, checked in the find tests), blanks around \"=\" in INI "
        "lines a write does not change (Wine rewrites every line; the layer keeps them)\n",
        compared);
}

}  // namespace
