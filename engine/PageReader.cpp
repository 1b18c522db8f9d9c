#include "engine/PageReader.h"

#include <leptonica/allheaders.h>
#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <thread>

#include "engine/Geometry.h"
#include "engine/Layout.h"
#include "engine/Orientation.h"
#include "engine/Preprocess.h"
#include "engine/Recognizer.h"
#include "engine/Switches.h"
#include "platform/text.h"

namespace engine {

namespace {

int DefaultWorkers() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, PageReader::kMaxWorkers);
}

// Punctuation, dashes, arrows, box drawing, shapes and the full-width
// punctuation of CJK text: marks, not letters.
bool IsMark(char32_t c) {
    return (c >= 0xA0 && c <= 0xBF) || c == 0xD7 || c == 0xF7 || (c >= 0x2000 && c <= 0x206F) ||
           (c >= 0x2190 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) ||
           (c >= 0xFF00 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) ||
           (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF65);
}

// A line read as nothing but punctuation and symbols ("———", "[=]") is what
// the recogniser makes of leftover specks and strokes, not text.
bool HasLetterOrDigit(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = platform::Utf8SequenceLength(text, at);
        if (length == 0) {
            ++at;
            continue;
        }
        const char32_t c = platform::Utf8CodePoint(text, at, length);
        if (c < 0x80 ? std::isalnum(static_cast<int>(c)) != 0 : !IsMark(c)) {
            return true;
        }
        at += length;
    }
    return false;
}

}  // namespace

PageReader::PageReader() : workers_(DefaultWorkers()) {}

PageReader::~PageReader() = default;

void PageReader::SetWorkers(int count) {
    workers_ = std::clamp(count, 1, kMaxWorkers);
}

void PageReader::Unload() {
    recognizers_.clear();
    turns_.Unload();
    data_.reset();
}

// A page the orientation model takes for turned is read again turned upright,
// from its layout on; the turn was right when the Hangul model is sure of
// more than twice as many syllables (and a line's worth at least) as on the
// page as it came.
constexpr int kLineOfSyllables = 10;

// The gray level below which a prepared page's pixel is the core of a
// stroke.
constexpr int kStrokeCore = 128;

// Fewer syllables the Hangul model is sure of than this a line read is a page
// that reads as little Korean, which may be turned: upright pages of Korean
// drawn in every kind of the bench read 15 to 31 a line, turned ones 0.3 to 3
// (the model reads turned text as marks and Latin letters).
constexpr long kSureSyllablesOfALine = 5;

namespace {

// The number of lines of `page`.
long LineCount(const Page& page) {
    long lines = 0;
    for (const TextRegion& region : page.regions) {
        lines += static_cast<long>(region.lines.size());
    }
    return lines;
}

// `page` with every box carried by `toPage` onto a page of `width` x
// `height`, and the regions' boxes made from their lines'.
void MapBoxes(Page& page, const Projection& toPage, int width, int height) {
    page.width = width;
    page.height = height;
    for (TextRegion& region : page.regions) {
        region.box = {};
        for (TextLine& line : region.lines) {
            line.box = toPage.MapBox(line.box, width, height);
            for (Word& word : line.words) {
                word.box = toPage.MapBox(word.box, width, height);
            }
            region.box = Union(region.box, line.box);
        }
    }
}

// Where a point of a page turned by `quarters` clockwise quarter turns (as
// pixRotateOrth turns it) lay before the turn, the page having been `width`
// x `height`.
Projection BeforeTurn(int quarters, int width, int height) {
    constexpr double kQuarter = 3.14159265358979 / 2;
    // The turned page's corner that was the page's top left.
    const double x = quarters == 1 ? height : quarters == 2 ? width : 0;
    const double y = quarters == 2 ? height : quarters == 3 ? width : 0;
    return Projection::Rotation(-quarters * kQuarter, 0, 0) * Projection::Translation(-x, -y);
}

}  // namespace

bool PageReader::GoOn() {
    if (!stopped_ && progress_ != nullptr && *progress_ && !(*progress_)(state_)) {
        stopped_ = true;
    }
    return !stopped_;
}

