/*
 * Finds the inputs the command names, keeps those whose results can be written, and reads them on
 * worker processes. Inputs pass through CollectInputs, then WritableInputs and, to skip finished
 * work, WithoutResults, and then ReadAll. ReadAll maps one memory block into every worker, holding
 * the next-index counter and the outcome array. Each worker takes indexes from the counter and
 * calls ReadOne, sending Report messages; the parent uses them for progress and to write standard
 * output in input order. ResultsOf alone names the result files, so the checks and the writing
 * agree.
 */
#include "cli/Batch.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <set>
#include <sstream>
#include <thread>

#include "app/ResultBuffer.h"
#include "engine/Document.h"
#include "engine/KorvexOCR.h"
#include "engine/Outputs.h"
#include "engine/ResultText.h"
#include "platform/bounded.h"
#include "platform/codepage.h"
#include "platform/lasterror.h"
#include "platform/paths.h"
#include "platform/sharedfile.h"
#include "platform/wildcard.h"
#include "platform/workers.h"

namespace cli {

namespace {

namespace fs = std::filesystem;

// Only the file name is matched against the image and PDF patterns; the contents are not looked
// at.
bool Readable(const fs::path& path) {
    static const char* const kinds[] = {"*.png", "*.jpg", "*.jpeg", "*.tif", "*.tiff",
                                        "*.bmp", "*.gif", "*.webp", "*.pnm", "*.pbm",
                                        "*.pgm", "*.ppm", "*.pdf"};
    const std::string name = path.filename().string();
    return std::any_of(std::begin(kinds), std::end(kinds),
                       [&](const char* kind) { return platform::MatchesWildcard(name, kind); });
}

// The images and PDF documents of `folder` and its subfolders into `found`;
// a folder that cannot be listed, or whose listing breaks off, into
// `problems`, and the walk goes on with the rest.
void CollectFolder(const fs::path& folder, std::vector<fs::path>& found,
                   std::vector<Problem>& problems) {
    // Once listing fails, `error` stays set, the loop stops and the folder is reported, but the
    // subfolders already found are still walked.
    std::error_code error;
    fs::directory_iterator it(folder, error);
    // Subfolders are walked after this folder's listing ends. The found list is not sorted here;
    // CollectInputs sorts it.
    std::vector<fs::path> subfolders;
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const fs::path& path = it->path();
        const std::string name = path.filename().string();
        // Names with a leading dot are skipped, both files and folders.
        if (name.empty() || name.front() == '.') {
            continue;
        }
        // An entry whose type cannot be queried is simply not counted.
        std::error_code ignored;
        // A link to a folder is not followed. is_regular_file follows links, so a link to a
        // matching file is collected.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            subfolders.push_back(path);
        } else if (Readable(path) && it->is_regular_file(ignored)) {
            found.push_back(path);
        }
    }
    if (error) {
        problems.push_back({folder.string(), error.message()});
    }
    for (const fs::path& subfolder : subfolders) {
        CollectFolder(subfolder, found, problems);
    }
}

// Why the file `input` cannot be read, or "" when it can.
std::string Unreadable(const std::string& input) {
    // Opens for reading with all sharing allowed. The file closes when `file` goes out of scope,
    // and the system error code becomes text.
    platform::DWORD error = 0;
    const auto file = platform::SharedFile::Open(input, platform::FileAccess::Read,
                                                 platform::FileDisposition::OpenExisting,
                                                 platform::FileShare::DenyNone, error);
    return file ? std::string() : platform::ErrorText(error);
}

// The result file of `input` (both in the code page).
std::string ResultOf(const std::string& input) {
    return platform::ToAnsi(app::ResultFileOf(platform::FromAnsi(input)));
}

// The suffix of the result file of `format`.
std::string SuffixOf(const std::string& format) {
    return "." + format;
}

