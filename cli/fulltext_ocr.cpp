// fulltext-ocr: recognises many images and PDF documents at once, on several
// worker processes, and writes each one's results beside it or into a folder.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Batch.h"
#include "platform/process.h"

namespace {

constexpr const char* kUsage =
    "usage: fulltext-ocr [OPTION]... FILE|FOLDER...\n"
    "Recognises the Korean and English text of images and PDF documents, and of\n"
    "every image and PDF in the folders given, and writes each result beside its\n"
    "input (page1.png -> page1.txt).\n"
    "  --format LIST    write these results, separated by commas: txt (UTF-8\n"
    "                   text), hocr, tsv, pdf (searchable PDF); by default the\n"
    "                   window's result file (65,000 characters, locale's code page)\n"
    "  --plain          the same as --format txt\n"
    "  -o, --output DIR write the results into DIR, in the folders the inputs\n"
    "                   stand in below the folders given\n"
    "  --stdout         write the text to standard output (UTF-8, a form feed\n"
    "                   between files), and no result file unless --format says\n"
    "  --skip-existing  leave out the inputs whose results all exist\n"
    "  -j N             read on N worker processes (default, and at most: the\n"
    "                   number of cores, and as many as the memory holds)\n"
    "  -q               no progress bar\n"
    "  --version        print the version\n"
    "A value may be joined to its option: -j2, --jobs=2, --format=txt, -oDIR.\n"
    "Exit code: 0 when every file was read, 1 when one or more were not, 2 for\n"
    "wrong arguments. See fulltext-ocr(1).\n";

// Prints the complaint, if any, and the usage text: to standard output for help (exit code 0), to
// standard error for wrong arguments (exit code 2); main returns this value directly.
int Usage(const char* complaint) {
    if (complaint != nullptr) {
        std::fprintf(stderr, "fulltext-ocr: %s\n", complaint);
    }
    std::fputs(kUsage, complaint != nullptr ? stderr : stdout);
    return complaint != nullptr ? 2 : 0;
}

// "1:05" or "1:02:05".
std::string Clock(double seconds) {
    // Negative times count as zero and the rest is rounded to whole seconds: 65.4 s gives "1:05",
    // and 3725 s gives "1:02:05".
    const long total = std::lround(std::max(0.0, seconds));
    char text[32];
    if (total >= 3600) {
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60,
                      total % 60);
    } else {
        std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
    }
    return text;
}

// The progress line on the terminal, redrawn in place: pages read of all
// known (a file not yet opened counts as one page), files finished, the
// time so far and the time left at the pace so far, and the file being read.
class ProgressLine {
  public:
    // Each file starts as one page with none read, so the total starts as the number of inputs.
    // Only a reference to `inputs` is kept, so that vector must outlive this object and stay
    // unchanged while Update is called.
    explicit ProgressLine(const std::vector<cli::Input>& inputs)
        : inputs_(inputs),
          pageCounts_(inputs.size(), 1),
          pagesDone_(inputs.size(), 0),
          start_(std::chrono::steady_clock::now()) {}

    // A report that is not finished sets its file's page count and pages read, and makes that file
    // the one shown. A finished report counts the file and marks all its last known pages as read.
    // `report.input` indexes every per-file vector here.
    void Update(const cli::Report& report) {
        if (report.finished) {
            ++files_;
            pagesDone_[report.input] = pageCounts_[report.input];
        } else {
            // A page count of zero or less still counts as one page, so the total never falls
            // below the number of files.
            pageCounts_[report.input] = std::max(1, report.pageCount);
            pagesDone_[report.input] = report.pagesDone;
            current_ = report.input;
        }
        long done = 0, total = 0;
        for (size_t i = 0; i < inputs_.size(); ++i) {
            done += pagesDone_[i];
            total += pageCounts_[i];
        }
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        constexpr int kWidth = 24;
        // The bar is 24 cells. For example, 30 of 120 pages gives 30*24/120 = 6 '#' and 18 '.'.
        const int filled = static_cast<int>(total == 0 ? kWidth : done * kWidth / total);
        std::string line = "\r[" + std::string(static_cast<size_t>(filled), '#') +
                           std::string(static_cast<size_t>(kWidth - filled), '.') + "] " +
                           std::to_string(done) + "/" + std::to_string(total) + " pages, " +
                           std::to_string(files_) + "/" + std::to_string(inputs_.size()) +
                           " files, " + Clock(elapsed);
        // The time left is the time per page so far times the pages still to read. For example, 60
        // s for 20 of 100 pages gives 3 s × 80 = 240 s, shown as "4:00 left".
        if (done > 0 && done < total) {
            line += ", " + Clock(elapsed / done * (total - done)) + " left";
        }
        // `current_` starts at 0, so the first input's path is shown until a report names another
        // file.
        if (files_ < inputs_.size()) {
            line += "  " + inputs_[current_].path;
        }
        // The line is cut to the terminal's usual width, and what was longer
        // before is blanked out.
        constexpr size_t kColumns = 100;
        if (line.size() > kColumns) {
            line.resize(kColumns);
        }
        // The escape sequence erases to the end of the line, which clears the tail of a longer
        // line drawn before.
        std::fprintf(stderr, "%s\x1b[K", line.c_str());
        std::fflush(stderr);
    }