Page PageReader::ReadPage(PixPtr page, bool& failed, const std::string& stem) {
    if (trace_) {
        trace_->Image(stem + "-input", page.get());
    }
    l_int32 xres = 0, yres = 0;
    pixGetResolution(page.get(), &xres, &yres);
    const int width = pixGetWidth(page.get()), height = pixGetHeight(page.get());
    PreparedPage prepared = Prepare(std::move(page));
    if (!prepared.gray) {
        Page blank;
        blank.width = width;
        blank.height = height;
        blank.resolution = xres;
        return blank;
    }
    if (trace_) {
        trace_->Image(stem + "-prepared", prepared.gray.get());
        trace_->Image(stem + "-ink", prepared.binary.get());
    }
    int syllables = 0;
    Page read = ReadPrepared(prepared, failed, syllables, stem);
    read.resolution = xres;
    // A page the Hangul model read as plenty of Korean is upright: the
    // orientation model, a tenth of the page's time, is asked only about the
    // others. It reads the page in black and white: thresholding a large gray
    // page itself would take it several times as long. It misses some turned
    // pages in the layout's black and white (kInk), whose edges join an
    // enlarged page's jamo into blobs, and others in the strokes' cores alone
    // (kStrokeCore), so where the first look finds no turn it looks at the
    // cores too.
    int quarters = 0;
    const long lines = LineCount(read);
    if (!failed && !stopped_ && IsOn(Rule::kOrientation) &&
        syllables < kSureSyllablesOfALine * lines) {
        quarters = turns_.QuartersToUpright(data_->folder, prepared.binary.get());
        if (quarters == 0) {
            PixPtr cores(pixThresholdToBinary(prepared.gray.get(), kStrokeCore));
            quarters = cores ? turns_.QuartersToUpright(data_->folder, cores.get()) : 0;
        }
    }
    const Projection toPage = prepared.toPage;
    if (quarters != 0 && GoOn()) {
        PreparedPage turned;
        turned.gray.reset(pixRotateOrth(prepared.gray.get(), quarters));
        turned.binary.reset(pixRotateOrth(prepared.binary.get(), quarters));
        turned.charHeight = prepared.charHeight;
        if (turned.gray && turned.binary) {
            const Projection turnedToPage =
                toPage * BeforeTurn(quarters, pixGetWidth(prepared.gray.get()),
                                    pixGetHeight(prepared.gray.get()));
            prepared = {};  // not held twice
            int turnedSyllables = 0;
            bool turnedFailed = false;
            Page turnedRead = ReadPrepared(turned, turnedFailed, turnedSyllables, stem + "-turned");
            if (!turnedFailed && turnedSyllables > std::max(2 * syllables, kLineOfSyllables)) {
                turnedRead.resolution = read.resolution;
                turnedRead.quarters = quarters;
                MapBoxes(turnedRead, turnedToPage, width, height);
                return turnedRead;
            }
        }
    }
    MapBoxes(read, toPage, width, height);
    return read;
}