// Why no file can be made in `folder`, or "" when one can: the nearest
// folder that exists must let this user write and enter it.
std::string Unwritable(fs::path folder) {
    std::error_code error;
    // Climbs to the nearest folder that exists; the root stops the climb because it is its own
    // parent. Example: "out/a/b" with only "out" existing gives "out". Nothing existing in a
    // relative path gives "".
    while (!folder.empty() && !fs::exists(folder, error) && folder.parent_path() != folder) {
        folder = folder.parent_path();
    }
    // An empty path means the current folder.
    const std::string key = folder.empty() ? "." : folder.string();
    if (fs::exists(key, error) && !fs::is_directory(key, error)) {
        return key + " is not a folder";
    }
    std::string why;
    return platform::MayCreateIn(key, why) ? std::string() : why;
}

// What the workers share with the command, in memory mapped into every
// process: the next input to take; each input's outcome follows it.
struct Shared {
    // Lies at the start of the shared block, with the outcome array right after it. Being atomic,
    // it gives each index to exactly one worker.
    std::atomic<size_t> next{0};
};

}  // namespace

std::vector<Input> CollectInputs(const std::vector<std::string>& arguments,
                                 std::vector<Problem>& problems) {
    std::vector<Input> candidates;
    for (const std::string& argument : arguments) {
        std::error_code error;
        // Follows links, so a link to a folder argument is walked as a folder; `error` is set only
        // when the lookup fails.
        const fs::file_status status = fs::status(argument, error);
        if (fs::is_directory(status)) {
            std::vector<fs::path> found;
            CollectFolder(argument, found, problems);
            std::sort(found.begin(), found.end());
            for (const fs::path& path : found) {
                // Example: argument "scans" and file "scans/a/p.png" give relative "a/p.png",
                // which an output folder keeps.
                candidates.push_back({path.string(), path.lexically_relative(argument).string()});
            }
        } else if (fs::exists(status)) {
            // A file named itself keeps only its own name, so its results land at the top of an
            // output folder.
            candidates.push_back({argument, fs::path(argument).filename().string()});
        } else {
            problems.push_back({argument, error ? error.message() : "no such file or folder"});
        }
    }
    // A file named twice, by the same name or another way to it, is read
    // once: its results would otherwise be written twice at once.
    std::set<std::string> seen;
    std::vector<Input> inputs;
    for (const Input& candidate : candidates) {
        std::error_code error;
        // Resolves links and "..", so "./a.png" and "a.png" give one key; where that fails, the
        // raw path is the key.
        const fs::path canonical = fs::weakly_canonical(candidate.path, error);
        if (!seen.insert(error ? candidate.path : canonical.string()).second) {
            continue;
        }
        // Checked after duplicates are dropped, so each file is opened once.
        const std::string reason = Unreadable(candidate.path);
        if (reason.empty()) {
            inputs.push_back(candidate);
        } else {
            problems.push_back({candidate.path, reason});
        }
    }
    return inputs;
}

std::vector<std::string> ResultsOf(const Input& input, const Options& options) {
    const fs::path path(input.path);
    // Where a result named `name` goes.
    auto placed = [&](const fs::path& name) {
        return options.outputFolder.empty()
                   ? name
                   : fs::path(options.outputFolder) / fs::path(input.relative).parent_path() /
                         name.filename();
    };
    std::vector<std::string> names;
    // No formats means the window's result file, or nothing at all when the text goes to standard
    // output.
    if (options.formats.empty()) {
        if (!options.toStdout) {
            names.push_back(placed(ResultOf(input.path)).string());
        }
        return names;
    }
    for (const std::string& format : options.formats) {
        // Example: "scan.png" with "pdf" gives "scan.pdf"; "doc.pdf" would give itself, and so
        // becomes "doc.ocr.pdf".
        fs::path result = placed(fs::path(path).replace_extension(SuffixOf(format)));
        if (result == path) {
            result.replace_extension(".ocr" + SuffixOf(format));
        }
        names.push_back(result.string());
    }
    return names;
}

