/*
 * Weighs two readings of a line against each other word by word. HangulWords splits a reading into
 * words with WordEnd and keeps those made only of Hangul syllables and single ASCII punctuation
 * bytes, noting the syllables' indexes and the columns they span. TakeSurerSyllables pairs each
 * such word of `symbols` with the word of `other` it overlaps most, then overwrites syllables
 * position by position where `other` is surer. DoubtedSyllables is separate: it lists
 * low-confidence syllables by index.
 */
#include "engine/SurerSyllables.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace engine {

std::vector<size_t> DoubtedSyllables(const std::vector<Symbol>& symbols) {
    std::vector<size_t> doubted;
    for (size_t i = 0; i < symbols.size(); ++i) {
        if (symbols[i].confidence < kDoubtedSyllable && IsHangulSyllable(symbols[i].text)) {
            doubted.push_back(i);
        }
    }
    return doubted;
}

namespace {

// The syllables of a word, by index, and the columns [left, right) their
// boxes span.
struct Word {
    std::vector<size_t> syllables;
    int left = 0, right = 0;
};

// A mark that may stand beside a word's syllables: a full stop, a comma, a
// bracket or a quote.
bool IsAsciiMark(const std::string& text) {
    return text.size() == 1 && std::ispunct(static_cast<unsigned char>(text[0])) != 0;
}

// The words of `symbols` that hold Hangul syllables and nothing else but
// ASCII marks.
std::vector<Word> HangulWords(const std::vector<Symbol>& symbols) {
    std::vector<Word> words;
    for (size_t first = 0; first < symbols.size();) {
        const size_t end = WordEnd(symbols, first);
        Word word;
        bool hangul = true;
        for (size_t i = first; i < end; ++i) {
            if (!IsHangulSyllable(symbols[i].text)) {
                // Any other non-syllable character, such as a Latin letter or a multi-byte mark,
                // rules the whole word out; marks never widen the span.
                hangul = hangul && IsAsciiMark(symbols[i].text);
                continue;
            }
            // The first syllable seeds `left`, because its starting 0 would otherwise win every
            // min.
            word.left =
                word.syllables.empty() ? symbols[i].left : std::min(word.left, symbols[i].left);
            word.right = std::max(word.right, symbols[i].right);
            word.syllables.push_back(i);
        }
        if (hangul && !word.syllables.empty()) {
            words.push_back(std::move(word));
        }
        first = end;
    }
    return words;
}

int Overlap(const Word& a, const Word& b) {
    // Negative when the spans are apart: [10,50) and [20,60) give 30, while [10,20) and [30,40)
    // give -10.
    return std::min(a.right, b.right) - std::max(a.left, b.left);
}

}  // namespace

void TakeSurerSyllables(std::vector<Symbol>& symbols, const std::vector<Symbol>& other) {
    const std::vector<Word> others = HangulWords(other);
    for (const Word& word : HangulWords(symbols)) {
        // Ties go to the earliest word, and an empty `others` yields end().
        const auto match = std::max_element(
            others.begin(), others.end(),
            [&](const Word& a, const Word& b) { return Overlap(word, a) < Overlap(word, b); });
        if (match == others.end() || match->syllables.size() != word.syllables.size()) {
            continue;
        }
        const int wider = std::max(word.right - word.left, match->right - match->left);
        // For example, with word [0,100) and match [10,100), `wider` is 100 and the overlap is 90,
        // and 450 ≥ 400 passes. An overlap of 79 gives 395 and is skipped. A zero width is skipped
        // outright.
        if (wider <= 0 || Overlap(word, *match) * 5 < wider * 4) {
            continue;
        }
        // The i-th syllable of one word is paired with the i-th of the other, which is why the
        // counts must be equal.
        for (size_t i = 0; i < word.syllables.size(); ++i) {
            Symbol& own = symbols[word.syllables[i]];
            const Symbol& theirs = other[match->syllables[i]];
            // A tie keeps the syllable `symbols` already has.
            if (theirs.confidence > own.confidence) {
                own.text = theirs.text;
                own.confidence = theirs.confidence;
            }
        }
    }
}

}  // namespace engine
