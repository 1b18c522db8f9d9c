#include "cli/Batch.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <set>
#include <sstream>
#include <thread>

#include "app/ResultBuffer.h"
#include "engine/KorvexOCR.h"
#include "platform/codepage.h"
#include "platform/lasterror.h"
#include "platform/sharedfile.h"
#include "platform/wildcard.h"

namespace cli {

namespace {

namespace fs = std::filesystem;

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
void CollectFolder(const fs::path& folder, std::vector<std::string>& found,
                   std::vector<Problem>& problems) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    std::vector<fs::path> subfolders;
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const fs::path& path = it->path();
        const std::string name = path.filename().string();
        if (name.empty() || name.front() == '.') {
            continue;
        }
        std::error_code ignored;
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            subfolders.push_back(path);
        } else if (Readable(path) && it->is_regular_file(ignored)) {
            found.push_back(path.string());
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

// What the workers share with the command, in memory mapped into every
// process: the next input to take; each input's outcome follows it.
struct Shared {
    std::atomic<size_t> next{0};
};

}  // namespace

std::vector<std::string> CollectInputs(const std::vector<std::string>& arguments,
                                       std::vector<Problem>& problems) {
    std::vector<std::string> candidates;
    for (const std::string& argument : arguments) {
        std::error_code error;
        const fs::file_status status = fs::status(argument, error);
        if (fs::is_directory(status)) {
            std::vector<std::string> found;
            CollectFolder(argument, found, problems);
            std::sort(found.begin(), found.end());
            candidates.insert(candidates.end(), found.begin(), found.end());
        } else if (fs::exists(status)) {
            candidates.push_back(argument);
        } else {
            problems.push_back({argument, error ? error.message() : "no such file or folder"});
        }
    }
    std::vector<std::string> inputs;
    for (const std::string& candidate : candidates) {
        const std::string reason = Unreadable(candidate);
        if (reason.empty()) {
            inputs.push_back(candidate);
        } else {
            problems.push_back({candidate, reason});
        }
    }
    return inputs;
}

std::vector<std::string> WritableInputs(const std::vector<std::string>& inputs,
                                        std::vector<Problem>& problems) {
    const std::set<std::string> taken(inputs.begin(), inputs.end());
    std::map<std::string, std::string> folders;  // folder -> why it cannot be written
    std::vector<std::string> writable;
    for (const std::string& input : inputs) {
        const std::string result = ResultOf(input);
        std::error_code error;
        const fs::file_status status = fs::symlink_status(result, error);
        std::string reason;
        if (result == input) {
            reason = "its result would replace the file itself (its name ends in \"txt\")";
        } else if (taken.count(result) != 0) {
            reason = "its result would replace the input " + result;
        } else if (fs::is_symlink(status)) {
            reason = "its result's name " + result + " is a symbolic link, not written through";
        } else if (fs::exists(status) && !fs::is_regular_file(status)) {
            reason = "its result's name " + result + " is taken by something other than a file";
        } else {
            const std::string folder = fs::path(result).parent_path().string();
            const std::string key = folder.empty() ? "." : folder;
            if (folders.count(key) == 0) {
                folders[key] = ::access(key.c_str(), W_OK | X_OK) == 0
                                   ? std::string()
                                   : std::error_code(errno, std::generic_category()).message();
            }
            if (!folders[key].empty()) {
                reason =
                    "its result cannot be written into the folder " + key + ": " + folders[key];
            }
        }
        if (reason.empty()) {
            writable.push_back(input);
        } else {
            problems.push_back({input, reason});
        }
    }
    return writable;
}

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
    while (meminfo >> key >> kib >> unit) {
        if (key == "MemAvailable:") {
            return kib * 1024;
        }
    }
    return 0;
}

Outcome ReadOne(const std::string& input, const Options& options) {
    const std::string path = platform::FromAnsi(input);
    std::string bytes;
    int32_t code = engine::kSuccess;
    if (options.plain) {
        // The whole text as UTF-8, whatever the locale, and however long.
        code = engine::RecognizeDocument(path, bytes);
    } else {
        // The window's form: the engine's buffer in the code page, the text,
        // a NUL, blanks to 65,000 characters, CR LF.
        std::string buffer = platform::ToAnsi(app::FixedLength(""));
        buffer.push_back('\0');
        code = KorvexOCRText_Ex(input.c_str(), buffer.data());
        buffer.resize(app::kResultLength);
        bytes = platform::ToAnsi(app::FixedLength(platform::FromAnsi(buffer)) + "\r\n");
    }
    if (code != engine::kSuccess) {
        return Outcome{code, 0};
    }
    // The result's name gets a new file, whole or not at all; a link or
    // anything else put there since the inputs were checked is not written.
    platform::DWORD error = 0;
    if (!platform::SharedFile::Replace(ResultOf(input), bytes, platform::FileShare::DenyNone, error,
                                       platform::ReplaceMode::NameOnly)) {
        return Outcome{kResultNotWritten, error};
    }
    return Outcome{code, 0};
}

std::vector<Outcome> ReadAll(const std::vector<std::string>& inputs, const Options& options,
                             const std::function<void(size_t done)>& progress) {
    const size_t count = inputs.size();
    const size_t bytes = sizeof(Shared) + sizeof(Outcome) * count;
    void* memory =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        throw std::bad_alloc();
    }
    auto* shared = new (memory) Shared;
    auto* outcomes = reinterpret_cast<Outcome*>(shared + 1);
    std::uninitialized_fill(outcomes, outcomes + count, Outcome{});

    // Each worker reports a finished file with one byte on the pipe; the
    // command sleeps on the pipe until then, and its end tells that every
    // worker has ended.
    int done[2];
    if (::pipe(done) != 0) {
        ::munmap(memory, bytes);
        throw std::bad_alloc();
    }
    const int workers =
        static_cast<int>(std::clamp<size_t>(options.jobs, 1, std::max<size_t>(count, 1)));
    std::vector<pid_t> children;
    for (int w = 0; w < workers; ++w) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(done[0]);
            // The workers share the cores: each reads its page's lines on
            // its share of them.
            const int cores = static_cast<int>(std::thread::hardware_concurrency());
            engine::SetRecognitionWorkers(std::max(1, cores / workers));
            for (size_t i; (i = shared->next.fetch_add(1)) < count;) {
                outcomes[i] = ReadOne(inputs[i], options);
                const char one = 1;
                if (::write(done[1], &one, 1) != 1) {
                    ::_exit(1);
                }
            }
            ::_exit(0);
        }
        if (pid > 0) {
            children.push_back(pid);
        }
    }
    ::close(done[1]);
    size_t finished = 0;
    char report[64];
    for (ssize_t n; (n = ::read(done[0], report, sizeof report)) != 0;) {
        if (n > 0) {
            finished += static_cast<size_t>(n);
            progress(finished);
        }
    }
    ::close(done[0]);
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    std::vector<Outcome> answers(outcomes, outcomes + count);
    shared->~Shared();
    ::munmap(memory, bytes);
    return answers;
}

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
        case kResultNotWritten:
            return "its result could not be written: " + platform::ErrorText(outcome.writeError);
        default:
            return "recognition failed";
    }
}

}  // namespace cli