std::vector<Input> WritableInputs(const std::vector<Input>& inputs, const Options& options,
                                  std::vector<Problem>& problems) {
    // Holds every input, later ones included, so no result may overwrite any input.
    std::set<std::string> taken;
    for (const Input& input : inputs) {
        taken.insert(input.path);
    }
    // Filled only after an input passes all its checks, so a refused input claims no names.
    std::map<std::string, std::string> claimed;  // result -> the input that writes it
    // Caches each folder's answer, so each folder is tested once.
    std::map<std::string, std::string> folders;  // folder -> why it cannot be written
    std::vector<Input> writable;
    for (const Input& input : inputs) {
        const std::vector<std::string> results = ResultsOf(input, options);
        std::string reason;
        for (const std::string& result : results) {
            std::error_code error;
            // Does not follow links, so a link at the result's name is seen as a link.
            const fs::file_status status = fs::symlink_status(result, error);
            // The first failing test gives the reason, and the break stops at the first failing
            // result.
            if (result == input.path) {
                reason = "its result would replace the file itself (its name ends in \"txt\")";
            } else if (taken.count(result) != 0) {
                reason = "its result would replace the input " + result;
            } else if (claimed.count(result) != 0) {
                reason = "its result " + result + " would replace that of " + claimed[result];
            } else if (fs::is_symlink(status)) {
                reason = "its result's name " + result + " is a symbolic link, not written through";
            } else if (fs::exists(status) && !fs::is_regular_file(status)) {
                reason = "its result's name " + result + " is taken by something other than a file";
            } else {
                const std::string folder = fs::path(result).parent_path().string();
                const std::string key = folder.empty() ? "." : folder;
                if (folders.count(key) == 0) {
                    folders[key] = Unwritable(key);
                }
                if (!folders[key].empty()) {
                    reason =
                        "its result cannot be written into the folder " + key + ": " + folders[key];
                }
            }
            if (!reason.empty()) {
                break;
            }
        }
        if (reason.empty()) {
            for (const std::string& result : results) {
                claimed[result] = input.path;
            }
            writable.push_back(input);
        } else {
            problems.push_back({input.path, reason});
        }
    }
    return writable;
}

std::vector<Input> WithoutResults(const std::vector<Input>& inputs, const Options& options) {
    std::vector<Input> missing;
    for (const Input& input : inputs) {
        const std::vector<std::string> results = ResultsOf(input, options);
        std::error_code error;
        // An empty list, standard output without formats, always counts as missing, so such inputs
        // are read again. A result whose status cannot be read also counts as missing.
        if (results.empty() ||
            !std::all_of(results.begin(), results.end(), [&](const std::string& result) {
                return fs::is_regular_file(result, error);
            })) {
            missing.push_back(input);
        }
    }
    return missing;
}

// Example: requested 8, 4 cores and 450 MiB give byMemory 3 and allowed 3, with `why` naming the
// cores and memory. A request within the limit returns at least 1 and leaves `why` empty, so 0
// becomes 1 silently. Unknown memory limits by cores only.
int AllowedJobs(int requested, int cores, long long memoryBytes, std::string& why) {
    const int byCores = std::max(1, cores);
    const int byMemory =
        memoryBytes > 0
            ? static_cast<int>(std::clamp<long long>(memoryBytes / kWorkerBytes, 1, 1 << 20))
            : byCores;
    const int allowed = std::min(byCores, byMemory);
    why.clear();
    if (requested <= allowed) {
        return std::max(1, requested);
    }
    std::ostringstream text;
    text << "-j " << requested << " lowered to " << allowed << ": " << byCores
         << (byCores == 1 ? " core" : " cores");
    if (memoryBytes > 0) {
        text << ", " << (memoryBytes >> 20) << " MiB of memory available (about "
             << (kWorkerBytes >> 20) << " MiB a worker)";
    }
    why = text.str();
    return allowed;
}

long long AvailableMemory() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    long long kib = 0;
    std::string unit;
    // Reads key, number and unit from each line; the value is in kibibytes. An unreadable file or
    // a missing key gives 0.
    while (meminfo >> key >> kib >> unit) {
        if (key == "MemAvailable:") {
            return kib * 1024;
        }
    }
    return 0;
}