Page PageReader::ReadPrepared(const PreparedPage& prepared, bool& failed, int& sureSyllables,
                              const std::string& stem) {
    const PageLayout layout = FindLayout(prepared.binary.get(), prepared.charHeight);
    struct Job {
        const Line* line;
        TextLine read;
        int sureSyllables = 0;
    };
    std::vector<Job> jobs;
    for (const Region& region : layout.regions) {
        for (const Line& line : region.lines) {
            jobs.push_back({&line, {}});
        }
    }
    if (trace_) {
        std::vector<Box> boxes;
        for (const Job& job : jobs) {
            boxes.push_back(job.line->box);
        }
        trace_->Boxes(stem + "-lines", prepared.gray.get(), boxes);
    }
    state_.linesDone = 0;
    state_.lineCount = static_cast<int>(jobs.size());
    // The lines are independent: each worker takes the next unread one. The
    // caller's thread is a worker too, and the one that reports progress.
    std::atomic<size_t> next{0};
    std::atomic<int> done{0};
    std::atomic<bool> broken{false};
    auto work = [&](Recognizer& recognizer, bool reports) {
        // The setting that keeps Tesseract's parallel loops on the calling
        // thread (see RecognizeDocument) belongs to each thread: a worker
        // starts with the default, and its loops would otherwise spin on the
        // cores the other workers use (the page took 1.7 times as long).
        omp_set_max_active_levels(0);
        try {
            if (!recognizer.Load(*data_)) {
                broken = true;
                return;
            }
            for (size_t i = next++; i < jobs.size() && !broken && !stopped_; i = next++) {
                recognizer.TraceNext(trace_.get(), stem, i);
                jobs[i].read =
                    recognizer.ReadLine(prepared.gray.get(), layout.nonText.get(), *jobs[i].line);
                jobs[i].sureSyllables = recognizer.LastSureSyllables();
                ++done;
                if (reports) {
                    state_.linesDone = done;
                    GoOn();
                }
            }
        } catch (...) {
            broken = true;
        }
    };
    const size_t count = std::min<size_t>(static_cast<size_t>(workers_), jobs.size());
    while (recognizers_.size() < count) {
        recognizers_.push_back(std::make_unique<Recognizer>());
    }
    std::vector<std::thread> threads;
    for (size_t w = 1; w < count; ++w) {
        threads.emplace_back(work, std::ref(*recognizers_[w]), false);
    }
    if (count > 0) {
        work(*recognizers_[0], true);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    if (broken) {
        failed = true;
        return {};
    }
    sureSyllables = 0;
    for (const Job& job : jobs) {
        sureSyllables += job.sureSyllables;
    }
    Page page;
    size_t at = 0;
    for (const Region& region : layout.regions) {
        TextRegion kept;
        // Whether a line of the current row of a table has been written: a
        // row whose first cell read as nothing ("-") must not join the row
        // above.
        bool rowWritten = false;
        for (size_t k = 0; k < region.lines.size(); ++k, ++at) {
            rowWritten = rowWritten && region.lines[k].joined;
            TextLine& line = jobs[at].read;
            if (line.text.empty() || !HasLetterOrDigit(line.text)) {
                continue;
            }
            // A table's further cells go on their row's line.
            if (rowWritten) {
                TextLine& row = kept.lines.back();
                row.text += ' ' + line.text;
                row.box = Union(row.box, line.box);
                row.words.insert(row.words.end(), line.words.begin(), line.words.end());
            } else {
                kept.lines.push_back(std::move(line));
            }
            rowWritten = true;
        }
        if (!kept.lines.empty()) {
            page.regions.push_back(std::move(kept));
        }
    }
    return page;
}

ResultCode PageReader::Recognize(PageSource& pages, Document& document,
                                 const ProgressCallback& progress) {
    document = {};
    progress_ = &progress;
    stopped_ = false;
    state_ = Progress{0, pages.Count(), 0, 0};
    const ResultCode answer = RecognizePages(pages, document);
    progress_ = nullptr;
    if (answer != kSuccess) {
        document = {};
    }
    return answer;
}

ResultCode PageReader::RecognizePages(PageSource& pages, Document& document) {
    if (!data_) {
        auto found = std::make_unique<LanguageData>();
        if (!FindLanguageData(*found)) {
            return kNoLanguageData;
        }
        data_ = std::move(found);
    }
    if (recognizers_.empty()) {
        recognizers_.push_back(std::make_unique<Recognizer>());
    }
    if (!recognizers_.front()->Load(*data_)) {
        return kNoLanguageData;
    }
    trace_ = Trace::FromEnvironment();
    SwitchRulesFromEnvironment();
    for (int index = 0; index < pages.Count(); ++index) {
        state_.pagesDone = index;
        state_.linesDone = state_.lineCount = 0;
        if (!GoOn()) {
            return kCancelled;
        }
        PixPtr page;
        const ResultCode read = pages.Read(index, page);
        if (read != kSuccess) {
            return read;
        }
        if (!GoOn()) {
            return kCancelled;
        }
        bool failed = false;
        document.pages.push_back(
            ReadPage(std::move(page), failed, "p" + std::to_string(index + 1)));
        if (failed) {
            return kRecognitionFailed;
        }
        if (stopped_) {
            return kCancelled;
        }
    }
    // Told that every page is read, the caller has nothing left to stop.
    state_.pagesDone = pages.Count();
    state_.linesDone = state_.lineCount = 0;
    GoOn();
    return kSuccess;
}

}  // namespace engine
