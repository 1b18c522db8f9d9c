// The confidences (0 to 100, as Tesseract gives them) at which the engine
// takes one model's reading over another's, in one table: the cut-offs of
// every reader together, so that a change to how readings are weighed is
// made and reviewed in one place, each with what it was measured on. What a
// reader or rule does is switched off and measured with FTR_WITHOUT
// (Switches.h).
#pragma once

namespace engine {

// The Hangul model, which reads every line first.

// The confidence of a syllable the Hangul model is sure of, counted when a
// page is read both as it came and turned upright (the reading with more
// such syllables is the page's).
constexpr float kSureSyllable = 90;

// The Hangul model's boxes are loose, so a wide box alone is no sign of a
// misreading; a wide syllable read with less confidence than this is, and so
// is a syllable in doubt beside a confusion mark.
constexpr float kSureOfSyllable = 93;

// The Hangul model's confidence in a full stop it saw: 98 or 99 for the dots
// of file suffixes, 90 or less for full stops it made up.
constexpr float kSureOfStop = 95;

// The second Korean model ("kor").

// Below this confidence of the first model in a syllable, its word is read
// by the second Korean model as well. A line the first model is this sure of
// throughout gained next to nothing from the second reading.
constexpr float kDoubtedSyllable = 97;

// The English model, on Latin runs alone and on the words with a Latin part.

// Below this mean confidence the English reading of a run is taken only
// where the Hangul reading is plainly wrong.
constexpr int kMinLatinConfidence = 40;

// A word the Hangul model read as Hangul is taken from the English model only
// when the English model is quite sure of it and reads a word of letters.
constexpr int kMinDoubtConfidence = 75;

// Below this confidence of the English model in a word, the Hangul model's
// reading of a whole word is kept.
constexpr float kSureOfLatinWord = 60;

// Below this confidence of the Hangul model in a word of no Hangul whose
// reading shows that it did not know the letters, the English model's
// reading of letters is taken from kFairLatinWord on.
constexpr float kLostHangulWord = 10;
constexpr float kFairLatinWord = 35;

// A word the Hangul model doubts this much, whose reading shows that it did
// not know the letters, takes an English reading of at least kClearLetters
// letters each read with kSureOfClearLetter, whatever the English model's
// confidence in the word: the English model joins a name to the Korean
// ending after it ("lexprogd|A{" over "lexprog에서"), and its confidence in
// that word is its doubt about the ending.
constexpr float kDoubtedHangulWord = 40;
constexpr long kClearLetters = 3;
constexpr float kSureOfClearLetter = 90;

// Below this confidence the Hangul syllable after a Latin part may be the
// end of the Latin word misread ("--robot" read "--rob아").
constexpr float kDoubtedEnding = 85;

// The English model's confidence in a word that takes such a syllable.
constexpr float kSureOfLatinEnding = 75;

// The English model's confidence in each of the two or more lower-case
// letters it reads where the Hangul model is sure of a syllable, for the
// letters to be the Latin word's end all the same.
constexpr float kSureOfLatinLetters = 96;

// A word of one mark or digit is a lone letter the Hangul model did not know
// ("》" for "y", "×" for "x", "9" for "p") when the English model reads one
// letter there with at least this confidence in it.
constexpr float kSureOfLoneLetter = 90;

// The Han model ("chi_tra"), on what stands in parentheses.

// The Han model's mean confidence below which its reading of what stands in
// parentheses is not taken: where the Korean model doubts what it read
// there, and where it does not (the Han model read Korean text in
// parentheses as Hanja with 20 to 49, particles with up to 90, and words'
// Hanja the Korean model was sure of as junk with 72 to 93).
constexpr int kMinHanjaConfidence = 30;
constexpr int kSureHanjaConfidence = 80;
// The Korean model's mean confidence in what stands in parentheses at which
// it is Korean whatever the Han model reads (it read junk for Hanja with 97
// to 99).
constexpr float kCertainKorean = 99.5f;

// The Han model on lines in mixed script (HanjaWords).

// The Hangul model reads the Hanja of mixed-script lines as syllables and
// marks with 9 to 98, most under 95, and Korean lines, even off a fax, with
// 96 to 100 but for a few syllables. The Han model reads a line too when the
// share of its characters (HanjaWords counts which) read with less than
// `below` is `share` or more: on mixed-script lines a third of them under 90
// typically, and a third to two thirds under 95; on Korean lines of every
// kind of the bench's pages at most a sixth under 90 and a quarter under 95
// (10 lines of 1184 reach either share).
struct LineShare {
    float below, share;
};
constexpr LineShare kHanjaLineShares[] = {{90, 0.15f}, {95, 0.25f}};
// The Han model's confidence in each Hanja it gives in a word, and in them
// on the mean: it read the Hanja of mixed-script lines mostly with 97 to 100,
// some with 75 to 95 beside others it was sure of ("豫算案" with 78, 99, 99),
// and Korean syllables as Hanja with 48 to 99 (하 as 計 with 99: the Hangul
// model's doubt decides).
constexpr float kLeastHanjaInWord = 75;
constexpr float kSureHanjaInWord = 90;
// A line takes Hanja only where the Han model read the Hanja of one of its
// words with this much on the mean: on mixed-script lines most words' Hanja
// have 99 or more; on a bad fax's Korean line the Han model read two words
// as Hanja with 94 and 91.
constexpr float kCertainHanjaWord = 98;
// A word's Hanja are taken where the Hangul model read some of what they
// replace with less than kHanjaDoubt, or the Han model read each with
// kCertainHanja at least. Read by the Han model throughout, Korean pages of
// the bench (42, 1184 lines) took 12 words' Hanja so, mixed-script pages
// (4) 529.
constexpr float kHanjaDoubt = 95;
constexpr float kCertainHanja = 99;

}  // namespace engine