Outcome ReadOne(const Input& input, const Options& options, std::string* text,
                const std::function<void(int done, int count)>& pages) {
    const std::string path = platform::FromAnsi(input.path);
    engine::Document document;
    // Starts at -1 so the first report passes; after that, `pages` hears only when the count of
    // pages done changes.
    int reported = -1;
    const int32_t code =
        engine::RecognizeDocument(path, document, [&](const engine::Progress& progress) {
            if (progress.pagesDone != reported) {
                reported = progress.pagesDone;
                pages(progress.pagesDone, progress.pageCount);
            }
            // Never stops the reading.
            return true;
        });
    // A failed recognition writes no result files.
    if (code != engine::kSuccess) {
        return Outcome{code, 0};
    }
    const std::string read = engine::Text(document);
    // Set before any result is written, so the text exists even when a later write fails.
    if (text != nullptr) {
        *text = read;
    }
    const std::vector<std::string> results = ResultsOf(input, options);
    // results[i] belongs to formats[i]. With no formats there is at most one result, and standard
    // output may leave none.
    for (size_t i = 0; i < results.size(); ++i) {
        std::string bytes;
        if (options.formats.empty()) {
            // The window's form: the engine's buffer in the code page, the
            // text, a NUL, blanks to 65,000 characters, CR LF. The engine
            // writes its text and a NUL over the blanks the window's buffer
            // starts with.
            std::string buffer = platform::ToAnsi(app::FixedLength(""));
            // At least the engine's buffer size, so WriteResultBuffer has room; the buffer is then
            // cut to the window's length and padded again.
            buffer.resize(std::max<size_t>(buffer.size(), engine::kResultBufferSize));
            engine::WriteResultBuffer(read, buffer.data());
            buffer.resize(app::kResultLength);
            bytes = platform::ToAnsi(app::FixedLength(platform::FromAnsi(buffer)) + "\r\n");
        } else if (const engine::ResultCode made =
                       engine::OutputOf(document, path, options.formats[i], bytes);
                   made != engine::kSuccess) {
            return Outcome{made, 0};
        }
        std::error_code ignored;
        // Errors are ignored here; a folder that could not be made shows up as a failed Replace.
        fs::create_directories(fs::path(results[i]).parent_path(), ignored);
        // The result's name gets a new file, whole or not at all; a link or
        // anything else put there since the inputs were checked is not
        // written.
        platform::DWORD error = 0;
        // Results written before a failing one stay; the outcome carries the system error of the
        // failed write.
        if (!platform::SharedFile::Replace(results[i], bytes, platform::FileShare::DenyNone, error,
                                           platform::ReplaceMode::NameOnly)) {
            return Outcome{engine::kResultNotWritten, error};
        }
    }
    return Outcome{code, 0};
}

