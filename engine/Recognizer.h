// One reader of text lines: Tesseract's models, loaded once and kept, so
// that every later line is read without loading them again. Each worker of
// the engine has its own; one reader is used by one thread at a time.
//
// A line is read with the Hangul model, which reads Korean far better than
// any mix of models, but misreads Latin letters; where it doubts a syllable,
// the Korean model "kor" reads those words too (with the words beside them,
// see WordSurroundings), and each syllable is taken from the model surer of
// it (see TakeSurerSyllables). Every run of letters that is not Hangul is
// therefore read again with the English model, and the English reading
// replaces it when the English model is sure of it. Then each word with a
// Latin part is read with the English model among the words beside it, as it
// reads names and options best with text around them, and its reading of the
// Latin part is taken where it holds (see TakeLatinParts). Only the words in
// question are read again: the line's second readings in full cost more
// than the first.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Document.h"
#include "engine/ImageInput.h"
#include "engine/Layout.h"
#include "engine/Symbols.h"

namespace tesseract {
class TessBaseAPI;
}

namespace engine {

class Trace;

// The folder and models the recognisers load: tessdata/ of the current
// folder when it holds a Korean model, otherwise the system's language data.
struct LanguageData {
    std::string folder;
    std::string korean;  // "Hangul", "script/Hangul" or "kor"
    // "kor" beside "Hangul" or "script/Hangul": a second opinion on the
    // syllables the first model doubts; empty when there is none.
    std::string secondKorean;
    std::string latin;  // "eng", or empty when there is no English model
    // "chi_tra" for the Hanja of Korean text (the traditional forms), or
    // empty when there is no such model.
    std::string han;
};

// The folders language data is looked up in, first first: tessdata/ of the
// current folder, $TESSDATA_PREFIX, the system's.
std::vector<std::string> DataFolders();

// Looks the language data up; false when there is no Korean model.
bool FindLanguageData(LanguageData& found);

class Recognizer {
  public:
    Recognizer();
    ~Recognizer();
    Recognizer(const Recognizer&) = delete;
    Recognizer& operator=(const Recognizer&) = delete;

    // Loads the models of `data` unless they are loaded; false when they do
    // not load.
    bool Load(const LanguageData& data);

    // The text of `line` of the prepared page `gray`, with the ink of
    // `nonText` (rules and pictures beside it) left out, and its words with
    // their boxes in the pixels of `gray`; empty when nothing is read there.
    // The line's box is checked against the image first.
    TextLine ReadLine(Pix* gray, Pix* nonText, const Line& line);

    // The Hangul syllables of the last line ReadLine read that the Hangul
    // model was sure of (confidence 90 or more). The model is fairly sure of
    // what it makes of text on its side or upside down as well, but reads it
    // as marks and Latin letters, few of them syllables.
    int LastSureSyllables() const { return sureSyllables_; }

    // Releases the models; the next recognition loads them again.
    void Unload();

    // Writes the readings of the next line ReadLine reads, after every pass,
    // to `trace` as line `line` of the page `stem` (nothing when null).
    void TraceNext(Trace* trace, const std::string& stem, size_t line);

  private:
    // Notes in the trace what the line reads as after `pass`.
    void Traced(const char* pass, const std::vector<Symbol>& symbols);

    // The English model's reading of `box` of the image set on it, with its
    // mean confidence; empty unless it is one word.
    std::string ReadBoxAsLatin(const Box& box, int& confidence);
    // `api`'s reading of the stretches `spans` of the line `image`, their
    // characters in order, each where it stands in the image.
    std::vector<Symbol> ReadColumns(tesseract::TessBaseAPI& api, Pix* image, int resolution,
                                    const std::vector<Columns>& spans);
    // The second readings of the line `image` with the English model, in
    // this order: the runs of Latin letters and the words in doubt alone,
    // then each word with a Latin part among the words beside it (read for
    // that part), then the Latin words the Hangul model left out before a
    // particle, then those it left out altogether (each put in where it
    // stands, so `symbols` may grow). `ink` is the line in black and white, the heights and columns
    // they measure (none when it could not be made): a word read alone, or
    // put in, whose ink stays below the syllables' top is put in lower case.
    // Hanja in parentheses after a word ("대한민국(大韓民國)"), which the
    // Korean models have no characters for and read as junk, read again with
    // the Han model (loaded when the first is met) and taken where it reads
    // nothing but Hanja.
    void ReadHanja(Pix* image, int resolution, std::vector<Symbol>& symbols);
    // A line in mixed script read again whole with the Han model, whose
    // Hanja the words the Hangul model doubted take (HanjaWords).
    void ReadHanjaWords(Pix* image, int resolution, std::vector<Symbol>& symbols);
    // Loads the Han model when it is first wanted; false when there is none.
    bool LoadHan();
    void ReadRunsAsLatin(Pix* image, Pix* ink, int resolution, std::vector<Symbol>& symbols);
    void ReadLineAsLatin(Pix* image, int resolution, std::vector<Symbol>& symbols);
    void ReadSwallowedWords(Pix* image, Pix* ink, int resolution, std::vector<Symbol>& symbols);
    void ReadUnreadInk(Pix* image, Pix* ink, int resolution, std::vector<Symbol>& symbols);

    std::unique_ptr<tesseract::TessBaseAPI> korean_;
    std::unique_ptr<tesseract::TessBaseAPI> secondKorean_;
    std::unique_ptr<tesseract::TessBaseAPI> latin_;
    std::unique_ptr<tesseract::TessBaseAPI> han_;
    std::optional<LanguageData> data_;  // the models' data, for the Han model's late loading
    bool hanTried_ = false;
    int sureSyllables_ = 0;
    Trace* trace_ = nullptr;
    std::string traceStem_;
    size_t traceLine_ = 0;
};

}  // namespace engine
