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
    // The result files of each input, among "pdf", "hocr", "tsv" and "txt"
    // (the whole text in UTF-8); none: the window's result file, its buffer
    // in the locale's code page.
    std::vector<std::string> formats;
    std::string outputFolder;  // where results go; empty: beside each input
    bool toStdout = false;     // each input's UTF-8 text to standard output
};

// An input, and its place under the folder named on the command line that
// it was found in (its own name for a file named itself), which its results
// keep under an output folder.
struct Input {
    std::string path;
    std::string relative;
};

// A file or folder that is not read, and why, for the user.
struct Problem {
    std::string path;
    std::string reason;
};

// Every file the arguments name, each once however often it is named: a file
// as given; a folder's images and PDF documents, in its whole tree, in name
// order (hidden entries left out, links to folders not followed). An
// argument that names nothing, a folder that cannot be listed and a file
// that cannot be opened for reading go to `problems` with the system's
// reason; the rest of the tree is still collected.
std::vector<Input> CollectInputs(const std::vector<std::string>& arguments,
                                 std::vector<Problem>& problems);

// The result files of `input` under `options`, in the code page: its name
// with the format's suffix for its last, beside it or at its place under the
// output folder; "*.ocr.pdf" where "*.pdf" would be the input itself. The
// window's result file takes the input's last three characters' place (and
// is refused where that is the input).
std::vector<std::string> ResultsOf(const Input& input, const Options& options);

// The inputs whose results may be written: not one whose result would take
// the place of an input (an input named "*.txt" is its own result) or of
// another input's result, of a symbolic link, of anything but a regular
// file, or lie in a folder this user may not write to (or create). Each
// input left out goes to `problems`.
std::vector<Input> WritableInputs(const std::vector<Input>& inputs, const Options& options,
                                  std::vector<Problem>& problems);

// The inputs that have a result missing: those whose every result exists
// already are left out.
std::vector<Input> WithoutResults(const std::vector<Input>& inputs, const Options& options);

// The number of workers to run for `requested`: at most one per core and as
// many as the available memory holds (`memoryBytes`, about kWorkerBytes
// each), at least one. `why` says what lowered it, or stays empty.
constexpr long long kWorkerBytes = 150LL << 20;
int AllowedJobs(int requested, int cores, long long memoryBytes, std::string& why);

// The memory available to new processes, in bytes (0 when unknown).
long long AvailableMemory();

// What reading one input came to: the engine's result code, or
// engine::kResultNotWritten with the Win32 code of the failed write.
constexpr int32_t kWorkerDied = -100;
struct Outcome {
    int32_t code = kWorkerDied;
    uint32_t writeError = 0;
};

// Recognises `input`, writes its result files, and the text to `text` when
// it is not null. `pages` is told the pages read of all as they are read.
Outcome ReadOne(const Input& input, const Options& options, std::string* text,
                const std::function<void(int done, int count)>& pages);

// How far a worker is with input number `input`: pages read of all, or the
// input finished.
struct Report {
    uint32_t input = 0;
    int32_t pagesDone = 0, pageCount = 0;
    bool finished = false;
};

// Reads `inputs` on `options.jobs` worker processes, each with the engine
// loaded once, and answers each input's outcome in order. A worker that dies
// leaves the code of the file it was reading at kWorkerDied and the others go
// on. `progress` is called on this process with every report of a worker;
// with `options.toStdout` the texts are written to standard output in the
// inputs' order, each as soon as it and those before it are read, separated
// by a form feed.
std::vector<Outcome> ReadAll(const std::vector<Input>& inputs, const Options& options,
                             const std::function<void(const Report&)>& progress);

// What an outcome says, for the user.
std::string Describe(const Outcome& outcome);

}  // namespace cli