std::vector<Outcome> ReadAll(const std::vector<Input>& inputs, const Options& options,
                             const std::function<void(const Report&)>& progress) {
    const size_t count = inputs.size();
    // One block: Shared, then `count` outcomes. It is raw memory, hence the placement new and the
    // uninitialized_fill.
    platform::SharedMemory memory(sizeof(Shared) + sizeof(Outcome) * count);
    if (memory.data() == nullptr) {
        throw std::bad_alloc();
    }
    auto* shared = new (memory.data()) Shared;
    auto* outcomes = reinterpret_cast<Outcome*>(shared + 1);
    // Each outcome starts as kWorkerDied, which stays for an input whose worker dies before
    // storing its result.
    std::uninitialized_fill(outcomes, outcomes + count, Outcome{});

    // The texts for standard output wait in a private folder until those
    // before them are written.
    std::string texts;
    if (options.toStdout) {
        std::string why;
        // Each worker writes a text to a file named by its index in this folder, and the parent
        // reads it from there.
        texts = platform::MakeTemporaryFolder("fulltext-ocr-", why);
        if (texts.empty()) {
            throw std::runtime_error("no temporary folder for the texts: " + why);
        }
    }
    auto textOf = [&texts](size_t i) { return texts + "/" + std::to_string(i); };

    // At least 1 even with no inputs, and never more workers than inputs.
    const int workers =
        static_cast<int>(std::clamp<size_t>(options.jobs, 1, std::max<size_t>(count, 1)));
    platform::WorkerProcesses processes;
    processes.Start(workers, [&](const platform::WorkerProcesses::Send& send) {
        auto report = [&send](const Report& message) { send(&message, sizeof message); };
        // The workers share the cores: each reads its page's lines on its
        // share of them.
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        // Example: 8 cores and 3 workers give 2 each; more workers than cores give 1 each.
        engine::SetRecognitionWorkers(std::max(1, cores / workers));
        // Runs in each worker process. fetch_add hands out every index once, and a worker stops
        // once the counter passes `count`.
        for (size_t i; (i = shared->next.fetch_add(1)) < count;) {
            const auto index = static_cast<uint32_t>(i);
            std::string text;
            outcomes[i] = ReadOne(inputs[i], options, options.toStdout ? &text : nullptr,
                                  [&](int pagesDone, int pageCount) {
                                      report(Report{index, pagesDone, pageCount, false});
                                  });
            // A failed input leaves no text file; the parent then reads an empty stream and writes
            // only the separator.
            if (options.toStdout && outcomes[i].code == engine::kSuccess) {
                std::ofstream(textOf(i), std::ios::binary) << text;
            }
            // Sent after the outcome and the text are stored, so the parent may read both once it
            // sees it.
            report(Report{index, 0, 0, true});
        }
    });
    std::vector<bool> finished(count, false);
    size_t written = 0;  // the texts written to standard output
    processes.Receive(sizeof(Report), [&](const void* message) {
        Report report;
        std::memcpy(&report, message, sizeof report);
        // An index out of range is ignored.
        if (report.input >= count) {
            return;
        }
        if (report.finished) {
            finished[report.input] = true;
        }
        progress(report);
        // Writes every finished text in a row from `written` on, so one finished out of order
        // waits. Example: finished 0 and 2 writes 0; when 1 finishes, 1 and 2 follow. A form feed
        // comes before each text but the first.
        for (; options.toStdout && written < count && finished[written]; ++written) {
            std::ifstream in(textOf(written), std::ios::binary);
            if (written > 0) {
                std::fputc('\f', stdout);
            }
            const std::string text(std::istreambuf_iterator<char>(in), {});
            std::fwrite(text.data(), 1, text.size(), stdout);
            std::fflush(stdout);
            std::remove(textOf(written).c_str());
        }
    });
    if (options.toStdout) {
        std::error_code ignored;
        fs::remove_all(texts, ignored);
    }
    // Copied out before Shared is destroyed; the block itself goes with `memory` on return.
    std::vector<Outcome> answers(outcomes, outcomes + count);
    shared->~Shared();
    return answers;
}

// writeError is shown only for an unwritten result; any code not listed gives the general failure
// text.
std::string Describe(const Outcome& outcome) {
    switch (outcome.code) {
        case engine::kSuccess:
            return "read";
        case engine::kFileNotFound:
            return "no such file";
        case engine::kNotAnImage:
            return "not an image or PDF document";
        case engine::kImageTooLarge:
            return "too large";
        case engine::kImageDamaged:
            return "damaged";
        case engine::kEncrypted:
            return "encrypted: opens only with a password";
        case engine::kNoLanguageData:
            return "no language data";
        case engine::kTookTooLong:
            return "took too long: given up";
        case kWorkerDied:
            return "the worker reading it ended abnormally";
        case engine::kCancelled:
            return "stopped";
        case engine::kResultNotWritten:
            return "its result could not be written: " + platform::ErrorText(outcome.writeError);
        default:
            return "recognition failed";
    }
}

}  // namespace cli
