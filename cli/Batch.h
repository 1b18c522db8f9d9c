// The batch command's work: the files to read, the workers that read them,
// and the result file beside each.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace cli {

struct Options {
    int jobs = 1;
    bool plain = false;  // whole UTF-8 text instead of the window's buffer
};

// A file or folder that is not read, and why, for the user.
struct Problem {
    std::string path;
    std::string reason;
};

// Every file the arguments name: a file as given; a folder's images and PDF
// documents, in its whole tree, in name order (hidden entries left out, links
// to folders not followed). An argument that names nothing, a folder that
// cannot be listed and a file that cannot be opened for reading go to
// `problems` with the system's reason; the rest of the tree is still
// collected.
std::vector<std::string> CollectInputs(const std::vector<std::string>& arguments,
                                       std::vector<Problem>& problems);

// The inputs whose results may be written: not one whose result would take
// the place of an input (an input named "*.txt" is its own result), of a
// symbolic link, of anything but a regular file, or lie in a folder this
// user may not write to. Each input left out goes to `problems`.
std::vector<std::string> WritableInputs(const std::vector<std::string>& inputs,
                                        std::vector<Problem>& problems);

// The number of workers to run for `requested`: at most one per core and as
// many as the available memory holds (`memoryBytes`, about kWorkerBytes
// each), at least one. `why` says what lowered it, or stays empty.
constexpr long long kWorkerBytes = 150LL << 20;
int AllowedJobs(int requested, int cores, long long memoryBytes, std::string& why);

// The memory available to new processes, in bytes (0 when unknown).
long long AvailableMemory();

// What reading one input came to: the engine's result code, or
// kResultNotWritten with the Win32 code of the failed write.
constexpr int32_t kWorkerDied = -100;
constexpr int32_t kResultNotWritten = -101;
struct Outcome {
    int32_t code = kWorkerDied;
    uint32_t writeError = 0;
};

// Recognises `input` and writes its result file.
Outcome ReadOne(const std::string& input, const Options& options);

// Reads `inputs` on `options.jobs` worker processes, each with the engine
// loaded once, and answers each input's outcome in order. A worker that dies
// leaves the code of the file it was reading at kWorkerDied and the others go
// on. `progress` is called on this process after every file with the number
// done.
std::vector<Outcome> ReadAll(const std::vector<std::string>& inputs, const Options& options,
                             const std::function<void(size_t done)>& progress);

// What an outcome says, for the user.
std::string Describe(const Outcome& outcome);

}  // namespace cli
