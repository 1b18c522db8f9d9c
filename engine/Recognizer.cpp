#include "engine/Recognizer.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/Confidences.h"
#include "engine/FaintStop.h"
#include "engine/Geometry.h"
#include "engine/HanjaWords.h"
#include "engine/Mend.h"
#include "engine/Preprocess.h"
#include "engine/Rank.h"
#include "engine/SurerSyllables.h"
#include "engine/Switches.h"
#include "engine/Symbols.h"
#include "engine/Trace.h"
#include "platform/datafolders.h"
#include "platform/text.h"

namespace engine {

namespace {

bool HasModel(const std::string& folder, const std::string& name) {
    std::error_code error;
    return std::filesystem::is_regular_file(folder + "/" + name + ".traineddata", error);
}

bool ChooseModels(const std::string& folder, LanguageData& found) {
    for (const char* korean : {"Hangul", "script/Hangul", "kor"}) {
        if (HasModel(folder, korean)) {
            found.folder = folder;
            found.korean = korean;
            found.latin = HasModel(folder, "eng") ? "eng" : "";
            found.secondKorean =
                std::string_view(korean) != "kor" && HasModel(folder, "kor") ? "kor" : "";
            found.han = HasModel(folder, "chi_tra") ? "chi_tra" : "";
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<std::string> DataFolders() {
    std::vector<std::string> folders;
    std::error_code error;
    std::filesystem::path cwd = std::filesystem::current_path(error);
    if (!error) {
        folders.push_back((cwd / "tessdata").string());
    }
    if (const char* prefix = getenv("TESSDATA_PREFIX"); prefix != nullptr && *prefix != '\0') {
        folders.push_back(prefix);
        folders.push_back(std::string(prefix) + "/tessdata");
    }
    for (const std::string& folder : platform::SystemLanguageDataFolders()) {
        folders.push_back(folder);
    }
    return folders;
}

namespace {

std::unique_ptr<tesseract::TessBaseAPI> LoadModel(const LanguageData& data,
                                                  const std::string& model,
                                                  tesseract::PageSegMode mode) {
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    // The engine writes nothing to the caller's terminal.
    api->SetVariable("debug_file", "/dev/null");
    if (api->Init(data.folder.c_str(), model.c_str(), tesseract::OEM_LSTM_ONLY) != 0) {
        return nullptr;
    }
    api->SetPageSegMode(mode);
    // Keep the blanks that the page has, not one between every two syllables
    // that the recogniser took for separate words.
    api->SetVariable("preserve_interword_spaces", "1");
    // Lines come dark on light already (Polarity turns light text dark area
    // by area): Tesseract's own second reading of every doubtful line
    // inverted, which finds nothing on such a line, is skipped.
    api->SetVariable("tessedit_do_invert", "0");
    return api;
}

// Character height, in pixels, at which lines are handed to the recogniser.
constexpr int kLineHeight = 36;

// The first row of `ink` (1 bit per pixel) with ink between columns `from`
// and `to`; the image's height when there is none.
int InkTop(Pix* ink, int from, int to) {
    const int height = pixGetHeight(ink);
    l_int32 top = height;
    BOX* columns = boxCreate(from, 0, std::max(1, to - from), height);
    if (pixScanForForeground(ink, columns, L_FROM_TOP, &top) != 0) {
        top = height;
    }
    boxDestroy(&columns);
    return top;
}

// The height of the ink of `ink` (1 bit per pixel) between columns `from`
// and `to`; 0 when there is none.
int InkHeight(Pix* ink, int from, int to) {
    BOX* columns = boxCreate(from, 0, std::max(1, to - from), pixGetHeight(ink));
    BOX* found = nullptr;
    l_int32 height = 0;
    if (pixClipBoxToForeground(ink, columns, nullptr, &found) == 0 && found != nullptr) {
        boxGetGeometry(found, nullptr, nullptr, nullptr, &height);
    }
    boxDestroy(&found);
    boxDestroy(&columns);
    return height;
}

// One flag per column of `ink`: whether the column holds ink.
std::vector<char> InkedColumns(Pix* ink) {
    std::vector<char> inked(static_cast<size_t>(pixGetWidth(ink)), 0);
    if (NUMA* counts = pixCountPixelsByColumn(ink); counts != nullptr) {
        for (size_t x = 0; x < inked.size(); ++x) {
            l_int32 count = 0;
            numaGetIValue(counts, static_cast<l_int32>(x), &count);
            inked[x] = count > 0;
        }
        numaDestroy(&counts);
    }
    return inked;
}

// White wider than this between two pieces of a line's ink (an item and its
// price, a form's options whose check boxes were taken out) is narrowed to
// kNarrowedBlank before the line is read: across so much white the Hangul
// model drops syllables beside it ("종일 오후 기타" read as "졸 오 기타") and
// reads marks in it ("품명 수량 - 금액"). Narrowed to a character's width, a
// short item's own blank beside it was lost more often ("볼펜세트") than at
// two thirds of one. In pixels of the line as read, whose characters are
// kLineHeight high.
constexpr int kWideBlank = 2 * kLineHeight;
constexpr int kNarrowedBlank = 2 * kLineHeight / 3;

// Where white was taken out of a line: from column `at` of the narrowed
// image on, `removed` columns more of the line stood before.
struct Narrowing {
    int at = 0;
    int removed = 0;
};

// `image` with each blank wider than kWideBlank between two pieces of ink
// narrowed to kNarrowedBlank, and in `cuts` where white was taken out, in
// order; `image` itself where there is none.
PixPtr NarrowWideBlanks(Pix* image, std::vector<Narrowing>& cuts) {
    cuts.clear();
    // Light print is no white: a footer's grey line is not cut.
    PixPtr ink(pixThresholdToBinary(image, kLightInk));
    const std::vector<char> inked = ink ? InkedColumns(ink.get()) : std::vector<char>();
    // The columns kept, as [from, to) stretches.
    std::vector<std::pair<int, int>> kept;
    int from = 0, removed = 0;
    const int width = static_cast<int>(inked.size());
    for (int x = 0; x < width;) {
        if (inked[static_cast<size_t>(x)]) {
            ++x;
            continue;
        }
        int end = x;
        while (end < width && !inked[static_cast<size_t>(end)]) {
            ++end;
        }
        if (x > 0 && end < width && end - x > kWideBlank) {
            kept.emplace_back(from, x + kNarrowedBlank / 2);
            from = end - kNarrowedBlank / 2;
            removed += end - x - kNarrowedBlank;
            cuts.push_back({end - kNarrowedBlank / 2 - removed, removed});
        }
        x = end;
    }
    if (cuts.empty()) {
        return PixPtr(pixClone(image));
    }
    kept.emplace_back(from, width);
    PixPtr narrowed(pixCreate(width - removed, pixGetHeight(image), pixGetDepth(image)));
    if (!narrowed) {
        cuts.clear();
        return PixPtr(pixClone(image));
    }
    int x = 0;
    for (const auto& [left, right] : kept) {
        pixRasterop(narrowed.get(), x, 0, right - left, pixGetHeight(image), PIX_SRC, image, left,
                    0);
        x += right - left;
    }
    return narrowed;
}

// Where column `x` of a line narrowed by `cuts` stood in the line as it was.
int BeforeNarrowing(const std::vector<Narrowing>& cuts, int x) {
    int removed = 0;
    for (const Narrowing& cut : cuts) {
        if (x >= cut.at) {
            removed = cut.removed;
        }
    }
    return x + removed;
}

// A Latin word whose ink starts this far below the top of the syllables
// beside it has no capital, digit or tall letter: read alone in its box,
// with no line to measure letters against, the English model takes "xz" for
// "XZ".
constexpr int kBelowCapitals = kLineHeight / 5;

// Ink lower than this is a mark (a full stop, a comma, a dash), not a
// letter.
constexpr int kLowestLetter = kLineHeight / 3;

// The median top of the ink of the Hangul syllables among `symbols`, in
// `ink`; nothing when there is no syllable.
std::optional<int> SyllablesTop(Pix* ink, const std::vector<Symbol>& symbols) {
    std::vector<int> tops;
    for (const Symbol& symbol : symbols) {
        if (IsHangulSyllable(symbol.text)) {
            tops.push_back(InkTop(ink, symbol.left, symbol.right));
        }
    }
    if (tops.empty()) {
        return std::nullopt;
    }
    return Rank(std::move(tops), 0.5);
}

// `reading`, of the ink in columns [from, to) of `ink`, in lower case where
// that ink starts kBelowCapitals or more below `syllablesTop`, the top of the
// syllables beside it (as read; nothing when there is none).
std::string CasedByInk(std::string reading, Pix* ink, int from, int to,
                       std::optional<int> syllablesTop) {
    if (syllablesTop && InkTop(ink, from, to) >= *syllablesTop + kBelowCapitals) {
        return platform::AsciiLower(reading);
    }
    return reading;
}

}  // namespace

bool FindLanguageData(LanguageData& found) {
    for (const std::string& folder : DataFolders()) {
        if (ChooseModels(folder, found)) {
            return true;
        }
    }
    return false;
}

Recognizer::Recognizer() = default;

Recognizer::~Recognizer() {
    Unload();
}

void Recognizer::Unload() {
    for (auto* api : {korean_.get(), secondKorean_.get(), latin_.get(), han_.get()}) {
        if (api != nullptr) {
            api->End();
        }
    }
    korean_.reset();
    secondKorean_.reset();
    latin_.reset();
    han_.reset();
    hanTried_ = false;
}

bool Recognizer::Load(const LanguageData& data) {
    if (korean_) {
        return true;
    }
    korean_ = LoadModel(data, data.korean, tesseract::PSM_SINGLE_LINE);
    if (!korean_) {
        return false;
    }
    data_ = data;
    if (!data.secondKorean.empty()) {
        secondKorean_ = LoadModel(data, data.secondKorean, tesseract::PSM_SINGLE_LINE);
    }
    if (!data.latin.empty()) {
        latin_ = LoadModel(data, data.latin, tesseract::PSM_SINGLE_LINE);
    }
    return true;
}

TextLine Recognizer::ReadLine(Pix* gray, Pix* nonText, const Line& line) {
    sureSyllables_ = 0;
    const int width = pixGetWidth(gray);
    const int height = pixGetHeight(gray);
    // A little of the white around the ink, inside the image.
    const int margin = MarginOf(line);
    const Box box{std::max(0, line.box.left - margin), std::max(0, line.box.top - margin),
                  std::min(width, line.box.right + margin),
                  std::min(height, line.box.bottom + margin)};
    if (box.right - box.left < kMinBoxSide || box.bottom - box.top < kMinBoxSide ||
        line.height <= 0) {
        return {};
    }
    // The line alone: its box, with the components of other lines that reach
    // into it (a descender from above, an accent from below) painted white
    // where they do not overlap the line's own. Faint ink that belongs to no
    // component (a light full stop) stays.
    BOX* clip = boxCreate(box.left, box.top, box.right - box.left, box.bottom - box.top);
    PixPtr crop(pixClipRectangle(gray, clip, nullptr));
    boxDestroy(&clip);
    if (!crop) {
        return {};
    }
    auto paint = [&](const Box& part, bool own) {
        const int left = std::max(box.left, part.left - (own ? margin : 0));
        const int top = std::max(box.top, part.top - (own ? margin : 0));
        const int right = std::min(box.right, part.right + (own ? margin : 0));
        const int bottom = std::min(box.bottom, part.bottom + (own ? margin : 0));
        if (right <= left || bottom <= top) {
            return;
        }
        if (own) {
            pixRasterop(crop.get(), left - box.left, top - box.top, right - left, bottom - top,
                        PIX_SRC, gray, left, top);
        } else {
            pixRasterop(crop.get(), left - box.left, top - box.top, right - left, bottom - top,
                        PIX_SET, nullptr, 0, 0);
        }
    };
    if (!line.foreign.empty()) {
        for (const Box& part : line.foreign) {
            paint(part, false);
        }
        for (const Box& part : line.parts) {
            paint(part, true);
        }
    }
    if (nonText != nullptr) {
        clip = boxCreate(box.left, box.top, box.right - box.left, box.bottom - box.top);
        PixPtr mask(pixClipRectangle(nonText, clip, nullptr));
        boxDestroy(&clip);
        if (mask) {
            pixPaintThroughMask(crop.get(), mask.get(), 0, 0, 0xff);
        }
    }
    // Where a point of the image read lies on the page, following each step
    // that makes that image.
    Projection toPage = Projection::Translation(box.left, box.top);
    // A slanted line (a photographed page) is turned level.
    if (std::fabs(line.slope) > kMinSlope) {
        const int cropWidth = pixGetWidth(crop.get()), cropHeight = pixGetHeight(crop.get());
        PixPtr level(pixRotate(crop.get(), static_cast<float>(-std::atan(line.slope)),
                               L_ROTATE_AREA_MAP, L_BRING_IN_WHITE, cropWidth, cropHeight));
        if (level) {
            crop = std::move(level);
            toPage = toPage * Projection::BeforeRotate(-std::atan(line.slope), cropWidth,
                                                       cropHeight, pixGetWidth(crop.get()),
                                                       pixGetHeight(crop.get()));
        }
    }
    const float scale =
        std::clamp(static_cast<float>(kLineHeight) / static_cast<float>(line.height), 0.25f, 4.0f);
    if (std::fabs(scale - 1) > 0.1f) {
        crop.reset(scale > 1 ? pixScaleGrayLI(crop.get(), scale, scale)
                             : pixScaleAreaMap(crop.get(), scale, scale));
        toPage = toPage * Projection::Scaling(1 / scale, 1 / scale);
    }
    if (crop) {
        crop.reset(pixAddBorder(crop.get(), kLineHeight / 2, 0xff));
        toPage = toPage * Projection::Translation(-kLineHeight / 2, -kLineHeight / 2);
    }
    if (!crop || pixGetWidth(crop.get()) < kMinBoxSide || pixGetHeight(crop.get()) < kMinBoxSide) {
        return {};
    }
    std::vector<Narrowing> cuts;
    if (IsOn(Rule::kWideBlanks)) {
        crop = NarrowWideBlanks(crop.get(), cuts);
        if (!crop) {
            return {};
        }
    }
    // Reads the line with the Hangul model, its segmentation as `mode` says,
    // into `symbols`; false when the recogniser failed.
    std::vector<Symbol> symbols;
    auto readKorean = [&](tesseract::PageSegMode mode) {
        korean_->SetPageSegMode(mode);
        korean_->SetImage(crop.get());
        korean_->SetSourceResolution(300);
        const bool read = korean_->Recognize(nullptr) == 0;
        if (read) {
            symbols = ReadSymbols(*korean_);
        }
        korean_->Clear();
        korean_->SetPageSegMode(tesseract::PSM_SINGLE_LINE);
        return read;
    };
    if (!readKorean(tesseract::PSM_SINGLE_LINE)) {
        return {};
    }
    // Tesseract's own line finding takes a line that begins with a small
    // raised mark ("'' 다른 이름으로 저장") for no text at all; read as a raw
    // line, which skips it, the line reads right.
    if (symbols.empty()) {
        readKorean(tesseract::PSM_RAW_LINE);
    }
    Traced("hangul", symbols);
    if (IsOn(Rule::kHanjaWords) && MayHoldHanjaWords(symbols)) {
        ReadHanjaWords(crop.get(), 300, symbols);
        Traced(RuleName(Rule::kHanjaWords), symbols);
    }
    if (const std::vector<size_t> doubted = DoubtedSyllables(symbols);
        secondKorean_ && IsOn(Rule::kKor) && !doubted.empty()) {
        TakeSurerSyllables(symbols, ReadColumns(*secondKorean_, crop.get(), 300,
                                                WordSurroundings(symbols, doubted, kLineHeight / 2,
                                                                 pixGetWidth(crop.get()))));
        Traced(RuleName(Rule::kKor), symbols);
    }
    // Runs the pass of `rule` unless it is switched off, and notes in the
    // trace what the line reads as after it.
    auto pass = [&](Rule rule, auto&& read) {
        if (IsOn(rule)) {
            read();
            Traced(RuleName(rule), symbols);
        }
    };
    pass(Rule::kHanja, [&] { ReadHanja(crop.get(), 300, symbols); });
    sureSyllables_ =
        static_cast<int>(std::count_if(symbols.begin(), symbols.end(), [](const Symbol& symbol) {
            return symbol.confidence >= kSureSyllable && IsHangulSyllable(symbol.text);
        }));
    if (latin_) {
        PixPtr ink(pixThresholdToBinary(crop.get(), kInk));
        pass(Rule::kEnglishRuns, [&] { ReadRunsAsLatin(crop.get(), ink.get(), 300, symbols); });
        pass(Rule::kEnglishLine, [&] { ReadLineAsLatin(crop.get(), 300, symbols); });
        pass(Rule::kSwallowedWords,
             [&] { ReadSwallowedWords(crop.get(), ink.get(), 300, symbols); });
        pass(Rule::kUnreadInk, [&] { ReadUnreadInk(crop.get(), ink.get(), 300, symbols); });
    }
    for (Symbol& symbol : symbols) {
        symbol.startsParagraph = false;
        symbol.startsLine = false;
    }
    TextLine read;
    read.text = Mended(Text(symbols));
    while (!read.text.empty() && (read.text.back() == '\n' || read.text.back() == ' ')) {
        read.text.pop_back();
    }
    if (IsOn(Rule::kFaintStop) && FaintStopAfter(gray, line, read.text)) {
        read.text += '.';
    }
    if (trace_ != nullptr) {
        trace_->Reading(traceStem_, traceLine_, "final", read.text);
        trace_ = nullptr;
    }
    read.words = WordsOf(read.text, symbols);
    // A symbol's box may reach past the line's ink (a tall guess of the
    // recogniser's); the words are kept within the line's place.
    for (Word& word : read.words) {
        word.box.left = BeforeNarrowing(cuts, word.box.left);
        word.box.right = BeforeNarrowing(cuts, word.box.right - 1) + 1;
        const Box mapped = toPage.MapBox(word.box, width, height);
        word.box = {std::max(mapped.left, box.left), std::max(mapped.top, box.top),
                    std::min(mapped.right, box.right), std::min(mapped.bottom, box.bottom)};
        if (word.box.right <= word.box.left || word.box.bottom <= word.box.top) {
            word.box = mapped;
        }
        read.box = Union(read.box, word.box);
    }
    return read;
}

void Recognizer::TraceNext(Trace* trace, const std::string& stem, size_t line) {
    trace_ = trace;
    traceStem_ = stem;
    traceLine_ = line;
}

void Recognizer::Traced(const char* pass, const std::vector<Symbol>& symbols) {
    if (trace_ != nullptr) {
        trace_->Reading(traceStem_, traceLine_, pass, Text(symbols));
    }
}

void Recognizer::ReadHanja(Pix* image, int resolution, std::vector<Symbol>& symbols) {
    // The Korean model's mean confidence in what stands inside.
    auto korean = [&symbols](const Run& inside) {
        float sum = 0;
        for (size_t i = inside.first; i <= inside.last; ++i) {
            sum += symbols[i].confidence;
        }
        return sum / static_cast<float>(inside.last - inside.first + 1);
    };
    // What the Korean model read with no doubt at all is Korean, whatever
    // the Han model would make of it: it is not read again.
    std::vector<Run> found = HanjaCandidates(symbols);
    found.erase(std::remove_if(found.begin(), found.end(),
                               [&](const Run& inside) { return korean(inside) >= kCertainKorean; }),
                found.end());
    if (found.empty() || !LoadHan()) {
        return;
    }
    han_->SetImage(image);
    han_->SetSourceResolution(resolution);
    // From the last, so that the indexes of those before stay right.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        // The Korean model's boxes of what it could not read cover its ink in
        // part: the parentheses are read too, from the characters beside them.
        const size_t open = it->first - 1, close = it->last + 1;
        const int left = open > 0 ? symbols[open - 1].right : symbols[open].left;
        const int right =
            close + 1 < symbols.size() ? symbols[close + 1].left : symbols[close].right;
        if (right - left < kMinBoxSide) {
            continue;
        }
        han_->SetRectangle(left, 0, right - left, pixGetHeight(image));
        std::unique_ptr<char[]> text(han_->GetUTF8Text());
        const std::string reading = text ? text.get() : "";
        // The Han model reads Hangul as Hanja too ("성공, 실패" as 名師名到),
        // though never with much confidence: where the Korean model has no
        // doubt, the Han model must be fairly sure.
        const bool koreanSure = korean(*it) >= kDoubtedSyllable;
        if (han_->MeanTextConf() < (koreanSure ? kSureHanjaConfidence : kMinHanjaConfidence)) {
            continue;
        }
        std::vector<Symbol> hanja = HanjaSymbols(reading, symbols, *it);
        // A particle in parentheses ("(를)") reads as one Hanja (旱) as surely
        // as a word's Hanja do, and a word's Hanja are two or more.
        if (hanja.size() < 2) {
            continue;
        }
        symbols.erase(symbols.begin() + static_cast<long>(it->first),
                      symbols.begin() + static_cast<long>(it->last) + 1);
        symbols.insert(symbols.begin() + static_cast<long>(it->first), hanja.begin(), hanja.end());
    }
    han_->Clear();
}

bool Recognizer::LoadHan() {
    if (!han_ && !hanTried_ && data_ && !data_->han.empty()) {
        hanTried_ = true;
        han_ = LoadModel(*data_, data_->han, tesseract::PSM_SINGLE_LINE);
    }
    return han_ != nullptr;
}

void Recognizer::ReadHanjaWords(Pix* image, int resolution, std::vector<Symbol>& symbols) {
    if (!LoadHan()) {
        return;
    }
    han_->SetImage(image);
    han_->SetSourceResolution(resolution);
    if (han_->Recognize(nullptr) == 0) {
        symbols = WithHanjaWords(symbols, ReadSymbols(*han_));
    }
    han_->Clear();
}

std::string Recognizer::ReadBoxAsLatin(const Box& box, int& confidence) {
    latin_->SetRectangle(box.left, box.top, box.right - box.left, box.bottom - box.top);
    std::unique_ptr<char[]> text(latin_->GetUTF8Text());
    std::string reading = text ? text.get() : "";
    while (!reading.empty() && (reading.back() == '\n' || reading.back() == ' ')) {
        reading.pop_back();
    }
    confidence = latin_->MeanTextConf();
    return reading.find_first_of(" \n") == std::string::npos ? reading : std::string();
}

void Recognizer::ReadRunsAsLatin(Pix* image, Pix* ink, int resolution,
                                 std::vector<Symbol>& symbols) {
    std::vector<Run> runs = LatinCandidates(symbols);
    if (runs.empty()) {
        return;
    }
    const std::optional<int> syllablesTop =
        ink != nullptr ? SyllablesTop(ink, symbols) : std::optional<int>();
    latin_->SetImage(image);
    latin_->SetSourceResolution(resolution);
    int width = pixGetWidth(image);
    int height = pixGetHeight(image);
    for (const Run& run : runs) {
        // A lone digit beside Hangul ("0번") is read right by the Hangul
        // model; alone in its box the English model takes it for a letter.
        // A "digit" wider than it is high is a word the Hangul model could
        // not read at all.
        const Symbol& only = symbols[run.first];
        if (run.first == run.last && only.text.size() == 1 &&
            isdigit(static_cast<unsigned char>(only.text[0])) &&
            only.right - only.left <= only.bottom - only.top) {
            continue;
        }
        const std::optional<Box> box = RunBox(symbols, run, width, height);
        if (!box) {
            continue;
        }
        int confidence = 0;
        std::string reading = ReadBoxAsLatin(*box, confidence);
        if (reading.empty() ||
            (run.hangul ? confidence < kMinDoubtConfidence || !IsLatinWord(reading)
                        : confidence < kMinLatinConfidence && !LooksMisread(symbols, run))) {
            continue;
        }
        reading = CasedByInk(std::move(reading), ink, box->left, box->right, syllablesTop);
        symbols[run.first].text = WithoutMarkBeforeSyllable(
            symbols, run.first, run.last, WithLeadingSign(symbols, run.first, reading));
        symbols[run.first].latinConfidence = static_cast<float>(confidence);
        for (size_t i = run.first + 1; i <= run.last; ++i) {
            symbols[i].text.clear();
        }
    }
    latin_->Clear();
}

std::vector<Symbol> Recognizer::ReadColumns(tesseract::TessBaseAPI& api, Pix* image, int resolution,
                                            const std::vector<Columns>& spans) {
    std::vector<Symbol> read;
    api.SetImage(image);
    api.SetSourceResolution(resolution);
    for (const Columns& span : spans) {
        if (span.to - span.from < kMinBoxSide) {
            continue;
        }
        api.SetRectangle(span.from, 0, span.to - span.from, pixGetHeight(image));
        if (api.Recognize(nullptr) == 0) {
            std::vector<Symbol> symbols = ReadSymbols(api);
            read.insert(read.end(), symbols.begin(), symbols.end());
        }
    }
    api.Clear();
    return read;
}

void Recognizer::ReadLineAsLatin(Pix* image, int resolution, std::vector<Symbol>& symbols) {
    const std::vector<LatinPart> parts = LatinParts(symbols);
    if (parts.empty()) {
        return;
    }
    std::vector<size_t> chosen;
    for (const LatinPart& part : parts) {
        chosen.push_back(part.first);
        chosen.push_back(part.last);
    }
    const std::vector<Columns> spans =
        WordSurroundings(symbols, chosen, kLineHeight / 2, pixGetWidth(image));
    TakeLatinParts(symbols, parts, ReadColumns(*latin_, image, resolution, spans), kLineHeight);
}

void Recognizer::ReadSwallowedWords(Pix* image, Pix* ink, int resolution,
                                    std::vector<Symbol>& symbols) {
    if (ink == nullptr) {
        return;
    }
    const std::vector<Swallowed> found = SwallowedWords(symbols, InkedColumns(ink), kLineHeight);
    if (found.empty()) {
        return;
    }
    const int width = pixGetWidth(image);
    const int height = pixGetHeight(image);
    latin_->SetImage(image);
    latin_->SetSourceResolution(resolution);
    // From the last, so that the indexes of those before stay right.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        const Symbol& word = symbols[it->first];
        const int margin = kLineHeight / 6;
        const int left = std::max(0, it->from - margin);
        const int right = std::min(width, it->split + margin / 2);
        const int top = std::max(0, word.top - margin);
        const int bottom = std::min(height, word.bottom + margin);
        if (right - left < kMinBoxSide || bottom - top < kMinBoxSide) {
            continue;
        }
        int confidence = 0;
        std::string reading = ReadBoxAsLatin({left, top, right, bottom}, confidence);
        if (reading.empty() || confidence < kMinDoubtConfidence || !IsLatinWord(reading)) {
            continue;
        }
        // Measured against the word's own syllables.
        reading = CasedByInk(std::move(reading), ink, it->from, it->split,
                             InkTop(ink, it->split, it->to));
        Symbol latin = word;
        latin.text = reading;
        latin.left = it->from;
        latin.right = it->split;
        symbols[it->first].startsWord = false;
        symbols.insert(symbols.begin() + static_cast<long>(it->first), latin);
    }
    latin_->Clear();
}

void Recognizer::ReadUnreadInk(Pix* image, Pix* ink, int resolution, std::vector<Symbol>& symbols) {
    if (ink == nullptr || symbols.empty()) {
        return;
    }
    std::vector<Unread> found = UnreadInk(symbols, InkedColumns(ink), kLineHeight);
    // Ink lower than a letter is a mark (a full stop, a comma, a dash); ink
    // as high as the syllables is a syllable the model dropped ("캣"), which
    // the English model reads as capitals.
    const int highest = SyllableHeight(symbols) * 9 / 10;
    found.erase(std::remove_if(found.begin(), found.end(),
                               [ink, highest](const Unread& unread) {
                                   const int height = InkHeight(ink, unread.from, unread.to);
                                   return height < kLowestLetter ||
                                          (highest > 0 && height >= highest);
                               }),
                found.end());
    if (found.empty()) {
        return;
    }
    // Alone in its box the English model reads a lone letter as a mark;
    // with the words around it, it reads the letter.
    std::vector<size_t> beside;
    for (const Unread& unread : found) {
        beside.push_back(unread.before > 0 ? unread.before - 1 : 0);
        beside.push_back(std::min(unread.before, symbols.size() - 1));
    }
    const std::vector<Symbol> english =
        ReadColumns(*latin_, image, resolution,
                    WordSurroundings(symbols, beside, kLineHeight / 2, pixGetWidth(image)));
    const std::optional<int> syllablesTop = SyllablesTop(ink, symbols);
    // From the last, so that the indexes of those before stay right.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        std::optional<Symbol> latin = UnreadWord(english, *it);
        if (!latin) {
            continue;
        }
        latin->text = CasedByInk(std::move(latin->text), ink, it->from, it->to, syllablesTop);
        // Set close before the next word, it is that word's beginning ("u를").
        if (it->before < symbols.size() && symbols[it->before].left - it->to < kLineHeight / 4) {
            symbols[it->before].startsWord = false;
        }
        symbols.insert(symbols.begin() + static_cast<long>(it->before), *latin);
    }
}

}  // namespace engine