  private:
    const std::vector<cli::Input>& inputs_;
    std::vector<int> pageCounts_, pagesDone_;
    size_t files_ = 0, current_ = 0;
    std::chrono::steady_clock::time_point start_;
};

// The formats of a --format list, each once; false for an unknown one.
bool ParseFormats(const std::string& list, std::vector<std::string>& formats) {
    // Items are split at commas and added to what earlier --plain or --format options chose, with
    // duplicates dropped. An empty item, as in "txt,,pdf", is unknown and fails.
    std::stringstream items(list);
    for (std::string item; std::getline(items, item, ',');) {
        if (item != "txt" && item != "hocr" && item != "tsv" && item != "pdf") {
            return false;
        }
        if (std::find(formats.begin(), formats.end(), item) == formats.end()) {
            formats.push_back(item);
        }
    }
    // An empty list fails only if no format was chosen before.
    return !formats.empty();
}

}  // namespace

int main(int argc, char** argv) {
    cli::Options options;
    const int cores = platform::ProcessorCount();
    // The default job count is the number of cores. AllowedJobs below may still change it.
    options.jobs = cores;
    bool quiet = false, skipExisting = false;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        // A value may also be joined to its option as getopt takes it: after
        // an equals sign to a long one (--jobs=2), straight after a short
        // one (-j2, -oresults).
        std::string given;
        bool joined = false;
        if (const size_t equals = argument.find('=');
            argument.rfind("--", 0) == 0 && equals != std::string::npos) {
            // Splits a long option at its first '=': "--jobs=2" becomes "--jobs" with the value
            // "2".
            given = argument.substr(equals + 1);
            argument.erase(equals);
            joined = true;
        } else if (argument.size() > 2 &&
                   (argument.rfind("-j", 0) == 0 || argument.rfind("-o", 0) == 0)) {
            // "-j2" becomes "-j" with "2". Any argument longer than two characters that starts
            // with "-j" or "-o" is split this way.
            given = argument.substr(2);
            argument.erase(2);
            joined = true;
        }
        // The value of an option that takes one, or null when it is missing.
        auto value = [&]() -> const char* {
            if (joined) {
                joined = false;
                return given.c_str();
            }
            return i + 1 < argc ? argv[++i] : nullptr;
        };
        // Help and version end the run at once, whatever other arguments are given.
        if (argument == "-h" || argument == "--help") {
            return Usage(nullptr);
        }
        if (argument == "--version") {
            std::printf("fulltext-ocr %s\n", FTR_VERSION);
            return 0;
        }
        if (argument == "--plain") {
            ParseFormats("txt", options.formats);
        } else if (argument == "--format") {
            const char* list = value();
            if (list == nullptr || !ParseFormats(list, options.formats)) {
                return Usage("--format takes a list of txt, hocr, tsv and pdf");
            }
        } else if (argument == "-o" || argument == "--output") {
            const char* folder = value();
            // An empty joined value, as in "--output=", is refused like a missing one.
            if (folder == nullptr || *folder == '\0') {
                return Usage("-o takes a folder");
            }
            options.outputFolder = folder;
        } else if (argument == "--stdout") {
            options.toStdout = true;
        } else if (argument == "--skip-existing") {
            skipExisting = true;
        } else if (argument == "-q" || argument == "--quiet") {
            quiet = true;
        } else if (argument == "-j" || argument == "--jobs") {
            char* end = nullptr;
            const char* text = value();
            // `end` stays null when the value is missing, so the check below rejects that case. A
            // trailing character, as in "-j2x", leaves `end` on it and is rejected too.
            const long jobs = text != nullptr ? std::strtol(text, &end, 10) : 0;
            if (end == nullptr || *end != '\0' || jobs < 1 || jobs > 1024) {
                return Usage("-j takes a number of workers from 1 to 1024");
            }
            options.jobs = static_cast<int>(jobs);
        } else if (argument == "--" && !joined) {
            arguments.insert(arguments.end(), argv + i + 1, argv + argc);
            break;
        } else if (!argument.empty() && argument.front() == '-') {
            return Usage(("unknown option " + argument).c_str());
        } else {
            arguments.push_back(argument);
        }
        // A joined value that no branch consumed belongs to an option that takes none, as in
        // "--stdout=yes".
        if (joined) {
            return Usage((argument + " takes no value").c_str());
        }
    }
    if (arguments.empty()) {
        return Usage("no files or folders given");
    }
    if (skipExisting && options.toStdout && options.formats.empty()) {
        return Usage("--skip-existing needs result files: --stdout alone writes none");
    }
    std::string lowered;
    // When `lowered` comes back non-empty, it is a message printed as a note. The run goes on with
    // the returned count.
    options.jobs = cli::AllowedJobs(options.jobs, cores, cli::AvailableMemory(), lowered);
    if (!lowered.empty()) {
        std::fprintf(stderr, "fulltext-ocr: %s\n", lowered.c_str());
    }

    // What cannot be read, or whose result cannot be written, is named now,
    // with the reason, and counts as a failure; the rest is read.
    std::vector<cli::Problem> problems;
    // Both calls add to the same `problems` list. Each problem is printed before any reading
    // starts and counts as a failure in the summary.
    std::vector<cli::Input> inputs =
        cli::WritableInputs(cli::CollectInputs(arguments, problems), options, problems);
    for (const cli::Problem& problem : problems) {
        std::fprintf(stderr, "fulltext-ocr: %s: %s\n", problem.path.c_str(),
                     problem.reason.c_str());
    }
    size_t skipped = 0;
    if (skipExisting) {
        const size_t before = inputs.size();
        inputs = cli::WithoutResults(inputs, options);
        // Skipped inputs are counted apart and are neither read nor failed.
        skipped = before - inputs.size();
    }
    // The bar is drawn only when it is not silenced, standard error is a terminal, and there is
    // something to read.
    const bool bar = !quiet && platform::StandardErrorIsTerminal() && !inputs.empty();
    const auto start = std::chrono::steady_clock::now();
    ProgressLine progress(inputs);
    const std::vector<cli::Outcome> outcomes =
        cli::ReadAll(inputs, options, [&](const cli::Report& report) {
            if (bar) {
                progress.Update(report);
            }
        });
    if (bar) {
        // Ends the line that the bar kept redrawing with a carriage return, so later messages
        // start on a fresh line.
        std::fputs("\n", stderr);
    }
    size_t read = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        // Only the outcome code 1 counts as read. Any other code is reported with its description
        // and number.
        if (outcomes[i].code == 1) {
            ++read;
        } else {
            std::fprintf(stderr, "fulltext-ocr: %s: %s (%d)\n", inputs[i].path.c_str(),
                         cli::Describe(outcomes[i]).c_str(), outcomes[i].code);
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // For example, 10 inputs with 8 read and 1 problem give 3 failed out of 11 files.
    const size_t failed = inputs.size() - read + problems.size();
    // With the text on standard output, the summary goes with the messages.
    std::fprintf(options.toStdout ? stderr : stdout,
                 "fulltext-ocr: %zu of %zu files read, %zu failed, %zu skipped, %.1f s\n", read,
                 inputs.size() + problems.size(), failed, skipped, seconds);
    // Any failure, whether an unread input or a problem, makes the exit code 1. Wrong arguments
    // returned 2 earlier.
    return failed == 0 ? 0 : 1;
}
